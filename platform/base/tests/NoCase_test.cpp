/*
 * Checks the case-insensitive comparisons for wide and narrow text, including order, length limits
 * and null.
 */
#include "platform/base/NoCase.h"

#include <gtest/gtest.h>

TEST(NoCase, FoldsAsciiToLowerCaseOnly) {
    EXPECT_EQ(_wcsicmp(L"Hello", L"hELLO"), 0);
    // Folding to lower case decides the order: '_' (5F) sorts before 'b' (62) but would sort after
    // 'B' (42).
    EXPECT_LT(_wcsicmp(L"a_", L"aB"), 0);
    EXPECT_GT(_wcsicmp(L"Zeta", L"alpha"), 0);
    EXPECT_NE(_wcsicmp(L"\u00e9", L"\u00c9"), 0);
    EXPECT_EQ(_wcsnicmp(L"ABCx", L"abcy", 3), 0);
    EXPECT_LT(_wcsnicmp(L"ABCx", L"abcy", 4), 0);
    EXPECT_EQ(_stricmp("Path/File.TXT", "path/file.txt"), 0);
    EXPECT_LT(_stricmp("x_", "xA"), 0);
    // The comparison ends at the terminating zero, although the limit is 10.
    EXPECT_EQ(_strnicmp("ab", "AB", 10), 0);
    EXPECT_EQ(_wcsicmp(nullptr, L""), 0);
    EXPECT_LT(kv::CompareNoCase(std::wstring_view(L"ab"), std::wstring_view(L"ABC")), 0);
    EXPECT_TRUE(kv::EqualNoCase(L"Key", L"kEY"));
    EXPECT_FALSE(kv::EqualNoCase(L"Key", L"Keys"));
}

TEST(NoCase, NarrowBytesCompareUnsigned) {
    // UTF-8 text orders by code point: U+00E9 sorts after every ASCII character.
    EXPECT_GT(_stricmp("\xC3\xA9", "z"), 0);
}
