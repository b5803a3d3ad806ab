// The chamfer, dome, draft, rib, shell, scale and variable-fillet handlers on real parts: what each
// criterion finds, what a replace writes (checked against the closed-form volume), what it leaves
// alone, and the refused rewrite; the handler tables of the part and the assembly.
#include "tools/simplify/criteria/CPageAllWzd.h"
#include "tools/simplify/handlers/dnAppliedLists.h"
#include "tools/simplify/handlers/dnChamferList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnHoleWzdList.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include <cmath>
#include <functional>
#include <map>

// Named: the test files of this program share one translation unit.
namespace applied_handlers {

using kv::host::DocumentData;
using kv::host::FeatureData;
using kv::host::builder::EdgeAt;
using kv::host::builder::FaceAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;
using kv::host::builder::VertexAt;
using kv::test::HandlerTest;

constexpr double kPi = 3.14159265358979323846;
// In cubic metres, so this is a thousandth of a cubic millimetre. A test that measures a less
// exact shape uses its own wider limit.
constexpr double kVolumeTolerance = 1e-12;

// Indexes into the part's handler table. They must agree with the class order checked by the last
// test of this file, because Get casts to a handler type on the strength of the row alone. Row 4,
// for example, is dnChamferList there.
enum Row {
    kWzdHoles = 1,
    kVarFillets = 3,
    kChamfers = 4,
    kDrafts = 5,
    kRibs = 6,
    kDomes = 15,
    kShells = 16,
    kScales = 17
};

/// A 100 × 60 × 40 mm box.
PartBuilder Box() {
    // The rectangle's two corners give x from 0 to 0.1 and y from 0 to 0.06, and the extrusion
    // gives z from 0 to 0.04. The pick points and volume formulas of the box-based tests rely on
    // these limits, in metres.
    PartBuilder part;
    part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.04);
    return part;
}

class AppliedTest : public HandlerTest {
protected:
    // The cast is unchecked: H must be the class that the table holds at this row, or the members
    // used afterwards belong to another type.
    template <class H> H* Get(int row) const { return static_cast<H*>(Handler(row)); }
    /// A new search run as the window starts it.
    void NewRun(dnFeatureList* handler) {
        // Clears what a search leaves behind, in the handler and in the tree together, since the
        // rows carry the item data with which SelectRow finds a record. The criteria are not reset
        // here; a test that needs fresh ones calls ResetCriteria itself.
        handler->ClearSelection();
        handler->ClearFound();
        handler->ClearCandidates();
        tree.DeleteAllItems();
    }
    /// Selects every found record, row by row.
    void SelectAll(dnFeatureList* handler) {
        for (int row = 0; row < GetRootChildCount(); ++row)
            handler->SelectRow(GetNthRootItemData(row), row);
    }
    /// The names of the found records.
    static std::vector<std::wstring> Names(dnFeatureList* handler) {
        std::vector<std::wstring> names;
        for (int i = 0; i < handler->Found().GetSize(); ++i)
            names.push_back(std::wstring((*handler->Found().ElementAt(i))->GetName().GetString()));
        return names;
    }

public:
    // Builds a new record from the host's feature, so a check sees what was really written and not
    // the values a handler still holds. It has to be public because the refused-rewrite test calls
    // it through an AppliedTest reference, which a derived test class may not do with a protected
    // member.
    template <class Record> Record Reread(const wchar_t* name) const {
        return Record(Feature(name).Get(), doc.Get());
    }
};

// ---- chamfers ----

/// The box with a chamfer of each kind, none touching another: two distances and angle-distance
/// along top edges, one distance along a bottom edge, and a vertex chamfer at a bottom corner.
DocumentData ChamferedBox() {
    PartBuilder part = Box();
    // The lambda adds a chamfer with its kind and entities, then hands back the stored feature so
    // that the caller can fill in the sizes. Each returned reference is finished with before the
    // next chamfer is added, so later additions cannot disturb it.
    auto chamfer = [&](const wchar_t* name, LONG type,
                       std::vector<kv::host::EntityRef> entities) -> FeatureData& {
        FeatureData feature;
        feature.typeName = L"Chamfer";
        feature.name = name;
        feature.values[L"Type"] = type;
        // Kind 3 is cut at a corner and names vertices; the kinds 1, 2 and 18 used here name
        // edges.
        feature.references[type == 3 ? L"Vertices" : L"Edges"] = std::move(entities);
        return part.Add(feature);
    };
    // The pick point is the middle of the edge at y = 0 on the top face. The other edge chamfers
    // also use the middle of their edges, at x = 0.05.
    FeatureData& twoDistances = chamfer(L"Two Distances", 2, {EdgeAt(0.05, 0, 0.04)});
    twoDistances.values[L"Distance[0]"] = 0.003;
    twoDistances.values[L"Distance[1]"] = 0.002;
    FeatureData& angled = chamfer(L"Angled", 1, {EdgeAt(0.05, 0.06, 0.04)});
    angled.values[L"Distance[0]"] = 0.002;
    angled.values[L"Angle"] = kPi / 4;
    chamfer(L"One Distance", 18, {EdgeAt(0.05, 0, 0)}).values[L"Distance[0]"] = 0.004;
    FeatureData& corner = chamfer(L"Corner", 3, {VertexAt(0, 0.06, 0)});
    for (int i = 0; i < 3; ++i)
        corner.values[L"VertexDistance[" + std::to_wstring(i) + L"]"] = 0.005;
    return part.Document();
}

// Runs one handler through a table of dialog settings and compares the names found, in tree order.
// All four chamfers stay in the part throughout, so a row proves both what a criterion accepts and
// what it passes over. The second half goes the other way and takes the criteria from a picked
// feature.
TEST_F(AppliedTest, ChamferCriteriaByKindAndDistance) {
    OpenBuilt(ChamferedBox(), L"chamfers");
    auto* chamfers = Get<dnChamferList>(kChamfers);
    // Kind 0 is any, and 1 to 3 are angle-distance, two distances and vertex. With kind 2 and
    // distance 1 above 3.5 mm, the 3 mm chamfer drops out and the 4 mm one stays. With kind 3 and
    // distance 1 below 5 mm nothing is found, because the corner measures exactly 5 mm and the
    // comparison is strict.
    struct Case {
        int kind; ///< find-mode kind index
        double distance1;
        int clicks; ///< on distance 1's button: 0 greater, 1 smaller, 2 equal
        int equal;  ///< equal-distance choice
        std::vector<std::wstring> found;
    } cases[] = {
        // Any kind keeps no criterion, whatever the dialog shows.
        {0, 0.05, 2, 1, {L"Two Distances", L"Angled", L"One Distance", L"Corner"}},
        // Two distances, distance 1 above 2.5 mm: the one-distance chamfer too (its second is its first).
        {2, 0.0025, 0, 0, {L"Two Distances", L"One Distance"}},
        {2, 0.0035, 0, 0, {L"One Distance"}},
        // Equal distances never match the one-distance chamfer: its flag is not read.
        {2, 0.004, 2, 1, {}},
        {1, 0.002, 2, 0, {L"Angled"}},
        {3, 0.005, 2, 0, {L"Corner"}},
        {3, 0.005, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.distance1));
        NewRun(chamfers);
        // The dialog object lives on between cases, so it is reset before new values are put in.
        // Otherwise a field that this case does not set would keep the value of the one before.
        chamfers->ResetCriteria();
        kvUIChamfer& d = chamfers->FindDialog();
        d.chamferTypeIndex = c.kind;
        d.distance1 = c.distance1;
        // Distances 2 and 3: any above 0.
        d.distance2 = d.distance3 = 0;
        d.cmpDistance2 = d.cmpDistance3 = 2;
        d.angle = kPi / 4;
        d.cmpAngle = 3;
        // Translates the number of clicks into the stored choice: no click is 2 (greater), one
        // click is 1 (smaller) and two clicks are 3 (equal). The same three codes are used by the
        // cmp fields in the other tests.
        d.cmpDistance1 = c.clicks == 0 ? 2 : c.clicks == 1 ? 1 : 3;
        d.equalOptionIndex = c.equal;
        chamfers->FindTemplateFromDialog();
        chamfers->Find(true, true);
        EXPECT_EQ(Names(chamfers), c.found);
    }
    // Criteria from a picked chamfer find it again; a one-distance chamfer gives any kind.
    const struct {
        const wchar_t* picked;
        int kindIndex;
        std::vector<std::wstring> found;
    } picks[] = {{L"Two Distances", 2, {L"Two Distances"}},
                 {L"Corner", 3, {L"Corner"}},
                 {L"One Distance", 0, {L"Two Distances", L"Angled", L"One Distance", L"Corner"}}};
    for (const auto& pick : picks) {
        NewRun(chamfers);
        ASSERT_EQ(chamfers->CriteriaFromSelection(Feature(pick.picked).Get()), 1);
        EXPECT_EQ(chamfers->FindDialog().chamferTypeIndex, pick.kindIndex);
        chamfers->Find(true, true);
        EXPECT_EQ(Names(chamfers), pick.found) << kv::ToUtf8(pick.picked);
    }
    // The box is an extrusion, so the chamfer handler answers 0 and takes no criteria from it.
    EXPECT_EQ(chamfers->CriteriaFromSelection(Feature(L"Box").Get()), 0);
}

