// The revolve, rib, scale, shell, fillet and simple-hole dialogs: limits at their boundaries in
// the document's units, the check-box rules, blanks and the value-given flags.
#include "tools/simplify/criteria/CScaleDlg.h"
#include "tools/simplify/criteria/kvUIFillets.h"
#include "tools/simplify/criteria/kvUIRevolveRib.h"
#include "tools/simplify/criteria/kvUISimpleHole.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

namespace {

using kv::test::CriteriaTest;
using kv::test::Modeless;

class ValuesTest : public CriteriaTest {
protected:
    void SetUp() override {
        CriteriaTest::SetUp();
        OpenPart();
    }
};

/// One typed entry and whether the dialog takes it.
struct Limit {
    const char* dialog;
    int mode;
    int edit;
    const wchar_t* text;
    bool accepted;
    const wchar_t* message; ///< glob of the warning
};

template <class Dialog> void CheckLimit(const Limit& c, Dialog& dialog) {
    dialog.mode = c.mode;
    ASSERT_TRUE(dialog.Open());
    CriteriaTest::ExpectEntry(dialog.Hwnd(), c.edit, c.text, c.accepted, c.message);
}

TEST_F(ValuesTest, LimitsAtTheirBoundaries) {
    const wchar_t* between = L"Enter a value between *";
    const wchar_t* open = L"Enter a value greater than *";
    const Limit cases[] = {
        {"revolve", kFindMode, kvUIRevolve::kIdAngleEdit, L"360", true, between},
        {"revolve", kFindMode, kvUIRevolve::kIdAngleEdit, L"0", true, between},
        {"revolve", kFindMode, kvUIRevolve::kIdAngleEdit, L"360.01", false, between},
        {"revolve", kModifyMode, kvUIRevolve::kIdAngleEdit, L"0", false, between},
        {"revolve", kModifyMode, kvUIRevolve::kIdThicknessEdit, L"0.001", true, between},
        {"rib", kModifyMode, kvUIRib::kIdThicknessEdit, L"1000000", false, open},
        {"rib", kModifyMode, kvUIRib::kIdThicknessEdit, L"999900", true, open},
        {"rib", kModifyMode, kvUIRib::kIdThicknessEdit, L"0", false, open},
        {"rib", kFindMode, kvUIRib::kIdThicknessEdit, L"1000000", true, between},
        {"rib", kFindMode, kvUIRib::kIdDraftAngleEdit, L"90", true, between},
        {"scale", kFindMode, CScaleDlg::kIdXEdit, L"50.0", true,
         L"Enter a value between 0.000000 and 50.000000."},
        {"scale", kFindMode, CScaleDlg::kIdUniformEdit, L"0", true, between},
        {"scale", kFindMode, CScaleDlg::kIdXEdit, L"50.5", false, between},
        {"scale", kModifyMode, CScaleDlg::kIdUniformEdit, L"0.05", false,
         L"Enter a value between 0.100000 and 50.000000."},
        {"scale", kModifyMode, CScaleDlg::kIdUniformEdit, L"0.1", true, between},
        {"fillet", kFindMode, kvUISimpleFillet::kIdRadiusEdit, L"500000", false, open},
        {"fillet", kFindMode, kvUISimpleFillet::kIdRadiusEdit, L"0", true, open},
        {"fillet", kModifyMode, kvUISimpleFillet::kIdRadiusEdit, L"0", false, open},
        {"variable", kFindMode, kvUIVariableFillet::kIdMaxRadiusEdit, L"500000", true, between},
        {"variable", kModifyMode, kvUIVariableFillet::kIdMinRadiusEdit, L"0", false, between},
        {"shell", kFindMode, kvuishell::kIdThicknessEdit, L"500000", true, between},
        {"shell", kFindMode, kvuishell::kIdThicknessEdit, L"500000.1", false, between},
        {"hole", kFindMode, kvUISimpleHole::kIdDiameterEdit, L"1000000", true, between},
        {"hole", kModifyMode, kvUISimpleHole::kIdDiameterEdit, L"0", false, between},
        {"hole", kModifyMode, kvUISimpleHole::kIdDraftAngleEdit, L"0", false, between},
        {"hole", kModifyMode, kvUISimpleHole::kIdDraftAngleEdit, L"89", true, between},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " mode " + std::to_string(c.mode) + " " + kv::ToUtf8(c.text));
        const std::string name = c.dialog;
        if (name == "revolve") {
            Modeless<kvUIRevolve> dialog;
            dialog.thinFeature = 1;
            dialog.angle = dialog.thickness = 0.5;
            CheckLimit(c, dialog);
        } else if (name == "rib") {
            Modeless<kvUIRib> dialog;
            dialog.draftOn = 1;
            dialog.changeDraft = 1;
            dialog.blankValues = false;
            dialog.thickness = dialog.draftAngle = 0.5;
            CheckLimit(c, dialog);
        } else if (name == "scale") {
            Modeless<CScaleDlg> dialog;
            dialog.factorX = dialog.factorUniform = 2;
            CheckLimit(c, dialog);
        } else if (name == "fillet") {
            Modeless<kvUISimpleFillet> dialog;
            dialog.filletTypeIndex = 1;
            dialog.radius = 0.5;
            CheckLimit(c, dialog);
        } else if (name == "variable") {
            Modeless<kvUIVariableFillet> dialog;
            dialog.maxRadius = dialog.minRadius = 0.5;
            CheckLimit(c, dialog);
        } else if (name == "shell") {
            Modeless<kvuishell> dialog;
            ASSERT_TRUE(dialog.Open());
            ExpectEntry(dialog.Hwnd(), c.edit, c.text, c.accepted, c.message);
        } else {
            Modeless<kvUISimpleHole> dialog;
            dialog.blankValues = false;
            dialog.draftChecked = 1;
            dialog.applyDraft = 1;
            dialog.depth = dialog.diameter = dialog.draftAngle = 0.5;
            dialog.mode = c.mode;
            ASSERT_TRUE(dialog.Open());
            if (c.mode == kModifyMode && c.edit == kvUISimpleHole::kIdDraftAngleEdit)
                Click(dialog.Hwnd(), kvUISimpleHole::kIdApplyDraftCheck);
            ExpectEntry(dialog.Hwnd(), c.edit, c.text, c.accepted, c.message);
        }
    }
}

