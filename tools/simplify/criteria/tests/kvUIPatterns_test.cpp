// The circular and linear pattern dialogs: comparison buttons, limits, the both-directions rule,
// blank fields of several features and the equal-spacing rule of the circular angle.
#include "tools/simplify/criteria/kvUIPatternDialogs.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

namespace pattern_dialogs {

using kv::test::CriteriaTest;
using kv::test::Modeless;

// Angles are held in radians while the fields take degrees; this is 360 degrees.
constexpr double kFullTurn = 6.283185307179586;

class PatternDialogTest : public CriteriaTest {
protected:
    void SetUp() override {
        CriteriaTest::SetUp();
        OpenPart();
    }
};

TEST_F(PatternDialogTest, CriteriaButtonsStartGreaterAndCycleBack) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<CFindCirPatternDlg> circular;
    ASSERT_TRUE(circular.Open());
    Modeless<CFindLinPatternDlg> linear;
    ASSERT_TRUE(linear.Open());
    // Control ids are looked up within their own dialog, so each id is paired with the window it
    // belongs to.
    const struct {
        HWND dialog;
        int button;
    } buttons[] = {{circular.Hwnd(), CFindCirPatternDlg::kIdInstanceCountCompare},
                   {circular.Hwnd(), CFindCirPatternDlg::kIdAngleCompare},
                   {circular.Hwnd(), CFindCirPatternDlg::kIdSeedCountCompare},
                   {linear.Hwnd(), CFindLinPatternDlg::kIdCount1Compare},
                   {linear.Hwnd(), CFindLinPatternDlg::kIdSpacing1Compare},
                   {linear.Hwnd(), CFindLinPatternDlg::kIdSeedCountCompare}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        // The caption before the first click is recorded too. Three clicks then give four
        // captions, and the last must equal the first.
        std::vector<CString> captions{Text(b.dialog, b.button)};
        for (int i = 0; i < 3; ++i) {
            Click(b.dialog, b.button);
            captions.push_back(Text(b.dialog, b.button));
        }
        EXPECT_EQ(captions, (std::vector<CString>{String(2857), String(2858), String(2859), String(2857)}));
    }
    // The criteria start at entry 0, "Any", so an untouched dialog does not restrict equal
    // spacing.
    EXPECT_EQ(Selected(circular.Hwnd(), CFindCirPatternDlg::kIdEqualSpacingCombo), 0);
    // The three-way choice reads as the handler takes it: any, off, on.
    const CString choices[] = {Entry(circular.Hwnd(), CFindCirPatternDlg::kIdEqualSpacingCombo, 0),
                               Entry(circular.Hwnd(), CFindCirPatternDlg::kIdEqualSpacingCombo, 1),
                               Entry(circular.Hwnd(), CFindCirPatternDlg::kIdEqualSpacingCombo, 2)};
    EXPECT_EQ(std::vector<CString>(std::begin(choices), std::end(choices)),
              (std::vector<CString>{L"Any", L"No", L"Yes"}));
    ExpectNoErrors();
}

TEST_F(PatternDialogTest, CriteriaLimitsAndTheSecondDirection) {
    Modeless<CFindCirPatternDlg> circular;
    ASSERT_TRUE(circular.Open());
    // Both ends of a range are allowed: 0 and 360 degrees pass and 360.01 does not; 1000 instances
    // pass and 1001 do not.
    const struct {
        int edit;
        const wchar_t* text;
        bool accepted;
    } entries[] = {{CFindCirPatternDlg::kIdAngleEdit, L"360", true},
                   {CFindCirPatternDlg::kIdAngleEdit, L"0", true},
                   {CFindCirPatternDlg::kIdAngleEdit, L"360.01", false},
                   {CFindCirPatternDlg::kIdInstanceEdit, L"1000", true},
                   {CFindCirPatternDlg::kIdInstanceEdit, L"1001", false},
                   {CFindCirPatternDlg::kIdSeedEdit, L"-1", false}};
    for (const auto& e : entries) {
        SCOPED_TRACE(kv::ToUtf8(e.text));
        ExpectEntry(circular.Hwnd(), e.edit, e.text, e.accepted, L"Enter a value between *");
    }

    kv::ui::ScopedScript script;
    script.strict();
    Modeless<CFindLinPatternDlg> linear;
    ASSERT_TRUE(linear.Open());
    const HWND hwnd = linear.Hwnd();
    // These are all the controls the both-directions box governs in this test: the option, and the
    // edit, spin and comparison button of count and spacing. They must switch together.
    const int second[] = {CFindLinPatternDlg::kIdDir2OptionCombo, CFindLinPatternDlg::kIdCount2Edit,
                          CFindLinPatternDlg::kIdSpacing2Edit,    CFindLinPatternDlg::kIdCount2Spin,
                          CFindLinPatternDlg::kIdSpacing2Spin,    CFindLinPatternDlg::kIdCount2Compare,
                          CFindLinPatternDlg::kIdSpacing2Compare};
    for (int id : second)
        EXPECT_FALSE(Enabled(hwnd, id)) << id;
    Click(hwnd, CFindLinPatternDlg::kIdBothDirectionsCheck);
    for (int id : second)
        EXPECT_TRUE(Enabled(hwnd, id)) << id;
    // The member follows the click at once; the test does not call UpdateData before reading it.
    EXPECT_EQ(linear.bothDirections, 1);
    ExpectNoErrors();
}