// Applies two replacements in a row to the same part, so the second case starts from the sizes the
// first one wrote. The point is which chamfers may change their kind: this depends on the
// feature's present kind and on whether the dialog gave every value that the new kind needs.
TEST_F(AppliedTest, ChamferReplaceChangesKindOnlyWithinItsClassAndWithAllValues) {
    OpenBuilt(ChamferedBox(), L"chamfer-kinds");
    auto* chamfers = Get<dnChamferList>(kChamfers);
    chamfers->Find(true, true);
    ASSERT_EQ(chamfers->Found().GetSize(), 4);
    struct Case {
        // In the replace dialog the index is one less than the host's kind number, because there
        // is no entry for any kind: 0 is angle-distance (1) and 1 is two distances (2). The find
        // dialog, which has that entry, is shifted by one against this.
        int kindIndex; ///< modify-mode kind
        bool distance2Given;
        std::map<std::wstring, int> kinds; ///< after the run
    } cases[] = {
        // Two distances without the second one: the angled chamfer stays, the vertex one is passed
        // over, the one-distance chamfer keeps its kind.
        {1, false, {{L"Two Distances", 2}, {L"Angled", 1}, {L"One Distance", 18}, {L"Corner", 3}}},
        // Angle and distance given: edge chamfers become angle-distance; the vertex one is passed over.
        {0, true, {{L"Two Distances", 1}, {L"Angled", 1}, {L"One Distance", 18}, {L"Corner", 3}}},
    };
    for (const Case& c : cases) {
        kvUIChamfer& d = chamfers->ReplaceDialog();
        d.chamferTypeIndex = c.kindIndex;
        d.distance1 = 0.0015;
        d.distance2 = 0.001;
        d.angle = kPi / 4;
        // The given flags say which numbers count as entered. Distance 2 holds 0.001 in both
        // cases, but the first case marks it as not given, and so it cannot complete a change of
        // kind.
        d.distance1Given = d.angleGiven = true;
        d.distance2Given = c.distance2Given;
        d.distance3Given = false;
        chamfers->ReplaceTemplateFromDialog();
        const double before = Volume();
        chamfers->ReplaceAll();
        ExpectNoErrors();
        for (const auto& [name, kind] : c.kinds) {
            modChamfer chamfer = Reread<modChamfer>(name.c_str());
            EXPECT_EQ(ChamferParams(&chamfer)->chamferType.value, kind) << kv::ToUtf8(name);
        }
        // The vertex chamfer keeps its distances; the one-distance chamfer took 1.5 mm.
        modChamfer corner = Reread<modChamfer>(L"Corner");
        EXPECT_NEAR(ChamferParams(&corner)->vertexDistance1.value, 0.005, 1e-12);
        modChamfer one = Reread<modChamfer>(L"One Distance");
        EXPECT_NEAR(ChamferParams(&one)->distance1.value, 0.0015, 1e-12);
        // Two loose limits: the chamfers must still take something from the full box, and the run
        // may not remove more than 1e-6 cubic metres (1000 cubic millimetres) beyond what was gone
        // before it.
        EXPECT_LT(Volume(), 0.1 * 0.06 * 0.04);
        EXPECT_GT(Volume(), before - 1e-6);
        // The template's own kind is back after the run.
        EXPECT_EQ(ChamferParams(&chamfers->ReplaceRecord())->chamferType.value, c.kindIndex + 1);
    }
}

// Goes through the real find and replace dialogs instead of setting their fields, which also
// covers the conversion from typed millimetres to metres. The scripts are scoped, so each one ends
// before the next dialog is prepared.
TEST_F(AppliedTest, BracketEdgeChamferThroughTheDialogs) {
    if (!OpenExample(L"bracket-v2.kvlprt"))
        GTEST_SKIP() << "bracket-v2.kvlprt was not built";
    auto* chamfers = Get<dnChamferList>(kChamfers);
    {
        kv::ui::ScopedScript script;
        script.strict();
        // Distance-distance, distance 1 equal to 2 mm (two clicks from greater).
        script.dialog(kvUIChamfer::kTemplateId)
            .select(kvUIChamfer::kIdChamferTypeCombo, 2)
            .set(kvUIChamfer::kIdDistance1Edit, L"2")
            .click(kvUIChamfer::kIdDistance1Compare)
            .click(kvUIChamfer::kIdDistance1Compare)
            .click(IDOK);
        ASSERT_EQ(chamfers->EditFindCriteria(), 1);
        ExpectNoErrors();
    }
    chamfers->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Edge Chamfer"});
    chamfers->SelectRow(0, 0);
    const double before = Volume();
    {
        kv::ui::ScopedScript script;
        script.strict();
        // Equal distances: the second row is hidden and follows the first.
        script.dialog(kvUIChamfer::kTemplateId).set(kvUIChamfer::kIdDistance1Edit, L"3").click(IDOK);
        ASSERT_EQ(chamfers->EditReplaceValues(), 1);
    }
    // Nobody chose a kind in the replace dialog: index 1, two distances, came from the selected
    // chamfer.
    EXPECT_EQ(chamfers->ReplaceDialog().chamferTypeIndex, 1);
    chamfers->ReplaceSelected();
    ExpectNoErrors();
    // On a right-angled edge, equal distances cut a triangle of d² / 2. From 2 mm to 3 mm this
    // grows by (9 - 4) / 2 = 2.5 square millimetres, so a loss of 1.0e-7 cubic metres, or 100
    // cubic millimetres, corresponds to 40 mm of edge.
    EXPECT_NEAR(Volume() - before, -1.0e-7, kVolumeTolerance);
    EXPECT_EQ(GetNthRowText(0), CString(L"Edge Chamfer"));
}

// ---- domes, drafts, ribs ----

