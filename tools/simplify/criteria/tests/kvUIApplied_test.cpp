// The chamfer, dome and draft dialogs: the chamfer's type guard and equal-distance rows, the
// single-value dialogs' limits, blanks and locked draft type.
#include "tools/simplify/criteria/kvUIChamfer.h"
#include "tools/simplify/criteria/kvUIDome.h"
#include "tools/simplify/criteria/kvUIDraft.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

namespace {

using kv::test::CriteriaTest;
using kv::test::Modeless;

// Exercises the dialogs in two ways. Modeless ones stay open, so that a test can look at rows and
// captions between clicks; modal ones are filled by a script prepared beforehand, and their fields
// are read after DoModal returns. Strict scripts record any unexpected message box as an error,
// which ExpectNoErrors turns into a failure. The fixture opens a part for each test, and typed
// lengths such as 12 come back as 0.012.
class AppliedTest : public CriteriaTest {
protected:
    void SetUp() override {
        // The base set-up comes first because OpenPart needs its host and application.
        CriteriaTest::SetUp();
        OpenPart();
    }
};

TEST_F(AppliedTest, ChamferModifyRefusesTurningEdgeChamfersIntoVertexChamfersAndBack) {
    // In modify mode index 2 is the vertex chamfer, whereas find mode has two distances there and
    // the vertex chamfer at 3.
    struct Case {
        // Held types 17 and 18 are expected to act like 1 and 2: from 17, choosing 2 is refused
        // and the list returns to 1.
        int held;
        int chosen;
        UINT warning; ///< 0: accepted
        // The index the list must fall back to after a refusal. Accepted rows are checked against
        // chosen instead.
        int shown;
    } cases[] = {{1, 0, 0, 0},    {1, 2, 2709, 1},  {17, 2, 2709, 1}, {0, 2, 2709, 0},
                 {2, 1, 2710, 2}, {18, 0, 2710, 2}, {2, 2, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " -> " + std::to_string(c.chosen));
        Modeless<kvUIChamfer> dialog;
        dialog.mode = kModifyMode;
        dialog.chamferTypeIndex = c.held;
        ASSERT_TRUE(dialog.Open());
        kv::ui::ScopedScript script;
        script.strict();
        // The answer has to be scripted before the choice is made, because the warning appears
        // while Choose is still running.
        if (c.warning)
            script.msgbox().text(std::wstring(String(c.warning).GetString())).answer(IDOK);
        Choose(dialog.Hwnd(), kvUIChamfer::kIdChamferTypeCombo, c.chosen);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
        EXPECT_EQ(Selected(dialog.Hwnd(), kvUIChamfer::kIdChamferTypeCombo), c.warning ? c.shown : c.chosen);
    }

    // Find mode ignores the guard.
    kv::ui::ScopedScript quiet;
    // With nothing scripted, any warning would be recorded as an error.
    quiet.strict();
    Modeless<kvUIChamfer> find;
    find.chamferTypeIndex = 2;
    ASSERT_TRUE(find.Open());
    Choose(find.Hwnd(), kvUIChamfer::kIdChamferTypeCombo, 3);
    EXPECT_EQ(Selected(find.Hwnd(), kvUIChamfer::kIdChamferTypeCombo), 3);
    ExpectNoErrors();
}

TEST_F(AppliedTest, ChamferEqualDistancesHideTheSecondRowAndItsButtonInFindMode) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIChamfer> dialog;
    dialog.chamferTypeIndex = 2; // two distances in find mode
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.Hwnd();
    // Entry 1 stands for equal distances, so one row is enough; entry 2 below brings the others
    // back.
    Choose(hwnd, kvUIChamfer::kIdEqualOptionCombo, 1);
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance2Edit));
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance2Compare));
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance3Edit)); // two distances have no third row
    Choose(hwnd, kvUIChamfer::kIdEqualOptionCombo, 2);
    EXPECT_TRUE(Visible(hwnd, kvUIChamfer::kIdDistance2Edit));
    EXPECT_TRUE(Visible(hwnd, kvUIChamfer::kIdDistance2Compare));
    // With type 3 the third row belongs to the layout, so it is now the equal option that hides
    // it.
    Choose(hwnd, kvUIChamfer::kIdChamferTypeCombo, 3); // three distances
    Choose(hwnd, kvUIChamfer::kIdEqualOptionCombo, 1);
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance3Edit));
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance3Compare));
    // The dialog is still open here, so the field must follow the list at once and not wait for
    // OK.
    EXPECT_EQ(dialog.equalOptionIndex, 1);
    ExpectNoErrors();
}