TEST_F(ValuesTest, RevolveModifyLocksTheTypeAndTheThinCheckStillDecidesTheThicknessRow) {
    kv::ui::ScopedScript script;
    script.strict();
    for (int thin : {0, 1}) {
        Modeless<kvUIRevolve> dialog;
        dialog.mode = kModifyMode;
        dialog.featureKind = 2;
        dialog.thinFeature = thin;
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.Hwnd();
        EXPECT_EQ(
            Entry(hwnd, kvUIRevolve::kIdRevolveTypeCombo, Selected(hwnd, kvUIRevolve::kIdRevolveTypeCombo)),
            String(2813));
        EXPECT_FALSE(Enabled(hwnd, kvUIRevolve::kIdRevolveTypeCombo));
        EXPECT_FALSE(Enabled(hwnd, kvUIRevolve::kIdThinFeatureCheck));
        EXPECT_EQ(Visible(hwnd, kvUIRevolve::kIdThicknessEdit), thin == 1);
        EXPECT_EQ(Title(hwnd), String(2786));
    }
    ExpectNoErrors();
}

TEST_F(ValuesTest, RibModifyDraftFollowsTheChangeCheck) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIRib> find;
    ASSERT_TRUE(find.Open());
    EXPECT_FALSE(Visible(find.Hwnd(), kvUIRib::kIdDraftOptionCheck));
    EXPECT_FALSE(Visible(find.Hwnd(), kvUIRib::kIdChangeDraftCheck));
    find.DestroyWindow();

    Modeless<kvUIRib> dialog;
    dialog.mode = kModifyMode;
    dialog.draftOn = 1;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.Hwnd();
    EXPECT_EQ(Text(hwnd, kvUIRib::kIdDraftCheck), String(2856));
    EXPECT_FALSE(Enabled(hwnd, kvUIRib::kIdDraftCheck));
    EXPECT_FALSE(Enabled(hwnd, kvUIRib::kIdDraftAngleEdit));
    EXPECT_EQ(Text(hwnd, kvUIRib::kIdThicknessEdit), CString(L"")); // blank values by default
    Click(hwnd, kvUIRib::kIdChangeDraftCheck);
    EXPECT_TRUE(Enabled(hwnd, kvUIRib::kIdDraftCheck));
    EXPECT_TRUE(Enabled(hwnd, kvUIRib::kIdDraftAngleEdit));
    EXPECT_TRUE(Enabled(hwnd, kvUIRib::kIdDraftOptionCheck));
    Click(hwnd, kvUIRib::kIdChangeDraftCheck);
    EXPECT_FALSE(Enabled(hwnd, kvUIRib::kIdDraftAngleEdit));
    ExpectNoErrors();
}

