// The pattern handlers on real parts: criteria from their dialogs, the two-pass search of linear
// patterns, new values with the closed-form volume change, skipped instances on a new grid.
#include "tools/simplify/handlers/dnCurvePatternList.h"
#include "tools/simplify/handlers/dnMirrorList.h"
#include "tools/simplify/handlers/dnPatternLists.h"
#include "tools/simplify/handlers/dnSeedPatternLists.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include <cmath>

namespace pattern_handlers {

using kv::host::builder::AxisRef;
using kv::host::builder::EdgeAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;
using kv::test::HandlerTest;

constexpr double kPi = 3.14159265358979323846;
constexpr double kVolumeTolerance = 1e-12;

// These numbers are positions in the handler table, as Handler() takes them. The casts on its
// results are unchecked, so the numbers must follow the table's order.
constexpr int kLinearPatterns = 18;
constexpr int kCircularPatterns = 19;
constexpr int kCurvePatterns = 20;
constexpr int kMirrors = 21;
constexpr int kTablePatterns = 22;
constexpr int kSketchPatterns = 23;

/// A disc 10 mm thick with a ring of six 8 mm holes over a full turn, and two pairs of 6 mm holes
/// a quarter turn apart: one exactly (within 1e-10 rad), one 0.001 degrees more.
kv::host::DocumentData PatternDisc() {
    PartBuilder part;
    part.Extrude(L"Disc", Sketch(SketchPlane::Front()).Circle(0, 0, 0.05), 0.01);
    part.RefAxis(L"Disc Axis", {0, 0, 0}, {0, 0, 1});
    part.CutThroughAll(L"Ring Hole", Sketch(SketchPlane::Front()).Circle(0.03, 0, 0.004));
    // With EqualSpacing set the angle is the whole span and not the step: six instances over a
    // full turn stand 60 degrees apart.
    part.CircularPattern(L"Six Holes", {L"Ring Hole"}, AxisRef(L"Disc Axis"), 6, 2 * kPi)
        .values[L"EqualSpacing"] = true;
    part.CutThroughAll(L"Inner Hole", Sketch(SketchPlane::Front()).Circle(0.015, 0, 0.003));
    // The extra 1e-10 rad is far below what the search may tell apart, so the pattern has to count
    // as exactly 90 degrees.
    part.CircularPattern(L"Quarter", {L"Inner Hole"}, AxisRef(L"Disc Axis"), 2, kPi / 2 + 1e-10);
    part.CutThroughAll(L"Outer Hole", Sketch(SketchPlane::Front()).Circle(0.0425, 0, 0.003));
    // 0.001 degrees are 1.7e-5 rad, which must no longer pass as equal. The two patterns thus hold
    // the comparison's tolerance between these two sizes.
    part.CircularPattern(L"Quarter Plus", {L"Outer Hole"}, AxisRef(L"Disc Axis"), 2,
                         kPi / 2 + 0.001 * kPi / 180);
    return part.Document();
}

/// A plate with a hole patterned 3 × 20 mm along x and 4 × 10 mm along y, and a second hole
/// patterned 4 × 10 mm along x alone.
kv::host::DocumentData GridPlate() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.1), 0.005);
    part.RefAxis(L"X Axis", {0, 0, 0}, {1, 0, 0});
    part.RefAxis(L"Y Axis", {0, 0, 0}, {0, 1, 0});
    part.CutThroughAll(L"Grid Hole", Sketch(SketchPlane::Front()).Circle(0.01, 0.01, 0.002));
    // The call gives the first direction; the second is added through the returned feature, under
    // keys that carry the index [1].
    auto& grid = part.LinearPattern(L"Grid", {L"Grid Hole"}, AxisRef(L"X Axis"), 3, 0.02);
    grid.values[L"HasDirection2"] = true;
    grid.values[L"InstanceCount[1]"] = 4;
    grid.values[L"Spacing[1]"] = 0.01;
    grid.references[L"Direction[1]"] = {AxisRef(L"Y Axis")};
    part.CutThroughAll(L"Row Hole", Sketch(SketchPlane::Front()).Circle(0.01, 0.08, 0.002));
    // Its count and spacing equal those of the grid's second direction, so a search for 4 × 10 mm
    // meets one pattern by its first direction and one by its second.
    part.LinearPattern(L"Row", {L"Row Hole"}, AxisRef(L"X Axis"), 4, 0.01);
    return part.Document();
}

