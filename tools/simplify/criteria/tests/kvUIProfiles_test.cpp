// The find and modify dialogs of patterns, lofts, sweeps and shells: their value groups, rules,
// limits and refused OKs.
#include "tools/simplify/criteria/kvUIFindPatterns.h"
#include "tools/simplify/criteria/kvUIFindProfiles.h"
#include "tools/simplify/criteria/kvUIModifyProfiles.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

namespace {

using kv::test::CriteriaTest;
using kv::test::Modeless;

class ProfilesTest : public CriteriaTest {
protected:
    void SetUp() override {
        CriteriaTest::SetUp();
        OpenPart();
    }
};

TEST_F(ProfilesTest, CurveDrivenFindDirectionTwoAndSpacingModes) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIFindCurveDrivenPattern> dialog;
    dialog.count1.m_value = 12.7; // shown truncated
    dialog.spacing2ModeIndex = 2;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.Hwnd();
    EXPECT_EQ(Text(hwnd, kvUIFindCurveDrivenPattern::kIdCount1Edit), CString(L"12"));
    for (int id :
         {kvUIFindCurveDrivenPattern::kIdCount2Edit, kvUIFindCurveDrivenPattern::kIdCount2Compare,
          kvUIFindCurveDrivenPattern::kIdSpacing2Edit, kvUIFindCurveDrivenPattern::kIdSpacing2Compare,
          kvUIFindCurveDrivenPattern::kIdSpacing2ModeCombo,
          kvUIFindCurveDrivenPattern::kIdDir2ExtraOptionCombo})
        EXPECT_FALSE(Enabled(hwnd, id)) << id;
    Click(hwnd, kvUIFindCurveDrivenPattern::kIdDirection2Check);
    EXPECT_TRUE(Enabled(hwnd, kvUIFindCurveDrivenPattern::kIdCount2Edit));
    EXPECT_TRUE(Enabled(hwnd, kvUIFindCurveDrivenPattern::kIdSpacing2ModeCombo));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindCurveDrivenPattern::kIdSpacing2Edit)); // its mode on entry 2
    Choose(hwnd, kvUIFindCurveDrivenPattern::kIdSpacing2ModeCombo, 1);
    EXPECT_TRUE(Enabled(hwnd, kvUIFindCurveDrivenPattern::kIdSpacing2Edit));
    Choose(hwnd, kvUIFindCurveDrivenPattern::kIdSpacing1ModeCombo, 2);
    EXPECT_FALSE(Enabled(hwnd, kvUIFindCurveDrivenPattern::kIdSpacing1Edit));
    ExpectNoErrors();

    for (auto [text, accepted] : {std::pair{L"1000", true}, std::pair{L"1001", false}, std::pair{L"0", true}})
        ExpectEntry(hwnd, kvUIFindCurveDrivenPattern::kIdCount1Edit, text, accepted,
                    L"Enter a value between 0 and 1000.");
}

TEST_F(ProfilesTest, CurveDrivenFindComparisonsBecomeMatchRules) {
    kvUIFindCurveDrivenPattern dialog;
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIFindCurveDrivenPattern::kTemplateId)
        .set(kvUIFindCurveDrivenPattern::kIdCount1Edit, L"4")
        .click(kvUIFindCurveDrivenPattern::kIdCount1Compare)
        .click(kvUIFindCurveDrivenPattern::kIdSpacing1Compare)
        .click(kvUIFindCurveDrivenPattern::kIdSpacing1Compare)
        .click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ExpectNoErrors();
    EXPECT_EQ(dialog.count1.GetLongParam().value, 4);
    EXPECT_EQ(dialog.count1.GetLongParam().mode, 2);     // code 1
    EXPECT_EQ(dialog.spacing1.GetDoubleParam().mode, 3); // code 3
    EXPECT_EQ(dialog.count2.GetDoubleParam().mode, 1);   // code 2
}