TEST_F(AppliedTest, ChamferRowsByTypeButtonsAndBlankModifyValues) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIChamfer> find;
    find.chamferTypeIndex = 3; // vertex
    ASSERT_TRUE(find.Open());
    const HWND hwnd = find.Hwnd();
    // Vertex: three distances and no angle; angle-distance: one distance and the angle.
    const struct {
        int type;
        bool d2, d3, angle;
    } layouts[] = {
        {3, true, true, false}, {1, false, false, true}, {2, true, false, false}, {0, false, false, false}};
    // One dialog goes through all layouts, so rows must come back as well as disappear: the second
    // distance is shown, hidden, shown and hidden again.
    for (const auto& layout : layouts) {
        Choose(hwnd, kvUIChamfer::kIdChamferTypeCombo, layout.type);
        EXPECT_EQ(Visible(hwnd, kvUIChamfer::kIdDistance2Edit), layout.d2) << layout.type;
        EXPECT_EQ(Visible(hwnd, kvUIChamfer::kIdDistance3Edit), layout.d3) << layout.type;
        EXPECT_EQ(Visible(hwnd, kvUIChamfer::kIdAngleEdit), layout.angle) << layout.type;
        EXPECT_EQ(Visible(hwnd, kvUIChamfer::kIdDistance1Edit), layout.type != 0) << layout.type;
    }
    Choose(hwnd, kvUIChamfer::kIdChamferTypeCombo, 3);
    Choose(hwnd, kvUIChamfer::kIdEqualOptionCombo, 1);
    EXPECT_TRUE(Visible(hwnd, kvUIChamfer::kIdDistance1Edit));
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance2Edit));
    EXPECT_FALSE(Visible(hwnd, kvUIChamfer::kIdDistance3Edit));
    // Three clicks bring each comparison button back to its caption.
    Choose(hwnd, kvUIChamfer::kIdEqualOptionCombo, 2);
    for (int id : {kvUIChamfer::kIdAngleCompare, kvUIChamfer::kIdDistance1Compare,
                   kvUIChamfer::kIdDistance2Compare, kvUIChamfer::kIdDistance3Compare}) {
        // Picks a type whose layout contains the button's row: 1 for the angle, 3 for the
        // distances.
        Choose(hwnd, kvUIChamfer::kIdChamferTypeCombo, id == kvUIChamfer::kIdAngleCompare ? 1 : 3);
        const CString first = Text(hwnd, id);
        EXPECT_EQ(first, String(2857)) << id;
        // The comparison has three states, so the third click returns to the first one. The
        // angle's code therefore ends at 2 again, as checked below.
        for (int click = 0; click < 3; ++click)
            Click(hwnd, id);
        EXPECT_EQ(Text(hwnd, id), first) << id;
    }
    EXPECT_EQ(find.cmpAngle, 2);
    ExpectNoErrors();

    // Several chamfers: the four edits start empty; what stays empty is not written.
    kvUIChamfer modify;
    modify.mode = kModifyMode;
    modify.chamferTypeIndex = 1;
    modify.blankValues = true;
    // Only the first distance is typed. OK must still succeed, so empty edits may not be held
    // against the lower limit.
    script.dialog(kvUIChamfer::kTemplateId).set(kvUIChamfer::kIdDistance1Edit, L"2").click(IDOK);
    ASSERT_EQ(modify.DoModal(), IDOK);
    EXPECT_TRUE(modify.distance1Given);
    EXPECT_FALSE(modify.distance2Given);
    // Rows that this chamfer type does not use also count as not given.
    EXPECT_FALSE(modify.distance3Given);
    EXPECT_FALSE(modify.angleGiven);
    EXPECT_EQ(modify.chamferTypeIndex, 1);
    ExpectNoErrors();
}