class PatternTest : public HandlerTest {
protected:
    dnCircularPatternList* Circular() const {
        return static_cast<dnCircularPatternList*>(Handler(kCircularPatterns));
    }
    dnLinearPatternList* Linear() const {
        return static_cast<dnLinearPatternList*>(Handler(kLinearPatterns));
    }
    // Starts a search from nothing: selection and records belong to the handler, the rows to the
    // tree that all handlers share.
    void NewRun(dnFeatureList* handler) {
        handler->ClearSelection();
        handler->ClearFound();
        tree.DeleteAllItems();
    }
    /// Selects the found row named `name`.
    void SelectNamed(dnFeatureList* handler, const wchar_t* name) {
        const int row = FindRootChildIndex(name);
        // An assertion in a helper ends only the helper. The calling test goes on with nothing
        // selected, so the name is added to the message.
        ASSERT_GE(row, 0) << kv::ToUtf8(name);
        handler->SelectRow(GetNthRootItemData(row), row);
    }
};

TEST_F(PatternTest, CircularCriteriaFindByAngleAndCount) {
    OpenBuilt(PatternDisc(), L"pattern-disc");
    dnCircularPatternList* circular = Circular();
    EXPECT_EQ(circular->GetClassNameText(), CString(L"dnCircularPatternList"));
    // Fresh criteria: every pattern with an angle above 0 and an instance.
    circular->Find(true, true);
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Six Holes", L"Quarter", L"Quarter Plus"}));

    // The angles are 360, 90 and just over 90 degrees. Equal to 90 gives only Quarter; greater
    // than 90 leaves Quarter out, since its excess counts as none.
    struct Case {
        const wchar_t* angle; ///< degrees as typed
        int angleClicks;      ///< on the angle's comparison button: 2 makes it equal
        const wchar_t* count;
        int countClicks;
        int equalSpacing; ///< 0 any, 1 no, 2 yes
        std::vector<std::wstring> rows;
    } cases[] = {
        {L"90", 2, L"0", 0, 0, {L"Quarter"}},  {L"90", 0, L"0", 0, 0, {L"Six Holes", L"Quarter Plus"}},
        {L"0", 0, L"6", 2, 0, {L"Six Holes"}}, {L"0", 0, L"0", 0, 1, {L"Quarter", L"Quarter Plus"}},
        {L"0", 0, L"0", 0, 2, {L"Six Holes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.angle) + " / " + kv::ToUtf8(c.count));
        NewRun(circular);
        // The clicks below count from the reset state of the comparison buttons; a state left by
        // the case before would shift them.
        circular->ResetCriteria();
        kv::ui::ScopedScript script;
        script.strict();
        auto& entry = script.dialog(CFindCirPatternDlg::kTemplateId)
                          .set(CFindCirPatternDlg::kIdAngleEdit, c.angle)
                          .set(CFindCirPatternDlg::kIdInstanceEdit, c.count);
        for (int i = 0; i < c.angleClicks; ++i)
            entry.click(CFindCirPatternDlg::kIdAngleCompare);
        for (int i = 0; i < c.countClicks; ++i)
            entry.click(CFindCirPatternDlg::kIdInstanceCountCompare);
        entry.select(CFindCirPatternDlg::kIdEqualSpacingCombo, c.equalSpacing).click(IDOK);
        ASSERT_EQ(circular->EditFindCriteria(), 1);
        ExpectNoErrors();
        circular->Find(true, true);
        EXPECT_EQ(RowTexts(), c.rows);
    }
    // Criteria taken from a pattern find it alone; another kind gives none.
    NewRun(circular);
    EXPECT_EQ(circular->CriteriaFromSelection(Feature(L"Disc").Get()), 0);
    // The angles of the two quarter patterns differ by 0.001 degrees, so criteria taken from one
    // must be exact enough to leave the other out.
    ASSERT_EQ(circular->CriteriaFromSelection(Feature(L"Quarter Plus").Get()), 1);
    circular->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Quarter Plus"});
}

TEST_F(PatternTest, CircularCountWithTheAngleLeftBlankAddsTwoHoles) {
    OpenBuilt(PatternDisc(), L"pattern-disc");
    dnCircularPatternList* circular = Circular();
    circular->Find(true, true);
    SelectNamed(circular, L"Six Holes");
    const double before = Volume();
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(CRepCirPatternDlg::kTemplateId)
        .set(CRepCirPatternDlg::kIdInstanceEdit, L"8")
        .set(CRepCirPatternDlg::kIdAngleEdit, L"")
        .click(IDOK);
    ASSERT_EQ(circular->EditReplaceValues(), 1);
    ExpectNoErrors();
    // The emptied angle field reaches the template as kModeSkip, which tells the replace to leave
    // the feature's own angle alone.
    EXPECT_EQ(CircularPatternParams(circular->GetReplaceTemplate())->spacing.mode, kModeSkip);
    circular->ReplaceSelected();
    ExpectNoErrors();
    // Two holes more of radius 4 mm through 10 mm of material take away 2 × π × 0.004² × 0.01 =
    // 1.0053e-6 m³. Eight of them on the 30 mm circle neither touch each other nor the inner and
    // outer holes, so the sum is exact.
    EXPECT_NEAR(Volume() - before, -2 * kPi * 0.004 * 0.004 * 0.01, kVolumeTolerance);
    EXPECT_NEAR(Volume() - before, -1.0053096e-6, 1e-13);
    const modKvCircularPattern* p = CircularPatternParams(*circular->Found().ElementAt(0));
    EXPECT_EQ(p->instanceCount.value, 8);
    // The span stays a full turn while the count rises, so the step between the holes goes from 60
    // to 45 degrees.
    EXPECT_NEAR(p->spacing.value, 2 * kPi, 1e-12);
    EXPECT_TRUE(p->flagA.value);
}

// A pattern may match by either of its directions, but it must not enter the found list twice.
TEST_F(PatternTest, LinearSearchFindsEitherOrderOfTheDirectionsOnce) {
    OpenBuilt(GridPlate(), L"grid-plate");
    dnLinearPatternList* linear = Linear();
    EXPECT_EQ(linear->GetClassNameText(), CString(L"dnLinearPatternList"));
    // The single search for 4 × 10 mm lists Row before Grid although Grid was built first: Row
    // matches by its first direction, Grid only by its second. The last case finds nothing,
    // because one direction of Grid cannot serve both pairs of criteria.
    struct Case {
        bool both;
        const wchar_t* count1;
        const wchar_t* spacing1; ///< millimetres
        const wchar_t* count2;
        const wchar_t* spacing2;
        std::vector<std::wstring> rows;
    } cases[] = {
        {true, L"3", L"20", L"4", L"10", {L"Grid"}},
        {true, L"4", L"10", L"3", L"20", {L"Grid"}},
        {false, L"4", L"10", L"0", L"0", {L"Row", L"Grid"}},
        {false, L"3", L"20", L"0", L"0", {L"Grid"}},
        {true, L"4", L"10", L"4", L"10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.count1) + " x " + kv::ToUtf8(c.spacing1) + (c.both ? " both" : ""));
        NewRun(linear);
        linear->ResetCriteria();
        kv::ui::ScopedScript script;
        script.strict();
        // Two clicks turn each comparison from greater to equal, so a case matches only its exact
        // count and spacing.
        auto& entry = script.dialog(CFindLinPatternDlg::kTemplateId)
                          .set(CFindLinPatternDlg::kIdCount1Edit, c.count1)
                          .set(CFindLinPatternDlg::kIdSpacing1Edit, c.spacing1)
                          .click(CFindLinPatternDlg::kIdCount1Compare)
                          .click(CFindLinPatternDlg::kIdCount1Compare)
                          .click(CFindLinPatternDlg::kIdSpacing1Compare)
                          .click(CFindLinPatternDlg::kIdSpacing1Compare);
        // The check box comes before the fields of the second direction, as a user would have to
        // open them first.
        if (c.both)
            entry.click(CFindLinPatternDlg::kIdBothDirectionsCheck)
                .set(CFindLinPatternDlg::kIdCount2Edit, c.count2)
                .set(CFindLinPatternDlg::kIdSpacing2Edit, c.spacing2)
                .click(CFindLinPatternDlg::kIdCount2Compare)
                .click(CFindLinPatternDlg::kIdCount2Compare)
                .click(CFindLinPatternDlg::kIdSpacing2Compare)
                .click(CFindLinPatternDlg::kIdSpacing2Compare);
        entry.click(IDOK);
        ASSERT_EQ(linear->EditFindCriteria(), 1);
        ExpectNoErrors();
        linear->Find(true, true);
        EXPECT_EQ(RowTexts(), c.rows);
        // Rows of one name appear once in the tree, so a pattern recorded by both passes would
        // show only in the length of the found list.
        EXPECT_EQ(linear->Found().GetSize(), static_cast<int>(c.rows.size()));
    }
}

TEST_F(PatternTest, LinearReplaceWritesOnlyWhatChanges) {
    if (!OpenExample(L"bracket.kvlprt"))
        GTEST_SKIP() << "bracket.kvlprt was not built";
    dnLinearPatternList* linear = Linear();
    linear->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Hole Pattern"});
    SelectNamed(linear, L"Hole Pattern");
    const double before = Volume();
    struct Case {
        const wchar_t* spacing; ///< millimetres
        double expected;        ///< metres afterwards
        // Both cases type 20 mm. The first moves the pattern to that spacing; the second meets a
        // pattern that already has it and must write nothing.
        bool written;
    } cases[] = {{L"20", 0.02, true}, {L"20", 0.02, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.spacing) + (c.written ? " written" : " unchanged"));
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(CRepLinPatternDlg::kTemplateId)
            .set(CRepLinPatternDlg::kIdSpacing1Edit, c.spacing)
            .click(IDOK);
        ASSERT_EQ(linear->EditReplaceValues(), 1);
        modFeature* record = *linear->Found().ElementAt(0);
        // IsEnabled compares the found record with the template and tells whether the replace
        // would change it. It is asked before the replace, since afterwards the two agree.
        EXPECT_EQ(dnLinearPatternList::IsEnabled(record, linear->GetReplaceTemplate()), c.written);
        SetNthRowText(0, L"Hole Pattern");
        linear->ReplaceSelected();
        ExpectNoErrors();
        EXPECT_NEAR(LinearPatternParams(record)->dir1Spacing.value, c.expected, 1e-12);
        // A write shows the replaced state; an unchanged feature keeps its row.
        EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Hole Pattern"});
        // A new spacing only moves the holes. Their number and size stay, and so does the volume,
        // in both cases.
        EXPECT_NEAR(Volume(), before, kVolumeTolerance);
    }
}

/// A plate with a hole copied by a table of three positions (nine coordinates) and by a sketch of
/// two points.
kv::host::DocumentData SeedPatternPlate() {
    using kv::host::FeatureData;
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.01);
    part.CutThroughAll(L"Seed Hole", Sketch(SketchPlane::Front()).Circle(0.01, 0.01, 0.002));
    FeatureData table;
    table.typeName = L"TablePattern";
    table.name = L"Table";
    // The coordinates are a flat list of x, y and z in turn, so nine numbers place three copies,
    // at x = 0.03, 0.05 and 0.07.
    table.values[L"Coordinates"] =
        std::vector<double>{0.03, 0.01, 0.005, 0.05, 0.01, 0.005, 0.07, 0.01, 0.005};
    table.references[L"SeedFeatures"] = {kv::host::builder::FeatureRef(L"Seed Hole")};
    part.Add(table);
    // The sketch with the points is a feature of its own and is added before the pattern that
    // refers to it by name.
    FeatureData points;
    points.typeName = L"ProfileFeature";
    points.name = L"Points";
    points.sketch = Sketch(SketchPlane::Front(0.01)).Point(0.03, 0.04).Point(0.07, 0.04).Data();
    part.Add(points);
    FeatureData sketch;
    sketch.typeName = L"SketchPattern";
    sketch.name = L"Sketched";
    // With the centroid switched off, the point given next is the origin of the copies. It is the
    // centre of the seed hole on the top face, z = 0.01, where the sketch lies too.
    sketch.values[L"UseCentroid"] = false;
    sketch.values[L"ReferencePoint[0]"] = 0.01;
    sketch.values[L"ReferencePoint[1]"] = 0.01;
    sketch.values[L"ReferencePoint[2]"] = 0.01;
    sketch.references[L"Sketch"] = {kv::host::builder::FeatureRef(L"Points")};
    sketch.references[L"SeedFeatures"] = {kv::host::builder::FeatureRef(L"Seed Hole")};
    part.Add(sketch);
    return part.Document();
}

TEST_F(PatternTest, SketchAndTablePatternsAreFoundAndNeverChanged) {
    OpenBuilt(SeedPatternPlate(), L"seed-patterns");
    auto* table = static_cast<dnTablePatternList*>(Handler(kTablePatterns));
    auto* sketch = static_cast<dnSketchPatternList*>(Handler(kSketchPatterns));
    EXPECT_EQ(table->GetClassNameText(), CString(L"dnTablePatternList"));
    EXPECT_EQ(sketch->GetClassNameText(), CString(L"dnSketchPatternList"));
    struct Case {
        dnFeatureList* handler;
        const wchar_t* name;
        const wchar_t* other; ///< a pattern of the other kind
    } cases[] = {{table, L"Table", L"Sketched"}, {sketch, L"Sketched", L"Table"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.name));
        NewRun(c.handler);
        c.handler->Find(true, true);
        EXPECT_EQ(RowTexts(), std::vector<std::wstring>{c.name});
        // Each of the two kinds is offered to the other's handler, which has to refuse it; the
        // call after it, with the handler's own kind, sets the criteria.
        EXPECT_EQ(c.handler->CriteriaFromSelection(Feature(c.other).Get()), 0);
        ASSERT_EQ(c.handler->CriteriaFromSelection(Feature(c.name).Get()), 1);
        NewRun(c.handler);
        c.handler->Find(true, true);
        EXPECT_EQ(RowTexts(), std::vector<std::wstring>{c.name});
        // Nothing to change: no dialog, and a replace leaves the part as it is.
        const double before = Volume();
        c.handler->SelectRow(0, 0);
        // The return of 0 comes without a dialog. No script is set up here that could answer one.
        EXPECT_EQ(c.handler->EditReplaceValues(), 0);
        c.handler->ReplaceSelected();
        c.handler->ReplaceAll();
        EXPECT_NEAR(Volume(), before, kVolumeTolerance);
    }
    // Nine table coordinates are four instances, asked for as equal.
    EXPECT_EQ(table->FindDialog().count1, 4.0);
    EXPECT_EQ(table->FindDialog().cmpCount1, 3);
    EXPECT_EQ(table->FindDialog().choiceBIndex, 1);
    // A picked sketch pattern asks for more instances than the dialog holds.
    EXPECT_EQ(sketch->FindDialog().cmpCount1, 2);
}

