#include "platform/base/CString.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_set>

TEST(CString, ConstructionAndConversion) {
    const wchar_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    EXPECT_TRUE(CString(nullWide).IsEmpty());
    EXPECT_TRUE(CString(nullNarrow).IsEmpty());
    EXPECT_TRUE(CStringA(nullNarrow).IsEmpty());
    // A resource id passed where text is expected is never dereferenced.
    EXPECT_TRUE(CString(MAKEINTRESOURCEW(101)).IsEmpty());
    EXPECT_EQ(CString("caf\xC3\xA9"), L"caf\u00e9");
    EXPECT_EQ(CStringA(CString(L"\u4e2d")), "\xE4\xB8\xAD");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    EXPECT_EQ(CString(L'x', 3), L"xxx");
    const CString s(L"text");
    const LPCWSTR raw = s;
    EXPECT_STREQ(raw, L"text");
    EXPECT_EQ(s.GetLength(), 4);
}

TEST(CString, SearchAndCutClampOutOfRangeArguments) {
    const CString s(L"abcabc");
    struct Case {
        CString actual;
        const wchar_t* expected;
    } cuts[] = {
        {s.Mid(2), L"cabc"},     {s.Mid(2, 2), L"ca"}, {s.Mid(-3, 2), L"ab"},    {s.Mid(4, 100), L"bc"},
        {s.Mid(10), L""},        {s.Mid(1, -1), L""},  {s.Left(2), L"ab"},       {s.Left(-1), L""},
        {s.Left(99), L"abcabc"}, {s.Right(2), L"bc"},  {s.Right(99), L"abcabc"}, {s.Right(-5), L""},
    };
    for (const auto& c : cuts)
        EXPECT_EQ(c.actual, c.expected);

    struct Find {
        int actual;
        int expected;
    } finds[] = {
        {s.Find(L'c'), 2},        {s.Find(L'c', 3), 5},      {s.Find(L'c', 6), -1},   {s.Find(L'c', -4), 2},
        {s.Find(L'z'), -1},       {s.Find(L"bc", 2), 4},     {s.Find(L"bc", 99), -1}, {s.Find(L"zz"), -1},
        {s.ReverseFind(L'a'), 3}, {s.ReverseFind(L'q'), -1}, {s.FindOneOf(L"xc"), 2},
    };
    for (size_t i = 0; i < std::size(finds); ++i)
        EXPECT_EQ(finds[i].actual, finds[i].expected) << "find " << i;
    EXPECT_EQ(s.GetAt(99), L'\0');
    EXPECT_EQ(s[-1], L'\0');
}

TEST(CString, EditingOperations) {
    CString s(L"a.b.c");
    EXPECT_EQ(s.Replace(L'.', L'/'), 2);
    EXPECT_EQ(s, L"a/b/c");
    EXPECT_EQ(s.Replace(L"/", L"::"), 2);
    EXPECT_EQ(s, L"a::b::c");
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    EXPECT_EQ(s.Remove(L':'), 4);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(s.Insert(1, L"XY"), 5);
    EXPECT_EQ(s.Insert(99, L'!'), 6);
    EXPECT_EQ(s.Insert(-5, L'<'), 7);
    EXPECT_EQ(s, L"<aXYbc!");
    EXPECT_EQ(s.Delete(2, 2), 5);
    EXPECT_EQ(s.Delete(3, 100), 3);
    EXPECT_EQ(s.Delete(50), 3);
    EXPECT_EQ(s.Delete(-2), 2);
    EXPECT_EQ(s.Insert(0, L'<'), 3);
    EXPECT_EQ(s, L"<ab");
    s.SetAt(0, L'>');
    s.SetAt(10, L'?');
    EXPECT_EQ(s, L">ab");
    EXPECT_EQ(CString(L"aBc\u00e9_1").MakeUpper(), L"ABC\u00e9_1");
    EXPECT_EQ(CString(L"AbC\u00c9").MakeLower(), L"abc\u00c9");
    EXPECT_EQ(CString(L"abc").MakeReverse(), L"cba");
    EXPECT_EQ(CString(L"1234x5").SpanIncluding(L"0123456789"), L"1234");
    EXPECT_EQ(CString(L"name;rest").SpanExcluding(L";,"), L"name");
}

