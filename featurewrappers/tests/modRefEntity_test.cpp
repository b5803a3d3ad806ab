// Referenced entities, sketch segments and the base's reference and face comparisons on parts
// built in code and on the example bracket.
#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modKvFillet.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modRefEntity.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "adminlink/dnkvAdminInterface.h"
#include "featurewrappers/modHostArrays.h"
#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/model/Application.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

// The faces of a feature as separate counted pointers. The VARIANT is initialised before the call,
// so a GetFaces that writes nothing leaves an empty value behind and not stack garbage.
std::vector<kv::ComPtr<IDispatch>> FacesOf(IFeature* feature) {
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IDispatch>> faces;
    feature->GetFaces(&array);
    TakeObjectArray(array, faces);
    return faces;
}

// `face` must be an object that supports IFace2, since the queried pointer is used directly. A
// face without edges gives a null pointer, which callers have to check.
kv::ComPtr<IDispatch> FirstEdgeOf(IDispatch* face) {
    kv::ComPtr<IFace2> host;
    face->QueryInterface(IID_IFace2, reinterpret_cast<void**>(host.GetAddressOf()));
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IDispatch>> edges;
    host->GetEdges(&array);
    TakeObjectArray(array, edges);
    return edges.empty() ? kv::ComPtr<IDispatch>() : edges.front();
}

/// The segments of the profile sketch of `feature`, in sketch order.
std::vector<kv::ComPtr<IDispatch>> SegmentsOf(IFeature* feature) {
    // Each lookup from feature to sub-feature to sketch runs only if the one before it produced an
    // object. Tests assert the size of the result before they index it.
    std::vector<kv::ComPtr<IDispatch>> segments;
    kv::ComPtr<IFeature> profile;
    feature->GetFirstSubFeature(&profile);
    kv::ComPtr<IDispatch> specific;
    if (profile)
        profile->GetSpecificFeature(&specific);
    kv::ComPtr<ISketch> sketch;
    if (specific)
        specific->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.GetAddressOf()));
    kv::ComPtr<IEnumSketchSegments> items;
    if (sketch)
        sketch->EnumSegments(&items);
    // The loop ends at the first null pointer, as the declaration in the condition is also its
    // test.
    while (kv::ComPtr<ISketchSegment> segment = NextEnumItem<ISketchSegment>(items.Get()))
        segments.push_back(kv::ComPtr<IDispatch>(segment.Get()));
    return segments;
}

/// A spline through `count` points on the front plane of `part` (a new sketch).
kv::ComPtr<IDispatch> Spline(IModelDoc2* part, const std::vector<double>& points) {
    // The same call brackets the spline: the first one opens the new sketch and the second one
    // closes it, so a further call to this helper starts a sketch of its own.
    part->InsertSketch(1);
    kv::ComPtr<ISketchSegment> segment;
    // `points` is a flat run of x, y, z values, so nine doubles make three points. A length that
    // is not a multiple of three would drop the remainder.
    part->CreateSpline(static_cast<LONG>(points.size() / 3), points.data(), &segment);
    part->InsertSketch(1);
    return kv::ComPtr<IDispatch>(segment.Get());
}

// Builds one part per test with known geometry in metres. `part` is declared after `messages` and
// is therefore released first, while the message scope still exists.
class RefEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitParamLabelMaps();
        PartBuilder builder;
        builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
        // The drawing order of line, arc and ellipse matters, because tests pick these segments by
        // index 0, 1 and 2. The sketch plane is offset by 0.01 from that of Block, which gives the
        // placement and model position tests their difference.
        builder.Extrude(L"Shapes",
                        Sketch(SketchPlane::Front(0.01))
                            .Line(0.001, 0.001, 0.004, 0.001)
                            .Arc(0.01, 0.01, 0.012, 0.01, 0.01, 0.012)
                            .Ellipse(0.015, 0.005, 0.002, 0.001),
                        0.002);
        builder.RefPlane(L"Mid Plane", SketchPlane::Front(0.005));
        part = OpenTestPart(builder.Document(), L"references");
        ASSERT_TRUE(part);
    }
    ScopedTestMessages messages;
    kv::ComPtr<IModelDoc2> part;
};

