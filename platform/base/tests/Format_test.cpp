/*
 * Pins down the text that kv::Format, the CString members, the bounded sprintf functions and the
 * FILE printers produce for printf-style formats. Most tests build a table of expected and
 * rendered strings and hand it to ExpectAll, which compares it row by row. The fixture keeps
 * mismatch assertions off while a test runs, because some rows pass arguments that do not fit
 * their conversion on purpose.
 */
#include "platform/base/Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Mismatches assert in debug builds; these tests check what they render.
class FormatTest : public testing::Test {
protected:
    void SetUp() override { kv::fmt::SetMismatchAsserts(false); }
    // TearDown also runs after a failed or skipped test, so a later test in the same process finds
    // the assertions on again.
    void TearDown() override { kv::fmt::SetMismatchAsserts(true); }
};

// A text holder known to the engine only through its conversions.
struct Holder {
    // With both conversions on offer, the expected text "held" shows that %s in a wide format
    // picks the wide one.
    operator const wchar_t*() const { return L"held"; }
    operator const char*() const { return "narrow"; }
};

struct Case {
    CString expected;
    CString actual;
};

// The vector is complete before this call starts, so all formats of a table have been rendered by
// the time the first row is compared.
void ExpectAll(const std::vector<Case>& cases) {
    // The zero-based index tells the rows apart, since gtest reports the same source line for each
    // of them.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// The conversion decides width and sign, not the argument: -1 under %u prints 4294967295, and
// 65535 cut to 16 bits by %hd prints -1. For %ld the 64-bit value keeps its lower half 0x55667788,
// which is 1432778632. A precision on an integer is a minimum number of digits, so %.3d of 5 gives
// 005.
TEST_F(FormatTest, IntegerConversions) {
    const LONG along = -123456;
    const ULONG bigUnsigned = 4000000000u;
    const int64_t wide = 0x1122334455667788LL;
    ExpectAll({
        {L"42", kv::Format(L"%d", 42)},
        {L"-7", kv::Format(L"%i", -7)},
        {L"-123456 -123456", kv::Format(L"%ld %ld", along, along)},
        {L"4000000000", kv::Format(L"%u", bigUnsigned)},
        {L"4294967295", kv::Format(L"%u", -1)},
        {L"ffffffff FFFFFFFF", kv::Format(L"%x %X", -1, -1)},
        {L"17", kv::Format(L"%o", 15)},
        {L"0A1BFF", kv::Format(L"%02X%02X%02X", 10, 27, 255)},
        {L"   5|5   |00005|05|005|0042", kv::Format(L"%4d|%-4d|%05d|%.2d|%.3d|%.4d", 5, 5, 5, 5, 5, 42)},
        {L"000000012", kv::Format(L"%09d", 12)},
        {L"7| 7|7       |07", kv::Format(L"%0d|%2d|%-8d|%02d", 7, 7, 7, 7)},
        {L"+3 -3  3", kv::Format(L"%+d %+d % d", 3, -3, 3)},
        {L"0x1f", kv::Format(L"%#x", 31)},
        // 'l' means 32 bits: the upper half of a 64-bit argument is not printed.
        {L"1432778632", kv::Format(L"%ld", wide)},
        {L"1234605616436508552 1122334455667788", kv::Format(L"%lld %I64x", wide, wide)},
        {L"-1", kv::Format(L"%hd", 65535)},
        {L"2024/01/05", kv::Format(L"%.4d/%.2d/%.2d", 2024, 1, 5)},
        {L"7 1", kv::Format(L"%d %d", static_cast<short>(7), true)},
        {L"65", kv::Format(L"%d", 'A')},
    });
}

// Width is a minimum and does not cut, as %2.14f shows. Zero padding goes between sign and digits:
// %010.5f of -3.14159 gives -003.14159, ten characters with the sign. 0.125 is stored exactly, so
// %.2f meets a true tie and goes to the even digit, 0.12.
TEST_F(FormatTest, FloatingConversions) {
    // Negated in one row to show that the sign of a NaN is dropped, whereas -inf keeps its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ExpectAll({
        {L"3.141593", kv::Format(L"%f", 3.14159265358979)},
        {L"3.14159265358979", kv::Format(L"%2.14f", 3.14159265358979)},
        {L"-003.14159", kv::Format(L"%010.5f", -3.14159)},
        {L"  3.14", kv::Format(L"%6.2f", 3.14159)},
        {L"3.142", kv::Format(L"%0.3f", 3.14159)},
        {L"0.1235|0.123457|1.2346|  1.2346",
         kv::Format(L"%.4f|%.6f|%2.4f|%8.4f", 0.123456789, 0.123456789, 1.23456, 1.23456)},
        {L"     -1.50|  12.34568|0.12345679|0.12345679",
         kv::Format(L"%10.2f|%10.5f|%10.8f|%2.8lf", -1.5, 12.345678, 0.123456789, 0.123456789)},
        {L"1.500000|", kv::Format(L"%-8f|", 1.5)},
        {L"0.2500", kv::Format(L"%.*f", 4, 0.25)},
        {L"0.1000000000000000", kv::Format(L"%.16lf", 0.1)},
        {L"       1.500000", kv::Format(L"%15.6lf", 1.5)},
        {L" 1.23e+04", kv::Format(L"% 1.2e", 12345.678)},
        {L"1.00e+03 1.000E-05", kv::Format(L"%2.2e %.3E", 1000.0, 0.00001)},
        {L"1.000000e+100", kv::Format(L"%le", 1e100)},
        {L"1.235e+00 -1.23456789e-07", kv::Format(L"%2.3e %2.8e", 1.23456, -1.23456789e-7)},
        {L"0.0001 1e-05 1E+20 123457", kv::Format(L"%g %g %G %g", 0.0001, 0.00001, 1e20, 123456.7)},
        {L"3.142", kv::Format(L"%0.4g", 3.14159)},
        {L" 0.5000m", kv::Format(L"% 0.4f%s", 0.5, L"m")},
        {L"2.5  ", kv::Format(L"%-5.1f", 2.5)},
        // glibc rounds the exact binary value: 2.675 is stored as 2.67499999...
        {L"2.67 0.12", kv::Format(L"%.2f %.2f", 2.675, 0.125)},
        {L"nan nan inf -inf", kv::Format(L"%f %f %f %f", nan, -nan, inf, -inf)},
        {L"NAN INF", kv::Format(L"%F %E", nan, inf)},
        {L"1.5", kv::Format(L"%g", 1.5f)},
    });
}

