// The Power Select filters on parts built with the host's builder: edge convexity and angle, face
// colour, surface type, feature type and feature name, with the shared colour rule.
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "framework/app/dnResLoader.h"

#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/app/Examples.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslPanels.h"
#include "tools/filterpick/dnpslResourceIds.h"
#include "tools/shapeaudit/checklib/DrtCheckLib.h"

#include <functional>
#include <memory>

namespace filterpick_test {
namespace {

using kv::host::DocumentData;

// The filters take their angles in radians while the tables below speak in degrees, so a case of
// 90 reaches the filter as 90 * kPi / 180, about 1.5708.
constexpr double kPi = 3.14159265358979;
// Kinds is filled by position, in the order edges, loops, faces, features. Reordering its fields
// would silently make these constants ask the engine for other kinds.
const Kinds kEdges{1, 0, 0, 0};
const Kinds kLoops{0, 1, 0, 0};
const Kinds kFaces{0, 0, 1, 0};
const Kinds kFeatures{0, 0, 0, 1};

class Filters : public FilterPickTest {};

// The three flags are copied into the filter as they stand, 1 for asked and 0 for not; `edges` is
// the number of edges the run must then count.
struct ConvexityCase {
    const char* part;
    std::function<DocumentData()> build;
    int convex, concave, mixed;
    int edges;
};

// One application serves all rows, and each row opens a part of its own. The counts check one
// another: the symmetric part has 14 convex and 2 concave edges, which with neither kind set gives
// 16, while the filleted plate stays at 13 because the two tangent edges of its fillet pass in
// none of its rows. The sheet's edges border a single face, so they have no convexity and give 0.
TEST_F(Filters, EdgeConvexityKeepsTheAskedKindsAndNeverTangentOrOpenEdges) {
    const ConvexityCase cases[] = {
        {"box, defaults", Box, 1, 0, 0, 12},
        {"box, concave only", Box, 0, 1, 0, 0},
        {"filleted plate, convex", FilletedPlate, 1, 0, 0, 13},
        {"filleted plate, both", FilletedPlate, 1, 1, 0, 13},
        {"filleted plate, none set acts as both", FilletedPlate, 0, 0, 0, 13},
        {"symmetric, convex", Symmetric, 1, 0, 0, 14},
        {"symmetric, concave", Symmetric, 0, 1, 0, 2},
        {"symmetric, none set acts as both", Symmetric, 0, 0, 0, 16},
        {"open sheet, both", Sheet, 1, 1, 0, 0},
    };
    ASSERT_TRUE(Start());
    // Numbers the files part1.kvlprt, part2.kvlprt and so on, so that no row writes over the file
    // of an earlier one.
    int part = 0;
    for (const ConvexityCase& c : cases) {
        SCOPED_TRACE(c.part);
        ASSERT_TRUE(Open(c.build(), "part" + std::to_string(++part) + ".kvlprt") && Doc());
        // Filter looks in the active document's filter set, so the pointer is fetched anew after
        // each Open. The cast is unchecked: the row constant must name the row that holds this
        // class.
        auto* filter = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
        filter->m_convexEdges = c.convex;
        filter->m_concaveEdges = c.concave;
        filter->m_mixedLoops = c.mixed;
        EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY}, kEdges).edges, c.edges);
    }
}