// A comparison first counts the type. Differing types end it at one compared and none equal, while
// matching types go on to a second count for the content, if that type has a content comparison.
TEST_F(RefEntityTest, TypesAreComparedBeforeTheirContent) {
    kv::ComPtr<IFeature> block = FeatureNamed(part, L"Block");
    ASSERT_TRUE(block);
    std::vector<kv::ComPtr<IDispatch>> faces = FacesOf(block);
    ASSERT_GE(faces.size(), 2u);
    kv::ComPtr<IDispatch> edge = FirstEdgeOf(faces[0]);
    ASSERT_TRUE(edge);

    modRefEntity edgeRef(edge);
    modRefEntity faceRef(faces[0]);
    modRefEntity otherFace(faces[1]);
    modRefEntity feature(block.Get());
    modRefEntity sameFeature(block.Get());
    // A null entity is accepted: it reports type 0 and the text "-".
    modRefEntity none(nullptr);
    EXPECT_EQ(edgeRef.GetType(), kRefEdge);
    EXPECT_EQ(faceRef.GetType(), kRefFace);
    EXPECT_EQ(feature.GetType(), kRefBodyFeature);
    EXPECT_EQ(none.GetType(), 0);
    EXPECT_EQ(none.GetTypeText(), CString(L"-"));
    EXPECT_EQ(feature.GetFeatureName(), CString(L"Block"));
    EXPECT_EQ(edgeRef.GetFeatureName(), CString());

    dnCompareList list;
    double compared = 0;
    double equal = 0;
    // This overload takes the row name as text, whereas the calls below pass the number 12 and get
    // the name "m12".
    edgeRef.CompareTo(faceRef, L"ref", &list, &compared, &equal);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(equal, 0);
    ASSERT_EQ(list.GetSize(), 1);
    // Value 0 belongs to the object the method is called on and value 1 to its argument, here the
    // edge and then the face.
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"m199"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(1), CString(L"m197"));
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"ref"));
    ClearCompareList(list);

    // The comparisons add to the counters and do not reset them, so each case has to start again
    // from zero.
    compared = equal = 0;
    feature.CompareTo(sameFeature, 12, &list, &compared, &equal);
    EXPECT_EQ(compared, 1) << "type 22 has no content comparison";
    EXPECT_EQ(equal, 1);

    compared = equal = 0;
    faceRef.CompareTo(faceRef, 12, &list, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 2);

    compared = equal = 0;
    // Two faces of the same block agree in type but not in content, hence 2 compared and 1 equal.
    // The row shows "-" in place of a value and is put in group "m39".
    faceRef.CompareTo(otherFace, 12, &list, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m12"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m39"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"-"));
    ClearCompareList(list);

    compared = equal = 0;
    // The list is optional: without it the counts stay 2 and 1 and just the row is dropped.
    faceRef.CompareTo(otherFace, 12, nullptr, &compared, &equal);
    EXPECT_EQ(compared, 2) << "the same counts without a list";
    EXPECT_EQ(equal, 1);
}

