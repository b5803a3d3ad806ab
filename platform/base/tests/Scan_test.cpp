/*
 * Pins down kv::Scan, which reads fields from wide or narrow text into typed targets and returns
 * how many it stored, or -1 when the input ends before the first conversion. The pointer tests
 * pair it with kv::Format and kv::LiveObjects, since %p is meant to survive a round trip through
 * text.
 */
#include "platform/base/Scan.h"

#include "platform/base/Format.h"
#include "platform/base/LiveObjects.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Scan, StopsAtFirstMismatchAndKeepsLaterFields) {
    int x = -1, y = -1;
    EXPECT_EQ(kv::Scan(L"7 x", L"%d %d", &x, &y), 1);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -1);

    LONG rect[4] = {9, 9, 9, 9};
    // The scan ends at abc, so 40 is not tried although it would fit the last field.
    EXPECT_EQ(kv::Scan(L"10 20 abc 40", L"%ld %ld %ld %ld", &rect[0], &rect[1], &rect[2], &rect[3]), 2);
    EXPECT_EQ(rect[0], 10);
    EXPECT_EQ(rect[1], 20);
    EXPECT_EQ(rect[2], 9);
    EXPECT_EQ(rect[3], 9);
}

// Input of blanks alone counts as empty. A character that does not fit gives 0 instead, and
// running out after a stored field gives the count so far.
TEST(Scan, EndOfInputBeforeFirstConversionGivesMinusOne) {
    int x = 0;
    EXPECT_EQ(kv::Scan(L"", L"%d", &x), -1);
    EXPECT_EQ(kv::Scan(L"   ", L"%d", &x), -1);
    EXPECT_EQ(kv::Scan(L"x", L"%d", &x), 0);
    EXPECT_EQ(kv::Scan(L"5", L"%d %d", &x, &x), 1);
}

TEST(Scan, LongWritesThirtyTwoBits) {
    struct {
        LONG value;
        // Lies right behind the four-byte value, so a store of eight bytes, the size of long on
        // 64-bit Linux, would change it.
        int32_t guard;
    } packed{0, 0x5A5A5A5A};
    EXPECT_EQ(kv::Scan("-2147483648", "%ld", &packed.value), 1);
    EXPECT_EQ(packed.value, INT32_MIN);
    EXPECT_EQ(packed.guard, 0x5A5A5A5A);
}

TEST(Scan, NumberForms) {
    int d = 0, i1 = 0, i2 = 0, i3 = 0;
    unsigned u = 0, hex = 0;
    // %i takes the base from the prefix: 0x1F is 31, 010 is octal and gives 8, +9 is decimal. %x
    // needs no prefix.
    EXPECT_EQ(kv::Scan(L"-12 0x1F 010 +9 4000000000 ff", L"%d %i %i %i %u %x", &d, &i1, &i2, &i3, &u, &hex),
              6);
    EXPECT_EQ(d, -12);
    EXPECT_EQ(i1, 31);
    EXPECT_EQ(i2, 8);
    EXPECT_EQ(i3, 9);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(hex, 0xFFu);
    int64_t big = 0;
    size_t size = 0;
    EXPECT_EQ(kv::Scan(L"-9000000000 12", L"%I64d %Iu", &big, &size), 2);
    EXPECT_EQ(big, -9000000000LL);
    EXPECT_EQ(size, 12u);

    double a = 0, b = 0, c = 0;
    float f = 0;
    EXPECT_EQ(kv::Scan(L"1.5e3 -.25 7 2.5", L"%lf %le %lg %f", &a, &b, &c, &f), 4);
    EXPECT_EQ(a, 1500.0);
    EXPECT_EQ(b, -0.25);
    EXPECT_EQ(c, 7.0);
    EXPECT_EQ(f, 2.5f);

    // tiny starts at 1 so that the final zero must come from the scan.
    double inf = 0, huge = 0, tiny = 1;
    // Numbers out of range are still stored and counted: 1e999 becomes infinity and 1e-999 becomes
    // zero.
    EXPECT_EQ(kv::Scan("-inf 1e999 1e-999", "%lf %lf %lf", &inf, &huge, &tiny), 3);
    EXPECT_TRUE(std::isinf(inf) && inf < 0);
    EXPECT_TRUE(std::isinf(huge) && huge > 0);
    EXPECT_EQ(tiny, 0.0);
}

