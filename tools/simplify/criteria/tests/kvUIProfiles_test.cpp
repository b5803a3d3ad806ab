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
    EXPECT_EQ(Text(hwnd, 597), CString(L"12"));
    for (int id : {601, 602, 608, 1003, 524, 612})
        EXPECT_FALSE(Enabled(hwnd, id)) << id;
    Click(hwnd, 613);
    EXPECT_TRUE(Enabled(hwnd, 601));
    EXPECT_TRUE(Enabled(hwnd, 524));
    EXPECT_FALSE(Enabled(hwnd, 608)); // combo 524 on entry 2
    Choose(hwnd, 524, 1);
    EXPECT_TRUE(Enabled(hwnd, 608));
    Choose(hwnd, 525, 2);
    EXPECT_FALSE(Enabled(hwnd, 604));
    ExpectNoErrors();

    for (auto [text, accepted] : {std::pair{L"1000", true}, std::pair{L"1001", false}, std::pair{L"0", true}})
        ExpectEntry(hwnd, 597, text, accepted, L"Enter a value between 0 and 1000.");
}

TEST_F(ProfilesTest, CurveDrivenFindComparisonsBecomeMatchRules) {
    kvUIFindCurveDrivenPattern dialog;
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIFindCurveDrivenPattern::kTemplateId)
        .set(597, L"4")
        .click(596)
        .click(1004)
        .click(1004)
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
    EXPECT_FALSE(Enabled(hwnd, 588));
    EXPECT_FALSE(Enabled(hwnd, 589));
    EXPECT_FALSE(Enabled(hwnd, 594));
    Choose(hwnd, 577, 1);
    EXPECT_FALSE(Enabled(hwnd, 581));
    Choose(hwnd, 577, 6); // past the conditions it knows: left as it was
    EXPECT_FALSE(Enabled(hwnd, 581));
    Choose(hwnd, 577, 2);
    EXPECT_TRUE(Enabled(hwnd, 581));
    Click(hwnd, 560);
    EXPECT_TRUE(Enabled(hwnd, 594));
    EXPECT_FALSE(Enabled(hwnd, 572));
    Choose(hwnd, 591, 1);
    EXPECT_TRUE(Enabled(hwnd, 572));

    Modeless<kvUIFindSweep> sweep;
    sweep.isBoss = false;
    sweep.thinTypeIndex = 1;
    ASSERT_TRUE(sweep.Open());
    hwnd = sweep.Hwnd();
    EXPECT_EQ(Title(hwnd), String(2953));
    EXPECT_FALSE(Enabled(hwnd, 537));
    EXPECT_FALSE(Enabled(hwnd, 547)); // thin unchecked
    Click(hwnd, 180);
    EXPECT_TRUE(Enabled(hwnd, 547));
    Choose(hwnd, 544, 2);
    EXPECT_FALSE(Enabled(hwnd, 547));
    EXPECT_GT(::SendDlgItemMessageW(hwnd, 535, CB_GETDROPPEDWIDTH, 0, 0), 0);
    ExpectNoErrors();
}

TEST_F(ProfilesTest, SketchAndTablePatternsAppendTheirThreeChoices) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<CKvUiFindSketchPattern> sketch;
    sketch.choiceAIndex = 3;
    sketch.cmpCount1 = 3;
    ASSERT_TRUE(sketch.Open());
    EXPECT_EQ(Count(sketch.Hwnd(), 525), 4);
    EXPECT_EQ(Entry(sketch.Hwnd(), 525, 1), String(2881));
    EXPECT_EQ(Entry(sketch.Hwnd(), 525, 3), String(2883));
    EXPECT_EQ(Selected(sketch.Hwnd(), 525), 3);
    EXPECT_EQ(Text(sketch.Hwnd(), 1012), String(2859));
    Click(sketch.Hwnd(), 1006);
    EXPECT_EQ(sketch.cmpCount2, 1);

    Modeless<CKvUiFindTablePattern> table;
    ASSERT_TRUE(table.Open());
    EXPECT_EQ(Count(table.Hwnd(), 526), 4);
    EXPECT_EQ(Entry(table.Hwnd(), 526, 2), String(2882));
    ExpectNoErrors();
}

TEST_F(ProfilesTest, CurveDrivenModifyLimitsAndBlanks) {
    kv::ui::ScopedScript script;
    script.strict();
    Modeless<kvUIModifyCurveDrivenPattern> several;
    several.blankValues = true;
    several.count1.m_value = 3;
    ASSERT_TRUE(several.Open());
    EXPECT_EQ(Text(several.Hwnd(), 621), CString(L""));
    EXPECT_EQ(Text(several.Hwnd(), 1002), CString(L""));
    EXPECT_FALSE(Enabled(several.Hwnd(), 625));
    EXPECT_FALSE(Enabled(several.Hwnd(), 496));
    several.DestroyWindow();

    Modeless<kvUIModifyCurveDrivenPattern> dialog;
    dialog.count1.m_value = 3;
    dialog.spacing1.m_value = 0.01;
    dialog.spacing1ModeIndex = 1;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.Hwnd();
    EXPECT_FALSE(Enabled(hwnd, 1002)); // no second direction
    EXPECT_TRUE(Enabled(hwnd, 625));
    struct Case {
        int id;
        const wchar_t* text;
        bool accepted;
        const wchar_t* message;
    } cases[] = {
        {625, L"0", false, L"Enter a value greater than *"},
        {625, L"1000000", false, L"Enter a value greater than *"},
        {625, L"999999", true, L""},
        {621, L"0", false, L"Enter a value between 1 and 1000."},
        {621, L"1000", true, L""},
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
        .select(526, 1)
        .set(625, L"")
        .select(526, 2)
        .set(496, L"")
        .click(IDOK)
        .set(496, L"5")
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
    lofts.dialog(kvUIModifyLoft::kTemplateId).set(161, L"").click(IDOK).click(IDCANCEL);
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
    for (int id : {565, 562, 572})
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
    EXPECT_EQ(Selected(hwnd, 562), 0);
    EXPECT_EQ(Text(hwnd, 565), CString(L""));
    EXPECT_FALSE(Enabled(hwnd, 567));
    EXPECT_EQ(Title(hwnd), String(2957));
    Choose(hwnd, 562, 1);
    EXPECT_TRUE(Enabled(hwnd, 572));

    Modeless<kvUIModifySweep> sweep;
    sweep.isBoss = false;
    sweep.option536Enabled = false;
    ASSERT_TRUE(sweep.Open());
    hwnd = sweep.Hwnd();
    EXPECT_EQ(Title(hwnd), String(2958));
    EXPECT_FALSE(Enabled(hwnd, 552));
    EXPECT_FALSE(Enabled(hwnd, 537));
    EXPECT_FALSE(Enabled(hwnd, 536));
    EXPECT_FALSE(Enabled(hwnd, 159));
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
            entry.set(444, c.typed);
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
    EXPECT_FALSE(Enabled(open.Hwnd(), 515));
    Click(open.Hwnd(), 182);
    EXPECT_TRUE(Enabled(open.Hwnd(), 516));
    ExpectNoErrors();
    ExpectEntry(open.Hwnd(), 444, L"500000.1", false, L"Enter a value greater than *");
    ExpectEntry(open.Hwnd(), 444, L"500000", true, L"");
}

} // namespace