TEST_F(PatternTest, MirrorsAreListedWithTheirKindAndCanBeSuppressed) {
    if (!OpenExample(L"symmetric.kvlprt"))
        GTEST_SKIP() << "symmetric.kvlprt was not built";
    auto* mirrors = static_cast<dnMirrorList*>(Handler(kMirrors));
    EXPECT_EQ(mirrors->GetClassNameText(), CString(L"dnMirrorList"));
    // Mirrors have no values to search by or to replace, so both dialogs and the criteria from a
    // selection report 0. Searching and suppressing still work.
    EXPECT_EQ(mirrors->EditFindCriteria(), 0);
    EXPECT_EQ(mirrors->EditReplaceValues(), 0);
    EXPECT_EQ(mirrors->CriteriaFromSelection(Feature(L"Mirror Boss").Get()), 0);
    mirrors->Find(false, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Mirror Boss"});
    ASSERT_EQ(mirrors->Found().GetSize(), 1);
    EXPECT_EQ(MirrorKindOf(*mirrors->Found().ElementAt(0)), 0);
    const double before = Volume();
    mirrors->SelectFeaturesInModel(true, true);
    mirrors->SetCheckedSuppression(true, true);
    EXPECT_TRUE(Suppressed(L"Mirror Boss"));
    // The mirror adds a copy of the boss, so suppressing it makes the part smaller; the change is
    // negative here, unlike that of a fillet.
    EXPECT_NEAR(Volume() - before, -4.0212386e-6, 1e-13);
    EXPECT_EQ(IsNthRootItemMarked(0), 1);
    // Suppressed mirrors are left out unless asked for.
    NewRun(mirrors);
    // The first flag asks for suppressed features and the second for unsuppressed ones. The same
    // call that found the mirror above finds nothing now, and the opposite flags bring it back.
    mirrors->Find(false, true);
    EXPECT_EQ(mirrors->Found().GetSize(), 0);
    mirrors->Find(true, false);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Mirror Boss"});
}

/// A box with a peg copied 3 × 20 mm along its front top edge and 2 × 20 mm along its left top
/// edge, and a second peg copied 5 × 15 mm along the back top edge.
kv::host::DocumentData CurvePatternBox() {
    using kv::host::FeatureData;
    using kv::host::builder::FeatureRef;
    PartBuilder part;
    part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.04);
    part.Extrude(L"Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.01, 0.01, 0.003), 0.005);
    part.Extrude(L"Back Peg", Sketch(SketchPlane::Front(0.04)).Circle(0.01, 0.05, 0.003), 0.005);
    FeatureData along;
    along.typeName = L"CurvePattern";
    along.name = L"Along";
    along.values[L"InstanceCount[0]"] = LONG{3};
    along.values[L"EqualSpacing[0]"] = false;
    along.values[L"Spacing[0]"] = 0.02;
    // A path is an edge named by a point on it: (0.05, 0, 0.04) is the middle of the front top
    // edge, and (0, 0.03, 0.04) below is that of the left one.
    along.references[L"Path[0]"] = {EdgeAt(0.05, 0, 0.04)};
    along.values[L"HasDirection2"] = true;
    along.values[L"InstanceCount[1]"] = LONG{2};
    along.values[L"EqualSpacing[1]"] = false;
    along.values[L"Spacing[1]"] = 0.02;
    along.references[L"Path[1]"] = {EdgeAt(0, 0.03, 0.04)};
    along.references[L"SeedFeatures"] = {FeatureRef(L"Peg")};
    part.Add(along);
    FeatureData five;
    five.typeName = L"CurvePattern";
    five.name = L"Five";
    five.values[L"InstanceCount[0]"] = LONG{5};
    five.values[L"EqualSpacing[0]"] = false;
    // Five pegs at 15 mm reach from x = 0.01 to x = 0.07, within the 0.1 long box. This pattern
    // has no second direction.
    five.values[L"Spacing[0]"] = 0.015;
    five.references[L"Path[0]"] = {EdgeAt(0.05, 0.06, 0.04)};
    five.references[L"SeedFeatures"] = {FeatureRef(L"Back Peg")};
    part.Add(five);
    return part.Document();
}

TEST_F(PatternTest, CurveDrivenCriteriaFitEitherDirection) {
    OpenBuilt(CurvePatternBox(), L"curve-patterns");
    auto* curves = static_cast<dnCurveDrivenPatternList*>(Handler(kCurvePatterns));
    EXPECT_EQ(curves->GetClassNameText(), CString(L"dnCurveDrivenPatternList"));
    curves->Find(true, true);
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Along", L"Five"}));
    // Along is 3 × 2 and Five has 5 in one direction. A single 2 finds Along through its second
    // direction, and the pair matches in either order. 5 with 2 finds nothing: Five lacks a second
    // direction and Along lacks a 5.
    struct Case {
        const wchar_t* count1;
        const wchar_t* count2; ///< null: one direction
        std::vector<std::wstring> rows;
    } cases[] = {
        {L"3", nullptr, {L"Along"}}, {L"2", nullptr, {L"Along"}}, {L"5", nullptr, {L"Five"}},
        {L"2", L"3", {L"Along"}},    {L"3", L"2", {L"Along"}},    {L"5", L"2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.count1) + " / " + (c.count2 ? kv::ToUtf8(c.count2) : std::string("-")));
        NewRun(curves);
        curves->ResetCriteria();
        kv::ui::ScopedScript script;
        script.strict();
        // The comparison starts at greater after the reset, and two clicks make it equal.
        auto& entry = script.dialog(kvUIFindCurveDrivenPattern::kTemplateId)
                          .set(kvUIFindCurveDrivenPattern::kIdCount1Edit, c.count1)
                          .click(kvUIFindCurveDrivenPattern::kIdCount1Compare)
                          .click(kvUIFindCurveDrivenPattern::kIdCount1Compare);
        if (c.count2)
            entry.click(kvUIFindCurveDrivenPattern::kIdDirection2Check)
                .set(kvUIFindCurveDrivenPattern::kIdCount2Edit, c.count2)
                .click(kvUIFindCurveDrivenPattern::kIdCount2Compare)
                .click(kvUIFindCurveDrivenPattern::kIdCount2Compare);
        entry.click(IDOK);
        ASSERT_EQ(curves->EditFindCriteria(), 1);
        ExpectNoErrors();
        curves->Find(true, true);
        EXPECT_EQ(RowTexts(), c.rows);
    }
    // A fourth column along the first path adds two pegs; the same values again write nothing.
    NewRun(curves);
    ASSERT_EQ(curves->CriteriaFromSelection(Feature(L"Along").Get()), 1);
    curves->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Along"});
    curves->SelectRow(0, 0);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The volume is taken anew in each pass, so the second pass compares with the part as the
        // first one left it.
        const double before = Volume();
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(kvUIModifyCurveDrivenPattern::kTemplateId)
            .set(kvUIModifyCurveDrivenPattern::kIdCount1Edit, L"4")
            .click(IDOK);
        ASSERT_EQ(curves->EditReplaceValues(), 1);
        // Only the first pass has something to write. In the second the record already has the
        // count 4, which also shows that the replace updated the record in the found list.
        EXPECT_EQ(
            dnCurveDrivenPatternList::IsEnabled(*curves->Found().ElementAt(0), curves->ReplaceRecord(1)),
            pass == 0);
        curves->ReplaceSelected();
        ExpectNoErrors();
        // The second direction has two instances, so one more column is two pegs: 2 × π × 0.003² ×
        // 0.005 = 2.8274e-7 m³.
        EXPECT_NEAR(Volume() - before, pass == 0 ? 2 * kPi * 0.003 * 0.003 * 0.005 : 0.0, kVolumeTolerance);
    }
}

TEST_F(PatternTest, CurveDrivenSkippedInstancesStayTheSamePegsWhenAColumnIsAdded) {
    // "Along" leaves out its instances 1 and 4 (numbered i × 2 + j over the 3 × 2 grid). A fourth
    // column along the first path keeps the same two pegs out: the material missing against the
    // full grid, its volume and its first moments, is the same before and after.
    auto withAlong = [](LONG columns, std::vector<double> skipped) {
        // The box is built anew on each call, so a change for one variant does not reach the next.
        kv::host::DocumentData data = CurvePatternBox();
        for (kv::host::FeatureData& feature : data.features)
            if (feature.name == L"Along") {
                feature.values[L"InstanceCount[0]"] = columns;
                feature.values[L"SkippedInstances"] = std::move(skipped);
            }
        return data;
    };
    // Subtracting the part from the full grid leaves only the absent pegs. The first three numbers
    // are the moments and the last is the volume.
    auto missing = [](const std::array<double, 4>& full, const std::array<double, 4>& part) {
        return std::array<double, 4>{full[0] - part[0], full[1] - part[1], full[2] - part[2],
                                     full[3] - part[3]};
    };
    const std::array<double, 4> fullBefore = BuiltMoments(withAlong(3, {}), L"curve-full-3");
    const std::array<double, 4> fullAfter = BuiltMoments(withAlong(4, {}), L"curve-full-4");
    // A volume of 0 would mean that a full grid was not built, and the differences below would say
    // nothing.
    ASSERT_GT(fullBefore[3], 0);
    ASSERT_GT(fullAfter[3], 0);
    // The part to be edited is opened after the two comparison parts have been measured, so it is
    // the one the handler works on.
    OpenBuilt(withAlong(3, {1, 4}), L"curve-skipping");
    const std::array<double, 4> before = missing(fullBefore, Moments());
    EXPECT_NEAR(before[3], 2 * kPi * 0.003 * 0.003 * 0.005, kVolumeTolerance) << "two pegs left out";

    auto* curves = static_cast<dnCurveDrivenPatternList*>(Handler(kCurvePatterns));
    ASSERT_EQ(curves->CriteriaFromSelection(Feature(L"Along").Get()), 1);
    curves->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Along"});
    curves->SelectRow(0, 0);
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIModifyCurveDrivenPattern::kTemplateId)
        .set(kvUIModifyCurveDrivenPattern::kIdCount1Edit, L"4")
        .click(IDOK);
    ASSERT_EQ(curves->EditReplaceValues(), 1);
    // The second count is the factor in the numbering and stays 2, so a column added at the end
    // must leave the numbers of the skipped pegs unchanged.
    curves->ReplaceSelected();
    ExpectNoErrors();
    const std::array<double, 4> after = missing(fullAfter, Moments());
    // The volume alone would also fit if two other pegs were left out. The first moments depend on
    // where the pegs stand and so tie the gaps to their places.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(after[k], before[k], 1e-13) << (k < 3 ? "moment " : "volume ") << k;
}