TEST_F(AppliedTest, DomeHeightFoundAndReplacedWithItsOptionsKept) {
    // Checks the height criterion on a round disc, whose dome has a closed formula, and then
    // checks that a replace changes the height and leaves the feature's two flags alone.
    constexpr double kRadius = 0.02, kLength = 0.01;
    PartBuilder part;
    part.Extrude(L"Disc", Sketch(SketchPlane::Front()).Circle(0, 0, kRadius), kLength);
    FeatureData dome;
    dome.typeName = L"Dome";
    dome.name = L"Dome";
    dome.values[L"Height"] = 0.005;
    dome.references[L"Faces"] = {FaceAt(0, 0, kLength)};
    part.Add(dome);
    OpenBuilt(part.Document(), L"dome");
    // Disc plus spherical cap, with h as the cap's height. For h = 0.008 the disc is about
    // 1.2566e-5 and the cap about 5.295e-6, together about 1.786e-5 cubic metres.
    auto volume = [&](double h) {
        return kPi * kRadius * kRadius * kLength + kPi * h * (3 * kRadius * kRadius + h * h) / 6;
    };
    auto* domes = Get<dnDomeList>(kDomes);
    // The dome is 5 mm high. Greater than 5 mm must fail while equal to 5 mm succeeds, which shows
    // that the comparison is strict; below 6 mm finds it and below 4 mm does not.
    const struct {
        double height;
        int choice;
        bool found;
    } cases[] = {{0.0, 2, true}, {0.005, 3, true}, {0.005, 2, false}, {0.006, 1, true}, {0.004, 1, false}};
    for (const auto& c : cases) {
        NewRun(domes);
        domes->FindDialog().distance = c.height;
        domes->FindDialog().cmpDistance = c.choice;
        domes->FindTemplateFromDialog();
        domes->Find(true, true);
        EXPECT_EQ(domes->Found().GetSize(), c.found ? 1 : 0) << c.height << " " << c.choice;
    }
    modDome original = Reread<modDome>(L"Dome");
    const bool flagA = DomeParams(&original)->flagA.value, flagB = DomeParams(&original)->flagB.value;
    // The template is given the opposite of the feature's own flag. If the replace copied the
    // template's flags into the feature, the check of flagA at the end would fail; with equal
    // flags it could not tell the difference.
    DomeParams(&domes->ReplaceRecord())->flagA = modParam<bool>(!flagA, kModeEqual);
    NewRun(domes);
    // The last row of the table asked for less than 4 mm, which finds nothing. The reset brings
    // the dome back into the results so that it can be selected.
    domes->ResetCriteria();
    domes->Find(true, true);
    SelectAll(domes);
    domes->PrefillReplaceDialog();
    // The prefill reads the selected record, so the dialog shows the feature's 5 mm before the
    // test enters 8 mm.
    EXPECT_NEAR(domes->ReplaceDialog().distance, 0.005, 1e-12);
    domes->ReplaceDialog().distance = 0.008;
    domes->ReplaceTemplateFromDialog();
    domes->ReplaceSelected();
    ExpectNoErrors();
    EXPECT_NEAR(Volume(), volume(0.008), 1e-9);
    modDome changed = Reread<modDome>(L"Dome");
    EXPECT_NEAR(DomeParams(&changed)->distance.value, 0.008, 1e-12);
    EXPECT_EQ(DomeParams(&changed)->flagA.value, flagA);
    EXPECT_EQ(DomeParams(&changed)->flagB.value, flagB);
}

/// The box with a neutral-plane draft of `angle` on its two end faces.
DocumentData DraftedBox(double angle) {
    PartBuilder part = Box();
    FeatureData draft;
    draft.typeName = L"Draft";
    draft.name = L"Draft";
    draft.values[L"Type"] = LONG{0};
    draft.values[L"Angle"] = angle;
    // The bottom face at z = 0 is the neutral plane and keeps its outline. The two end faces are
    // picked 0.1 mm above it, where a draft of 0.02 shifts a face by only about 0.002 mm.
    draft.references[L"NeutralPlane"] = {FaceAt(0.05, 0.03, 0)};
    draft.references[L"Faces"] = {FaceAt(0, 0.03, 1e-4), FaceAt(0.1, 0.03, 1e-4)};
    part.Add(draft);
    return part.Document();
}

// Tests kind and angle together, then takes criteria from the feature and replaces the angle
// through ReplaceAll. Angles are in radians throughout.
TEST_F(AppliedTest, DraftFoundByKindAndAngleAndOnlyItsAngleReplaced) {
    constexpr double kAngle = 0.02;
    OpenBuilt(DraftedBox(kAngle), L"draft");
    auto* drafts = Get<dnDraftList>(kDrafts);
    // Index 0 is any kind and index 1 fits this neutral-plane draft, whose stored type is 0, so
    // the find index runs one ahead of the stored type. Indexes 2 and 3 must fail even where the
    // angle alone would fit. In the last row the kind fits, but 0.02 is not above 0.03.
    const struct {
        int kindIndex;
        double angle;
        int choice;
        bool found;
    } cases[] = {{0, 0.0, 2, true},  {1, kAngle, 3, true}, {2, kAngle, 3, false},
                 {3, 0.0, 2, false}, {1, 0.03, 1, true},   {0, 0.03, 2, false}};
    for (const auto& c : cases) {
        NewRun(drafts);
        drafts->FindDialog().draftTypeIndex = c.kindIndex;
        drafts->FindDialog().draftAngle = c.angle;
        drafts->FindDialog().cmpDraftAngle = c.choice;
        drafts->FindTemplateFromDialog();
        drafts->Find(true, true);
        EXPECT_EQ(drafts->Found().GetSize(), c.found ? 1 : 0) << c.kindIndex << " " << c.angle;
    }
    NewRun(drafts);
    ASSERT_EQ(drafts->CriteriaFromSelection(Feature(L"Draft").Get()), 1);
    EXPECT_EQ(drafts->FindDialog().draftTypeIndex, 1);
    drafts->Find(true, true);
    ASSERT_EQ(drafts->Found().GetSize(), 1);
    const double before = Volume();
    drafts->ReplaceDialog().draftAngle = 0.05;
    drafts->ReplaceTemplateFromDialog();
    drafts->ReplaceAll();
    ExpectNoErrors();
    modDraft changed = Reread<modDraft>(L"Draft");
    EXPECT_NEAR(DraftParams(&changed)->draftAngle.value, 0.05, 1e-12);
    EXPECT_EQ(DraftParams(&changed)->draftType.value, 0);
    // Each drafted end face turns about its bottom edge: a wedge of h² tan(a) / 2 by the width.
    const double wedges = 2 * 0.5 * 0.04 * 0.04 * 0.06;
    // With two faces, a height of 0.04 and a width of 0.06 the factor is 9.6e-5, and the tangents
    // differ by about 0.03004, which gives about 2.88e-6 cubic metres. The absolute value leaves
    // open whether the faces lean inwards or outwards.
    EXPECT_NEAR(std::abs(Volume() - before), wedges * (std::tan(0.05) - std::tan(kAngle)), kVolumeTolerance);
}

/// An L section with a rib of `thickness` from the wall to the base.
DocumentData Ribbed(double thickness) {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.004);
    part.Extrude(L"Wall", Sketch(SketchPlane::Front(0.004)).Rectangle(0, 0, 0.004, 0.02), 0.036);
    // The sketch plane lies at half the 20 mm width. The line runs from the wall at height 0.03
    // down to the top of the base at height 0.004; heights have a negative sign in this sketch.
    // The space under the line is a triangle with legs of 0.03 and 0.026.
    FeatureData& rib =
        part.SketchFeature(L"Rib", L"Rib", Sketch(SketchPlane::Top(0.01)).Line(0.004, -0.03, 0.034, -0.004));
    rib.values[L"Thickness"] = thickness;
    return part.Document();
}

double RibbedVolume(double thickness) {
    // Base, wall and the triangular rib. At 2 mm these are 3.2e-6, 2.88e-6 and 7.8e-7, or 6.86e-6
    // in all; at 3 mm the rib grows to 1.17e-6 and the sum to 7.25e-6. The rib is taken as having
    // no draft.
    return 0.04 * 0.02 * 0.004 + 0.004 * 0.02 * 0.036 + 0.5 * 0.03 * 0.026 * thickness;
}

