// The plain-number edit: what parses, how values are shown, limits, optional fields and steps.
#include "framework/controls/dnFRSEdit.h"

#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

namespace {

// Blanks and tabs around a number are dropped, but a number without a leading digit fails, as ".0"
// does. A minus sign is accepted in "-3" and refused in "-0".
TEST(NumberText, OnlyTextsThatStartWithTheirNumberParse) {
    struct Case {
        const wchar_t* text;
        bool ok;
        double value;
    } cases[] = {
        {L"0", true, 0},   {L"00", true, 0},  {L"0.0", true, 0}, {L" \t12.5\t ", true, 12.5},
        {L".0", false, 0}, {L"-0", false, 0}, {L"+0", false, 0}, {L"12abc", false, 0},
        {L"", false, 0},   {L"-3", true, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text));
        // 77 is none of the expected results, so finding it afterwards shows that a failed parse
        // leaves the caller's variable alone.
        double value = 77;
        EXPECT_EQ(ParseDoubleText(CString(c.text), value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 77);
    }
    double value = 0;
    EXPECT_FALSE(ParseDoubleText(static_cast<const wchar_t*>(nullptr), value));
}

// The arguments are the value, the lower limit with its mode, then the upper limit with its mode.
// Mode 1 admits the limit itself and mode 0 shuts it out: 1000 passes against (1000, 1) and fails
// against (1000, 0).
TEST(NumberText, RangeModesAllowOrExcludeTheLimits) {
    EXPECT_TRUE(dnIsInRange(0, 0, 1, 1000, 1));
    EXPECT_TRUE(dnIsInRange(1000, 0, 1, 1000, 1));
    EXPECT_FALSE(dnIsInRange(1001, 0, 1, 1000, 1));
    EXPECT_FALSE(dnIsInRange(0, 0, 0, 1000, 1));
    EXPECT_FALSE(dnIsInRange(1000, 0, 1, 1000, 0));
    EXPECT_FALSE(dnIsInRange(5, 0, 2, 1000, 1)) << "another mode puts everything out of range";
}

class NumberEditTest : public ::testing::Test {
protected:
    // The edit's id 100 comes back in the WM_COMMAND messages below, which reach it through the
    // parent.
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Dialog", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &parent, 100));
    }
    // Text set by code does not count as user input, so the modify flag is raised by hand.
    void Type(const wchar_t* text) {
        edit.SetWindowText(text);
        edit.SetModify(TRUE);
    }
    CString Shown() const {
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    CWnd parent;
    // Declared after the parent, so it is destroyed before it.
    dnFRSEdit edit;
};

TEST_F(NumberEditTest, CountFieldsTakeWholeNumbersWithinTheirLimits) {
    edit.Setup(5, 0, 1, 1000, 1, 2810, nullptr, true);
    // The fraction is cut towards zero; rounding down would turn -2.9 into -3.
    EXPECT_EQ(edit.FormatValue(2.9), CString(L"2"));
    EXPECT_EQ(edit.FormatValue(-2.9), CString(L"-2"));
    Type(L"1000");
    EXPECT_TRUE(edit.Validate());
    EXPECT_EQ(edit.GetValue(), 1000);
    Type(L"1001");
    EXPECT_FALSE(edit.Validate());
    // A refused entry changes neither the stored value nor, in the end, the text, which is written
    // back from it.
    EXPECT_EQ(edit.GetValue(), 1000);
    EXPECT_EQ(Shown(), CString(L"1000"));

    // Leaving an unmodified field checks nothing; a modified bad one warns and keeps the value.
    kv::ui::ScopedScript script;
    edit.SetWindowText(L"abc");
    edit.SetModify(FALSE);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(Shown(), CString(L"abc"));
    // The answer must be queued before the message that opens the box.
    script.msgbox().answer(IDOK);
    edit.SetModify(TRUE);
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(100, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(Shown(), CString(L"1000"));
    EXPECT_FALSE(edit.GetModify());
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
}

TEST_F(NumberEditTest, DecimalFieldsShowTheirSuffixAndStep) {
    edit.SetupDecimal(0.5, 0, 1, 1, 1, 2810, nullptr, true, 0.1, 2, L" %");
    EXPECT_EQ(edit.FormatValue(0.5), CString(L"0.50 %"));
    // With -1 decimals the text shows six places.
    edit.SetupDecimal(20, 0, 1, 100, 1, 2810, nullptr, true, 10, -1, L" %");
    EXPECT_EQ(edit.FormatValue(1), CString(L"1.000000 %"));
    Type(L" 50 %");
    EXPECT_TRUE(edit.Validate());
    EXPECT_EQ(edit.GetValue(), 50);
    edit.Step(true);
    EXPECT_EQ(edit.GetValue(), 60);
    // The step starts from the typed 95, not from the stored 60, which would have given a valid
    // 70.
    Type(L"95");
    edit.Step(true); // 105 is out of range: the stored value stays, without a warning
    EXPECT_EQ(edit.GetValue(), 60);
    EXPECT_EQ(Shown(), edit.FormatValue(60));
}

TEST_F(NumberEditTest, AnEmptyOptionalFieldKeepsItsValueAndASpinBringsItBack) {
    dnFRSspinCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(80, 0, 96, 20), &parent, 101));
    edit.Setup(7, 0, 1, 10, 1, 2810, &spin, false);
    EXPECT_EQ(spin.m_buddy, &edit);
    Type(L"");
    EXPECT_TRUE(edit.Validate());
    EXPECT_TRUE(edit.IsEmptyValue());
    EXPECT_EQ(edit.GetValue(), 7);
    EXPECT_EQ(Shown(), CString(L""));
    NMUPDOWN step{};
    step.hdr.hwndFrom = spin.m_hWnd;
    step.hdr.idFrom = 101;
    step.hdr.code = UDN_DELTAPOS;
    // A negative delta means up. The first notification just shows the kept 7 again; the second
    // one steps to 8.
    step.iDelta = -1;
    parent.SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&step));
    EXPECT_EQ(Shown(), CString(L"7"));
    EXPECT_FALSE(edit.IsEmptyValue());
    parent.SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&step));
    EXPECT_EQ(Shown(), CString(L"8"));
}

} // namespace