TEST(Scan, WidthLimitsAField) {
    int a = 0, b = 0;
    // No separator is needed: the first field stops after two digits and the second takes the
    // other three.
    EXPECT_EQ(kv::Scan(L"12345", L"%2d%3d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 345);
    char word[8];
    EXPECT_EQ(kv::Scan("abcdefgh", "%3s", word), 1);
    EXPECT_STREQ(word, "abc");
}

TEST(Scan, SuppressionSkipsFieldsWithoutCounting) {
    // A facet line of a text STL file.
    double x = 0, y = 0, z = 0;
    // The starred words are matched but neither stored nor counted, so five conversions give 3.
    EXPECT_EQ(kv::Scan("  vertex 1.5 -2e-1 3 end", "%*s %le %le %le %*s", &x, &y, &z), 3);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -0.2);
    EXPECT_EQ(z, 3.0);
}

TEST(Scan, PointerRoundTripsThroughFormat) {
    // An integer target receives the digits as they are, whereas the void* targets of the next
    // test are looked up among the live objects.
    const uint64_t key = 0xFEDCBA9876543210ull;
    uint64_t back = 0;
    EXPECT_EQ(kv::Scan(kv::Format(L"%p", key).c_str(), L"%p", &back), 1);
    EXPECT_EQ(back, key);

    uint64_t prefixed = 0;
    EXPECT_EQ(kv::Scan(L"0x1A", L"%p", &prefixed), 1);
    EXPECT_EQ(prefixed, 0x1Au);
    // At most 16 digits belong to the field.
    uint64_t first = 0, second = 0;
    // Seventeen digits: the first field takes sixteen, ending in 1, and leaves the 2 for the
    // second.
    EXPECT_EQ(kv::Scan(L"00000000000000012", L"%p%p", &first, &second), 2);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(kv::Scan(L"zz", L"%p", &first), 0);
}

TEST(Scan, PointerTargetsResolveOnlyLiveObjects) {
    kv::LiveObjects::ResetForTests();
    int object = 0;
    kv::LiveObjects::Register(&object);
    // A registered object is written as its key and read back as the object.
    const std::wstring text = kv::Format(L"%p", &object);
    void* back = nullptr;
    EXPECT_EQ(kv::Scan(text.c_str(), L"%p", &back), 1);
    EXPECT_EQ(back, &object);

    // A retired key, or the address of an unregistered object, reads as null.
    kv::LiveObjects::UnregisterObject(&object);
    // Set to a real address first, so that the null must have been written by the scan.
    back = &object;
    // A key that no longer resolves still counts as a stored field; only the null tells the
    // caller.
    EXPECT_EQ(kv::Scan(text.c_str(), L"%p", &back), 1);
    EXPECT_EQ(back, nullptr);
    int other = 0;
    back = &other;
    EXPECT_EQ(kv::Scan(kv::Format(L"%p", &other).c_str(), L"%p", &back), 1);
    EXPECT_EQ(back, nullptr);
    kv::LiveObjects::ResetForTests();
}

TEST(Scan, TextTargets) {
    CString name;
    std::string narrow;
    wchar_t c = 0;
    wchar_t small[4];
    // The blank before %c skips both spaces in the input; %c alone would take the first of them.
    EXPECT_EQ(kv::Scan(L"\u00e9t\u00e9 abc  Q toolong", L"%s %s %c %s", &name, &narrow, &c, small), 4);
    EXPECT_EQ(name, L"\u00e9t\u00e9");
    EXPECT_EQ(narrow, "abc");
    EXPECT_EQ(c, L'Q');
    // A field longer than the array is cut to fit with its terminating zero.
    EXPECT_STREQ(small, L"too");
}

TEST(Scan, LiteralsAndTargetMismatch) {
    int a = 0, b = 0;
    EXPECT_EQ(kv::Scan(L"(3, 4)", L"(%d,%d)", &a, &b), 2);
    EXPECT_EQ(b, 4);
    // %% must match a percent sign in the input and adds nothing to the count.
    EXPECT_EQ(kv::Scan(L"50%", L"%d%%", &a), 1);
    // A text conversion aimed at an integer stops the scan instead of writing into it.
    int target = 11;
    EXPECT_EQ(kv::Scan(L"abc", L"%s", &target), 0);
    EXPECT_EQ(target, 11);
    int consumed = 0;
    // %n stores the characters consumed so far without being counted: 12 and the blank matched by
    // the format make 3.
    EXPECT_EQ(kv::Scan(L"12 ab", L"%d %n", &a, &consumed), 1);
    EXPECT_EQ(consumed, 3);
}