// Covers the thickness and draft criteria, and then the case in which a draft is switched on with
// an angle of zero, which must be written as no draft.
TEST_F(AppliedTest, RibThicknessCriteriaAndADraftOfNothingIsNone) {
    OpenBuilt(Ribbed(0.002), L"rib");
    auto* ribs = Get<dnRibList>(kRibs);
    ribs->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Rib"}); // the cleared template finds every rib
    // The rib is exactly 2 mm thick, so against 2 mm only the equal choice finds it. The last row
    // keeps the equal thickness but asks for a drafted rib, and the draft condition alone turns
    // the rib away.
    const struct {
        int choice;
        int draft;
        bool found;
    } cases[] = {{2, 0, false}, {3, 0, true}, {1, 0, false}, {3, 1, false}};
    for (const auto& c : cases) {
        NewRun(ribs);
        kvUIRib& d = ribs->FindDialog();
        d.thickness = 0.002;
        d.cmpThickness = c.choice;
        d.draftOn = c.draft;
        ribs->FindTemplateFromDialog();
        ribs->Find(true, true);
        EXPECT_EQ(ribs->Found().GetSize(), c.found ? 1 : 0) << c.choice << " " << c.draft;
    }
    // A rib without draft shows one degree in the replace dialog.
    NewRun(ribs);
    // The last table row asked for a draft this rib does not have, so its criteria must go before
    // the rib can be found and selected again.
    ribs->ResetCriteria();
    ribs->Find(true, true);
    SelectAll(ribs);
    ribs->PrefillReplaceDialog();
    EXPECT_NEAR(ribs->ReplaceDialog().draftAngle, kOneDegree, 1e-15);
    kvUIRib& d = ribs->ReplaceDialog();
    d.thickness = 0.003;
    d.changeDraft = 1;
    d.draftOn = 1;
    // Draft is asked for, but with an angle of 0. The volume formula without draft and the cleared
    // angleFlag below both confirm that nothing was drafted.
    d.draftAngle = 0.0;
    ribs->ReplaceTemplateFromDialog();
    ribs->ReplaceSelected();
    ExpectNoErrors();
    EXPECT_NEAR(Volume(), RibbedVolume(0.003), kVolumeTolerance);
    modRib changed = Reread<modRib>(L"Rib");
    EXPECT_FALSE(RibParams(&changed)->angleFlag.value);
    EXPECT_NEAR(RibParams(&changed)->thickness.value, 0.003, 1e-12);
}

// ---- shells ----

TEST_F(AppliedTest, HousingShellThickerThroughTheReplaceDialog) {
    // The example is made by a separate build step, so its absence skips the test and does not
    // fail it.
    if (!OpenExample(L"housing.kvlprt"))
        GTEST_SKIP() << "housing.kvlprt was not built";
    auto* shells = Get<dnShellList>(kShells);
    shells->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Shell"});
    shells->SelectRow(0, 0);
    const double before = Volume();
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvuiModifyShellParam::kTemplateId)
        .set(kvuiModifyShellParam::kIdThicknessEdit, L"3")
        .click(IDOK);
    ASSERT_EQ(shells->EditReplaceValues(), 1);
    shells->ReplaceSelected();
    ExpectNoErrors();
    // The change is positive because a thicker wall leaves a smaller cavity, and so more material.
    EXPECT_NEAR(Volume() - before, 1.6476e-5, kVolumeTolerance);
}

/// The box shelled 2 mm from its top, its x = 0 wall 5 mm.
DocumentData MultiThicknessShell() {
    PartBuilder part = Box();
    // The top face is the one removed. The reference is filled before Document() takes the
    // finished data, and FaceThickness[0] belongs to the first entry of MultiThicknessFaces.
    FeatureData& shell = part.Shell(L"Shell", {FaceAt(0.05, 0.03, 0.04)}, 0.002);
    shell.references[L"MultiThicknessFaces"] = {FaceAt(0, 0.03, 0.02)};
    shell.values[L"FaceThickness[0]"] = 0.005;
    return part.Document();
}

double ShellVolume(double wall, double thickness) {
    // Outer box less the cavity. The length loses the special wall and one normal wall, the width
    // two normal walls, and the height one, because the top is open. For 5 mm and 2 mm the cavity
    // is 0.093 × 0.056 × 0.038, which leaves about 4.2096e-5 cubic metres.
    return 0.1 * 0.06 * 0.04 - (0.1 - wall - thickness) * (0.06 - 2 * thickness) * (0.04 - thickness);
}

// One shell carries two thicknesses, 2 mm for itself and 5 mm for one face. The test first
// searches for either of them and then changes the face while the shell's own thickness stays.
TEST_F(AppliedTest, MultiThicknessShellFoundByAnyOfItsThicknessesAndItsFittingFacesReplaced) {
    OpenBuilt(MultiThicknessShell(), L"multi-shell");
    ASSERT_NEAR(Volume(), ShellVolume(0.005, 0.002), kVolumeTolerance);
    auto* shells = Get<dnShellList>(kShells);
    // All rows compare for equality. Both 5 mm and 2 mm find the shell and 3 mm does not. The last
    // two rows show the direction: the shell is not outward, so asking for a clear flag finds it
    // and asking for a set flag does not.
    const struct {
        double thickness;
        int outward; ///< 0 clear, 1 set, 2 either
        bool found;
    } cases[] = {{0.005, 2, true}, {0.002, 2, true}, {0.003, 2, false}, {0.002, 0, true}, {0.002, 1, false}};
    for (const auto& c : cases) {
        NewRun(shells);
        shells->FindDialog().thickness = c.thickness;
        shells->FindDialog().cmpThickness = 3;
        shells->FindDialog().outwardChoice = c.outward;
        shells->FindTemplateFromDialog();
        shells->Find(true, true);
        EXPECT_EQ(shells->Found().GetSize(), c.found ? 1 : 0) << c.thickness << " " << c.outward;
    }
    // The 5 mm face to 4 mm, the shell's own 2 mm kept.
    NewRun(shells);
    // The comparison is still 3, equal, from the loop. The outward choice has to be set again,
    // because the last row left it at 1, which this shell does not meet.
    shells->FindDialog().thickness = 0.005;
    shells->FindDialog().outwardChoice = 2;
    shells->FindTemplateFromDialog();
    shells->Find(true, true);
    kvuiModifyShellParam& d = shells->ReplaceDialog();
    d.thickness = 0.004;
    // The two flags separate the targets: the main thickness is marked as not given and stays at 2
    // mm, while 4 mm goes to the faces that fit the find criterion. The cavity becomes 0.094 long,
    // and the volume falls to about 3.9968e-5.
    d.mainThicknessGiven = false;
    d.faceThicknessGiven = true;
    shells->ReplaceTemplateFromDialog();
    shells->ReplaceAll();
    ExpectNoErrors();
    EXPECT_NEAR(Volume(), ShellVolume(0.004, 0.002), kVolumeTolerance);
    // The criterion 3 mm fits no face: the shell is written back as it was.
    shells->FindDialog().thickness = 0.003;
    d.thickness = 0.006;
    shells->ReplaceAll();
    EXPECT_NEAR(Volume(), ShellVolume(0.004, 0.002), kVolumeTolerance);
}

// ---- scales ----

/// The box scaled about the origin: uniformly by `x`, or by `x`, `y` and `z`.
DocumentData ScaledBox(bool uniform, double x, double y, double z) {
    PartBuilder part = Box();
    FeatureData scale;
    scale.typeName = L"Scale";
    scale.name = L"Scale";
    scale.values[L"ScaleType"] = LONG{1};
    scale.values[L"Uniform"] = uniform;
    const double factors[] = {x, y, z};
    // All three factors are written even for a uniform scale, under the indexed names Factor[0] to
    // Factor[2].
    for (int i = 0; i < 3; ++i)
        scale.values[L"Factor[" + std::to_wstring(i) + L"]"] = factors[i];
    part.Add(scale);
    return part.Document();
}