TEST_F(ProfilesTest, LoftAndSweepFindRules) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIFindLoft> loft;
    loft.isBoss = false;
    ASSERT_TRUE(loft.Open());
    HWND hwnd = loft.Hwnd();
    EXPECT_EQ(Title(hwnd), String(2954));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindLoft::kIdBossOptionLabel));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindLoft::kIdBossOptionCombo));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindLoft::kIdThicknessEdit));
    Choose(hwnd, kvUIFindLoft::kIdStartConditionCombo, 1);
    EXPECT_FALSE(Enabled(hwnd, kvUIFindLoft::kIdStartValueEdit));
    Choose(hwnd, kvUIFindLoft::kIdStartConditionCombo, 6); // past the conditions it knows: left as it was
    EXPECT_FALSE(Enabled(hwnd, kvUIFindLoft::kIdStartValueEdit));
    Choose(hwnd, kvUIFindLoft::kIdStartConditionCombo, 2);
    EXPECT_TRUE(Enabled(hwnd, kvUIFindLoft::kIdStartValueEdit));
    Click(hwnd, kvUIFindLoft::kIdThinFeatureCheck);
    EXPECT_TRUE(Enabled(hwnd, kvUIFindLoft::kIdThicknessEdit));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindLoft::kIdThinDirectionCombo));
    Choose(hwnd, kvUIFindLoft::kIdThinTypeCombo, 1);
    EXPECT_TRUE(Enabled(hwnd, kvUIFindLoft::kIdThinDirectionCombo));

    Modeless<kvUIFindSweep> sweep;
    sweep.isBoss = false;
    sweep.thinTypeIndex = 1;
    ASSERT_TRUE(sweep.Open());
    hwnd = sweep.Hwnd();
    EXPECT_EQ(Title(hwnd), String(2953));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindSweep::kIdBossOptionCombo));
    EXPECT_FALSE(Enabled(hwnd, kvUIFindSweep::kIdThinDirectionCombo)); // thin unchecked
    Click(hwnd, kvUIFindSweep::kIdThinFeatureCheck);
    EXPECT_TRUE(Enabled(hwnd, kvUIFindSweep::kIdThinDirectionCombo));
    Choose(hwnd, kvUIFindSweep::kIdThinTypeCombo, 2);
    EXPECT_FALSE(Enabled(hwnd, kvUIFindSweep::kIdThinDirectionCombo));
    EXPECT_GT(::SendDlgItemMessageW(hwnd, kvUIFindSweep::kIdOrientationCombo, CB_GETDROPPEDWIDTH, 0, 0), 0);
    ExpectNoErrors();
}

TEST_F(ProfilesTest, SketchAndTablePatternsAppendTheirThreeChoices) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<CKvUiFindSketchPattern> sketch;
    sketch.choiceAIndex = 3;
    sketch.cmpCount1 = 3;
    ASSERT_TRUE(sketch.Open());
    EXPECT_EQ(Count(sketch.Hwnd(), CKvUiFindSketchPattern::kIdSketchChoiceACombo), 4);
    EXPECT_EQ(Entry(sketch.Hwnd(), CKvUiFindSketchPattern::kIdSketchChoiceACombo, 1), String(2881));
    EXPECT_EQ(Entry(sketch.Hwnd(), CKvUiFindSketchPattern::kIdSketchChoiceACombo, 3), String(2883));
    EXPECT_EQ(Selected(sketch.Hwnd(), CKvUiFindSketchPattern::kIdSketchChoiceACombo), 3);
    EXPECT_EQ(Text(sketch.Hwnd(), CKvUiFindSketchPattern::kIdCount1Compare), String(2859));
    Click(sketch.Hwnd(), CKvUiFindSketchPattern::kIdCount2Compare);
    EXPECT_EQ(sketch.cmpCount2, 1);

    Modeless<CKvUiFindTablePattern> table;
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(Count(table.Hwnd(), CKvUiFindTablePattern::kIdTableChoiceACombo), 4);
    EXPECT_EQ(Entry(table.Hwnd(), CKvUiFindTablePattern::kIdTableChoiceACombo, 2), String(2882));
    ExpectNoErrors();
}