TEST_F(RefEntityTest, PlanesAndSketchesCompareTheirGeometry) {
    kv::ComPtr<IFeature> plane = FeatureNamed(part, L"Mid Plane");
    ASSERT_TRUE(plane);
    kv::ComPtr<IDispatch> specific;
    // For the plane the specific object behind the feature is wrapped, while the sketches below
    // are wrapped as features and still report the sketch type.
    plane->GetSpecificFeature(&specific);
    modRefEntity a(specific);
    modRefEntity b(specific);
    EXPECT_EQ(a.GetType(), kRefPlane);
    double compared = 0;
    double equal = 0;
    a.CompareTo(b, L"plane", nullptr, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 2);

    kv::ComPtr<IFeature> block = FeatureNamed(part, L"Block");
    kv::ComPtr<IFeature> shapes = FeatureNamed(part, L"Shapes");
    kv::ComPtr<IFeature> sketchA;
    kv::ComPtr<IFeature> sketchB;
    block->GetFirstSubFeature(&sketchA);
    shapes->GetFirstSubFeature(&sketchB);
    modRefEntity first(sketchA.Get());
    modRefEntity same(sketchA.Get());
    modRefEntity other(sketchB.Get());
    ASSERT_EQ(first.GetType(), kRefSketch);
    kv::ComPtr<ISketch> sketch;
    // GetSketch hands over a reference, and Attach adopts it without adding another, so it is
    // released once with the smart pointer.
    sketch.Attach(first.GetSketch());
    EXPECT_TRUE(sketch);
    compared = equal = 0;
    first.CompareTo(same, L"sketch", nullptr, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 2);
    dnCompareList list;
    compared = equal = 0;
    // Both are sketches, so the type counts as equal. The rectangle against line, arc and ellipse
    // then fails on content, giving 2 compared, 1 equal and one row.
    first.CompareTo(other, L"sketch", &list, &compared, &equal);
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 1);
    EXPECT_EQ(list.GetSize(), 1);
    ClearCompareList(list);
    compared = equal = 0;
    // The placement check skips the type count and makes a single comparison. The planes lie at
    // offsets 0 and 0.01, so it fails and adds a row with the given name.
    first.CompareSketchPlacement(other, L"placement", &list, &compared, &equal);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(equal, 0) << "the sketches lie on different planes";
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"placement"));
    ClearCompareList(list);
}