// A negative precision counts as not given, so the default of six digits applies. A negative width
// passed for '*' means left alignment instead: -3 with 7 gives 7 and two spaces.
TEST_F(FormatTest, NegativePrecisionMeansNone) {
    // A format built at run time from a count of -1, and the same through '*'.
    const CString built = kv::Format(L"%%0.%df", -1);
    // The first row checks the built format itself: %% collapses to one %, leaving %0.-1f for the
    // second row to use as its format.
    ExpectAll({
        {L"%0.-1f", built},
        {L"2.500000", kv::Format(built, 2.5)},
        {L"2.500000", kv::Format(L"%.*f", -1, 2.5)},
        {L"   7|7  |", kv::Format(L"%*d|%-*d|", 4, 7, 3, 7)},
        {L"7  ", kv::Format(L"%*d", -3, 7)},
    });
}

// In a wide format %s takes wide and narrow text alike, and narrow bytes are read as UTF-8, so C3
// AF comes out as U+00EF. Width pads and precision cuts: %4s of ab adds two spaces, %.3s of abcdef
// leaves abc.
TEST_F(FormatTest, TextConversions) {
    const CString wide(L"Wid\u00e9");
    const CStringA narrow("na\xC3\xAFve");
    // Two typed null pointers and a bare nullptr reach the formatter as three different types and
    // must still give the same text.
    const wchar_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    ExpectAll({
        {L"Wid\u00e9|na\u00efve", kv::Format(L"%s|%s", wide, narrow)},
        {L"abc|def|ghi|jkl", kv::Format(L"%s|%S|%hs|%ls", L"abc", "def", "ghi", L"jkl")},
        {L"std|wstd", kv::Format(L"%s|%s", std::string("std"), std::wstring(L"wstd"))},
        {L"held", kv::Format(L"%s", Holder())},
        {L"(null) (null) (null)", kv::Format(L"%s %s %s", nullWide, nullNarrow, nullptr)},
        {L"  ab|ab  |abc", kv::Format(L"%4s|%-4s|%.3s", L"ab", L"ab", L"abcdef")},
        {L"x|\u00e9|A|  Z", kv::Format(L"%c|%c|%C|%3c", L'x', L'\u00e9', 'A', L'Z')},
        {L"100%", kv::Format(L"%d%%", 100)},
        {L"MIL : boom\n\t[ File <a.cpp>  Line <12> ]\n",
         kv::Format(L"MIL : %s\n\t[ File <%s>  Line <%d> ]\n", CString(L"boom"), "a.cpp", 12)},
    });
}

// Short values are filled up with zeros and no 0x is written, so 0x1f becomes fourteen zeros and
// 1F. A 64-bit integer is accepted in place of a pointer, which lets keys be printed with %p.
TEST_F(FormatTest, PointerIsSixteenUpperCaseHexDigits) {
    const uint64_t key = 0xABCDEF0012345678ull;
    EXPECT_EQ(kv::Format(L"%p", reinterpret_cast<void*>(0x1f)), L"000000000000001F");
    EXPECT_EQ(kv::Format(L"%p", key), L"ABCDEF0012345678");
    EXPECT_EQ(kv::Format(L"%p", nullptr), L"0000000000000000");
    EXPECT_EQ(kv::Format("<%p>", key), "<ABCDEF0012345678>");
}