TEST_F(ProfilesTest, CurveDrivenModifyLimitsAndBlanks) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIModifyCurveDrivenPattern> several;
    several.blankValues = true;
    several.count1.m_value = 3;
    ASSERT_TRUE(several.Open());
    EXPECT_EQ(Text(several.Hwnd(), kvUIModifyCurveDrivenPattern::kIdCount1Edit), CString(L""));
    EXPECT_EQ(Text(several.Hwnd(), kvUIModifyCurveDrivenPattern::kIdCount2Edit), CString(L""));
    EXPECT_FALSE(Enabled(several.Hwnd(), kvUIModifyCurveDrivenPattern::kIdSpacing1Edit));
    EXPECT_FALSE(Enabled(several.Hwnd(), kvUIModifyCurveDrivenPattern::kIdSpacing2Edit));
    several.DestroyWindow();

    Modeless<kvUIModifyCurveDrivenPattern> dialog;
    dialog.count1.m_value = 3;
    dialog.spacing1.m_value = 0.01;
    dialog.spacing1ModeIndex = 1;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.Hwnd();
    EXPECT_FALSE(Enabled(hwnd, kvUIModifyCurveDrivenPattern::kIdCount2Edit)); // no second direction
    EXPECT_TRUE(Enabled(hwnd, kvUIModifyCurveDrivenPattern::kIdSpacing1Edit));
    struct Case {
        int id;
        const wchar_t* text;
        bool accepted;
        const wchar_t* message;
    } cases[] = {
        {kvUIModifyCurveDrivenPattern::kIdSpacing1Edit, L"0", false, L"Enter a value greater than *"},
        {kvUIModifyCurveDrivenPattern::kIdSpacing1Edit, L"1000000", false, L"Enter a value greater than *"},
        {kvUIModifyCurveDrivenPattern::kIdSpacing1Edit, L"999999", true, L""},
        {kvUIModifyCurveDrivenPattern::kIdCount1Edit, L"0", false, L"Enter a value between 1 and 1000."},
        {kvUIModifyCurveDrivenPattern::kIdCount1Edit, L"1000", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text));
        ExpectEntry(hwnd, c.id, c.text, c.accepted, c.message);
    }
}

TEST_F(ProfilesTest, ModifyOkIsRefusedWhileANeededValueIsEmpty) {
    kvUIModifyCurveDrivenPattern pattern;
    pattern.hasDirection2 = true;
    pattern.spacing1ModeIndex = 2;
    pattern.spacing2ModeIndex = 1;
    pattern.spacing1.m_value = pattern.spacing2.m_value = 0.01;
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIModifyCurveDrivenPattern::kTemplateId)
        .select(kvUIModifyCurveDrivenPattern::kIdSpacing1ModeCombo, 1)
        .set(kvUIModifyCurveDrivenPattern::kIdSpacing1Edit, L"")
        .select(kvUIModifyCurveDrivenPattern::kIdSpacing1ModeCombo, 2)
        .set(kvUIModifyCurveDrivenPattern::kIdSpacing2Edit, L"")
        .click(IDOK)
        .set(kvUIModifyCurveDrivenPattern::kIdSpacing2Edit, L"5")
        .click(IDOK);
    script.msgbox().text(std::wstring(String(2979).GetString())).answer(IDOK);
    ASSERT_EQ(pattern.DoModal(), IDOK);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    ExpectNoErrors();
    EXPECT_NEAR(pattern.spacing2.m_value, 0.005, 1e-12);
    EXPECT_EQ(pattern.spacing1.GetDoubleParam().mode, 7);

    kvUIModifyLoft loft;
    loft.startValueRequired = true;
    loft.startValue.m_value = 2;
    kv::ui::ScopedScript lofts;
    lofts.strict();
    lofts.dialog(kvUIModifyLoft::kTemplateId)
        .set(kvUIModifyLoft::kIdStartValueEdit, L"")
        .click(IDOK)
        .click(IDCANCEL);
    lofts.msgbox().text(std::wstring(String(2981).GetString())).answer(IDOK);
    ASSERT_EQ(loft.DoModal(), IDCANCEL);
    EXPECT_TRUE(lofts.AllUsed()) << kv::ToUtf8(lofts.UnusedReport());
    ExpectNoErrors();
}

