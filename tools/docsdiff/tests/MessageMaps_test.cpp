// Compare Documents' message and picture maps over the built resource library.
#include "tools/docsdiff/tests/DocsDiffFixture.h"

#include "featurewrappers/modParamRules.h"

namespace kv::test {
namespace {

// Uses plain TEST, so the fixture does not run here. The pointer is set back to null at the end
// because `empty` is a local, and later lookups would otherwise follow a dangling pointer.
TEST(DocsDiffMaps, LookupsBeforeTheMapsAreFilledAnswerNothing) {
    EXPECT_TRUE(GetMessageText(2010).IsEmpty());
    EXPECT_EQ(GetMessageBitmapNumber(1549), -1);
    dncodKvResMap empty;
    dncodCurrentResMap = &empty;
    EXPECT_EQ(GetMessageBitmapNumber(1549), -1);
    dncodCurrentResMap = nullptr;
}

using DocsDiffMapsBench = DocsDiffBench;

TEST_F(DocsDiffMapsBench, EveryMessageLoadsFromItsStringResource) {
    EXPECT_TRUE(m_filled);
    // Pins the exact size, so adding or removing a message means updating this count.
    EXPECT_EQ(dncodKvMsgMap::MessageIds().size(), 527u);
    // The renumbered resources: the text of each message comes from its own string number.
    const struct {
        int message;
        UINT resource;
        const wchar_t* text;
    } cases[] = {{1, 1, L"Yes"},
                 {1500, 680, L"Draft"},
                 {1502, 682, L"High"},
                 {2010, 667, L"Part"},
                 {2024, 903, L"Detailing"},
                 {2065, 693, L"Use default colours"},
                 {2100, 728, L"Light distance"},
                 {2260, 2260, L"File size (KB)"}};
    for (const auto& c : cases) {
        // Number and text are checked apart, so a failure shows whether the mapping or the string
        // is wrong: 1500 must give 680, then "Draft".
        EXPECT_EQ(dncodKvMsgMap::ResourceOf(c.message), c.resource) << c.message;
        EXPECT_EQ(GetMessageText(c.message), CString(c.text)) << c.message;
    }
    // The last three ids are pictures, which the next test expects to have a bitmap instead of
    // text.
    for (int absent : {2129, 2210, 2262, 2263, 1549, 1572, 1613})
        EXPECT_TRUE(GetMessageText(absent).IsEmpty()) << absent;
}

TEST_F(DocsDiffMapsBench, PictureValuesHaveABitmapAndNoText) {
    // Both ends are included, giving 5 + 11 + 13 = 29 ids. Spelling out std::pair once lets the
    // list's element type be deduced.
    for (const auto& [first, last] : {std::pair{1549, 1553}, {1572, 1582}, {1601, 1613}})
        for (int id = first; id <= last; ++id) {
            EXPECT_NE(GetMessageBitmapNumber(id), -1) << id;
            EXPECT_TRUE(GetMessageText(id).IsEmpty()) << id;
        }
    // Two pictures keep numbers out of their neighbours' order.
    const std::pair<int, int> numbers[] = {{1549, 321}, {1550, 317}, {1553, 320}, {1572, 323}, {1573, 322},
                                           {1574, 324}, {1582, 332}, {1601, 333}, {1613, 345}};
    // A fixed offset per range would not do: 1550 to 1553 span 317 to 320 while 1549 has 321, and
    // 1572 and 1573 run backwards.
    for (const auto& [message, bitmap] : numbers)
        EXPECT_EQ(GetMessageBitmapNumber(message), bitmap) << message;
    // The ids just outside the first and last ranges must answer -1.
    EXPECT_EQ(GetMessageBitmapNumber(1548), -1);
    EXPECT_EQ(GetMessageBitmapNumber(1614), -1);
}

} // namespace
} // namespace kv::test
