// Resource modules: any bytes as a module's resources.json, and what follows a line "#bmp" as the
// bitmap file it may name ("image.bmp"). Every bitmap that loads is read pixel by pixel.
#include "fuzz/FuzzSupport.h"
#include "platform/res/ModuleResources.h"

#include <algorithm>

using namespace kv::fuzz;

namespace {

void ReadPixels(const std::shared_ptr<const kv::res::Dib>& dib) {
    if (!dib)
        return;
    Expect(dib->width > 0 && dib->height > 0, "a loaded bitmap has no pixels");
    unsigned sum = 0;
    // At most 64 by 64 pixels are read, which bounds the time a huge bitmap can take.
    for (int y = 0; y < std::min(dib->height, 64); ++y) {
        Expect(dib->Row(y) != nullptr, "a bitmap row inside the picture is missing");
        for (int x = 0; x < std::min(dib->width, 64); ++x)
            sum += dib->ColorAt(x, y);
    }
    // The last pixel may lie beyond the 64 by 64 window, and the second read is outside the
    // picture on both axes, so ColorAt has to cope with coordinates out of range.
    sum += dib->ColorAt(dib->width - 1, dib->height - 1) + dib->ColorAt(-1, dib->height);
    (void)sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string separator = "\n#bmp\n";
    // Only the first separator counts; later ones belong to the bitmap. Without one, split is npos
    // and the whole input becomes resources.json.
    const std::size_t split = bytes.find(separator);
    const fs::path folder = CleanFolder("resources");
    WriteFile(folder / "resources.json", bytes.substr(0, split));
    if (split != std::string::npos) {
        const std::string bitmap = bytes.substr(split + separator.size());
        WriteFile(folder / "image.bmp", bitmap);
        // Parsing the bytes directly exercises the bitmap parser even when resources.json does not
        // name the file.
        ReadPixels(kv::res::ParseBmp(std::vector<std::uint8_t>(bitmap.begin(), bitmap.end())));
    }

    kv::res::ModuleResources resources;
    kv::res::ReadResourceFolder(folder.wstring(), resources);
    Expect(resources.error.empty() ||
               (resources.strings.empty() && resources.dialogs.empty() && resources.bitmapFiles.empty() &&
                resources.menus.empty() && resources.toolbars.empty()),
           "a refused resources.json left resources behind");
    // A refused resources.json has left this map empty, so bitmaps are loaded only from an
    // accepted one.
    for (const auto& [id, file] : resources.bitmapFiles)
        ReadPixels(kv::res::LoadBmpFile(folder.wstring() + L"/" + file));
    return 0;
}
