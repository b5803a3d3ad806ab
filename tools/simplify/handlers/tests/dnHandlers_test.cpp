// The fillet, simple-hole and extrusion handlers on real parts: find by criteria, replace with
// the closed-form volume change, refused rewrites, skipped features, and the suppression of what
// was found.
#include "tools/simplify/handlers/dnExtrudeList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnHoleList.h"
#include "tools/simplify/handlers/dnSimFilletList.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"

#include <array>
#include <cmath>

namespace {

using kv::host::builder::EdgeAt;
using kv::host::builder::PartBuilder;
using kv::host::builder::Sketch;
using kv::host::builder::SketchPlane;
using kv::test::HandlerTest;

constexpr double kPi = 3.14159265358979323846;
// In cubic metres, so 0.001 mm³; the volume changes checked against it are several orders of
// magnitude larger.
constexpr double kVolumeTolerance = 1e-12;

// The values are positions in the handler table and are passed to Handler(). They have to follow
// the table's order, because the casts on the result are unchecked.
enum Row { kHoles = 0, kFillets = 2, kBosses = 7, kCuts = 8 };

/// The fillets' volume: four corners of a plate `thickness` thick rounded to `radius`.
double CornerWaste(double radius, double thickness) {
    // A square corner of side r keeps only a quarter disc, so it loses r² − πr²/4. For r = 0.008
    // and a thickness of 0.01 the four corners together lose 5.4938e-7 m³.
    return 4 * radius * radius * (1 - kPi / 4) * thickness;
}

class PlateTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        if (!OpenExample(L"plate.kvlprt"))
            GTEST_SKIP() << "plate.kvlprt was not built";
    }
    // The static_cast is right only while the table holds the fillet handler at kFillets; nothing
    // checks it at run time.
    dnSimFilletList* Fillets() const { return static_cast<dnSimFilletList*>(Handler(kFillets)); }
    /// A new search run as the window starts it.
    void NewRun(dnFeatureList* handler) {
        // Selection, records, candidates and rows are separate stores. A row left in the tree
        // would still turn up in RowTexts() after the next search.
        handler->ClearSelection();
        handler->ClearFound();
        handler->ClearCandidates();
        tree.DeleteAllItems();
    }
};

TEST_F(PlateTest, FilletCriteriaFindTheCornerFilletsByRadius) {
    dnSimFilletList* fillets = Fillets();
    // A fresh handler asks for radii of at least 0.
    EXPECT_EQ(fillets->FindRecord().parameters ? FilletParams(&fillets->FindRecord())->radius.mode : -1,
              kModeLessEqual);
    fillets->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Corner Fillets"});

    // The plate's fillet has a radius of 8 mm. Equal to 8 finds it and equal to 5 does not;
    // greater than 5 finds it, greater than 9 does not, and smaller than 9 does.
    struct Case {
        const wchar_t* radius; ///< as typed, in millimetres
        int clicks;            ///< on the comparison button: 0 greater, 1 smaller, 2 equal
        bool found;
    } cases[] = {{L"8", 2, true}, {L"5", 2, false}, {L"5", 0, true}, {L"9", 0, false}, {L"9", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.radius) + " clicks " + std::to_string(c.clicks));
        NewRun(fillets);
        // The comparison button steps through its states, so the clicks only mean what the table
        // says when each case starts from the reset state.
        fillets->ResetCriteria();
        fillets->FindDialog().filletTypeIndex = 1; // constant radius: the radius row is open
        kv::ui::ScopedScript script;
        script.strict();
        auto& entry =
            script.dialog(kvUISimpleFillet::kTemplateId).set(kvUISimpleFillet::kIdRadiusEdit, c.radius);
        for (int i = 0; i < c.clicks; ++i)
            entry.click(kvUISimpleFillet::kIdRadiusCompare);
        entry.click(IDOK);
        ASSERT_EQ(fillets->EditFindCriteria(), 1);
        ExpectNoErrors();
        fillets->Find(true, true);
        EXPECT_EQ(fillets->Found().GetSize(), c.found ? 1 : 0);
    }
    // Criteria taken from the fillet itself find it again.
    NewRun(fillets);
    ASSERT_EQ(fillets->CriteriaFromSelection(Feature(L"Corner Fillets").Get()), 1);
    // The refused call comes after the accepted one, so the search below also shows that a feature
    // of another kind leaves the fillet's criteria usable.
    EXPECT_EQ(fillets->CriteriaFromSelection(Feature(L"Plate").Get()), 0);
    fillets->Find(true, true);
    EXPECT_EQ(fillets->Found().GetSize(), 1);
}