TEST_F(Filters, SmoothEdgesOfSplineFacesAreTangentAsOnAnalyticFaces) {
    // The same filleted block, analytic and as B-splines throughout: the fillets' edges, whose
    // faces meet tangentially within rounding, are neither convex nor concave on both; the sharp
    // edges keep their kind.
    ASSERT_TRUE(Start());
    struct Counts {
        int convex, concave, neither;
    };
    // Opens one part and runs the engine on it four times: convex, concave, either, then the angle
    // filter. The angle run counts edges without asking for their convexity, which lets it reveal
    // those the other runs leave out.
    auto countsOf = [&](const DocumentData& data, const std::string& name) {
        // The ASSERT macros return without a value and so cannot stand in a lambda that returns
        // Counts; EXPECT records the failure instead.
        EXPECT_TRUE(Open(data, name) && Doc());
        auto* filter = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
        // Sets all three flags anew, so no run depends on what the one before it left in the
        // filter.
        auto run = [&](int convex, int concave) {
            filter->m_convexEdges = convex;
            filter->m_concaveEdges = concave;
            filter->m_mixedLoops = 0;
            return Run({PSL_ROW_EDGE_CONVEXITY}, kEdges).edges;
        };
        const int convex = run(1, 0), concave = run(0, 1), either = run(1, 1);
        // Every edge between two faces meets them at 0 degrees or more.
        auto* angle = static_cast<dnpslEdgeAngleFilter*>(Filter(PSL_ROW_EDGE_ANGLE));
        angle->m_comparator = ANGLE_GREATER_EQUAL;
        angle->m_angle = 0;
        // What the angle run counts beyond the convex-or-concave run is neither. On the analytic
        // block 28 + 4 = 32 edges have a kind and 36 join two faces, which leaves 4.
        return Counts{convex, concave, Run({PSL_ROW_EDGE_ANGLE}, kEdges).edges - either};
    };
    // Each row adds up to the same 36 edges, so an edge can change its kind between rows but not
    // get lost. At 2 degrees the four tangent edges split evenly: 28 + 2 are convex, 4 + 2 concave
    // and none is left over.
    const struct {
        const char* what;
        std::function<DocumentData()> build;
        Counts counts;
    } cases[] = {
        {"analytic", FilletedBlock, {28, 4, 4}},
        {"B-splines 0.002 degrees off tangent", [] { return SplineFilletedBlock(0.002); }, {28, 4, 4}},
        {"B-splines 0.05 degrees off tangent", [] { return SplineFilletedBlock(0.05); }, {28, 4, 4}},
        // Well beyond rounding: the fillets' edges are sharp, the bulging one's concave.
        {"B-splines 2 degrees off tangent", [] { return SplineFilletedBlock(2); }, {30, 6, 0}},
    };
    int part = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Counts counts = countsOf(c.build(), "block" + std::to_string(++part) + ".kvlprt");
        EXPECT_EQ(counts.convex, c.counts.convex);
        EXPECT_EQ(counts.concave, c.counts.concave);
        EXPECT_EQ(counts.neither, c.counts.neither);
    }
}

// The L prism has eight faces of one loop each, six round its side and two at its ends, and 6 + 6
// + 6 = 18 edges. With mixed loops on, the two side faces that share the inner edge drop out, 8 -
// 2 = 6. The end faces stay, since their own edges are all convex.
TEST_F(Filters, MixedLoopsDropTheLoopsWithConvexAndConcaveEdges) {
    ASSERT_TRUE(StartOn(LPrism(), "l.kvlprt"));
    auto* filter = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
    // m_mixedLoops is not set before the first run, so the count of 8 also rests on a new
    // document's filter starting with it off.
    filter->m_convexEdges = 1;
    filter->m_concaveEdges = 1;
    EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY}, kLoops).loops, 8);
    filter->m_mixedLoops = 1;
    // The two side faces at the inner corner have a concave edge among convex ones.
    EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY}, kLoops).loops, 6);
    EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY}, kEdges).edges, 18) << "mixed loops do not remove edges";
}

struct AngleCase {
    const char* what;
    std::function<DocumentData()> build;
    int comparator;
    double degrees;
    int edges;
};

TEST_F(Filters, EdgeAngleComparesTheAngleBetweenTheFaces) {
    // Box edges meet at 90 degrees, a fillet's edges at 180 (tangent).
    const AngleCase cases[] = {
        {"equal to 90", Box, ANGLE_EQUAL, 90, 12},
        {"less than 90: exactly 90 is not less", Box, ANGLE_LESS, 90, 0},
        {"less than or equal to 90", Box, ANGLE_LESS_EQUAL, 90, 12},
        {"greater than 90 keeps the tangent edges", FilletedPlate, ANGLE_GREATER, 90, 2},
        {"greater than or equal to 90", FilletedPlate, ANGLE_GREATER_EQUAL, 90, 15},
        {"greater than 0", FilletedPlate, ANGLE_GREATER, 0, 15},
        {"an unknown comparator acts as less than", Box, 4, 100, 12},
        {"an unknown comparator acts as less than", Box, 4, 90, 0},
    };
    ASSERT_TRUE(Start());
    int part = 0;
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(c.build(), "part" + std::to_string(++part) + ".kvlprt") && Doc());
        auto* filter = static_cast<dnpslEdgeAngleFilter*>(Filter(PSL_ROW_EDGE_ANGLE));
        filter->m_comparator = c.comparator;
        filter->m_angle = c.degrees * kPi / 180;
        EXPECT_EQ(Run({PSL_ROW_EDGE_ANGLE}, kEdges).edges, c.edges);
    }
}