// Segments follow the same scheme as entities: one count for the kind, then one for the geometry
// if the kinds match.
TEST_F(RefEntityTest, SegmentsCompareByKindThenGeometry) {
    kv::ComPtr<IFeature> shapes = FeatureNamed(part, L"Shapes");
    std::vector<kv::ComPtr<IDispatch>> segments = SegmentsOf(shapes);
    ASSERT_EQ(segments.size(), 3u);
    modSegmentRef line(segments[0]);
    modSegmentRef arc(segments[1]);
    modSegmentRef ellipse(segments[2]);
    EXPECT_EQ(line.GetKind(), kSegmentLine);
    EXPECT_EQ(arc.GetKind(), kSegmentArc);
    EXPECT_EQ(ellipse.GetKind(), kSegmentEllipse);
    kv::ComPtr<IFeature> profile;
    shapes->GetFirstSubFeature(&profile);
    BSTR sketchName = nullptr;
    profile->get_Name(&sketchName);
    // The description joins a label, "@" and the name of the owning sketch. With a null segment
    // both parts are empty and just "@" remains.
    EXPECT_EQ(ellipse.GetDescription(), CString(L"m593@") + TakeBstr(sketchName));
    EXPECT_EQ(modSegmentRef(nullptr).GetDescription(), CString(L"@"));

    dnCompareList list;
    double compared = 0;
    double equal = 0;
    // CompareTo counts a kind mismatch but adds no row even though a list is given. Compare,
    // called further down with the same pair, does report it.
    line.CompareTo(arc, L"segment", &list, &compared, &equal);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(equal, 0);
    EXPECT_EQ(list.GetSize(), 0) << "different kinds make no row";

    // The members are references, so no segment is copied. The three segments must outlive the
    // array, which they do as locals of the same test.
    struct Case {
        const modSegmentRef& a;
        const modSegmentRef& b;
        double compared;
        double equal;
    };
    // Each segment against itself gives one count for the kind and one for the geometry, so 2 of
    // 2.
    const Case cases[] = {{line, line, 2, 2}, {arc, arc, 2, 2}, {ellipse, ellipse, 2, 2}};
    for (const Case& c : cases) {
        compared = equal = 0;
        c.a.CompareTo(c.b, L"segment", &list, &compared, &equal);
        EXPECT_EQ(compared, c.compared);
        EXPECT_EQ(equal, c.equal);
    }
    EXPECT_EQ(list.GetSize(), 0);
    compared = equal = 0;
    // The line comparison is called directly on arcs here, bypassing the kind check. It returns 0
    // even for an arc against itself, and the attempt is still counted.
    EXPECT_EQ(arc.CompareKind0(arc, &compared, &equal), 0) << "an arc gives no line points";
    EXPECT_EQ(compared, 1);
    compared = equal = 0;
    // The same line and arc pair as before gives the same counts, but this method adds a row with
    // "-" as its value.
    line.Compare(arc, L"segment", &list, &compared, &equal);
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(equal, 0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"-"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m39"));
    ClearCompareList(list);
}

TEST_F(RefEntityTest, SplinePointSequencesOfDifferentLengthNeverAgree) {
    const std::vector<double> three = {0, 0, 0, 0.01, 0.005, 0, 0.02, 0, 0};
    std::vector<double> four = three;
    // The first three points stay identical, so only the length tells the two sequences apart. A
    // comparison that stopped at the shorter one would wrongly find them equal.
    four.insert(four.end(), {0.03, 0.004, 0});
    std::vector<double> moved = three;
    // Index 4 is the y value of the second point (3 * 1 + 1). It moves from 0.005 to 0.005001, one
    // micrometre, which must already count as a difference.
    moved[4] += 1e-6;
    modSegmentRef a(Spline(part, three));
    modSegmentRef b(Spline(part, three));
    modSegmentRef c(Spline(part, four));
    modSegmentRef d(Spline(part, moved));
    ASSERT_EQ(a.GetKind(), kSegmentSpline);
    // The counters run on through all four calls, so the totals at the end are 4 compared and 1
    // equal, from the pair with the same points.
    double compared = 0;
    double equal = 0;
    EXPECT_EQ(a.CompareKind3(b, &compared, &equal), 1);
    EXPECT_EQ(a.CompareKind3(c, &compared, &equal), 0);
    // The longer sequence is also tried as the caller, so the length check is covered from both
    // sides.
    EXPECT_EQ(c.CompareKind3(a, &compared, &equal), 0);
    EXPECT_EQ(a.CompareKind3(d, &compared, &equal), 0);
    EXPECT_EQ(compared, 4);
    EXPECT_EQ(equal, 1);
}

/// A wrapper of the base alone with a settable entity list.
class RefBaseOnly : public modKvFeature {
public:
    using modKvFeature::modKvFeature;
    // The overrides do no work of their own, which leaves the inherited comparisons as the thing
    // under test.
    bool ReadParams() override { return true; }
    bool WriteParams() override { return false; }
    void CopyParams(modFeature*) override {}
};

class RefBaseRecord : public modFeatureOf<dnfdfExtrude> {
public:
    // The base is fully constructed before this body runs, so `this` can be passed to the
    // parameters. The tests use this record for holes and cuts too, although its template argument
    // names an extrude.
    RefBaseRecord(IFeature* feature, IModelDoc* document) : modFeatureOf(feature, document) {
        SetParams(new RefBaseOnly(this));
    }
};

TEST(BaseReferences, EntityCountsDecideBeforeTheEntitiesAreRead) {
    ScopedTestMessages messages;
    kv::ComPtr<IModelDoc2> bracket = OpenTestPart(BracketExample(), L"bracket");
    kv::ComPtr<IFeature> base = FeatureNamed(bracket, L"Base-Extrude");
    kv::ComPtr<IFeature> flange = FeatureNamed(bracket, L"Flange-Extrude");
    RefBaseRecord a(base, bracket);
    RefBaseRecord b(flange, bracket);
    dnCompareList list;
    // Two empty reference sets count as agreement and give 1.0, whereas a null partner gives 0.0.
    EXPECT_EQ(a.CompareReferences(&b, &list), 1.0) << "neither has referenced entities";
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(a.CompareReferences(nullptr, &list), 0.0);

    int indexes[2] = {0, 1};
    // The index array and its count are set together, as they describe the same entities. This
    // makes 2 against 0, and the count alone decides: the result is 0.0 with one row.
    a.GetParams()->entityIndexes = new int[2]{indexes[0], indexes[1]};
    a.GetParams()->entityCount = 2;
    EXPECT_EQ(a.CompareReferences(&b, &list), 0.0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"-"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(1), CString(L"-"));
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m40"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m39"));
    ClearCompareList(list);

    // Equal counts let the comparison pass the count check and try to read the entities. That
    // fails here, and the result is 0.0 without a row.
    b.GetParams()->entityIndexes = new int[2]{0, 1};
    b.GetParams()->entityCount = 2;
    EXPECT_EQ(a.CompareReferences(&b, &list), 0.0) << "no document wrapper holds the entity list";
    EXPECT_EQ(list.GetSize(), 0);
}