TEST_F(ProfilesTest, LoftAndSweepModifyFollowTheThinFeature) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIModifyLoft> loft;
    loft.thinTypeIndex = 1;
    ASSERT_TRUE(loft.Open());
    HWND hwnd = loft.Hwnd();
    for (int id : {kvUIModifyLoft::kIdThicknessEdit, kvUIModifyLoft::kIdThinTypeCombo,
                   kvUIModifyLoft::kIdThinDirectionCombo})
        EXPECT_FALSE(Enabled(hwnd, id)) << id;
    EXPECT_EQ(loft.startValue.m_value, 1.0); // 0 becomes 1.0
    loft.DestroyWindow();

    Modeless<kvUIModifyLoft> thin;
    thin.thinFeature = true;
    thin.blankValues = true;
    thin.thinTypeIndex = 2;
    thin.isBoss = false;
    ASSERT_TRUE(thin.Open());
    hwnd = thin.Hwnd();
    EXPECT_EQ(Selected(hwnd, kvUIModifyLoft::kIdThinTypeCombo), 0);
    EXPECT_EQ(Text(hwnd, kvUIModifyLoft::kIdThicknessEdit), CString(L""));
    EXPECT_FALSE(Enabled(hwnd, kvUIModifyLoft::kIdBossOptionCombo));
    EXPECT_EQ(Title(hwnd), String(2957));
    Choose(hwnd, kvUIModifyLoft::kIdThinTypeCombo, 1);
    EXPECT_TRUE(Enabled(hwnd, kvUIModifyLoft::kIdThinDirectionCombo));

    Modeless<kvUIModifySweep> sweep;
    sweep.isBoss = false;
    sweep.option536Enabled = false;
    ASSERT_TRUE(sweep.Open());
    hwnd = sweep.Hwnd();
    EXPECT_EQ(Title(hwnd), String(2958));
    EXPECT_FALSE(Enabled(hwnd, kvUIModifySweep::kIdBossOptionLabel));
    EXPECT_FALSE(Enabled(hwnd, kvUIModifySweep::kIdBossOptionCombo));
    EXPECT_FALSE(Enabled(hwnd, kvUIModifySweep::kIdGuideOptionCombo));
    EXPECT_FALSE(Enabled(hwnd, kvUIModifySweep::kIdThicknessEdit));
    ExpectNoErrors();
}

TEST_F(ProfilesTest, ShellModifyTargetsFollowTheRadioGroupAndABlankGivesNothing) {
    struct Case {
        int target;
        const wchar_t* typed;
        bool main;
        bool faces;
    } cases[] = {
        {1, L"2", false, true}, {0, L"2", true, false}, {2, L"2", true, true}, {1, L"", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        kvuiModifyShellParam dialog;
        dialog.thickness = 0.001;
        dialog.targetIndex = c.target;
        kv::ui::ScopedScript script;
        script.strict();
        auto& entry = script.dialog(kvuiModifyShellParam::kTemplateId);
        if (*c.typed)
            entry.set(kvuiModifyShellParam::kIdThicknessEdit, c.typed);
        entry.click(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ExpectNoErrors();
        EXPECT_EQ(dialog.mainThicknessGiven, c.main);
        EXPECT_EQ(dialog.faceThicknessGiven, c.faces);
    }

    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvuiModifyShellParam> open;
    ASSERT_TRUE(open.Open());
    EXPECT_FALSE(Enabled(open.Hwnd(), kvuiModifyShellParam::kIdOptionRadio));
    Click(open.Hwnd(), kvuiModifyShellParam::kIdChangeOptionCheck);
    EXPECT_TRUE(Enabled(open.Hwnd(), kvuiModifyShellParam::kIdOptionSecondRadio));
    ExpectNoErrors();
    ExpectEntry(open.Hwnd(), kvuiModifyShellParam::kIdThicknessEdit, L"500000.1", false,
                L"Enter a value greater than *");
    ExpectEntry(open.Hwnd(), kvuiModifyShellParam::kIdThicknessEdit, L"500000", true, L"");
}

} // namespace