TEST(PatternSkippedInstances, CurveDrivenKeptCountsAreTheFeaturesOwn) {
    // Counting starts at 1, with the second direction running fastest: of 3 × 2, number 2 is (0,1)
    // and 6 is (2,1). On 4 × 3 they become 0 × 3 + 1 + 1 = 2 and 2 × 3 + 1 + 1 = 8. With two
    // columns (2,1) lies outside and drops out.
    struct Case {
        int newC1, newC2; ///< 0 keeps the feature's own count
        std::vector<int> expected;
    } cases[] = {{4, 3, {2, 8}}, {2, 2, {2}}, {0, 0, {2, 6}}, {4, 0, {2, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newC1) + " x " + std::to_string(c.newC2));
        // Skipped 2 and 6 of a 3 × 2 grid.
        modCurveDrivenPattern feature(nullptr, nullptr);
        // The records are made without a feature or a document: the renumbering is arithmetic on
        // their values, so no part has to be open.
        modKvCurveDrivenPattern* f = CurvePatternParams(&feature);
        f->dir1Count.value = 3;
        f->dir2Count.value = 2;
        f->hasDir2.value = true;
        for (int k : {2, 6})
            f->skippedInstances.value.Add(k);
        modCurveDrivenPattern values(nullptr, nullptr);
        // Every value starts as "leave alone", so only the counts set below are changes.
        dnCurveDrivenPatternList::ResetRecord(&values, kModeSkip);
        modKvCurveDrivenPattern* v = CurvePatternParams(&values);
        // A count of 0 is not written, so it stays skipped and the renumbering falls back on the
        // feature's own count.
        if (c.newC1)
            v->dir1Count = modParam<int>(c.newC1, kModeEqual);
        if (c.newC2)
            v->dir2Count = modParam<int>(c.newC2, kModeEqual);
        // The skipped numbers are read from the second record and the result is written to the
        // first, whose counts must therefore be set before the call.
        dnCurveDrivenPatternList::RemapSkippedInstances(&values, &feature);
        std::vector<int> got;
        for (int i = 0; i < v->skippedInstances.value.GetSize(); ++i)
            got.push_back(*v->skippedInstances.value.ElementAt(i));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(PatternSkippedInstances, CarriedOntoTheNewGrid) {
    // Number 6 of a 3 × 4 grid is row 1, column 1, since 5 = 1 × 4 + 1; in rows of five it becomes
    // 1 × 5 + 1 + 1 = 7. In rows of two it becomes 1 × 2 + 1 + 1 = 4, and column 2 of number 11 no
    // longer exists.
    struct Case {
        int c1, c2, skipped[2]; ///< the feature: counts and skipped instances
        int newC1, newC2;       ///< 0 keeps the feature's own count
        std::vector<int> expected;
    } cases[] = {
        {3, 4, {6, 11}, 2, 5, {7}},     // (1,1) → 7; (2,2) lies outside two rows
        {3, 4, {6, 11}, 0, 0, {6, 11}}, // counts kept: the numbers stay
        {3, 4, {6, 11}, 0, 2, {4}},     // only the second count changes: (2,2) drops
        {3, 4, {6, 11}, 3, 0, {6, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newC1) + " x " + std::to_string(c.newC2));
        modLinearPattern feature(nullptr, nullptr);
        modKvLinearPattern* f = LinearPatternParams(&feature);
        f->dir1Count.value = c.c1;
        f->dir2Count.value = c.c2;
        f->hasDir2.value = true;
        for (int k : c.skipped)
            f->skippedInstances.value.Add(k);
        modLinearPattern values(nullptr, nullptr);
        // Marks the values as kept, so that the counts given below are the only new ones.
        KeepLinearPatternValues(&values);
        modKvLinearPattern* v = LinearPatternParams(&values);
        if (c.newC1)
            v->dir1Count = modParam<int>(c.newC1, kModeEqual);
        if (c.newC2)
            v->dir2Count = modParam<int>(c.newC2, kModeEqual);
        dnLinearPatternList::RemapSkippedInstances(&values, &feature);
        std::vector<int> got;
        for (int i = 0; i < v->skippedInstances.value.GetSize(); ++i)
            got.push_back(*v->skippedInstances.value.ElementAt(i));
        EXPECT_EQ(got, c.expected);
        // The list has to come back as a value to write in each case, even where the numbers are
        // the same as before.
        EXPECT_EQ(v->skippedInstances.mode, kModeEqual);
    }
}

} // namespace pattern_handlers
