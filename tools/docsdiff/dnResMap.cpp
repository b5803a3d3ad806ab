#include "tools/docsdiff/dnResMap.h"

dnResMap* dncodCurrentResMap = nullptr;

namespace {

/// Runs of picture message ids and their bitmaps.
struct PictureRun {
    int firstMessage;
    int lastMessage;
    int firstBitmap;
};
// 1549 and 1573 keep the bitmaps they were first given, out of their neighbours' order.
constexpr PictureRun kPictures[] = {{1550, 1553, 317}, {1549, 1549, 321}, {1572, 1572, 323},
                                    {1573, 1573, 322}, {1574, 1582, 324}, {1601, 1613, 333}};

} // namespace

int dnResMap::GetNumber(int messageId) const {
    int bitmap = -1;
    if (!m_numbers.Lookup(messageId, bitmap))
        return -1;
    return bitmap;
}

bool dncodKvResMap::Fill() {
    for (const PictureRun& run : kPictures)
        for (int id = run.firstMessage; id <= run.lastMessage; ++id)
            SetNumber(id, run.firstBitmap + (id - run.firstMessage));
    return true;
}

int GetMessageBitmapNumber(int messageId) {
    if (!dncodCurrentResMap || dncodCurrentResMap->IsEmpty())
        return -1;
    return dncodCurrentResMap->GetNumber(messageId);
}