TEST_F(PlateTest, ExtrusionHandlersFindThePlateAndNoCut) {
    auto* bosses = static_cast<dnExtrudeList*>(Handler(kBosses));
    auto* cuts = static_cast<dnExtrudeList*>(Handler(kCuts));
    EXPECT_EQ(bosses->GetClassNameText(), CString(L"dnBossExtrudeList"));
    bosses->Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Plate"});
    // All handlers fill the same tree, so the row of the boss search has to go before the cut
    // handler runs, although the cut handler has found nothing yet.
    NewRun(cuts);
    cuts->Find(true, true);
    EXPECT_EQ(cuts->Found().GetSize(), 0);
    // Both flags off: nothing, and the run ends.
    NewRun(bosses);
    // The first flag asks for suppressed features and the second for unsuppressed ones. With
    // neither there is nothing to look for, but the run must still return to idle.
    bosses->Find(false, false);
    EXPECT_EQ(bosses->Found().GetSize(), 0);
    EXPECT_EQ(dnfrsRun().kind, kRunIdle);
}

TEST_F(PlateTest, ReplacingTheFilletRadiusChangesTheVolumeByTheCornerWaste) {
    dnSimFilletList* fillets = Fillets();
    const double before = Volume();
    fillets->Find(true, true);
    ASSERT_EQ(fillets->Found().GetSize(), 1);
    // The first argument is the index of the record in Found(), the second the row in the tree;
    // with one fillet both are 0.
    fillets->SelectRow(0, 0);
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUISimpleFillet::kTemplateId).set(kvUISimpleFillet::kIdRadiusEdit, L"4").click(IDOK);
    // The replace dialog shows the fillet's own kind.
    ASSERT_EQ(fillets->EditReplaceValues(), 1);
    fillets->ClearMarks();
    fillets->ReplaceSelected();
    ExpectNoErrors();
    // Going from 8 to 4 mm gives material back: 5.4938e-7 − 1.3735e-7 = 4.1204e-7 m³. The next
    // line checks the same figure as a plain number, independent of CornerWaste.
    EXPECT_NEAR(Volume() - before, CornerWaste(0.008, 0.01) - CornerWaste(0.004, 0.01), kVolumeTolerance);
    EXPECT_NEAR(Volume() - before, 4.1203553e-7, 1e-14);
    // The record in the found list has to carry the new radius as well, since later replaces work
    // from it and not from a new search.
    EXPECT_NEAR(FilletParams(*fillets->Found().ElementAt(0))->radius.value, 0.004, 1e-12);
}

TEST_F(PlateTest, SuppressingTheFoundFilletAddsItsWasteAndUnsuppressingRestores) {
    dnSimFilletList* fillets = Fillets();
    const double before = Volume();
    fillets->Find(true, true);
    ASSERT_EQ(GetRootChildCount(), 1);
    // Selecting comes first, since SetCheckedSuppression acts on what was selected. The second
    // argument here and the first one there name the same target state, true for suppressing and
    // false for unsuppressing.
    fillets->SelectFeaturesInModel(true, true);
    fillets->SetCheckedSuppression(true, true);
    EXPECT_TRUE(Suppressed(L"Corner Fillets"));
    // Without the fillet the corners are square again, so suppressing it makes the part larger by
    // exactly the corner waste.
    EXPECT_NEAR(Volume() - before, 5.4938070e-7, 1e-14);
    EXPECT_EQ(IsNthRootItemMarked(0), 1);
    EXPECT_EQ(part->CountSuppressedFeatures(), 1);

    // The marks of the first pass are cleared so that the second pass starts from its own
    // selection.
    fillets->ClearMarks();
    fillets->SelectFeaturesInModel(true, false);
    fillets->SetCheckedSuppression(false, true);
    EXPECT_FALSE(Suppressed(L"Corner Fillets"));
    EXPECT_NEAR(Volume(), before, kVolumeTolerance);
    EXPECT_EQ(IsNthRootItemMarked(0), 0);

    // Unsuppressing features that are not suppressed selects nothing and changes nothing.
    fillets->ClearMarks();
    fillets->SelectFeaturesInModel(true, false);
    fillets->SetCheckedSuppression(false, true);
    EXPECT_EQ(dnfrsRun().found, 0);
}

