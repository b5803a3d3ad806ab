// Parameter values, their match rules and texts, the comparison helpers and the value-text maps.
#include "featurewrappers/modParamCompare.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Pins down how two parameter values are matched, shown as text, counted into a score and turned
// into list rows. The first value's mode selects the rule, and MatchParam answers 1 for a match, 0
// for a mismatch and a negative number when the mode allows no comparison. CompareParam and
// CompareEnumParam count only the answers 0 and 1 and add a row for a mismatch if they are given a
// list; ScoreOf then turns the two counts into a score. Value texts and map lookups need
// InitParamLabelMaps to have run first.
TEST(MatchParam, DoubleModesHonourTheStrictTolerance) {
    struct Case {
        double a;
        double b;
        // Read from the cases: 1 is less, 2 greater, 3 equal, 4 unequal, 5 at most and 6 at least.
        // Mode 0 means unset and gives -1; a mode without a rule, such as 7 or 9, gives -2.
        int mode;
        int expected;
    };
    // A difference of 5e-10 counts as equal and one of 2e-9 as different. Exactly 1e-9 satisfies
    // neither mode 3 nor mode 4, since both bounds are strict. NAN yields 0 and not a negative
    // answer: the mode is valid, but no comparison with NAN holds.
    const Case cases[] = {
        {5.0 + 5e-10, 5.0, 3, 1}, {5.0 + 2e-9, 5.0, 3, 0}, {5.0 + 5e-10, 5.0, 4, 0}, {5.0 + 2e-9, 5.0, 4, 1},
        {1e-9, 0.0, 3, 0},        {1e-9, 0.0, 4, 0},       {1.0, 2.0, 1, 1},         {2.0, 2.0 - 5e-10, 1, 0},
        {3.0, 2.0, 2, 1},         {2.0, 2.0, 5, 1},        {2.0 + 5e-10, 2.0, 5, 1}, {2.0, 2.0, 6, 1},
        {1.0, 1.0, 0, -1},        {1.0, 1.0, 7, -2},       {1.0, 1.0, 9, -2},        {NAN, 1.0, 3, 0},
        {NAN, 1.0, 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchParam(modParam<double>(c.a, c.mode), modParam<double>(c.b)), c.expected)
            << c.a << " vs " << c.b << " mode " << c.mode;
}

TEST(MatchParam, IntegerBoolAndTextInstances) {
    EXPECT_EQ(MatchParam(modParam<int>(1, 1), modParam<int>(2)), 1);
    EXPECT_EQ(MatchParam(modParam<int>(2, 5), modParam<int>(2)), 1);
    EXPECT_EQ(MatchParam(modParam<int>(2, 4), modParam<int>(2, 0)), 0); // second mode ignored
    EXPECT_EQ(MatchParam(modParam<short>(3, 6), modParam<short>(4)), 0);
    EXPECT_EQ(MatchParam(modParam<int>(1, 0), modParam<int>(1)), -1);
    EXPECT_EQ(MatchParam(modParam<bool>(true, 3), modParam<bool>(true)), 1);
    EXPECT_EQ(MatchParam(modParam<bool>(true, 4), modParam<bool>(false)), 1);
    // Booleans know only equal and unequal. The ordering modes are refused with -2, just like the
    // unknown mode 7.
    for (int mode : {1, 2, 5, 6, 7})
        EXPECT_EQ(MatchParam(modParam<bool>(true, mode), modParam<bool>(true)), -2) << mode;
    EXPECT_EQ(MatchParam(modParam<bool>(true, 0), modParam<bool>(true)), -1);
    // Texts are compared with case, and they too have no order: mode 5 gives -2 even for identical
    // texts.
    EXPECT_EQ(MatchParam(modParam<CString>(L"Abc"), modParam<CString>(L"abc")), 0);
    EXPECT_EQ(MatchParam(modParam<CString>(L"Abc", 4), modParam<CString>(L"abc")), 1);
    EXPECT_EQ(MatchParam(modParam<CString>(L"Abc", 5), modParam<CString>(L"Abc")), -2);
}

TEST(ParamValueText, NumbersBoolsAndEntities) {
    ScopedTestMessages messages;
    struct Case {
        double value;
        const wchar_t* text;
    };
    // Values within the tolerance of zero are shown as a dash. -2e-9 lies outside it and is
    // printed with six decimals, which leaves only its sign visible.
    const Case cases[] = {{3e-10, L"-"}, {-3e-10, L"-"}, {-2e-9, L"-0.000000"}, {0.044, L"0.044000"}};
    for (const Case& c : cases)
        EXPECT_EQ(ParamValueText(modParam<double>(c.value)), CString(c.text)) << c.value;
    EXPECT_EQ(ParamValueText(modParam<int>(-7)), CString(L"-7"));
    EXPECT_EQ(ParamValueText(modParam<short>(12)), CString(L"12"));
    EXPECT_EQ(ParamValueText(modParam<bool>(true)), CString(L"Yes"));
    EXPECT_EQ(ParamValueText(modParam<bool>(false)), CString(L"No"));
    // The address is made up, so the text has to be produced without following the pointer.
    EXPECT_EQ(ParamValueText(modParam<IUnknown*>(reinterpret_cast<IUnknown*>(0x10))), CString(L"-"));
    dnTplCompareStringInfo row(L"a", L"b");
    EXPECT_EQ(row.GetValueText(1), CString(L"b"));
    // A row holds two values, 0 and 1; a higher index gives an empty text.
    EXPECT_EQ(row.GetValueText(2), CString());
}

// The helpers add to these through pointers and never reset them, so each run needs a fresh pair
// starting at zero.
struct Counts {
    double compared = 0;
    double equal = 0;
};

TEST(CompareParam, CountsAndRowsWithAndWithoutAList) {
    ScopedTestMessages messages;
    for (bool withList : {true, false}) {
        dnCompareList list;
        dnCompareList* rows = withList ? &list : nullptr;
        Counts c;
        // Passed by address and stored in the row as its kind; the other calls pass null or leave
        // it out.
        const int kind = 5;
        CompareParam(25, modParam<double>(0.044), modParam<double>(0.048), rows, &c.compared, &c.equal, 22,
                     &kind);
        CompareParam(26, modParam<double>(0.01), modParam<double>(0.01 + 5e-10), rows, &c.compared, &c.equal,
                     0, nullptr);
        // Mode 0 here and mode 7 on the next call give negative answers, so neither call is
        // counted or listed, although the values differ.
        CompareParam(27, modParam<int>(4, 0), modParam<int>(5), rows, &c.compared, &c.equal, 0, nullptr);
        CompareParam(28, modParam<bool>(true, 7), modParam<bool>(false), rows, &c.compared, &c.equal, 0);
        CompareParam(29, modParam<CString>(L"A"), modParam<CString>(L"a"), rows, &c.compared, &c.equal, -1);
        // Counted are 25, 26 and 29. Only 26 is equal, its difference of 5e-10 being within the
        // tolerance, so 25 and 29 make the two rows.
        EXPECT_EQ(c.compared, 3);
        EXPECT_EQ(c.equal, 1);
        if (!withList)
            continue;
        ASSERT_EQ(list.GetSize(), 2);
        const dnCompareInfo* depth = *list.ElementAt(0);
        EXPECT_EQ(depth->name, CString(L"m25"));
        EXPECT_EQ(depth->group, CString(L"m22"));
        EXPECT_EQ(depth->kind, 5);
        EXPECT_EQ(depth->GetValueText(0), CString(L"0.044000"));
        EXPECT_EQ(depth->GetValueText(1), CString(L"0.048000"));
        EXPECT_EQ((*list.ElementAt(1))->group, CString()); // group id -1: no group text
        ClearCompareList(list);
    }
}

TEST(CompareParam, GroupIdZeroGivesNoGroupAndScoresFollowTheCounts) {
    ScopedTestMessages messages;
    dnCompareList list;
    Counts c;
    CompareParam(25, modParam<double>(1.0), modParam<double>(2.0), &list, &c.compared, &c.equal, 0, nullptr);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->group, CString());
    ClearCompareList(list);
    // No comparisons at all count as full agreement, which also avoids dividing zero by zero. The
    // compared count is the first argument and the equal count the second.
    EXPECT_EQ(ScoreOf(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(ScoreOf(7, 6), 6.0 / 7.0);
    EXPECT_TRUE(IsPerfectScore(1.0 - 5e-10));
    EXPECT_FALSE(IsPerfectScore(1.0 - 2e-9));
}

TEST(CompareEnumParam, MappedTextsAndUnsetValues) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    dnCompareList list;
    Counts c;
    const dnParamLabelMap* ends = GetParamLabelMap(kMapEndReference);
    EXPECT_EQ(
        CompareEnumParam(588, modParam<int>(1), modParam<int>(3), &list, &c.compared, &c.equal, ends, 22), 0);
    EXPECT_EQ(CompareEnumParam(588, modParam<int>(5), modParam<int>(9), &list, &c.compared, &c.equal, ends),
              0);
    EXPECT_EQ(
        CompareEnumParam(588, modParam<int>(2, 0), modParam<int>(3), &list, &c.compared, &c.equal, ends), -1);
    EXPECT_EQ(CompareEnumParam(588, modParam<bool>(true), modParam<bool>(true), &list, &c.compared, &c.equal,
                               GetParamLabelMap(kMapOwnAppearance), -1),
              1);
    // Four calls but three comparisons: the one with mode 0 returned -1 and left the counts and
    // the list alone.
    EXPECT_EQ(c.compared, 3);
    EXPECT_EQ(c.equal, 1);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"m201"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(1), CString(L"m563"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m22"));
    EXPECT_EQ((*list.ElementAt(1))->GetValueText(0), CString(L"m564"));
    EXPECT_EQ((*list.ElementAt(1))->GetValueText(1), CString()); // 9 is not in the map
    ClearCompareList(list);
}

TEST(ParamLabelMaps, EntriesOfTheTableAndARepeatedFill) {
    InitParamLabelMaps();
    struct Case {
        int map;
        int value;
        int id; // -1: no entry
    };
    // Several values may share one text, as 43 and 24 do in map 13, and a key may be negative, as
    // -1 is in map 53.
    const Case cases[] = {
        {51, 26, 873}, {51, 24, -1},   {51, 27, 874}, {51, 52, 879}, {12, 5, -1},   {12, 6, 429},
        {81, 1, 1},    {81, 0, 2},     {13, 43, 392}, {13, 24, 392}, {13, 49, 403}, {13, 53, 403},
        {13, 10, 411}, {53, -1, 1561}, {31, 7, 717},  {4, 0, 279},   {4, 3, 278},   {96, 10, 867},
        {41, 4, 1692}, {14, 1, 412},   {91, 1, -1},
    };
    // The second pass runs after InitParamLabelMaps has been called again. Map 51 must still hold
    // 19 entries, so a refill adds no duplicates.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            int id = -1;
            const bool found = GetParamLabelMap(c.map)->Lookup(c.value, id);
            EXPECT_EQ(found ? id : -1, c.id) << "map " << c.map << " value " << c.value;
        }
        EXPECT_EQ(GetParamLabelMap(51)->GetCount(), 19);
        InitParamLabelMaps();
    }
    // Numbers outside the table give null and not an empty map, so a caller must check before
    // Lookup.
    EXPECT_EQ(GetParamLabelMap(0), nullptr);
    EXPECT_EQ(GetParamLabelMap(97), nullptr);
}