// First checks which of the two scaling modes a search accepts, then turns a non-uniform scale
// into a uniform one. Every case builds a part of its own, because the mode is part of the
// document.
TEST_F(AppliedTest, ScaleCriteriaByScalingModeAndAUniformReplace) {
    constexpr double kBox = 0.1 * 0.06 * 0.04;
    // A scale is found when the box for its own mode is checked. With both boxes checked the
    // non-uniform scale is accepted, and with only the other mode's box checked neither kind is
    // found.
    const struct {
        bool uniform;
        int uniformChecked, nonUniformChecked;
        bool found;
    } cases[] = {{true, 1, 0, true},
                 {false, 1, 0, false},
                 {false, 1, 1, true},
                 {false, 0, 1, true},
                 {true, 0, 1, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // The old wrapper and its handlers go first, and the rows are cleared with them, since
        // they belong to records of the handler that is gone. The handler pointer is then fetched
        // again from the new part.
        ClosePart();
        tree.DeleteAllItems();
        // The factors are 2 on every axis, even for the non-uniform scale. The size criteria set
        // below are also 2 and so hold in every case, which leaves the mode as the only thing that
        // decides.
        OpenBuilt(ScaledBox(c.uniform, 2, 2, 2), L"scale" + std::to_wstring(n++));
        auto* scales = Get<dnScaleList>(kScales);
        CScaleDlg& d = scales->FindDialog();
        d.uniformChecked = c.uniformChecked;
        d.nonUniformChecked = c.nonUniformChecked;
        d.factorUniform = d.factorX = d.factorY = d.factorZ = 2;
        d.cmpUniform = d.cmpX = d.cmpY = d.cmpZ = 3;
        scales->FindTemplateFromDialog();
        scales->Find(true, true);
        EXPECT_EQ(scales->Found().GetSize(), c.found ? 1 : 0);
    }

    ClosePart();
    OpenBuilt(ScaledBox(false, 2, 1, 3), L"scale-replace");
    // The factors 2, 1 and 3 multiply the volume by 6, giving 1.44e-3 cubic metres. The three
    // differ, so the part is not scaled alike on its axes.
    ASSERT_NEAR(Volume(), 6 * kBox, kVolumeTolerance);
    auto* scales = Get<dnScaleList>(kScales);
    scales->Find(true, true); // a fresh handler finds every scale
    ASSERT_EQ(scales->Found().GetSize(), 1);
    SelectAll(scales);
    scales->PrefillReplaceDialog();
    EXPECT_EQ(scales->ReplaceDialog().nonUniformChecked, 1);
    CScaleDlg& d = scales->ReplaceDialog();
    d.uniformChecked = 1;
    d.nonUniformChecked = 0;
    d.factorUniform = 1.5;
    d.editUniform.SetEmptyValue(false);
    scales->ReplaceTemplateFromDialog();
    scales->ReplaceSelected();
    ExpectNoErrors();
    // The new factor takes the place of the old ones and is not applied on top of them: 1.5 cubed
    // is 3.375, so the result is 8.1e-4 cubic metres, measured from the unscaled box.
    EXPECT_NEAR(Volume(), 1.5 * 1.5 * 1.5 * kBox, kVolumeTolerance);
    modScale changed = Reread<modScale>(L"Scale");
    EXPECT_TRUE(ScaleParams(&changed)->uniform.value);
    EXPECT_EQ(ScaleParams(&changed)->scaleType.value, 1); // no type entry: kept
}

// ---- variable-radius fillets ----

constexpr double kBlockX = 0.04, kBlockY = 0.02, kBlockZ = 0.01;

/// A 40 × 20 × 10 mm block with two vertical edges rounded: (bottom, top) radii per edge.
DocumentData VariablyRounded(std::array<double, 2> first, std::array<double, 2> second) {
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, kBlockX, kBlockY), kBlockZ);
    FeatureData round;
    round.typeName = L"VarFillet";
    round.name = L"Round";
    const std::array<double, 2> corners[] = {{kBlockX, kBlockY}, {0, kBlockY}};
    const std::array<double, 2> radii[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        const auto [x, y] = corners[i];
        round.references[L"Edges"].push_back(EdgeAt(x, y, kBlockZ / 2));
        for (int end = 0; end < 2; ++end) {
            // The index is the number of vertices stored so far, so the radius must be written
            // before its vertex is pushed. The order is bottom then top for each edge, which gives
            // the second edge's top radius index 3.
            round.values[L"RadiusAtVertex[" + std::to_wstring(round.references[L"Vertices"].size()) + L"]"] =
                radii[i][end];
            round.references[L"Vertices"].push_back(VertexAt(x, y, end * kBlockZ));
        }
    }
    part.Add(round);
    return part.Document();
}

/// Each item's (start, end) radii.
std::vector<std::pair<double, double>> ItemRadii(modFeature* record) {
    const modKvVariableFillet* p = VarFilletParams(record);
    std::vector<std::pair<double, double>> items;
    // Stops at the end of the shorter array, so a record with unequal counts cannot be read past
    // its end.
    for (int i = 0; i < p->startRadii.GetSize() && i < p->endRadii.GetSize(); ++i)
        items.emplace_back((*p->startRadii.ElementAt(i))->value, (*p->endRadii.ElementAt(i))->value);
    return items;
}

// An item is matched by its larger and its smaller end, whichever way round they lie. Each case
// has two items of which one fits, so it also shows that a replace leaves the other item of the
// same feature alone.
TEST_F(AppliedTest, VariableFilletItemsMatchByTheirLargerAndSmallerEnd) {
    // In the first case the 2 and 8 mm item fits and becomes 3 and 9 mm: the larger end takes the
    // new larger radius. In the second case both ends are 5 mm, so neither is larger, and the
    // expected result gives 6 mm to the bottom and 4 mm to the top.
    struct Case {
        std::array<double, 2> first, second; ///< the items' (bottom, top) radii
        double larger, smaller;              ///< the equal criteria
        double newLarger, newSmaller;
        std::array<double, 2> firstAfter, secondAfter;
    } cases[] = {
        {{0.002, 0.008}, {0.005, 0.005}, 0.008, 0.002, 0.009, 0.003, {0.003, 0.009}, {0.005, 0.005}},
        {{0.005, 0.005}, {0.002, 0.008}, 0.005, 0.005, 0.006, 0.004, {0.006, 0.004}, {0.002, 0.008}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        ClosePart();
        tree.DeleteAllItems();
        // The volume to reach: the block built with the radii the replace is to give.
        OpenBuilt(VariablyRounded(c.firstAfter, c.secondAfter), L"varfillet-goal" + std::to_wstring(n));
        // The reference volume is measured on a block built directly with the wanted radii, so the
        // test needs no formula for a varying fillet. That part is closed before the one under
        // test opens.
        const double goal = Volume();
        ClosePart();
        // The number is raised here and not in the goal's name, so both files of a case carry the
        // same number.
        OpenBuilt(VariablyRounded(c.first, c.second), L"varfillet" + std::to_wstring(n++));
        auto* fillets = Get<dnVarFilletList>(kVarFillets);
        kvUIVariableFillet& d = fillets->FindDialog();
        d.maxRadius = c.larger;
        d.minRadius = c.smaller;
        d.cmpMaxRadius = d.cmpMinRadius = 3;
        fillets->FindTemplateFromDialog();
        fillets->Find(true, true);
        ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Round"});
        // Which end the host calls the start: the radii before tell.
        const std::vector<std::pair<double, double>> before = ItemRadii(*fillets->Found().ElementAt(0));
        ASSERT_EQ(before.size(), 2u);
        // The host decides which end of an edge is the start. The radii read before the change
        // show this, and the expected pair is swapped below when the start is the top end.
        const bool bottomFirst = std::abs(before[0].first - c.first[0]) < 1e-12;
        fillets->ReplaceDialog().maxRadius = c.newLarger;
        fillets->ReplaceDialog().minRadius = c.newSmaller;
        fillets->ReplaceTemplateFromDialog();
        fillets->ReplaceAll();
        ExpectNoErrors();
        modVariableFillet changed = Reread<modVariableFillet>(L"Round");
        const std::vector<std::pair<double, double>> after = ItemRadii(&changed);
        ASSERT_EQ(after.size(), 2u);
        EXPECT_NEAR(Volume(), goal, kVolumeTolerance);
        const std::array<double, 2> expected[] = {c.firstAfter, c.secondAfter};
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(after[i].first, expected[i][bottomFirst ? 0 : 1], 1e-12) << i;
            EXPECT_NEAR(after[i].second, expected[i][bottomFirst ? 1 : 0], 1e-12) << i;
        }
    }
}