TEST_F(HandlerTest, BracketFlangeDepthAndUnsuppressedCuts) {
    if (!OpenExample(L"bracket.kvlprt"))
        GTEST_SKIP() << "bracket.kvlprt was not built";
    auto* cuts = static_cast<dnExtrudeList*>(Handler(kCuts));
    // Only unsuppressed cuts are asked for. The Lightening Cut is stored suppressed in the
    // bracket, so it must not be listed here and is the only row of the opposite search below.
    cuts->Find(false, true);
    for (const std::wstring& row : RowTexts())
        EXPECT_NE(row, L"Lightening Cut");
    cuts->ClearFound();
    tree.DeleteAllItems();
    cuts->Find(true, false);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Lightening Cut"});

    auto* bosses = static_cast<dnExtrudeList*>(Handler(kBosses));
    tree.DeleteAllItems();
    bosses->Find(true, true);
    const int flange = FindRootChildIndex(L"Flange-Extrude");
    ASSERT_GE(flange, 0);
    // The row's position in the tree need not be its index in Found(), so the index is read from
    // the row's data.
    bosses->SelectRow(GetNthRootItemData(flange), flange);
    const double before = Volume();
    kv::ui::ScopedScript script;
    script.strict();
    script.dialog(kvUIExtrude::kTemplateId).set(kvUIExtrude::kIdDepth1Edit, L"50").click(IDOK);
    ASSERT_EQ(bosses->EditReplaceValues(), 1);
    bosses->ReplaceSelected();
    ExpectNoErrors();
    // The wanted gain is 1440 mm³, reached by typing a new depth of 50 mm.
    EXPECT_NEAR(Volume() - before, 1.44e-6, kVolumeTolerance);
    EXPECT_EQ(GetNthRowText(flange), CString(L"Flange-Extrude"));
}

/// A boss handler whose user presses stop as soon as the first row shows.
class StoppedAfterFirstRow : public dnBossExtrudeList {
public:
    void GetRowTexts(modFeature* record, int row, int mode) override {
        // The base class writes the row before the stop is requested. In the other order the
        // request would already stand while the first row is being made.
        dnBossExtrudeList::GetRowTexts(record, row, mode);
        dnfrsRun().stopRequested = true;
    }
};

TEST_F(HandlerTest, AStopKeepsWhatWasFound) {
    if (!OpenExample(L"bracket.kvlprt"))
        GTEST_SKIP() << "bracket.kvlprt was not built";
    StoppedAfterFirstRow bosses;
    // The handler lives on the stack and not in the table, because the override is needed; it
    // still writes to the fixture's tree and run state.
    bosses.Find(true, true);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Base-Extrude"});
    // A stop during the search keeps the record and its row. A request set before the search
    // starts leaves none.
    EXPECT_EQ(bosses.Found().GetSize(), 1);
    EXPECT_TRUE(dnfrsRun().runStopped);
    EXPECT_EQ(dnfrsRun().status, String(3046));
}