// No host or document is needed: the filter is built directly and asked for the bounds it sets for
// the analysis. The angle is the same in both calls, so equal thresholds mean that comparator 4 is
// treated as ANGLE_LESS.
TEST_F(Filters, AnUnknownComparatorLoadsAsLessThan) {
    dnpslEdgeAngleFilter filter(1, CString(), kPi / 2, 4);
    DrtAnalysisParams unknown, less;
    filter.SetAnalysisBounds(&unknown);
    filter.m_comparator = ANGLE_LESS;
    filter.SetAnalysisBounds(&less);
    EXPECT_EQ(unknown.angleThreshold, less.angleThreshold);
    EXPECT_EQ(unknown.maxAngle, 181.0);
    // The lookup of a comparator's row has no such fallback: an unknown number gives -1, not the
    // row of less than.
    EXPECT_EQ(dnpslComparatorRow(4), -1);
}

// Each part is rounded to two decimals, multiplied by 255 and cut to a whole number: 0.5 * 255 =
// 127.5 becomes 127. The value 0.9999999 first becomes 1.00 and so gives 255, where cutting alone
// would give 254. Red fills the low byte, green is multiplied by 256 and blue by 65536.
TEST_F(Filters, ColorsAreTruncatedFromTwoDecimals) {
    struct {
        double red, green, blue;
        int color;
    } cases[] = {
        {0.5, 0, 0, 127}, {1, 0, 0, 255}, {0.9999999, 0, 0, 255}, {0, 0.5, 1, 127 * 256 + 255 * 65536}};
    for (const auto& c : cases) {
        const double values[9] = {c.red, c.green, c.blue};
        EXPECT_EQ(ColorFromMaterialValues(values), c.color) << c.red << " " << c.green << " " << c.blue;
    }
}

// Red goes on the feature and a darker red on one of its six faces. If the feature's colour came
// first, the search for 127 would find nothing and the one for 255 would find six faces instead of
// five.
TEST_F(Filters, FaceColourIsTheFacesOwnBeforeItsFeatures) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    kv::ComPtr<IFeature> box;
    kv::ComPtr<IPartDoc> part;
    ASSERT_TRUE(SUCCEEDED(
        Doc()->GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))));
    ASSERT_TRUE(SUCCEEDED(part->FeatureByName(kv::testing::Text(L"Box"), box.GetAddressOf())) && box);
    VARIANT red = MaterialValues(1, 0, 0), dark = MaterialValues(0.5, 0, 0), none;
    // `none` is handed over by value, so it must hold a valid type. VariantInit makes it VT_EMPTY;
    // a fresh VARIANT on the stack holds whatever was there before.
    VariantInit(&none);
    VARIANT_BOOL done = 0;
    ASSERT_TRUE(SUCCEEDED(box->SetMaterialPropertyValues(red, none, &done)));
    VARIANT faces;
    VariantInit(&faces);
    ASSERT_TRUE(SUCCEEDED(box->GetFaces(&faces)));
    const std::vector<kv::ComPtr<IFace2>> all = kv::com::ObjectsOf<IFace2>(faces);
    ASSERT_FALSE(all.empty());
    // Kept to compare pointers after the run: the face the engine lists must be this same host
    // object, not merely one of the same colour.
    const kv::ComPtr<IFace2> face = all.front();
    ASSERT_TRUE(face && SUCCEEDED(face->SetMaterialPropertyValues(dark, &done)));

    auto* filter = static_cast<dnpslFaceColorFilter*>(Filter(PSL_ROW_FACE_COLOR));
    filter->m_color = 127;
    const dnpslRunCounts dark127 = Run({PSL_ROW_FACE_COLOR}, kFaces);
    EXPECT_EQ(dark127.faces, 1);
    EXPECT_EQ(*Engine().m_faces.ElementAt(0), face.Get());
    filter->m_color = 255;
    EXPECT_EQ(Run({PSL_ROW_FACE_COLOR}, kFaces).faces, 5) << "the other faces show the feature's red";
    VariantClear(&faces);
    VariantClear(&red);
    VariantClear(&dark);
}