TEST(CString, Trimming) {
    struct Case {
        CString actual;
        const wchar_t* expected;
    } cases[] = {
        {CString(L" \t\r\n\v\fx y \n").Trim(), L"x y"},
        {CString(L"  x  ").TrimLeft(), L"x  "},
        {CString(L"  x  ").TrimRight(), L"  x"},
        {CString(L"xxaxx").Trim(L'x'), L"a"},
        {CString(L"12.500mm").TrimRight(L"m"), L"12.500"},
        {CString(L"12.500").TrimRight(L"0").TrimRight(L"."), L"12.5"},
        {CString(L"-_-name-_").Trim(L"-_"), L"name"},
        {CString(L"   ").Trim(), L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(CString, TokenizeWalksTokensAndEndsWithMinusOne) {
    const CString s(L";;alpha;beta,,gamma;");
    std::vector<CString> tokens;
    int pos = 0;
    for (CString t = s.Tokenize(L";,", pos); pos != -1; t = s.Tokenize(L";,", pos))
        tokens.push_back(t);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], L"alpha");
    EXPECT_EQ(tokens[1], L"beta");
    EXPECT_EQ(tokens[2], L"gamma");

    int start = 2;
    EXPECT_EQ(CString(L"abc").Tokenize(nullptr, start), L"c");
    EXPECT_EQ(CString(L"abc").Tokenize(nullptr, start), L"");
    EXPECT_EQ(start, -1);
    start = -3;
    EXPECT_EQ(CString(L"abc").Tokenize(L",", start), L"");
    EXPECT_EQ(start, -1);
}

TEST(CString, ComparisonsAndCaseFoldingToLower) {
    EXPECT_TRUE(CString(L"abc") == L"abc");
    EXPECT_TRUE(L"abc" == CString(L"abc"));
    EXPECT_TRUE(CString(L"abc") != CString(L"abd"));
    EXPECT_TRUE(CString(L"abc") < CString(L"abd"));
    EXPECT_TRUE(CString(L"B") < L"a");
    EXPECT_TRUE(L"a" > CString(L"B"));
    EXPECT_LT(CString(L"B").Compare(L"a"), 0);
    // '_' (0x5F) lies between 'Z' and 'a': folding to lower case puts it before the letters.
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"a_", L"aB", -1},   {L"A_", L"ab", -1},  {L"a_", L"a@", 1},         {L"ABC", L"abc", 0},
        {L"abc", L"ABD", -1}, {L"ab", L"abc", -1}, {L"\u00e9", L"\u00c9", 1}, {L"", L"", 0},
    };
    for (const auto& c : cases) {
        const int r = CString(c.a).CompareNoCase(c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign)
            << CStringA(c.a).GetString() << " vs " << CStringA(c.b).GetString();
    }
}

TEST(CString, ConcatenationAndContainers) {
    CString s = CString(L"a") + L"b" + L'c' + CString("d");
    s += L"e";
    s += "f";
    s += L'g';
    s += CStringA("h");
    EXPECT_EQ(s, L"abcdefgh");
    EXPECT_EQ(L"<" + s + L">", L"<abcdefgh>");
    std::map<CString, int> ordered{{L"b", 2}, {L"a", 1}};
    EXPECT_EQ(ordered.begin()->second, 1);
    std::unordered_set<CString> set{L"x", L"x", L"y"};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CString, BufferAccess) {
    CString s(L"ab");
    wchar_t* p = s.GetBuffer(10);
    wcscpy(p, L"filled");
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"filled");
    EXPECT_EQ(s.GetLength(), 6);

    p = s.GetBufferSetLength(3);
    p[2] = L'X';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, L"fiX");
    s.GetBuffer();
    s.ReleaseBuffer(99);
    EXPECT_EQ(s, L"fiX");

    CStringA a;
    char* q = a.GetBuffer(4);
    q[0] = 'o';
    q[1] = 'k';
    q[2] = '\0';
    a.ReleaseBuffer();
    EXPECT_EQ(a, "ok");
}

TEST(CStringA, NarrowOperationsCountBytes) {
    CStringA a("  x\xC3\xA9  ");
    a.Trim();
    EXPECT_EQ(a.GetLength(), 3);
    EXPECT_EQ(a.Find("\xC3\xA9"), 1);
    EXPECT_EQ(a.Mid(1), "\xC3\xA9");
    EXPECT_EQ(CStringA("A_").CompareNoCase("ab"), -1);
    EXPECT_EQ(CStringA("ab") + "c" + 'd', "abcd");
}