/// A plate with two fillets that do not meet: one on two vertical corners, one along the
/// opposite top edge.
kv::host::DocumentData TwoFilletPlate() {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.12, 0.08), 0.01);
    // An edge is named by a point on it: (0, 0, 0.005) lies halfway up the vertical corner of the
    // 10 mm plate. Both corners are at x = 0 and the top edge is at x = 0.12, so the fillets share
    // no edge or vertex.
    part.Fillet(L"Corners", {EdgeAt(0, 0, 0.005), EdgeAt(0, 0.08, 0.005)}, 0.004);
    part.Fillet(L"Top Edge", {EdgeAt(0.12, 0.04, 0.01)}, 0.004);
    return part.Document();
}

TEST_F(HandlerTest, ARefusedRewriteRestoresTheFeatureAndTheOthersChange) {
    OpenBuilt(TwoFilletPlate());
    auto* fillets = static_cast<dnSimFilletList*>(Handler(kFillets));
    fillets->Find(true, true);
    ASSERT_EQ(fillets->Found().GetSize(), 2);
    const double before = Volume();
    // 15 mm rounds the corners but not a top edge of a 10 mm plate.
    fillets->ReplaceDialog().radius = 0.015;
    fillets->ReplaceDialog().radiusGiven = true;
    // This takes the place of confirming the dialog: the values set above reach the replace
    // template, which ReplaceAll works from.
    fillets->ReplaceTemplateFromDialog();
    kv::ui::ScopedScript script;
    script.strict();
    // One message is expected for the one refused fillet. It is part of the normal course, so
    // ExpectNoErrors still has to hold afterwards.
    script.msgbox().text(std::wstring(String(2703).GetString())).answer(IDOK);
    fillets->ReplaceAll();
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    ExpectNoErrors();
    // New records are made from the features so that the checks see what the part holds and not
    // what the handler remembers.
    modFillet corners(Feature(L"Corners").Get(), doc.Get());
    modFillet top(Feature(L"Top Edge").Get(), doc.Get());
    EXPECT_NEAR(FilletParams(&corners)->radius.value, 0.015, 1e-12);
    EXPECT_NEAR(FilletParams(&top)->radius.value, 0.004, 1e-12);
    // Two corners are rounded here, hence the factor 2. The waste grows from 6.867e-8 to 9.657e-7
    // m³, so the volume falls by 8.970e-7; a top edge left half changed would break this sum.
    const double corner = [](double r) { return 2 * r * r * (1 - kPi / 4) * 0.01; }(0.004);
    const double wider = [](double r) { return 2 * r * r * (1 - kPi / 4) * 0.01; }(0.015);
    EXPECT_NEAR(Volume() - before, corner - wider, kVolumeTolerance);
    // The refused feature keeps its row text; the changed one shows it too (rows are names).
    EXPECT_EQ(RowTexts(), (std::vector<std::wstring>{L"Corners", L"Top Edge"}));
}

TEST_F(HandlerTest, SuppressedAndLockedFeaturesAreCountedAndLeftAlone) {
    struct Case {
        bool suppress;
        bool lock;
        const wchar_t* message; ///< glob of the warning, null for none
    } cases[] = {{true, false, L"1 suppressed features*"},
                 {false, true, L"1 locked features*"},
                 {true, true, L"1 suppressed and 1 locked*"},
                 {false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.suppress) + std::to_string(c.lock));
        // Each case builds its own part, so the old one is closed and its rows removed before the
        // next is opened.
        ClosePart();
        tree.DeleteAllItems();
        kv::host::DocumentData data = TwoFilletPlate();
        for (kv::host::FeatureData& feature : data.features) {
            // The states are put into the data before the part is built, so the handler meets them
            // as stored properties of the features.
            if (feature.name == L"Top Edge" && c.suppress)
                feature.suppressedIn = {L"Default"};
            if (feature.name == L"Corners" && c.lock)
                feature.locked = true;
        }
        // The flags go into the name as 0 or 1, for example "skipped10", so that each case has a
        // document of its own.
        OpenBuilt(data, L"skipped" + std::to_wstring(c.suppress) + std::to_wstring(c.lock));
        auto* fillets = static_cast<dnSimFilletList*>(Handler(kFillets));
        fillets->Find(true, true);
        // A search lists suppressed and locked features too. They are passed over only when values
        // are replaced, and this is where the warning is due.
        ASSERT_EQ(fillets->Found().GetSize(), 2);
        const double before = Volume();
        fillets->ReplaceDialog().radius = 0.003;
        fillets->ReplaceTemplateFromDialog();
        kv::ui::ScopedScript script;
        script.strict();
        if (c.message)
            script.msgbox().text(c.message).answer(IDOK);
        fillets->ReplaceAll();
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
        modFillet corners(Feature(L"Corners").Get(), doc.Get());
        modFillet top(Feature(L"Top Edge").Get(), doc.Get());
        EXPECT_NEAR(FilletParams(&corners)->radius.value, c.lock ? 0.004 : 0.003, 1e-12);
        EXPECT_NEAR(FilletParams(&top)->radius.value, c.suppress ? 0.004 : 0.003, 1e-12);
        // With both fillets left alone nothing may have been written, so the volume must not move
        // at all.
        if (c.suppress && c.lock) {
            EXPECT_NEAR(Volume(), before, kVolumeTolerance);
        }
    }
}