TEST_F(Filters, FeatureColourIsTheFeaturesOwnOnly) {
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    kv::ComPtr<IFeature> boss;
    kv::ComPtr<IPartDoc> part;
    ASSERT_TRUE(SUCCEEDED(
        Doc()->GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))));
    ASSERT_TRUE(SUCCEEDED(part->FeatureByName(kv::testing::Text(L"Boss"), boss.GetAddressOf())) && boss);
    VARIANT dark = MaterialValues(0.5, 0, 0), none;
    VariantInit(&none);
    VARIANT_BOOL done = 0;
    ASSERT_TRUE(SUCCEEDED(boss->SetMaterialPropertyValues(dark, none, &done)));
    auto* filter = static_cast<dnpslFeatureColorFilter*>(Filter(PSL_ROW_FEATURE_COLOR));
    filter->m_color = 127;
    EXPECT_EQ(Run({PSL_ROW_FEATURE_COLOR}, kFeatures).features, 1);
    EXPECT_EQ(*Engine().m_features.ElementAt(0), boss.Get());
    // This grey is 192 in each part and was given to nothing here. A count of 0 shows that a
    // feature without a colour fails the comparison instead of being judged by some default.
    filter->m_color = 0xC0C0C0;
    EXPECT_EQ(Run({PSL_ROW_FEATURE_COLOR}, kFeatures).features, 0)
        << "features without their own colour fail";
    VariantClear(&dark);
}

TEST_F(Filters, SurfaceTypeTextChoosesTheSurfaces) {
    // The selection text is a run of four-digit numbers without separators. They come back in
    // ascending order whatever their order in the text, so 4007, 4001, 4002 gives 4001, 4002,
    // 4007. A text without such a number gives an empty list, not an error.
    struct {
        const wchar_t* text;
        std::vector<int> parsed;
    } texts[] = {
        {L"Cylinder", {}}, {L"", {}}, {L"40014010", {4001, 4010}}, {L"400740014002", {4001, 4002, 4007}}};
    for (const auto& t : texts)
        EXPECT_EQ(ParseSurfaceTypes(CString(t.text)), t.parsed);

    // The panel writes its boxes in member order: 4001 comes before 4010.
    // Without a window the panel is its caller's to delete.
    const auto panel = std::make_unique<SubDlgSurfaceType>(nullptr);
    for (int i = 0; i < SubDlgSurfaceType::kBoxCount; ++i)
        panel->m_checks[i] = kPslSurfaceBoxes[i].number == 4001 || kPslSurfaceBoxes[i].number == 4010;
    EXPECT_EQ(panel->BuildSelectedTypes(), CString(L"40014010"));

    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    auto* filter = static_cast<dnpslSurfaceTypeFilter*>(Filter(PSL_ROW_SURFACE_TYPE));
    EXPECT_EQ(filter->m_selectedTypes, CString(L"Cylinder")) << "the settings default";
    EXPECT_EQ(Run({PSL_ROW_SURFACE_TYPE}, kFaces).faces, 0) << "\"Cylinder\" chooses no type";
    // This count and the next add up to the part's ten faces: the 2 walls of the bosses, then 8
    // flat faces, six on the base and one on top of each boss.
    filter->m_selectedTypes = L"4002";
    EXPECT_EQ(Run({PSL_ROW_SURFACE_TYPE}, kFaces).faces, 2);
    filter->m_selectedTypes = L"4001";
    EXPECT_EQ(Run({PSL_ROW_SURFACE_TYPE}, kFaces).faces, 8);
}