TEST_F(AppliedTest, DomeAndDraftLimitsByMode) {
    // The pattern ends in a wildcard because the limits in the text differ by dialog and mode.
    const std::wstring between = L"Enter a value between *";
    // The texts sit on either side of each limit. In find mode the dome takes 1000000 but not
    // 1000001; in modify mode the draft's lower limit lies between 0.017 and 0.018.
    struct Case {
        bool dome;
        int mode;
        const wchar_t* text;
        bool accepted;
    } cases[] = {
        {true, kFindMode, L"0", true},         {true, kFindMode, L"1000000", true},
        {true, kFindMode, L"1000001", false},  {true, kModifyMode, L"0", false},
        {true, kModifyMode, L"0.001", true},   {false, kFindMode, L"0", true},
        {false, kFindMode, L"89", true},       {false, kFindMode, L"89.5", false},
        {false, kModifyMode, L"0", false},     {false, kModifyMode, L"0.018", true},
        {false, kModifyMode, L"0.017", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.dome ? "dome " : "draft ") + kv::ToUtf8(c.text) + " mode " + std::to_string(c.mode));
        if (c.dome) {
            Modeless<kvUIDome> dialog;
            dialog.mode = c.mode;
            // A valid starting value, so that a warning can only come from the typed text.
            dialog.distance = 0.5;
            ASSERT_TRUE(dialog.Open());
            ExpectEntry(dialog.Hwnd(), kvUIDome::kIdDistanceEdit, c.text, c.accepted, between);
        } else {
            Modeless<kvUIDraft> dialog;
            dialog.mode = c.mode;
            dialog.draftAngle = 0.5;
            ASSERT_TRUE(dialog.Open());
            ExpectEntry(dialog.Hwnd(), kvUIDraft::kIdDraftAngleEdit, c.text, c.accepted, between);
        }
    }
}

TEST_F(AppliedTest, DomeBlankValuesStartEmptyAndOnlyATypedValueIsGiven) {
    // The first run types nothing and the second types 12.
    for (const wchar_t* typed : {L"", L"12"}) {
        kvUIDome dialog;
        dialog.mode = kModifyMode;
        dialog.blankValues = true;
        dialog.distance = 0.01;
        kv::ui::ScopedScript script;
        script.strict();
        auto& entry = script.dialog(kvUIDome::kTemplateId);
        // Skipped for the empty run, so the edit keeps the blank state in which the dialog opened
        // it.
        if (*typed)
            entry.set(kvUIDome::kIdDistanceEdit, typed);
        entry.click(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ExpectNoErrors();
        EXPECT_EQ(dialog.distanceGiven, *typed != 0);
        // Typing 12 gives 0.012, while an edit left blank must keep the earlier 0.01 instead of
        // turning it into 0.
        EXPECT_NEAR(dialog.distance, *typed ? 0.012 : 0.01, 1e-12);
    }

    // Find mode: OK with 0 keeps 0 and the comparison code.
    kvUIDome find;
    // Set to 3 so that a dialog which reset the code on the way through would be noticed.
    find.cmpDistance = 3;
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIDome::kTemplateId).click(IDOK);
    ASSERT_EQ(find.DoModal(), IDOK);
    EXPECT_EQ(find.distance, 0.0);
    EXPECT_EQ(find.cmpDistance, 3);
    ExpectNoErrors();
}

TEST_F(AppliedTest, DraftModifyShowsTheTypeUnchangedAndLocked) {
    // Two different types show that the displayed entry does not depend on the one held.
    for (int type : {0, 2}) {
        kv::ui::ScopedScript script;
        script.strict();
        Modeless<kvUIDraft> dialog;
        dialog.mode = kModifyMode;
        dialog.draftTypeIndex = type;
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.Hwnd();
        // Compares the text of the selected entry, so its position in the list does not matter.
        EXPECT_EQ(Entry(hwnd, kvUIDraft::kIdDraftTypeCombo, Selected(hwnd, kvUIDraft::kIdDraftTypeCombo)),
                  String(2813));
        EXPECT_FALSE(Enabled(hwnd, kvUIDraft::kIdDraftTypeCombo));
        EXPECT_FALSE(Visible(hwnd, kvUIDraft::kIdDraftAngleCompare));
        EXPECT_EQ(Title(hwnd), String(2778));
        ExpectNoErrors();
    }
}

} // namespace
