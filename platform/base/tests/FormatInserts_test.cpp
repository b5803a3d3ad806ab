/*
 * Runs a table of patterns and insert lists through kv::FormatInserts and compares each result
 * with the expected text. Markers count from one, so %1 takes the first insert.
 */
#include "platform/base/FormatInserts.h"

#include <gtest/gtest.h>

TEST(FormatInserts, ReplacesNumberedMarkersOnly) {
    struct Case {
        const wchar_t* pattern;
        std::initializer_list<LPCWSTR> inserts;
        const wchar_t* expected;
    } cases[] = {
        {L"File %1 not found.", {L"a.txt"}, L"File a.txt not found."},
        {L"%2 before %1, %1 again", {L"one", L"two"}, L"two before one, one again"},
        // printf conversions and other '%' text stay as written.
        {L"100% of %s and %d, %%1", {L"x"}, L"100% of %s and %d, %x"},
        {L"missing %3 stays", {L"a", L"b"}, L"missing %3 stays"},
        {L"null %1.", {nullptr}, L"null ."},
        {L"%1%", {L"50"}, L"50%"},
        {L"insert %1", {L"keeps %2 literal"}, L"insert keeps %2 literal"},
    };
    // Inserted text is not scanned again, so the %2 inside the last insert survives.
    for (const auto& c : cases)
        EXPECT_EQ(kv::FormatInserts(c.pattern, c.inserts), c.expected);
}