TEST_F(Filters, FeatureTypeTableKeysAndMatches) {
    // The default text "Boss" holds no key whole, yet passes bosses.
    const CString boss(L"Boss");
    EXPECT_TRUE(dnpslFeatureTypeFilter::MatchesSelection(L"Boss", nullptr, boss));
    EXPECT_TRUE(dnpslFeatureTypeFilter::MatchesSelection(L"BossThin", nullptr, boss));
    EXPECT_FALSE(dnpslFeatureTypeFilter::MatchesSelection(L"Extrusion", nullptr, boss));
    EXPECT_TRUE(SelectedFeatureTypeIds(boss).empty());
    // The key of item 1 stands for a group: extrusions and bosses, each in the plain and the thin
    // form, pass on this one item.
    const CString extrusions = FeatureTypeKey(1);
    for (const wchar_t* type : {L"Extrusion", L"ExtruThin", L"Boss", L"BossThin"})
        EXPECT_TRUE(dnpslFeatureTypeFilter::MatchesSelection(type, nullptr, extrusions)) << type;
    EXPECT_TRUE(dnpslFeatureTypeFilter::MatchesSelection(L"Fillet", nullptr, FeatureTypeKey(806)));
    EXPECT_FALSE(dnpslFeatureTypeFilter::MatchesSelection(L"ProfileFeature", nullptr, FeatureTypeKey(1001)));

    // Item 1001 covers 82 items, yet its key is no wildcard: ProfileFeature failed against it
    // above.
    const CString all = FeatureTypeKey(1001);
    EXPECT_EQ(SelectedFeatureTypeIds(all).size(), 82u);
    // Reading a key back need not return the item it was asked for: 222 is missing from the list
    // its own key gives.
    const std::vector<int> indent = SelectedFeatureTypeIds(FeatureTypeKey(222));
    EXPECT_TRUE(std::find(indent.begin(), indent.end(), 222) == indent.end());
    // These names stand twice in the text, and the search from first + 1 finds the second copy.
    // Should a name be absent, first is -1, the search starts again at 0, finds nothing and the
    // check fails.
    for (const wchar_t* twice : {L"NetBlend_", L"SimpleFillet", L"VarFillet", L"MoveCopyBody"}) {
        const int first = all.Find(twice);
        EXPECT_GE(all.Find(twice, first + 1), 0) << twice;
    }
    const int rib = all.Find(L"Rib");
    EXPECT_LT(all.Find(L"Rib", rib + 1), 0);
}

TEST_F(Filters, FeatureTypeFilterPassesTheTickedTypes) {
    ASSERT_TRUE(StartOn(FilletedPlate(), "plate.kvlprt"));
    auto* filter = static_cast<dnpslFeatureTypeFilter*>(Filter(PSL_ROW_FEATURE_TYPE));
    filter->m_selectedTypes = FeatureTypeKey(806);
    const dnpslRunCounts counts = Run({PSL_ROW_FEATURE_TYPE}, Kinds{0, 0, 1, 1});
    EXPECT_EQ(counts.features, 1) << "the fillet";
    EXPECT_EQ(counts.faces, 0) << "its face belongs to a selected feature";
    filter->m_selectedTypes = L"Boss";
    EXPECT_EQ(Run({PSL_ROW_FEATURE_TYPE}, kFeatures).features, 1) << "the plate is a boss";
}

TEST_F(Filters, BendsPassByTheirParentsType) {
    ASSERT_TRUE(StartOn(kv::host::SheetMetalExample(), "sheetmetal.kvlprt"));
    auto* filter = static_cast<dnpslFeatureTypeFilter*>(Filter(PSL_ROW_FEATURE_TYPE));
    // Each row selects a single item, and its key replaces the one before, so the counts do not
    // build on one another. Item 512 passes nothing, so the filter does not simply accept whatever
    // a sheet metal part holds.
    struct {
        int item;
        int features;
    } cases[] = {{504, 1}, {508, 1}, {510, 2}, {502, 1}, {512, 0}};
    for (const auto& c : cases) {
        filter->m_selectedTypes = FeatureTypeKey(c.item);
        EXPECT_EQ(Run({PSL_ROW_FEATURE_TYPE}, kFeatures).features, c.features) << c.item;
    }
}

TEST_F(Filters, FeatureTypePanelTiesTheTwinItems) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Power Select", WS_POPUP, CRect(0, 0, 400, 600), nullptr, 0));
    // Held by a raw pointer because the panel deletes itself when its window goes; a smart pointer
    // here would delete it a second time.
    auto* panel = new SubDlgFeatureType(Filter(PSL_ROW_FEATURE_TYPE));
    {
        dnResLoader scope;
        ASSERT_TRUE(panel->Create(IDD_PSL_FEATURE_TYPE, &parent));
    }
    EXPECT_EQ(panel->CountTickedTypes(), 0) << "\"Boss\" ticks no item";
    HTREEITEM fillet = nullptr, twin = nullptr;
    panel->m_tree.FindItemById(panel->m_tree.GetRootItem(), 201, fillet);
    panel->m_tree.FindItemById(panel->m_tree.GetRootItem(), 806, twin);
    ASSERT_TRUE(fillet && twin);
    // Ticking from code is not a user's click, so the handler that ties the twin items is called
    // by hand. The item is selected first, as a click would leave it.
    panel->m_tree.SelectItem(fillet);
    panel->m_tree.SetCheck(fillet, TRUE);
    panel->OnTreeCheckChanged();
    EXPECT_TRUE(panel->m_tree.IsChecked(twin));
    // Both ticked items write their key, one after the other without a separator, so a type with
    // two items stands twice in the text.
    EXPECT_EQ(panel->SelectionFromTree(), CString(L"SimpleFilletSimpleFillet"));

    panel->CheckDlgButton(IDC_PSL_SELECT_ALL, BST_CHECKED);
    panel->OnSelectAll();
    EXPECT_EQ(panel->SelectionFromTree().Left(10), CString(L"Select all"));
    panel->DestroyWindow(); // the panel deletes itself with its window
    parent.DestroyWindow();
}