// ---- hole-wizard holes ----

TEST_F(AppliedTest, PlateCornerHolesFoundOnTheAllTypesPageAndNarrowedOnTheirLegacyPage) {
    // Follows an older kind of hole from the search on the all-types page to the replace page of
    // its own type, without reading any dialog.
    if (!OpenExample(L"plate.kvlprt"))
        GTEST_SKIP() << "plate.kvlprt was not built";
    auto* holes = Get<dnHoleWzdList>(kWzdHoles);
    // A new handler asks on the all-types page for a diameter and a depth of at least 0.
    EXPECT_EQ(holes->GetClassNameText(), CString(L"dnHoleWzdList"));
    holes->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Corner Holes"});
    holes->SelectRow(0, 0);
    // A legacy hole is changed on the legacy page of its own type.
    ASSERT_EQ(holes->PrepareReplacePage(), kWzdLegacyPage);
    // A copy of the page's values is changed and handed back with SetLegacy; changing the copy
    // alone would have no effect. Entry 0 is the diameter and entry 1 the depth.
    dnWzdLegacyValues legacy = holes->ReplaceSheets().Legacy();
    EXPECT_EQ(LegacyHoleType(legacy.typeIndex), 0);
    EXPECT_NEAR(legacy.values[0], 0.01, 1e-12);
    legacy.values[0] = 0.006;
    legacy.values[1] = 0.002; // a through hole takes no depth
    legacy.given[0] = legacy.given[1] = true;
    holes->ReplaceSheets().SetLegacy(legacy, false, false);
    const double before = Volume();
    holes->ReplaceSelected();
    ExpectNoErrors();
    // Going from 10 mm to 6 mm in diameter fills π / 4 × (100 - 36), about 50.265 square
    // millimetres. The expected 2010.6 cubic millimetres therefore corresponds to 40 mm of hole
    // length in total. The sign is positive because smaller holes leave more material.
    EXPECT_NEAR(Volume() - before, 2.0106193e-6, 1e-13);
    modWzdHole changed = Reread<modWzdHole>(L"Corner Holes");
    EXPECT_NEAR(WzdHoleParams(&changed)->ValueOf(L"Diameter")->value, 0.006, 1e-12);
    EXPECT_EQ(WzdHoleParams(&changed)->endCondition.value, 1);
    // The depth was marked as given, but the hole runs through, so the 2 mm must not turn up in
    // the feature.
    EXPECT_NE(WzdHoleParams(&changed)->ValueOf(L"Depth")->value, 0.002);
}

/// A box with blind holes of types 23 and 22 and a through hole of type 28.
DocumentData WizardHoles() {
    PartBuilder part = Box();
    // The names of the dimensions depend on the type: blind holes use Hole Dia. and Hole Depth,
    // and through holes use Thru Hole Dia. The last argument says whether the hole goes through.
    // The first two holes differ in diameter and depth, so a replace that makes them alike can be
    // seen.
    part.WizardHole(L"Blind", SketchPlane::Front(0.04), {{0.03, 0.03}}, 23,
                    {{L"Hole Dia.", 0.008},
                     {L"Hole Depth", 0.02},
                     {L"Near C'Sink Dia.", 0.012},
                     {L"Near C'Sink Angle", kPi / 2},
                     {L"Drill Angle", 2.0}},
                    false);
    part.WizardHole(L"Second", SketchPlane::Front(0.04), {{0.05, 0.015}}, 22,
                    {{L"Hole Dia.", 0.006}, {L"Hole Depth", 0.01}}, false);
    part.WizardHole(L"Through", SketchPlane::Front(0.04), {{0.07, 0.03}}, 28, {{L"Thru Hole Dia.", 0.008}},
                    true);
    return part.Document();
}

// Builds one hole for each type that fills its find page in a special way, then picks the holes in
// turn and compares the page and its cells with a table.
TEST_F(AppliedTest, HoleWizardCriteriaFromTheTypesWithFillsOfTheirOwn) {
    PartBuilder part = Box();
    part.WizardHole(L"Bored", SketchPlane::Front(0.04), {{0.02, 0.03}}, 11,
                    {{L"Hole Dia.", 0.005},
                     {L"Hole Depth", 0.02},
                     {L"C'Bore Dia.", 0.009},
                     {L"C'Bore Depth", 0.004},
                     {L"Drill Angle", 2.0}},
                    false);
    part.WizardHole(L"Sunk", SketchPlane::Front(0.04), {{0.05, 0.03}}, 43,
                    {{L"Hole Dia.", 0.006},
                     {L"Hole Depth", 0.015},
                     {L"C'Sink Dia.", 0.011},
                     {L"C'Sink Angle", kPi / 2},
                     {L"Drill Angle", 2.1}},
                    false);
    part.WizardHole(L"Sunk Through", SketchPlane::Front(0.04), {{0.08, 0.03}}, 44,
                    {{L"Thru Hole Dia.", 0.007}, {L"C'Sink Dia.", 0.012}, {L"C'Sink Angle", kPi / 3}}, true);
    // Plain holes with a countersink at an end (types 23, 26, 27, 28).
    part.WizardHole(L"Near Sunk", SketchPlane::Front(0.04), {{0.02, 0.012}}, 23,
                    {{L"Hole Dia.", 0.004},
                     {L"Hole Depth", 0.01},
                     {L"Near C'Sink Dia.", 0.007},
                     {L"Near C'Sink Angle", kPi / 2},
                     {L"Drill Angle", 2.0}},
                    false);
    const std::map<std::wstring, double> farSink{
        {L"Thru Hole Dia.", 0.004}, {L"Far C'Sink Dia.", 0.007}, {L"Far C'Sink Angle", kPi / 2}};
    const std::map<std::wstring, double> nearSink{
        {L"Thru Hole Dia.", 0.004}, {L"Near C'Sink Dia.", 0.007}, {L"Near C'Sink Angle", kPi / 2}};
    std::map<std::wstring, double> bothSinks = nearSink;
    // Inserting into a map keeps entries that already exist, so the shared hole diameter stays
    // single and the result has five entries: the diameter and a near and a far countersink with
    // two values each.
    bothSinks.insert(farSink.begin(), farSink.end());
    part.WizardHole(L"Far Sunk", SketchPlane::Front(0.04), {{0.04, 0.048}}, 26, farSink, true);
    part.WizardHole(L"Near Sunk Through", SketchPlane::Front(0.04), {{0.06, 0.012}}, 27, nearSink, true);
    part.WizardHole(L"Both Sunk", SketchPlane::Front(0.04), {{0.08, 0.048}}, 28, bothSinks, true);
    OpenBuilt(part.Document(), L"special-holes");
    auto* holes = Get<dnHoleWzdList>(kWzdHoles);
    // Three through holes with plain countersinks share these cells. Button 3 means equal and goes
    // with a value read from the hole, here the 4 mm diameter. Button 2 means greater and goes
    // with 0, which leaves the cell open to any positive value.
    const std::vector<dnWzdCell> kThroughPlainSinkCells{{L"Thru Hole Depth", 0.0, 3, 2},
                                                        {L"Thru Hole Dia.", 0.004, 3, 3},
                                                        {L"Drill Angle", 0.0, 3, 2},
                                                        {L"Near C'Sink Dia.", 0.0, 3, 2},
                                                        {L"Near C'Sink Angle", 0.0, 3, 2}};
    const struct {
        const wchar_t* hole;
        int page;
        std::vector<dnWzdCell> cells; ///< name, value, state, button
    } cases[] = {
        // Type 11: its counterbore depth comes from the counterdrill depth the host keeps; this
        // host keeps none, so the hole's own counterbore depth stays.
        {L"Bored",
         kWzdCounterBorePage,
         {{L"Hole Depth", 0.02, 3, 3},
          {L"Hole Dia.", 0.005, 3, 3},
          {L"Drill Angle", 2.0, 3, 3},
          {L"C'Bore Dia.", 0.009, 3, 3},
          {L"C'Bore Depth", 0.004, 3, 3}}},
        // Types 43 to 45: the blind or the through names by the host's answers; a drill angle
        // only where the type has one.
        {L"Sunk",
         kWzdCounterSinkPage,
         {{L"Hole Depth", 0.015, 3, 3},
          {L"Hole Dia.", 0.006, 3, 3},
          {L"Drill Angle", 2.1, 3, 3},
          {L"Near C'Sink Dia.", 0.011, 3, 3},
          {L"Near C'Sink Angle", kPi / 2, 3, 3}}},
        {L"Sunk Through",
         kWzdCounterSinkPage,
         {{L"Thru Hole Depth", 0.0, 3, 2},
          {L"Thru Hole Dia.", 0.007, 3, 3},
          {L"Drill Angle", 0.0, 3, 2},
          {L"Near C'Sink Dia.", 0.012, 3, 3},
          {L"Near C'Sink Angle", kPi / 3, 3, 3}}},
        // Types 23 and 26 to 28 come to the countersink page with its countersink cells open.
        {L"Near Sunk",
         kWzdCounterSinkPage,
         {{L"Hole Depth", 0.01, 3, 3},
          {L"Hole Dia.", 0.004, 3, 3},
          {L"Drill Angle", 2.0, 3, 3},
          {L"Near C'Sink Dia.", 0.0, 3, 2},
          {L"Near C'Sink Angle", 0.0, 3, 2}}},
        {L"Far Sunk", kWzdCounterSinkPage, kThroughPlainSinkCells},
        {L"Near Sunk Through", kWzdCounterSinkPage, kThroughPlainSinkCells},
        {L"Both Sunk", kWzdCounterSinkPage, kThroughPlainSinkCells},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.hole));
        // Each pick starts from cleared criteria, so cells filled from the hole before cannot pass
        // for values of this one.
        holes->ResetCriteria();
        ASSERT_EQ(holes->CriteriaFromSelection(Feature(c.hole).Get()), 1);
        ASSERT_EQ(holes->FindSheets().ActivePage(), c.page);
        const std::vector<dnWzdCell> cells = holes->FindSheets().Cells(c.page);
        // The count must agree before the loop starts, because the same index reads both lists.
        ASSERT_EQ(cells.size(), c.cells.size());
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(kv::ToUtf8(c.cells[i].name.GetString()));
            EXPECT_EQ(cells[i].name, c.cells[i].name);
            EXPECT_NEAR(cells[i].value, c.cells[i].value, 1e-12);
            EXPECT_EQ(cells[i].button, c.cells[i].button);
        }
    }
    // The criteria taken from the blind countersink find it, and only it, again.
    holes->ResetCriteria();
    ASSERT_EQ(holes->CriteriaFromSelection(Feature(L"Sunk").Get()), 1);
    holes->Find(true, true);
    EXPECT_EQ(Names(holes), std::vector<std::wstring>{L"Sunk"});
}