// Two kinds of failure can be told apart by their rows: a differing face count shows the counts
// and has no group, while differing geometry gives the label "m40" in group "m39".
TEST(BaseFaces, FacesAreCountedThenComparedWithTheBodyDifference) {
    ScopedTestMessages messages;
    InitParamLabelMaps();
    kv::ComPtr<IModelDoc2> bracket = OpenTestPart(BracketExample(), L"bracket");
    kv::ComPtr<IModelDoc2> bracketV2 = OpenTestPart(BracketV2Example(), L"bracket-v2");
    kv::ComPtr<IFeature> hole = FeatureNamed(bracket, L"Mounting Hole");
    kv::ComPtr<IFeature> holeV2 = FeatureNamed(bracketV2, L"Mounting Hole");
    kv::ComPtr<IFeature> fillet = FeatureNamed(bracket, L"Edge Fillet");
    kv::ComPtr<IFeature> filletV2 = FeatureNamed(bracketV2, L"Edge Fillet");
    kv::ComPtr<IFeature> base = FeatureNamed(bracket, L"Base-Extrude");
    kv::ComPtr<IFeature> light = FeatureNamed(bracket, L"Lightening Cut");
    RefBaseRecord holeA(hole, bracket);
    RefBaseRecord holeB(holeV2, bracketV2);
    modFillet filletA(fillet, bracket);
    modFillet filletB(filletV2, bracketV2);
    RefBaseRecord baseA(base, bracket);
    RefBaseRecord lightA(light, bracket);

    dnCompareList list;
    EXPECT_EQ(holeA.CompareFaces(&holeB, &list), 1.0);
    EXPECT_EQ(list.GetSize(), 0);
    // The radius alone differs, so the fillets fail at the geometry stage and not at the count.
    EXPECT_EQ(filletA.CompareFaces(&filletB, &list), 0.0) << "4 mm against 5 mm";
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m40"));
    EXPECT_EQ((*list.ElementAt(0))->group, CString(L"m39"));
    ClearCompareList(list);
    EXPECT_EQ(filletA.CompareFaces(&filletB, nullptr), 0.0);
    EXPECT_EQ(baseA.CompareFaces(&holeA, &list), 0.0);
    ASSERT_EQ(list.GetSize(), 1);
    LONG baseFaces = 0;
    LONG holeFaces = 0;
    base->GetFaceCount(&baseFaces);
    hole->GetFaceCount(&holeFaces);
    CString expected;
    // The expected text is built from the host's own face count, so the test does not depend on
    // how many faces the example has.
    expected.Format(L"%d faces", static_cast<int>(baseFaces));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), expected);
    EXPECT_TRUE((*list.ElementAt(0))->group.IsEmpty());
    ClearCompareList(list);
    // A suppressed feature gives agreement without a row, even against a feature as different as
    // the base extrusion.
    EXPECT_EQ(lightA.CompareFaces(&baseA, &list), 1.0) << "suppressed in the active configuration";
    EXPECT_EQ(list.GetSize(), 0);
    // The start value is 1, so a call that failed to write its result would make the test fail.
    VARIANT_BOOL rolledBack = 1;
    hole->IsRolledBack(&rolledBack);
    EXPECT_EQ(rolledBack, 0) << "the part is rolled forward again";
}

// Two null values agree with result 1 but leave the counters alone, so they do not affect a ratio
// of equal to compared. Skip mode on one side is enough to give -1.
TEST(CollectionCompare, DispatchValuesWithoutDocumentsCountNothing) {
    double compared = 0;
    double equal = 0;
    EXPECT_EQ(CompareDispatchParam(modParam<IDispatch*>(nullptr), modParam<IDispatch*>(nullptr), nullptr,
                                   &compared, &equal, nullptr, nullptr),
              1);
    EXPECT_EQ(compared, 0);
    EXPECT_EQ(CompareDispatchParam(modParam<IDispatch*>(nullptr, kModeSkip), modParam<IDispatch*>(nullptr),
                                   nullptr, &compared, &equal, nullptr, nullptr),
              -1);
}