// An argument that does not fit is still used up, so later conversions keep their own: 1 under %s
// gives the placeholder and the second %s still prints 2. A missing argument gives the same
// placeholder, and surplus arguments are ignored.
TEST_F(FormatTest, MismatchAndMissingArgumentsRenderPlaceholder) {
    // A resource text used as a format whose placeholder does not fit the argument given.
    const CString resourceFormat(L"Value must lie between %s and %s.");
    // MAKEINTRESOURCEW packs a number into a pointer, so the row with 101 must be recognised
    // without reading memory at that address.
    ExpectAll({
        {L"Value must lie between <?> and 2.", kv::Format(resourceFormat, 1, L"2")},
        {L"<?> <?>", kv::Format(L"%d %f", L"text", 3)},
        {L"<?>", kv::Format(L"%s", 3.5)},
        {L"<?>", kv::Format(L"%c", 2.0)},
        {L"<?>", kv::Format(L"%p", 1.0)},
        {L"1 <?>", kv::Format(L"%d %d", 1)},
        {L"<?>", kv::Format(L"%.*f", L"x", 1.0)},
        {L"<?>", kv::Format(L"%s", MAKEINTRESOURCEW(101))},
        {L"", kv::Format(L"", 1, 2)},
    });
}

// An unknown conversion uses up no argument: %k stays as written and the 4 goes to the %d after
// it. A single % at the end of the format is kept too.
TEST_F(FormatTest, UnknownConversionsAreCopiedLiterally) {
    EXPECT_EQ(kv::Format(L"50%y 5%", 1), L"50%y 5%");
    EXPECT_EQ(kv::Format(L"%k%d", 4), L"%k4");
}

TEST_F(FormatTest, NumbersIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that previous points to.
    const std::string saved = previous ? previous : "C";
    // Any locale with a decimal comma shows the difference; skip when none is installed.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    // Must be rendered while the decimal-comma locale is active, since that is where a
    // locale-dependent formatter would give 1,50. The comparison can wait until the old locale is
    // back.
    const std::wstring text = kv::Format(L"%.2f", 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, L"1.50");
}

// Wide arguments are encoded as UTF-8 here, so U+00E9 becomes the bytes C3 A9. Under %3s those two
// bytes are one character and get two spaces, not one.
TEST_F(FormatTest, NarrowFormatsWriteUtf8) {
    EXPECT_EQ(kv::Format("%s=%d", CString(L"\u00e9t\u00e9"), 3), "\xC3\xA9t\xC3\xA9=3");
    EXPECT_EQ(kv::Format("%c", L'\u00e9'), "\xC3\xA9");
    // Width and precision count characters, never splitting one.
    EXPECT_EQ(kv::Format("[%3s|%.1s]", "\xC3\xA9", "\xC3\xA9x"), "[  \xC3\xA9|\xC3\xA9]");
}

// Format replaces the old content and AppendFormat keeps it. 0.25 with one decimal is an exact tie
// and goes to the even digit, 0.2.
TEST_F(FormatTest, CStringFormatAndAppendFormat) {
    CString s(L"old");
    s.Format(L"%d-%s", 1, L"a");
    EXPECT_EQ(s, L"1-a");
    s.AppendFormat(L"+%.1f", 0.25);
    EXPECT_EQ(s, L"1-a+0.2");
    CStringA a;
    a.Format("%05.1f", 3.14);
    EXPECT_EQ(a, "003.1");
}

// The result is the length of the whole text without its terminating zero. abcd-123 has 8
// characters, of which the array of six keeps five and the zero.
TEST_F(FormatTest, BoundedSprintfTruncatesAndReportsFullLength) {
    char small[6];
    EXPECT_EQ(kv::sprintf(small, "%s-%d", "abcd", 123), 8);
    EXPECT_STREQ(small, "abcd-");
    wchar_t wide[4];
    // The standard swprintf returns a negative value when the text does not fit; this one reports
    // the full length, as the narrow version does.
    EXPECT_EQ(kv::swprintf(wide, 4, L"%d", 123456), 6);
    EXPECT_STREQ(wide, L"123");
    // A null buffer of size 0 only measures.
    EXPECT_EQ(kv::sprintf(nullptr, 0, "%d", 5), 1);
}

TEST_F(FormatTest, FilePrintWritesUtf8) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The count is in characters of the format, not in bytes written: the letter, the space, the 7
    // and the line feed make 4, while five bytes reach the file.
    EXPECT_EQ(kv::fwprintf(f, L"%s %d\n", L"\u00e9", 7), 4);
    EXPECT_EQ(kv::fprintf(f, "%.1f", 0.5), 3);
    // A stream that switches from writing to reading needs a repositioning call in between.
    std::rewind(f);
    char buffer[32] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    EXPECT_EQ(std::string(buffer, n), "\xC3\xA9 7\n0.5");
}

} // namespace
