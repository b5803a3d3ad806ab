// Text-list and placement-record comparisons.
#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

/// A text array over texts that live as long as the holder.
struct Texts {
    // The array stores raw pointers into the strings of `storage`, so it is filled only once the
    // vector has been moved into the member. Changing a text or growing `storage` afterwards could
    // leave the array pointing at freed characters.
    explicit Texts(std::vector<CString> values) : storage(std::move(values)) {
        for (CString& text : storage)
            array.Add(const_cast<wchar_t*>(text.GetString()));
    }
    // Declared before `array`, so it is destroyed after it and the pointers stay valid for the
    // array's whole life.
    std::vector<CString> storage;
    dnTextArray array;
};

// Texts pair off one for one, ignoring case and order. In the second case HOLE uses up only one of
// Hole and hole, so the left side keeps "Boss, hole" and the right side keeps "Rib". An empty
// leftover side is shown as "-".
TEST(CompareStringArrayParam, LeftoversAreJoinedInSortedOrder) {
    ScopedTestMessages messages;
    struct Case {
        std::vector<CString> first;
        std::vector<CString> second;
        int result;
        const wchar_t* leftA; // null: no row expected
        const wchar_t* leftB;
    };
    const Case cases[] = {
        {{L"Boss", L"cut", L"Fillet"}, {L"fillet", L"Cut", L"BOSS"}, 1, nullptr, nullptr},
        {{L"Hole", L"Boss", L"hole"}, {L"HOLE", L"Rib"}, 0, L"Boss, hole", L"Rib"},
        {{}, {L"Rib"}, 0, L"-", L"Rib"},
        {{}, {}, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Texts a(c.first);
        Texts b(c.second);
        dnCompareList list;
        double compared = 0;
        double equal = 0;
        EXPECT_EQ(CompareStringArrayParam(700, modParam<dnTextArray>(a.array), modParam<dnTextArray>(b.array),
                                          &list, &compared, &equal),
                  c.result);
        // The whole list counts as one comparison, whatever its length; two empty lists still
        // count as one, and as equal.
        EXPECT_EQ(compared, 1);
        EXPECT_EQ(equal, c.result);
        EXPECT_EQ(a.array.GetSize(), static_cast<int>(c.first.size())); // the caller's arrays are untouched
        if (!c.leftA) {
            EXPECT_EQ(list.GetSize(), 0);
            continue;
        }
        ASSERT_EQ(list.GetSize(), 1);
        const dnCompareInfo* row = *list.ElementAt(0);
        EXPECT_EQ(row->name, CString(L"m700"));
        EXPECT_EQ(row->GetValueText(0), CString(c.leftA));
        EXPECT_EQ(row->GetValueText(1), CString(c.leftB));
        ClearCompareList(list);
    }
    Texts a({L"x"});
    double compared = 0;
    double equal = 0;
    // A second argument of 0 on either parameter takes the pair out of the comparison: the result
    // is -1, neither equal nor different, and the counters stay as they were.
    EXPECT_EQ(CompareStringArrayParam(700, modParam<dnTextArray>(a.array, 0), modParam<dnTextArray>(a.array),
                                      nullptr, &compared, &equal),
              -1);
    EXPECT_EQ(compared, 0);
}

TEST(ComparePlacementRecord, GroupTextNamesTheGroupsThatDiffer) {
    ScopedTestMessages messages;
    // Nine values of an identity matrix, three offsets, a 1, then three trailing values. The cases
    // tie changes at 0 and 3 to m423, at 9 and 10 to m424 and at 12 to m425, each group being
    // named once however many of its values differ.
    double a[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5, 0.25, 0.125, 1, 0, 0, 0};
    struct Case {
        std::vector<int> changed; // 0-based value indexes changed by 2e-9
        const wchar_t* group;     // null: equal
    };
    const Case cases[] = {
        {{}, nullptr},       {{10, 12}, L"m422 m424, m425"},
        {{0}, L"m422 m423"}, {{3, 9, 12}, L"m422 m423, m424, m425"},
        {{13, 15}, nullptr}, // beyond the 13 compared values
    };
    for (const Case& c : cases) {
        double b[16];
        std::copy(a, a + 16, b);
        for (int index : c.changed)
            b[index] += 2e-9;
        // Applied in every case, so even the equal ones carry a small difference. Together with
        // the 2e-9 steps it pins the limit between 5e-10 and 2e-9.
        b[1] += 5e-10; // within the tolerance
        dnCompareList list;
        double compared = 0;
        double equal = 0;
        EXPECT_EQ(ComparePlacementRecord(a, b, L"Sketch", &list, &compared, &equal), c.group == nullptr);
        EXPECT_EQ(compared, 1);
        if (!c.group) {
            EXPECT_EQ(equal, 1);
            EXPECT_EQ(list.GetSize(), 0);
            continue;
        }
        ASSERT_EQ(list.GetSize(), 1);
        EXPECT_EQ((*list.ElementAt(0))->group, CString(c.group));
        EXPECT_EQ((*list.ElementAt(0))->name, CString(L"Sketch"));
        EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"-"));
        ClearCompareList(list);
    }
}

} // namespace