TEST_F(PatternDialogTest, CircularNewValuesKeepAFullTurnWithEqualSpacing) {
    kv::ui::ScopedScript script;
    script.strict();
    {
        // One pattern of 6 over 360 degrees: equal spacing cannot be turned off.
        Modeless<CRepCirPatternDlg> dialog;
        // The starting state is put into the members before Open, from which the controls are
        // filled.
        dialog.instanceCount = 6;
        dialog.angle = kFullTurn;
        dialog.equalSpacing = 1;
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.Hwnd();
        EXPECT_EQ(Text(hwnd, CRepCirPatternDlg::kIdInstanceEdit), CString(L"6"));
        EXPECT_TRUE(Enabled(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck));
        // The answer is queued before the click, because the click does not return until the
        // message box is closed.
        script.msgbox().text(L"Enter a value greater than *").answer(IDOK);
        Click(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        // Windows has already toggled the box when the refusal comes, so the dialog must set it
        // back to checked.
        EXPECT_EQ(::IsDlgButtonChecked(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck), BST_CHECKED);
        // At 180 degrees it can.
        Enter(hwnd, CRepCirPatternDlg::kIdAngleEdit, L"180");
        // The same click that was refused at 360 degrees goes through once the angle has been
        // lowered to 180.
        Click(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck);
        EXPECT_EQ(::IsDlgButtonChecked(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck), BST_UNCHECKED);
        ExpectEntry(hwnd, CRepCirPatternDlg::kIdInstanceEdit, L"1001", false, L"Enter a value between *");
        ExpectEntry(hwnd, CRepCirPatternDlg::kIdInstanceEdit, L"1", true, L"");
    }
    {
        // Several patterns: count and angle blank, equal spacing waits for an angle.
        Modeless<CRepCirPatternDlg> dialog;
        dialog.severalFeatures = true;
        // The full-turn angle is given but must not appear. With several features the field starts
        // blank whatever the member holds.
        dialog.angle = kFullTurn;
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.Hwnd();
        EXPECT_EQ(Text(hwnd, CRepCirPatternDlg::kIdInstanceEdit), CString());
        EXPECT_EQ(Text(hwnd, CRepCirPatternDlg::kIdAngleEdit), CString());
        EXPECT_FALSE(Enabled(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck));
        // The angle typed here is what unlocks the check box; the count is still blank.
        Enter(hwnd, CRepCirPatternDlg::kIdAngleEdit, L"90");
        EXPECT_TRUE(Enabled(hwnd, CRepCirPatternDlg::kIdEqualSpacingCheck));
    }
    ExpectNoErrors();
}

TEST_F(PatternDialogTest, LinearNewValuesFromOneOrSeveralPatterns) {
    kv::ui::ScopedScript script;
    script.strict();
    {
        // One pattern without a second direction: count 1 and the first spacing.
        Modeless<CRepLinPatternDlg> dialog;
        // The second count and spacing are both 0 here. The dialog shows 1 and the first spacing,
        // 0.01 m, in their place, so the second direction starts with usable values.
        dialog.FillFromFeature(4, 0, 0.01, 0, false, true, false);
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.Hwnd();
        EXPECT_EQ(Text(hwnd, CRepLinPatternDlg::kIdCount2Edit), CString(L"1"));
        // Comparing the two texts with each other keeps this check independent of the document's
        // unit and number format.
        EXPECT_EQ(Text(hwnd, CRepLinPatternDlg::kIdSpacing2Edit),
                  Text(hwnd, CRepLinPatternDlg::kIdSpacing1Edit));
        EXPECT_EQ(Selected(hwnd, CRepLinPatternDlg::kIdOptionCombo), 2);
        EXPECT_EQ(Selected(hwnd, CRepLinPatternDlg::kIdDir2OptionCombo), 1);
        // The lower bound is exclusive, as the "greater than" wording of the message shows: a
        // spacing of 0 is refused.
        ExpectEntry(hwnd, CRepLinPatternDlg::kIdSpacing1Edit, L"0", false, L"Enter a value greater than *");
    }
    {
        Modeless<CRepLinPatternDlg> dialog;
        // Real values are passed for both directions, yet all four edits must come up blank and
        // both combos on entry 0.
        dialog.FillFromFeature(4, 3, 0.01, 0.02, true, true, true);
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.Hwnd();
        for (int id : {CRepLinPatternDlg::kIdCount1Edit, CRepLinPatternDlg::kIdCount2Edit,
                       CRepLinPatternDlg::kIdSpacing1Edit, CRepLinPatternDlg::kIdSpacing2Edit})
            EXPECT_EQ(Text(hwnd, id), CString()) << id;
        EXPECT_EQ(Selected(hwnd, CRepLinPatternDlg::kIdDir2OptionCombo), 0);
        EXPECT_EQ(Selected(hwnd, CRepLinPatternDlg::kIdOptionCombo), 0);
        // UpdateData(TRUE) moves the control contents into the dialog's members, so the blank
        // queries below answer for the edits as they stand now.
        dialog.UpdateData(TRUE);
        EXPECT_TRUE(dialog.Spacing1Blank() && dialog.Spacing2Blank() && dialog.Count1Blank() &&
                    dialog.Count2Blank());
    }
    ExpectNoErrors();
}

} // namespace pattern_dialogs