TEST_F(HandlerTest, SimpleHolesReplaceTheirDiameterAndTheDepthOfBlindHolesOnly) {
    PartBuilder builder;
    builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.05), 0.02);
    builder.Hole(L"Blind", SketchPlane::Front(0.02), 0.025, 0.025, 0.006, 0.01);
    builder.Hole(L"Other", SketchPlane::Front(0.02), 0.075, 0.025, 0.006, 0.01);
    OpenBuilt(builder.Document());
    auto* holes = static_cast<dnHoleList*>(Handler(kHoles));
    holes->FindDialog().diameter = 0.006;
    // 3 is the dialog's code for "equal"; the code reaches the criteria through
    // FindTemplateFromDialog.
    holes->FindDialog().cmpDiameter = 3;
    holes->FindTemplateFromDialog();
    holes->Find(true, true);
    ASSERT_EQ(holes->Found().GetSize(), 2);
    EXPECT_EQ(GetRootChildCount(), 2);
    const double before = Volume();
    holes->SelectRow(0, 0);
    holes->SelectRow(1, 1);
    holes->PrefillReplaceDialog();
    // With two rows selected the dialog opens blank, although both holes were built with the same
    // diameter and depth.
    EXPECT_TRUE(holes->ReplaceDialog().blankValues);
    holes->ReplaceDialog().diameter = 0.004;
    holes->ReplaceDialog().diameterGiven = true;
    // A value without its flag is left as it is in the feature, which is how the depth of 0.01
    // survives the change of diameter.
    holes->ReplaceDialog().depthGiven = false;
    holes->ReplaceTemplateFromDialog();
    holes->ReplaceSelected();
    // Each hole shrinks by a ring: π × (0.003² − 0.002²) × 0.01 = 1.5708e-7 m³. The two holes
    // together give back 3.1416e-7.
    const double each = kPi * (0.003 * 0.003 - 0.002 * 0.002) * 0.01;
    EXPECT_NEAR(Volume() - before, 2 * each, 1e-11);
    modHole blind(Feature(L"Blind").Get(), doc.Get());
    EXPECT_NEAR(HoleParams(&blind)->depth.value, 0.01, 1e-12);
    EXPECT_EQ(HoleParams(&blind)->endCondition.value, 0);
}