TEST_F(ValuesTest, ScaleCheckBoxesAreCriteriaInFindModeAndChoicesInModifyMode) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<CScaleDlg> find;
    find.nonUniformChecked = 0;
    ASSERT_TRUE(find.Open());
    HWND hwnd = find.Hwnd();
    Click(hwnd, CScaleDlg::kIdUniformCheck); // unchecking the only checked box checks it again
    EXPECT_TRUE(::IsDlgButtonChecked(hwnd, CScaleDlg::kIdUniformCheck));
    EXPECT_FALSE(Enabled(hwnd, CScaleDlg::kIdXEdit));
    Click(hwnd, CScaleDlg::kIdNonUniformCheck);
    EXPECT_TRUE(Enabled(hwnd, CScaleDlg::kIdXEdit));
    EXPECT_TRUE(Enabled(hwnd, CScaleDlg::kIdUniformEdit));
    Click(hwnd, CScaleDlg::kIdNonUniformCheck);
    EXPECT_FALSE(Enabled(hwnd, CScaleDlg::kIdXEdit));
    EXPECT_TRUE(Enabled(hwnd, CScaleDlg::kIdUniformEdit));
    EXPECT_EQ(Entry(hwnd, CScaleDlg::kIdScaleTypeCombo, 0), String(2918));
    EXPECT_EQ(Count(hwnd, CScaleDlg::kIdScaleTypeCombo), 4);
    for (UINT caption : {2858u, 2859u, 2857u}) {
        Click(hwnd, CScaleDlg::kIdUniformCompare);
        EXPECT_EQ(Text(hwnd, CScaleDlg::kIdUniformCompare), String(caption));
    }
    EXPECT_EQ(find.cmpUniform, 2);
    find.DestroyWindow();

    Modeless<CScaleDlg> modify(kModifyMode);
    modify.mode = kModifyMode;
    modify.scaleTypeIndex = CScaleDlg::kUnchangedTypeIndex;
    ASSERT_TRUE(modify.Open());
    hwnd = modify.Hwnd();
    EXPECT_FALSE(::IsDlgButtonChecked(hwnd, CScaleDlg::kIdNonUniformCheck));
    EXPECT_FALSE(Enabled(hwnd, CScaleDlg::kIdXEdit));
    EXPECT_TRUE(Enabled(hwnd, CScaleDlg::kIdUniformEdit));
    EXPECT_FALSE(Visible(hwnd, CScaleDlg::kIdUniformCompare));
    EXPECT_EQ(Entry(hwnd, CScaleDlg::kIdScaleTypeCombo, CScaleDlg::kUnchangedTypeIndex), String(2813));
    Click(hwnd, CScaleDlg::kIdNonUniformCheck);
    EXPECT_FALSE(::IsDlgButtonChecked(hwnd, CScaleDlg::kIdUniformCheck));
    EXPECT_TRUE(Enabled(hwnd, CScaleDlg::kIdXEdit));
    EXPECT_FALSE(Enabled(hwnd, CScaleDlg::kIdUniformEdit));
    ExpectNoErrors();

    CScaleDlg blank(kModifyMode);
    blank.blankValues = true;
    kv::ui::ScopedScript modal;
    modal.strict();
    modal.dialog(CScaleDlg::kTemplateId).click(IDOK);
    ASSERT_EQ(blank.DoModal(), IDOK);
    ExpectNoErrors();
    for (dnFRSEdit* edit : {&blank.editX, &blank.editY, &blank.editZ, &blank.editUniform})
        EXPECT_TRUE(edit->IsEmptyValue());
}

