// Entity values on parts built in code: sketches, reference planes, sketch segment walks and the
// chamfer reference lists.
#include "featurewrappers/modCollectionCompare.h"
#include "featurewrappers/modEntityCompare.h"
#include "featurewrappers/tests/FeatureWrappersTestSupport.h"

#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISketch.h"
#include "host/api/features/IAppliedFeatureData.h"
#include "host/builder/PartBuilder.h"
#include "host/model/DocumentObject.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::host;
using namespace kv::host::builder;

kv::ComPtr<IModelDoc2> Build(const PartBuilder& builder) {
    return OpenTestPart(builder.Document(), L"Part1");
}

/// The profile sketch of a feature.
kv::ComPtr<ISketch> ProfileOf(IFeature* feature) {
    // The sketch is reached through the first sub-feature, so this suits features that own their
    // profile, such as the extrusions below. A missing sub-feature or specific object gives a null
    // result, which callers must check; `feature` itself must not be null.
    kv::ComPtr<IFeature> sub;
    feature->GetFirstSubFeature(&sub);
    kv::ComPtr<IDispatch> specific;
    if (sub)
        sub->GetSpecificFeature(&specific);
    kv::ComPtr<ISketch> sketch;
    if (specific)
        specific.As(sketch);
    return sketch;
}

// Unlike ProfileOf, this asks the feature itself for its specific object, as a reference plane has
// no sub-feature to go through. The result is null when there is no such object, so tests assert
// on it before use.
template <typename I> kv::ComPtr<I> SpecificOf(IFeature* feature) {
    kv::ComPtr<IDispatch> specific;
    feature->GetSpecificFeature(&specific);
    kv::ComPtr<I> result;
    if (specific)
        specific.As(result);
    return result;
}

// A and B share a 0.02 square but are extruded to different depths, which shows that the depth
// plays no part in the match. C keeps A's depth and changes only the rectangle, to 0.03 on one
// side.
TEST(EntityCompare, SketchesMatchOnTheirGeometry) {
    PartBuilder builder;
    builder.Extrude(L"A", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
    builder.Extrude(L"B", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.02);
    builder.Extrude(L"C", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.03), 0.01);
    builder.Extrude(
        L"Open", Sketch(SketchPlane::Front()).Line(0, 0, 0.01, 0).Arc(0.01, 0.01, 0.01, 0, 0.02, 0.01), 0.01);
    // Repeats the line and arc of Open and adds a line starting at the arc's end point (0.02,
    // 0.01), so the two profiles differ only in where the chain stops.
    builder.Extrude(L"Longer",
                    Sketch(SketchPlane::Front())
                        .Line(0, 0, 0.01, 0)
                        .Arc(0.01, 0.01, 0.01, 0, 0.02, 0.01)
                        .Line(0.02, 0.01, 0.02, 0.02),
                    0.01);
    kv::ComPtr<IModelDoc2> part = Build(builder);
    kv::ComPtr<ISketch> a = ProfileOf(FeatureNamed(part, L"A"));
    kv::ComPtr<ISketch> b = ProfileOf(FeatureNamed(part, L"B"));
    kv::ComPtr<ISketch> c = ProfileOf(FeatureNamed(part, L"C"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(MatchParam(modParam<ISketch*>(a.Get()), modParam<ISketch*>(b.Get())), 1);
    EXPECT_EQ(MatchParam(modParam<ISketch*>(a.Get()), modParam<ISketch*>(c.Get())), 0);
    // A null sketch counts as a match, while a 0 flag, as in the next check, gives -1 even though
    // both sketches are there and differ.
    EXPECT_EQ(MatchParam(modParam<ISketch*>(a.Get()), modParam<ISketch*>(nullptr)), 1);
    EXPECT_EQ(MatchParam(modParam<ISketch*>(a.Get(), 0), modParam<ISketch*>(c.Get())), -1);

    // Segment kinds 0, 1 against 0, 1, 0: start, two kind steps, one matched and one failed
    // continuation.
    kv::ComPtr<ISketch> open = ProfileOf(FeatureNamed(part, L"Open"));
    kv::ComPtr<ISketch> longer = ProfileOf(FeatureNamed(part, L"Longer"));
    ASSERT_TRUE(open && longer);
    int compared = 0;
    int equal = 0;
    // Traced: the start agrees, line meets line, both go on, arc meets arc, then only Longer goes
    // on. That makes five checks with four equal. The walk ends there, so the extra line of Longer
    // adds no kind check of its own.
    EXPECT_FALSE(CompareSketchSegmentSequence(open, longer, &compared, &equal));
    EXPECT_EQ(compared, 5);
    EXPECT_EQ(equal, 4);
    EXPECT_EQ(MatchParam(modParam<ISketch*>(open.Get()), modParam<ISketch*>(longer.Get())), 0);
    // Cleared so that the zero below speaks for the next call alone: with a null sketch the walk
    // reports equality without counting anything.
    compared = equal = 0;
    EXPECT_TRUE(CompareSketchSegmentSequence(nullptr, longer, &compared, &equal));
    EXPECT_EQ(compared, 0);
}

// P1 and P2 coincide, while P3 lies 2e-9 further out, just enough to count as different.
TEST(EntityCompare, PlanesAndTheirCountingHelper) {
    ScopedTestMessages messages;
    PartBuilder builder;
    builder.RefPlane(L"P1", SketchPlane::Front(0.01));
    builder.RefPlane(L"P2", SketchPlane::Front(0.01));
    builder.RefPlane(L"P3", SketchPlane::Front(0.01 + 2e-9));
    kv::ComPtr<IModelDoc2> part = Build(builder);
    kv::ComPtr<IRefPlane> p1 = SpecificOf<IRefPlane>(FeatureNamed(part, L"P1"));
    kv::ComPtr<IRefPlane> p2 = SpecificOf<IRefPlane>(FeatureNamed(part, L"P2"));
    kv::ComPtr<IRefPlane> p3 = SpecificOf<IRefPlane>(FeatureNamed(part, L"P3"));
    ASSERT_TRUE(p1 && p2 && p3);
    // The list and both counters are shared by the three calls below, which add to them. The first
    // call adds one compared and one equal, the second one compared and a row, and the third
    // nothing because of its 0 flag, giving 2, 1 and a single row.
    dnCompareList list;
    double compared = 0;
    double equal = 0;
    CompareParam(L"plane", modParam<IRefPlane*>(p1.Get()), modParam<IRefPlane*>(p2.Get()), &list, &compared,
                 &equal, CString());
    CompareParam(L"plane", modParam<IRefPlane*>(p1.Get()), modParam<IRefPlane*>(p3.Get()), &list, &compared,
                 &equal, CString());
    CompareParam(L"plane", modParam<IRefPlane*>(p1.Get(), 0), modParam<IRefPlane*>(p3.Get()), &list,
                 &compared, &equal, CString());
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(equal, 1);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"-"));
    ClearCompareList(list);
    EXPECT_EQ(MatchParam(modParam<IRefPlane*>(nullptr), modParam<IRefPlane*>(nullptr)), 1); // zeros
}