TEST_F(Filters, FeatureNameMatchesTheShownTextsIgnoringCase) {
    const CString hole(L"HOLE");
    // `names` and `descriptions` say which texts are searched, and one hit is enough: with both
    // on, "hole pattern" passes Boss-Extrude1, with names alone it does not. With both off, a
    // feature passes even though neither of its texts holds the word.
    struct {
        const wchar_t* name;
        const wchar_t* description;
        int names, descriptions;
        bool passes;
    } cases[] = {
        {L"Hole1", L"", 1, 0, true},
        {L"CBORE-Hole", L"", 1, 0, true},
        {L"Boss-Extrude1", L"", 1, 0, false},
        {L"Boss-Extrude1", L"hole pattern", 1, 1, true},
        {L"Boss-Extrude1", L"hole pattern", 1, 0, false},
        {L"Hole1", L"", 0, 1, true}, // an empty description is judged by the name
        {L"Hole1", L"boss", 0, 1, false},
        {L"Boss", L"boss", 0, 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dnpslFeatureNameFilter::NameMatches(hole, c.name, c.description, c.names, c.descriptions),
                  c.passes)
            << c.name << " / " << c.description;

    const CString names[5] = {L"A", L"B", L"C", L"D", L"E"};
    dnpslFeatureNameFilter filter(1, CString(), names);
    // A text already in the list trades places with the first one: C at index 2 and A at index 0
    // swap, while B, D and E stay where they are.
    filter.AddRecentName(L"C");
    const CString swapped[5] = {L"C", L"B", L"A", L"D", L"E"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(filter.m_recentNames[i], swapped[i]);
    // A new text goes to the front and pushes the others down one place. The list keeps five
    // entries, so E drops out, and the same call makes F the text to search for.
    dnpslFeatureNameFilter fresh(1, CString(), names);
    fresh.AddRecentName(L"F");
    const CString shifted[5] = {L"F", L"A", L"B", L"C", L"D"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fresh.m_recentNames[i], shifted[i]);
    EXPECT_EQ(fresh.m_name, CString(L"F"));
}

TEST_F(Filters, FeatureNameFilterWithAnEmptyTextPassesNothing) {
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    auto* filter = static_cast<dnpslFeatureNameFilter*>(Filter(PSL_ROW_FEATURE_NAME));
    // A new document's filter has no text yet. An empty text, which a plain substring search would
    // find in any name, counts as no match.
    EXPECT_EQ(Run({PSL_ROW_FEATURE_NAME}, kFeatures).features, 0);
    filter->AddRecentName(L"boss");
    EXPECT_EQ(Run({PSL_ROW_FEATURE_NAME}, kFeatures).features, 2) << "Boss and Mirror Boss";
}

TEST_F(Filters, FeatureNamePanelMovesARepeatedTextToTheTop) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    auto* filter = static_cast<dnpslFeatureNameFilter*>(Filter(PSL_ROW_FEATURE_NAME));
    const wchar_t* names[5] = {L"A", L"B", L"C", L"D", L"E"};
    for (int i = 0; i < 5; ++i)
        filter->m_recentNames[i] = names[i];
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Power Select", WS_POPUP, CRect(0, 0, 400, 600), nullptr, 0));
    auto* panel = new SubDlgFeatureName(filter);
    {
        dnResLoader scope;
        ASSERT_TRUE(panel->Create(IDD_PSL_FEATURE_NAME, &parent));
    }
    panel->m_combo.SetWindowText(L"c");
    panel->StoreToFilter();
    // The typed "c" matches the entry "C" in spite of its case and moves to the top in the typed
    // spelling, while A and B slide down in order. AddRecentName differs: its swap would leave B
    // ahead of A.
    const CString expected[5] = {L"c", L"A", L"B", L"D", L"E"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(filter->m_recentNames[i], expected[i]);
    EXPECT_EQ(filter->m_name, CString(L"c"));
    panel->DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
} // namespace filterpick_test
