#include "platform/base/Utf.h"

#include <gtest/gtest.h>

TEST(Utf, RoundTripsThroughUtf8AndUtf16) {
    const std::wstring text = L"a\u00e9\u4e2d\U0001F600z";
    EXPECT_EQ(kv::ToUtf8(text), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z");
    EXPECT_EQ(kv::FromUtf8(kv::ToUtf8(text)), text);
    std::u16string u16 = kv::ToUtf16(text);
    ASSERT_EQ(u16.size(), 6u); // the emoji is a surrogate pair
    EXPECT_EQ(u16[3], 0xD83D);
    EXPECT_EQ(kv::FromUtf16(u16), text);
}

TEST(Utf, BadInputBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::wstring expected;
    } cases[] = {
        {"\xC3", L"\uFFFD"},                     // truncated sequence at the end
        {"\xC3(", L"\uFFFD("},                   // bad continuation byte
        {"\xC0\xAF", L"\uFFFD\uFFFD"},           // overlong encoding
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
        {"\xFF", L"\uFFFD"},
        {"ab\xC3", L"ab\uFFFD"},           // after a run of ASCII
        {"ab\xE4\xB8\xADz", L"ab\u4e2dz"}, // and a character of three bytes after it
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::FromUtf8(c.bytes), c.expected) << c.bytes;
    EXPECT_EQ(kv::FromUtf16(std::u16string(1, u'\xD800')), L"\uFFFD");
    // A wide character that is no scalar value, alone and after ASCII.
    EXPECT_EQ(kv::ToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(kv::ToUtf8(L"ab" + std::wstring(1, wchar_t(0xD800)) + L"z"), "ab\xEF\xBF\xBDz");
    EXPECT_EQ(kv::ToUtf8(std::wstring(1, wchar_t(-1))), "\xEF\xBF\xBD");
}