TEST_F(HandlerTest, RegistryNamesImagesAndCounts) {
    const auto owners = CreatePartHandlers();
    const auto handlers = kv::test::HandlerTable(owners);
    dnFeatureList* current = handlers[0];
    GetFeatureListByName(String(2799), handlers.data(), &current);
    EXPECT_EQ(current, handlers[2]);
    // An unknown name leaves the pointer as it was, so a caller keeps its current handler.
    // Starting from handlers[0] makes the first change to handlers[2] visible.
    GetFeatureListByName(L"No such type", handlers.data(), &current);
    EXPECT_EQ(current, handlers[2]);
    GetFeatureListByName(String(2805), handlers.data(), &current);
    EXPECT_EQ(current, handlers[8]);

    // Each pair is an image number and the index expected for it. -1 means that there is none, as
    // for 0 and 66 but also for 21 and 24 in between.
    const int images[][2] = {{1, 2},   {3, 4},   {9, 12},  {12, 14}, {17, 16}, {24, -1},
                             {21, -1}, {43, 38}, {65, 82}, {0, -1},  {66, -1}};
    for (const auto& image : images)
        EXPECT_EQ(FeatureImageIndex(image[0]), image[1]) << image[0];
}

/// A 40 × 20 × 10 mm block whose four vertical edges one fillet rounds, each with its own radius.
kv::host::DocumentData PerItemFilletBlock(const std::array<double, 4>& radii) {
    PartBuilder part;
    part.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
    kv::host::FeatureData fillet;
    fillet.typeName = L"Fillet";
    fillet.name = L"Corners";
    fillet.values[L"Type"] = LONG{0};
    fillet.values[L"DefaultRadius"] = radii[0];
    // The fillet is described by hand because each edge needs its own radius, whereas the
    // builder's Fillet calls above take one for all edges.
    fillet.values[L"MultipleRadius"] = true;
    const double corners[4][2] = {{0, 0}, {0.04, 0}, {0.04, 0.02}, {0, 0.02}};
    for (int i = 0; i < 4; ++i) {
        // Edge and radius are written in the same step, so that ItemRadius[i] belongs to the i-th
        // entry of Edges.
        fillet.references[L"Edges"].push_back(EdgeAt(corners[i][0], corners[i][1], 0.005));
        fillet.values[L"ItemRadius[" + std::to_wstring(i) + L"]"] = radii[std::size_t(i)];
    }
    part.Add(fillet);
    return part.Document();
}

TEST_F(HandlerTest, PerItemRadiiAreReadWithThePartRolledBackAndOnlyTheMatchingOnesReplaced) {
    // The volume the replace is to reach: the block built with the radii it should give.
    OpenBuilt(PerItemFilletBlock({0.002, 0.006, 0.006, 0.008}), L"per-item-goal");
    // The goal is measured on a part of its own and not computed; the second part is opened
    // afterwards and is the one that gets changed.
    const double goal = Volume();
    OpenBuilt(PerItemFilletBlock({0.002, 0.005, 0.005, 0.008}), L"per-item");
    auto* fillets = static_cast<dnSimFilletList*>(Handler(kFillets));
    fillets->FindDialog().radius = 0.005;
    fillets->FindDialog().cmpRadius = 3;
    fillets->FindTemplateFromDialog();
    // The default radius is 2 mm, so the fillet can match 5 mm only through its items 1 and 2.
    fillets->Find(true, true);
    ASSERT_EQ(RowTexts(), std::vector<std::wstring>{L"Corners"});
    const modKvFillet* read = FilletParams(*fillets->Found().ElementAt(0));
    ASSERT_EQ(read->itemRadii.value.GetSize(), 4);
    EXPECT_NEAR(*read->itemRadii.value.ElementAt(1), 0.005, 1e-12);
    fillets->ReplaceDialog().radius = 0.006;
    fillets->ReplaceDialog().radiusGiven = true;
    fillets->ReplaceTemplateFromDialog();
    fillets->ReplaceAll();
    ExpectNoErrors();
    modFillet changed(Feature(L"Corners").Get(), doc.Get());
    const dnDoubleArray& radii = FilletParams(&changed)->itemRadii.value;
    ASSERT_EQ(radii.GetSize(), 4);
    // The find criterion also picks the items to replace: those with 5 mm become 6 mm, while 2 mm
    // and 8 mm stay.
    const double expected[] = {0.002, 0.006, 0.006, 0.008};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(*radii.ElementAt(i), expected[i], 1e-12) << i;
    EXPECT_NEAR(Volume(), goal, kVolumeTolerance);
}

} // namespace
