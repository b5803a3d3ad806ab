// The dialogs' shared helpers: sorting, enumeration texts and the compare button's cycle.
#include "framework/controls/dnDialogHelpers.h"

#include "framework/docs/dnMessageMap.h"

#include <gtest/gtest.h>

namespace {

class TextMap : public dnMessageMap {
public:
    bool Fill() override { return true; }
};

TEST(DialogHelpers, SortsLargestFirst) {
    int values[] = {3, 9, 1, 9, -4};
    SortIntsDescending(values, 5);
    EXPECT_EQ(values[0], 9);
    EXPECT_EQ(values[1], 9);
    EXPECT_EQ(values[2], 3);
    EXPECT_EQ(values[3], 1);
    EXPECT_EQ(values[4], -4);
    SortIntsDescending(nullptr, 3);
}

TEST(DialogHelpers, EnumTextsComeThroughTheToolMap) {
    CMap<int, int, int, int> ids;
    ids.SetAt(1, 40);
    ids.SetAt(2, -1);
    TextMap texts;
    texts.SetText(40, L"Through all");
    EXPECT_EQ(GetEnumText(1, &ids), CString(L"")) << "no tool map yet";
    dnfrskvMsgMap = &texts;
    EXPECT_EQ(GetEnumText(1, &ids), CString(L"Through all"));
    EXPECT_EQ(GetEnumText(2, &ids), CString(L""));
    EXPECT_EQ(GetEnumText(3, &ids), CString(L""));
    EXPECT_EQ(GetEnumText(1, nullptr), CString(L""));
    dnfrskvMsgMap = nullptr;
}

TEST(DialogHelpers, CompareStatesCycleOneThreeTwo) {
    int state = 1;
    const int expected[] = {3, 2, 1};
    for (int next : expected) {
        dnAdvanceCompareState(nullptr, state);
        EXPECT_EQ(state, next);
    }
    state = 7;
    dnAdvanceCompareState(nullptr, state);
    EXPECT_EQ(state, 7);
}

} // namespace