TEST_F(ValuesTest, SimpleFilletTreeSelectionEnablesTheRowsOfTheType) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUISimpleFillet> dialog;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.Hwnd();
    struct Case {
        int position;
        bool radius;
        bool option;
        bool last;
    } cases[] = {
        {0, false, false, false}, {2, true, false, true}, {1, true, true, false}, {3, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        ::SendDlgItemMessageW(hwnd, kvUISimpleFillet::kIdTypeTree, TVM_SELECTITEM, TVGN_CARET,
                              reinterpret_cast<LPARAM>(dialog.typeItems[c.position]));
        EXPECT_EQ(dialog.filletTypeIndex, c.position);
        EXPECT_EQ(Enabled(hwnd, kvUISimpleFillet::kIdRadiusEdit), c.radius);
        EXPECT_EQ(Enabled(hwnd, kvUISimpleFillet::kIdOptionCombo), c.option);
        EXPECT_EQ(Enabled(hwnd, kvUISimpleFillet::kIdKind0OptionACombo), c.option);
        EXPECT_EQ(Enabled(hwnd, kvUISimpleFillet::kIdKind2OptionACombo), c.last);
        EXPECT_TRUE(Enabled(hwnd, kvUISimpleFillet::kIdCommonOptionCombo));
    }
    EXPECT_EQ(Entry(hwnd, kvUISimpleFillet::kIdCommonOptionCombo, 0), String(2918));
    ExpectNoErrors();

    for (bool blank : {false, true}) {
        Modeless<kvUISimpleFillet> modify;
        modify.mode = kModifyMode;
        modify.filletTypeIndex = 1;
        modify.optionIndex = -1;
        modify.blankValues = blank;
        ASSERT_TRUE(modify.Open());
        EXPECT_EQ(Selected(modify.Hwnd(), kvUISimpleFillet::kIdOptionCombo), -1);
        EXPECT_EQ(Enabled(modify.Hwnd(), kvUISimpleFillet::kIdOptionCombo), blank);
        EXPECT_FALSE(Enabled(modify.Hwnd(), kvUISimpleFillet::kIdTypeTree));
    }
}