// Follows the pages of one handler: what a picked hole selects, how the end condition changes
// names and type, and how replacing works from the hole page and from the all-types page. The
// steps share the handler and the part, so their order matters.
TEST_F(AppliedTest, HoleWizardPagesFamiliesAndReplaceStates) {
    OpenBuilt(WizardHoles(), L"wizard-holes");
    auto* holes = Get<dnHoleWzdList>(kWzdHoles);
    // Criteria from the type 23 hole go to the countersink page, whose find family lacks type 23.
    ASSERT_EQ(holes->CriteriaFromSelection(Feature(L"Blind").Get()), 1);
    EXPECT_EQ(holes->FindSheets().ActivePage(), kWzdCounterSinkPage);
    // The class name text follows the active page. On the all-types page the same handler answers
    // dnHoleWzdList, as the plate test checks.
    EXPECT_EQ(holes->GetClassNameText(), CString(L"dnHoleWzdListCBCS"));
    holes->Find(true, true);
    EXPECT_EQ(holes->Found().GetSize(), 0);
    EXPECT_EQ(holes->CriteriaFromSelection(Feature(L"Box").Get()), 0);

    // Counterbore page, end-condition item 2 (through all): the through names and type 21; the
    // drill angle, which type 21 lacks, is dropped.
    dnHoleWzdSheets& find = holes->FindSheets();
    // Choosing the item changes only the page; ReadFindPage then carries it into the template,
    // which the checks below look at.
    find.SelectEndCondition(kWzdCounterBorePage, 2);
    holes->ReadFindPage(kWzdCounterBorePage);
    EXPECT_EQ(WzdHoleParams(holes->CurrentTemplate())->holeType.value, 21);
    EXPECT_EQ(WzdHoleParams(holes->CurrentTemplate())->endCondition.value, 1);
    std::vector<std::wstring> names;
    for (const dnWzdCell& cell : find.Cells(kWzdCounterBorePage))
        names.push_back(std::wstring(cell.name.GetString()));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Thru Hole Depth", L"Thru Hole Dia.", L"Drill Angle",
                                                L"C'Bore Dia.", L"C'Bore Depth"}));

    // The hole page's blind criteria (depth above 0) find the blind holes; several selected start
    // every cell at keep.
    holes->ResetCriteria();
    holes->FindSheets().SetActivePage(kWzdHolePage);
    holes->ReadFindPage(kWzdHolePage);
    holes->Find(true, true);
    ASSERT_EQ(Names(holes), (std::vector<std::wstring>{L"Blind", L"Second"}));
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Blind", L"Second"}));
    SelectAll(holes);
    ASSERT_EQ(holes->PrepareReplacePage(), kWzdHolePage);
    // The two holes have different sizes, 8 and 6 mm across. With every cell at kModeSkip,
    // confirming the page as it stands would not force the values of one hole onto the other.
    for (const dnWzdCell& cell : holes->ReplaceSheets().Cells(kWzdHolePage))
        EXPECT_EQ(cell.state, kModeSkip) << kv::ToUtf8(cell.name.GetString());

    // From the all-types page the blind holes take the new diameter and depth, and the through
    // hole of type 28 (built with its diameter alone) the new diameter (a through hole takes no
    // depth).
    NewRun(holes);
    // The reset also returns to the all-types page, whose criteria take in the through hole, so
    // three holes are selected and the replace page is the all-types one.
    holes->ResetCriteria();
    holes->Find(true, true);
    SelectAll(holes);
    ASSERT_EQ(holes->PrepareReplacePage(), kWzdAllTypesPage);
    CPageAllWzd& page = holes->ReplaceSheets().AllTypes();
    page.diameter = 0.006;
    page.depth = 0.015;
    page.diameterGiven = page.depthGiven = true;
    // The script has no entries, because this replacement is meant to finish without showing a
    // message.
    kv::ui::ScopedScript script;
    script.strict();
    holes->ReplaceSelected();
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    ExpectNoErrors();
    // The blind holes take both new values. The through hole takes the diameter, and its depth
    // reads 0 and not 0.015 although the depth was marked as given.
    const struct {
        const wchar_t* name;
        const wchar_t* diameterName;
        double diameter;
        const wchar_t* depthName;
        double depth;
    } expected[] = {{L"Blind", L"Hole Dia.", 0.006, L"Hole Depth", 0.015},
                    {L"Second", L"Hole Dia.", 0.006, L"Hole Depth", 0.015},
                    {L"Through", L"Thru Hole Dia.", 0.006, L"Thru Hole Depth", 0.0}};
    for (const auto& e : expected) {
        modWzdHole hole = Reread<modWzdHole>(e.name);
        EXPECT_NEAR(WzdHoleParams(&hole)->ValueOf(e.diameterName)->value, e.diameter, 1e-12)
            << kv::ToUtf8(e.name);
        EXPECT_NEAR(WzdHoleParams(&hole)->ValueOf(e.depthName)->value, e.depth, 1e-12) << kv::ToUtf8(e.name);
    }
}