TEST(DoubleParamList, GrowsByItsStepAndLeavesTheParametersToTheirOwner) {
    dnDoubleParamList list;
    std::vector<int> capacities;
    // A capacity is recorded only when it changes. The steps are 1, 4, 7, 10, 12 and 14, and 45
    // items no longer fit in 44, so the run must reach 58.
    for (int i = 0; i < 45; ++i) {
        list.Add(new modParam<double>(i));
        if (capacities.empty() || capacities.back() != list.GetCapacity())
            capacities.push_back(list.GetCapacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{10, 11, 15, 22, 32, 44, 58}));
    modParam<double>* kept = *list.ElementAt(3);
    EXPECT_EQ(kept->value, 3.0);
    // Clearing also brings the capacity back to its initial 10 and does not keep the grown 58.
    ClearDoubleParamList(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetCapacity(), 10);
}

} // namespace

namespace {

/// A tool application that wraps no document; it only carries the host's math utility.
class MathApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
};

TEST_F(RefEntityTest, PositionedEntitiesCompareTheirModelPositions) {
    kv::ComPtr<IFeature> shapes = FeatureNamed(part, L"Shapes");
    std::vector<kv::ComPtr<IDispatch>> segments = SegmentsOf(shapes);
    ASSERT_EQ(segments.size(), 3u);
    kv::ComPtr<ISketchLine> line;
    segments[0]->QueryInterface(IID_ISketchLine, reinterpret_cast<void**>(line.GetAddressOf()));
    ASSERT_TRUE(line);
    kv::ComPtr<ISketchPoint> start;
    kv::ComPtr<ISketchPoint> end;
    line->GetStartPoint(&start);
    line->GetEndPoint(&end);
    ASSERT_TRUE(start && end);
    double compared = 0;
    double equal = 0;
    // This call must come before an application is registered, because it checks that without a
    // math utility nothing is counted.
    CompareEntityPositionParam(start.Get(), end.Get(), 764, nullptr, &compared, &equal);
    EXPECT_EQ(compared, 0) << "no application, no math utility";

    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    host->AddRef();
    auto* app = new MathApp;
    // The application receives its host before it is registered, and both must happen before the
    // math utility is requested through it.
    app->Init(host.Get());
    dnResLoader::SetApplication(app);
    // The start values lie far from the expected ones, so a position that was not written cannot
    // pass.
    double x = -1, y = -1, z = -1;
    kv::ComPtr<IMathUtility> utility;
    utility.Attach(GetAppMathUtility());
    // The sketch point (0.004, 0.001) keeps its x and y on a front plane, and the plane's offset
    // of 0.01 becomes the model z.
    GetEntityModelPosition(end.Get(), utility, x, y, z);
    EXPECT_NEAR(x, 0.004, 1e-12);
    EXPECT_NEAR(y, 0.001, 1e-12);
    EXPECT_NEAR(z, 0.01, 1e-12) << "the sketch lies on the plane 10 mm in front";
    dnCompareList list;
    // The counters are still zero here. The first call adds an equal pair, the second a differing
    // pair with a row, and the third nothing, which gives 2 compared and 1 equal.
    CompareEntityPositionParam(start.Get(), start.Get(), 764, &list, &compared, &equal);
    CompareEntityPositionParam(start.Get(), end.Get(), 764, &list, &compared, &equal);
    CompareEntityPositionParam(start.Get(), segments[0].Get(), 764, &list, &compared, &equal);
    EXPECT_EQ(compared, 2) << "a segment is no positioned entity";
    EXPECT_EQ(equal, 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m764"));
    EXPECT_EQ((*list.ElementAt(0))->kind, 9);
    ClearCompareList(list);
    // The remaining references are dropped until the admin object reports itself gone. A
    // registered application left behind would break tests that expect none, such as the first
    // check of this one.
    app->Terminate();
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
}

} // namespace