TEST_F(ValuesTest, ModifyBlanksClearTheValueGivenFlags) {
    kvUISimpleFillet fillet;
    fillet.mode = kModifyMode;
    fillet.filletTypeIndex = 1;
    fillet.radius = 0.002;
    kvUIVariableFillet variable;
    variable.mode = kModifyMode;
    variable.blankValues = true;
    kvUISimpleHole hole;
    hole.mode = kModifyMode;
    hole.depthRowKind = 2;
    hole.depth = hole.diameter = 0.003;
    kvUIRevolve revolve;
    revolve.mode = kModifyMode;
    revolve.blankValues = true;
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUISimpleFillet::kTemplateId).set(kvUISimpleFillet::kIdRadiusEdit, L"").click(IDOK);
    script.dialog(kvUIVariableFillet::kTemplateId).click(IDOK);
    script.dialog(kvUISimpleHole::kTemplateId).set(kvUISimpleHole::kIdDiameterEdit, L"4").click(IDOK);
    script.dialog(kvUIRevolve::kTemplateId).set(kvUIRevolve::kIdAngleEdit, L"90").click(IDOK);
    ASSERT_EQ(fillet.DoModal(), IDOK);
    ASSERT_EQ(variable.DoModal(), IDOK);
    ASSERT_EQ(hole.DoModal(), IDOK);
    ASSERT_EQ(revolve.DoModal(), IDOK);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    ExpectNoErrors();
    EXPECT_FALSE(fillet.radiusGiven);
    EXPECT_FALSE(variable.maxRadiusGiven);
    EXPECT_FALSE(variable.minRadiusGiven);
    EXPECT_FALSE(hole.depthGiven);
    EXPECT_TRUE(hole.diameterGiven);
    EXPECT_NEAR(hole.diameter, 0.004, 1e-12);
    EXPECT_TRUE(revolve.angleGiven);
    EXPECT_FALSE(revolve.thicknessGiven);
}

TEST_F(ValuesTest, SimpleHoleRowsFollowTheEndCondition) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUISimpleHole> find;
    ASSERT_TRUE(find.Open());
    HWND hwnd = find.Hwnd();
    EXPECT_FALSE(Visible(hwnd, kvUISimpleHole::kIdDepthEdit));
    EXPECT_FALSE(Visible(hwnd, kvUISimpleHole::kIdEndOption1Combo));
    EXPECT_FALSE(Enabled(hwnd, kvUISimpleHole::kIdDraftAngleEdit));
    EXPECT_FALSE(Enabled(hwnd, kvUISimpleHole::kIdDraftFlagRadio1));
    Choose(hwnd, kvUISimpleHole::kIdEndConditionCombo, 1);
    EXPECT_TRUE(Visible(hwnd, kvUISimpleHole::kIdDepthEdit));
    Choose(hwnd, kvUISimpleHole::kIdEndConditionCombo, 6);
    EXPECT_FALSE(Visible(hwnd, kvUISimpleHole::kIdDepthEdit));
    EXPECT_TRUE(Visible(hwnd, kvUISimpleHole::kIdEndOption2Combo));
    find.DestroyWindow();

    Modeless<kvUISimpleHole> modify;
    modify.mode = kModifyMode;
    modify.endConditionIndex = 6;
    modify.draftChecked = 1;
    ASSERT_TRUE(modify.Open());
    hwnd = modify.Hwnd();
    EXPECT_TRUE(Visible(hwnd, kvUISimpleHole::kIdEndOption1Combo));
    EXPECT_EQ(Entry(hwnd, kvUISimpleHole::kIdEndConditionCombo,
                    Selected(hwnd, kvUISimpleHole::kIdEndConditionCombo)),
              String(2813));
    EXPECT_EQ(Text(hwnd, kvUISimpleHole::kIdDraftCheck), CString(L"App&ly Draft"));
    EXPECT_FALSE(Enabled(hwnd, kvUISimpleHole::kIdDraftCheck));
    EXPECT_FALSE(Visible(hwnd, kvUISimpleHole::kIdDraftFlagRadio3));
    Click(hwnd, kvUISimpleHole::kIdApplyDraftCheck);
    EXPECT_TRUE(Enabled(hwnd, kvUISimpleHole::kIdDraftCheck));
    EXPECT_TRUE(Enabled(hwnd, kvUISimpleHole::kIdDraftAngleEdit));
    ExpectNoErrors();
}

TEST_F(ValuesTest, ShellStartsWithoutAnOutwardCriterion) {
    kvuishell dialog;
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvuishell::kTemplateId).click(kvuishell::kIdThicknessCompare).click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ExpectNoErrors();
    EXPECT_EQ(dialog.outwardChoice, 2);
    EXPECT_EQ(dialog.cmpThickness, 1);
}

} // namespace