TEST(FormatWithOneInt, ResourceFormatsAreChecked) {
    EXPECT_EQ(FormatWithOneInt(L"%d faces", 6), CString(L"6 faces"));
    EXPECT_EQ(FormatWithOneInt(L" [%d]", 2), CString(L" [2]"));
    // A format is used only if it has exactly one %d, with %% allowed beside it. Otherwise the
    // bare number is returned, because %s would take the integer for a pointer and a second %d
    // would have no argument.
    EXPECT_EQ(FormatWithOneInt(L"%s faces", 6), CString(L"6"));
    EXPECT_EQ(FormatWithOneInt(L"%d of %d", 6), CString(L"6"));
    EXPECT_EQ(FormatWithOneInt(L"100%% %d", 6), CString(L"100% 6"));
}

TEST(SortNoCase, OrdersTextsWithoutCase) {
    wchar_t b[] = L"beta";
    wchar_t a[] = L"Alpha";
    wchar_t c[] = L"gamma";
    dnTextArray texts;
    texts.Add(c);
    texts.Add(b);
    texts.Add(a);
    SortNoCase(texts);
    EXPECT_EQ(*texts.ElementAt(0), a);
    EXPECT_EQ(*texts.ElementAt(2), c);
    const int one = 1;
    const int two = 2;
    // Takes pointers to the items, as a qsort callback does, and returns a negative number when
    // the first is smaller.
    EXPECT_EQ(CompareIntItems(&one, &two), -1);
    EXPECT_EQ(CompareIntItems(&two, &two), 0);
}

} // namespace