/// The chamfer definition of a one-block part whose chamfer takes `edges`, with selection access.
struct ChamferPart {
    // Each step depends on the one before, and a failed one leaves `data` null instead of
    // stopping, so a test has to assert on `data` before using it. Selection access is requested
    // here because the reference lists are read from the definition later, during the comparison.
    explicit ChamferPart(const std::vector<EntityRef>& edges) {
        PartBuilder builder;
        builder.Extrude(L"Block", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.02, 0.02), 0.01);
        builder.Chamfer(L"Chamfer1", edges, 0.001);
        part = Build(builder);
        kv::ComPtr<IFeatureData> definition;
        FeatureNamed(part, L"Chamfer1")->GetDefinition(&definition);
        if (definition)
            definition.As(data);
        VARIANT_BOOL granted = 0;
        if (data)
            data->AccessSelections(part.Get(), nullptr, &granted);
    }
    // Pairs with the access requested in the constructor. The body runs before the members are
    // destroyed, so the definition and its part are both still alive at this point.
    ~ChamferPart() {
        if (data)
            data->ReleaseSelectionAccess();
    }
    // Keeps the document open for as long as the definition is in use; being declared first, it is
    // let go after `data`.
    kv::ComPtr<IModelDoc2> part;
    kv::ComPtr<IChamferData> data;
};

TEST(ChamferRefList, CountsAndItemSidesOfTwoChamfers) {
    ScopedTestMessages messages;
    // The points are the midpoints of edges around the block's face at height 0.01. Both parts
    // chamfer the same two opposite edges, and `three` adds one more, so the lists differ in
    // length but agree on their common items.
    ChamferPart three({EdgeAt(0.01, 0, 0.01), EdgeAt(0.01, 0.02, 0.01), EdgeAt(0, 0.01, 0.01)});
    ChamferPart two({EdgeAt(0.01, 0, 0.01), EdgeAt(0.01, 0.02, 0.01)});
    ASSERT_TRUE(three.data && two.data);
    dnCompareList list;
    bool countsEqual = true;
    EXPECT_FALSE(CompareChamferRefList(1, three.data, two.data, true, &list, &countsEqual));
    EXPECT_FALSE(countsEqual);
    ASSERT_EQ(list.GetSize(), 1); // the count row; both item pairs have side 0
    EXPECT_EQ((*list.ElementAt(0))->name, CString(L"m48"));
    EXPECT_EQ((*list.ElementAt(0))->GetValueText(0), CString(L"3"));
    ClearCompareList(list);
    // Selector 2 finds no difference between the same two chamfers, so the extra edge shows up
    // only under selector 1. The flag also goes from false back to true, which means the call
    // writes it in both outcomes and callers need not reset it.
    EXPECT_TRUE(CompareChamferRefList(2, three.data, two.data, true, &list, &countsEqual));
    EXPECT_TRUE(countsEqual);
    EXPECT_TRUE(CompareChamferRefList(1, three.data, three.data, true, nullptr, &countsEqual));
    // A null definition on one side gives false, unlike the null sketches above, which match.
    EXPECT_FALSE(CompareChamferRefList(1, three.data, nullptr, true, nullptr, &countsEqual));
    // Both sides are the same definition, so the false result comes from the selector 4 and not
    // from any difference in content.
    EXPECT_FALSE(CompareChamferRefList(4, three.data, three.data, true, nullptr, &countsEqual));
}

} // namespace