// Opens the find and the replace sheets as dialogs, one confirmed and one cancelled, and checks
// what each of them leaves in the handler.
TEST_F(AppliedTest, HoleWizardSheetsThroughTheirDialogs) {
    OpenBuilt(WizardHoles(), L"wizard-sheets");
    auto* holes = Get<dnHoleWzdList>(kWzdHoles);
    {
        // The hole page confirmed unchanged: blind criteria, every value above 0.
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog().caption(std::wstring(String(2795).GetString())).page(kWzdHolePage).click(IDOK);
        ASSERT_EQ(holes->EditFindCriteria(), 1);
        ExpectNoErrors();
    }
    // Compares addresses, not contents: the handler keeps a template for each page, and the
    // confirmed page must have become the current one.
    EXPECT_EQ(holes->CurrentTemplate(), &holes->Template(kWzdHolePage));
    EXPECT_EQ(WzdHoleParams(holes->CurrentTemplate())->holeType.value, 23);
    // The mode is seen from the template's side. Its 0 is less than the hole's diameter, which is
    // the condition that the page shows as greater than 0.
    EXPECT_EQ(WzdHoleParams(holes->CurrentTemplate())->ValueOf(L"Hole Dia.")->mode, kModeLess);
    holes->Find(true, true);
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Blind", L"Second"}));
    // The replace sheet shows the one page of the holes changed; cancelling changes nothing.
    holes->SelectRow(GetNthRootItemData(1), 1);
    {
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog().caption(std::wstring(String(2796).GetString())).click(IDCANCEL);
        // A cancelled sheet answers 0, where a confirmed one answers 1.
        EXPECT_EQ(holes->EditReplaceValues(), 0);
        ExpectNoErrors();
    }
    EXPECT_EQ(holes->FindSheets().ActivePage(), kWzdHolePage);
}

// ---- refused rewrites and the handler tables ----

TEST_F(AppliedTest, ARefusedRewriteRestoresTheFeatureAndTellsOnce) {
    // Each case holds its own way to build the part, to set impossible values and to read back one
    // size, so the same steps serve three handlers. A rewrite that the host refuses must leave the
    // volume and the stored size as they were and show one message.
    struct Case {
        const wchar_t* what;
        std::function<DocumentData()> part;
        int row;
        std::function<void(dnFeatureList*)> values;
        std::function<double(AppliedTest&)> read;
    } cases[] = {
        {L"shell", [] { return MultiThicknessShell(); }, kShells,
         [](dnFeatureList* h) {
             auto* shells = static_cast<dnShellList*>(h);
             shells->ReplaceDialog().thickness = 0.05; // thicker than the box is wide
             shells->ReplaceDialog().mainThicknessGiven = true;
             shells->ReplaceTemplateFromDialog();
         },
         [](AppliedTest& t) {
             modShell s = t.Reread<modShell>(L"Shell");
             return ShellParams(&s)->thickness.value;
         }},
        {L"chamfer", [] { return ChamferedBox(); }, kChamfers,
         [](dnFeatureList* h) {
             auto* chamfers = static_cast<dnChamferList*>(h);
             // The part has four chamfers, but the steps below need exactly one result. Find index
             // 1 narrows the search to the angle-distance chamfer, the one that the read function
             // looks at. This must happen before Find, so the values function runs first.
             chamfers->FindDialog().chamferTypeIndex = 1;
             chamfers->FindTemplateFromDialog();
             kvUIChamfer& d = chamfers->ReplaceDialog();
             d.chamferTypeIndex = 0;
             d.distance1 = 0.08; // deeper than the box
             d.angle = kPi / 4;
             d.distance1Given = d.angleGiven = true;
             chamfers->ReplaceTemplateFromDialog();
         },
         [](AppliedTest& t) {
             modChamfer c = t.Reread<modChamfer>(L"Angled");
             return ChamferParams(&c)->distance1.value;
         }},
        {L"rib", [] { return Ribbed(0.002); }, kRibs,
         [](dnFeatureList* h) {
             auto* ribs = static_cast<dnRibList*>(h);
             // A rib without thickness has no solid, so the rewrite cannot succeed.
             ribs->ReplaceDialog().thickness = 0.0;
             ribs->ReplaceTemplateFromDialog();
         },
         [](AppliedTest& t) {
             modRib r = t.Reread<modRib>(L"Rib");
             return RibParams(&r)->thickness.value;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.what));
        ClosePart();
        tree.DeleteAllItems();
        OpenBuilt(c.part(), std::wstring(L"refused-") + c.what);
        dnFeatureList* handler = Handler(c.row);
        c.values(handler);
        handler->Find(true, true);
        ASSERT_EQ(handler->Found().GetSize(), 1);
        // Volume and size are both taken before the attempt. The volume shows that the geometry is
        // back, and the size shows that the feature's own data is back; one could be right without
        // the other.
        const double before = Volume();
        const double value = c.read(*this);
        kv::ui::ScopedScript script;
        script.strict();
        // One entry stands for one message. AllUsed afterwards shows that it did appear.
        script.msgbox().text(std::wstring(String(2703).GetString())).answer(IDOK);
        handler->ReplaceAll();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
        EXPECT_NEAR(Volume(), before, kVolumeTolerance);
        EXPECT_NEAR(c.read(*this), value, 1e-12);
    }
}

// Fixes the order of the handler tables. The row numbers used in this file and the rows given to
// GetHandler depend on it, so a handler moved in the registry has to be moved in this list too.
TEST_F(AppliedTest, HandlerTablesInRegistryOrder) {
    const wchar_t* const kClasses[24] = {
        L"dnHoleList",          L"dnHoleWzdList",         L"dnSimFilletList",
        L"dnVarFilletList",     L"dnChamferList",         L"dnDraftList",
        L"dnRibList",           L"dnBossExtrudeList",     L"dnCutExtrudeList",
        L"dnBossRevolveList",   L"dnCutRevolveList",      L"dnBossSweepList",
        L"dnCutSweepList",      L"dnBossLoftList",        L"dnCutLoftList",
        L"dnDomeList",          L"dnShellList",           L"dnScaleList",
        L"dnLinearPatternList", L"dnCircularPatternList", L"dnCurveDrivenPatternList",
        L"dnMirrorList",        L"dnTablePatternList",    L"dnSketchPatternList"};
    const auto owners = CreatePartHandlers();
    // The table holds plain pointers into owners, which therefore has to live until the last
    // check.
    const auto handlers = kv::test::HandlerTable(owners);
    dnFeatureList* current = nullptr;
    for (int i = 0; i < 24; ++i) {
        ASSERT_TRUE(handlers[i]) << i;
        EXPECT_EQ(handlers[i]->GetClassNameText(), CString(kClasses[i])) << i;
        // The lookup answers through its last argument. Each display name must lead back to the
        // handler in the same row, so names and handlers have to be kept in the same order.
        GetFeatureListByName(String(kHandlerDisplayNames[i]), handlers.data(), &current);
        EXPECT_EQ(current, handlers[i]) << i;
    }
    current = handlers[4];
    GetFeatureListByName(L"Chamfers ", handlers.data(), &current);
    EXPECT_EQ(current, handlers[4]);

    const auto assembly = CreateAssemblyHandlers();
    // The assembly table is shorter and closes the gaps: its entries 0 to 4 match the same part
    // rows, while 5 and 6 are the extruded boss and cut from part rows 7 and 8. A part row number
    // is therefore not valid as an assembly index from 5 on.
    const int rows[7] = {0, 1, 2, 3, 4, 7, 8};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(assembly[i]) << i;
        EXPECT_EQ(assembly[i]->GetClassNameText(), CString(kClasses[rows[i]])) << i;
    }
}

} // namespace applied_handlers
