// Sketch objects over a part's sketch features: identity of sketches, segments and points, value
// lists in sketch coordinates, curves, checks, references, and a closed document.
#include "host/api/ICurve.h"
#include "host/model/sketch/tests/SketchFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace kv::host;
using namespace kv::host::testing;

constexpr double kPi = 3.14159265358979323846;

/// A sketch on a plane through (0, 0, 0.02) facing +z, x along +y: a 40 × 20 mm rectangle from
/// the plane origin and a 5 mm circle; it is the profile of "Extrude1".
DocumentData ProfilePart() {
    SketchData sketch;
    sketch.plane = {0, 0, 0.02, 0, 0, 1, 0, 1, 0};
    const double z = 0.02;
    sketch.segments = {Line({0, 0, z}, {0, 0.04, z}), Line({0, 0.04, z}, {-0.02, 0.04, z}),
                       Line({-0.02, 0.04, z}, {-0.02, 0, z}), Line({-0.02, 0, z}, {0, 0, z})};
    // Start and end coincide at 0.005 along +y from the centre, so this is a full circle of radius
    // 0.005 lying inside the rectangle.
    sketch.segments.push_back({sketch::segment_kind::kArc,
                               {-0.01, 0.02, z, -0.01, 0.025, z, -0.01, 0.025, z, 0, 0, 1, 1},
                               L"",
                               false});
    FeatureData profile = Node(L"ProfileFeature", L"Sketch1");
    profile.sketch = sketch;
    FeatureData extrude = Node(L"Boss", L"Extrude1");
    // The sketch is a child of the extrude, not a top-level feature, so looking it up by name also
    // proves that the search goes below the top level.
    extrude.children.push_back(profile);
    DocumentData data;
    data.features = {Node(L"RefPlane", L"Front Plane"), extrude};
    return data;
}

} // namespace

TEST(SketchObjects, OneObjectPerSketchSegmentAndPointAnsweringItsFeature) {
    kv::ComPtr<IModelDoc2> part = MakePart(ProfilePart());
    // The returned feature is borrowed, so the part has to stay alive for as long as the pointer
    // is used.
    IFeature* feature = FeatureNamed(part, L"Sketch1");
    ASSERT_TRUE(feature);
    kv::ComPtr<ISketch> sketch = Specific<ISketch>(feature);
    ASSERT_TRUE(sketch);
    // Asking twice must give the same pointer. A fresh wrapper for each call would break clients
    // that compare objects by address.
    EXPECT_EQ(Specific<ISketch>(feature).Get(), sketch.Get());
    kv::ComPtr<IFeature> asFeature;
    ASSERT_EQ(sketch->QueryInterface(IID_IFeature, reinterpret_cast<void**>(asFeature.GetAddressOf())), S_OK);
    EXPECT_EQ(asFeature.Get(), feature);
    LONG type = -1;
    sketch->GetSelectionType(&type);
    EXPECT_EQ(type, 9);

    std::vector<kv::ComPtr<ISketchSegment>> segments = Segments(sketch.Get());
    ASSERT_EQ(segments.size(), 5u);
    // A second enumeration has to hand out the same segment objects as the first, not equal
    // copies.
    EXPECT_EQ(Segments(sketch.Get())[2].Get(), segments[2].Get());
    const wchar_t* names[] = {L"Line1", L"Line2", L"Line3", L"Line4", L"Arc1"};
    for (std::size_t i = 0; i < segments.size(); ++i) {
        BSTR name = nullptr;
        ASSERT_EQ(segments[i]->GetName(&name), S_OK);
        EXPECT_EQ(std::wstring(name), names[i]);
        SysFreeString(name);
        kv::ComPtr<ISketch> owner;
        segments[i]->GetSketch(owner.ReleaseAndGetAddressOf());
        EXPECT_EQ(owner.Get(), sketch.Get());
    }
    kv::ComPtr<ISketchArc> arc;
    ASSERT_EQ(segments[4]->QueryInterface(IID_ISketchArc, reinterpret_cast<void**>(arc.GetAddressOf())),
              S_OK);
    // The cast goes up from the arc interface to its segment base, which makes the two pointers
    // comparable: the arc is the segment itself, not a helper object beside it.
    EXPECT_EQ(static_cast<ISketchSegment*>(arc.Get()), segments[4].Get());

    kv::ComPtr<ISketchLine> first;
    kv::ComPtr<ISketchLine> second;
    segments[0]->QueryInterface(IID_ISketchLine, reinterpret_cast<void**>(first.GetAddressOf()));
    segments[1]->QueryInterface(IID_ISketchLine, reinterpret_cast<void**>(second.GetAddressOf()));
    kv::ComPtr<ISketchPoint> end;
    kv::ComPtr<ISketchPoint> start;
    kv::ComPtr<ISketchPoint> origin;
    first->GetEndPoint(end.ReleaseAndGetAddressOf());
    second->GetStartPoint(start.ReleaseAndGetAddressOf());
    first->GetStartPoint(origin.ReleaseAndGetAddressOf());
    ASSERT_TRUE(end);
    // The first line ends and the second starts at model (0, 0.04, 0.02), and this shared corner
    // is one point object reached from both sides.
    EXPECT_EQ(end.Get(), start.Get());
    BSTR name = nullptr;
    origin->GetName(&name);
    EXPECT_EQ(std::wstring(name), L"Point1");
    SysFreeString(name);
}

// The plane's x axis is model +y and its normal +z, so sketch y is z × x = -x in the model. A
// model point (mx, my, mz) therefore becomes (my, -mx, mz - 0.02), and the expected numbers below
// follow from that.
TEST(SketchObjects, ValueListsAndPlacementAreInSketchCoordinates) {
    kv::ComPtr<IModelDoc2> part = MakePart(ProfilePart());
    kv::ComPtr<ISketch> sketch = Specific<ISketch>(FeatureNamed(part, L"Sketch1"));
    ASSERT_TRUE(sketch);
    SHORT kind = -1;
    sketch->GetKind(&kind);
    EXPECT_EQ(kind, 0);

    LONG lines = -1;
    sketch->GetLineCount(&lines);
    EXPECT_EQ(lines, 4);
    VARIANT values;
    VariantInit(&values);
    ASSERT_EQ(sketch->GetLines(&values), S_OK);
    const std::vector<double> lineValues = Doubles(values);
    // Four lines take seven values apiece: start, end and one trailing value. The circle is left
    // out of this list and is read through GetArcs.
    ASSERT_EQ(lineValues.size(), 28u);
    // The first line runs along the model's +y, which is the sketch's x axis.
    const double firstLine[] = {0, 0, 0, 0.04, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(lineValues[std::size_t(i)], firstLine[i], 1e-12) << i;

    ASSERT_EQ(sketch->GetArcs(&values), S_OK);
    const std::vector<double> arc = Doubles(values);
    ASSERT_EQ(arc.size(), 11u);
    EXPECT_NEAR(arc[0], 0.02, 1e-12);  // centre: model y
    EXPECT_NEAR(arc[1], 0.01, 1e-12);  // centre: sketch y = normal × x = -model x
    EXPECT_NEAR(arc[9], 0.005, 1e-12); // radius
    EXPECT_EQ(arc[10], 1.0);

    LONG points = -1;
    sketch->GetPointCount(&points);
    EXPECT_EQ(points, 6); // four corners, the circle's start and its centre

    double record[16] = {};
    ASSERT_EQ(sketch->GetPlacementRecord(record), S_OK);
    // The thirteen values checked are the origin (0, 0, 0.02), the x axis (0, 1, 0), the y axis
    // (-1, 0, 0), the normal (0, 0, 1) and a closing 0. The buffer has room for sixteen.
    const double placement[] = {0, 0, 0.02, 0, 1, 0, -1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(record[i], placement[i], 1e-12) << i;

    double transform[16] = {};
    ASSERT_EQ(sketch->GetModelToSketchTransform(transform), S_OK);
    // The model point (-0.02, 0.04, 0.02) is the rectangle's far corner: sketch (0.04, 0.02, 0).
    const double model[3] = {-0.02, 0.04, 0.02};
    const double expected[3] = {0.04, 0.02, 0};
    // A column of the rotation part gives one sketch coordinate, and entries 9 to 11 hold the
    // translation. For the last column this is 0.02 from the model z plus a translation of -0.02,
    // which puts the corner in the sketch plane.
    for (int column = 0; column < 3; ++column) {
        double mapped = transform[9 + column];
        for (int row = 0; row < 3; ++row)
            mapped += model[row] * transform[row * 3 + column];
        EXPECT_NEAR(mapped, expected[column], 1e-12);
    }
}

TEST(SketchObjects, SegmentCurvesSpanTheirSegments) {
    SketchData sketch;
    const double r = 0.01;
    // The two open arcs share centre, start and end and differ just in the last value, the
    // direction. With 1 the path from (r, 0) to (0, r) is a quarter turn, with -1 it goes the long
    // way round.
    sketch.segments = {
        Line({0, 0, 0}, {0.03, 0.04, 0}),
        {sketch::segment_kind::kArc, {0, 0, 0, r, 0, 0, r, 0, 0, 0, 0, 1, 1}, L"", false},
        {sketch::segment_kind::kArc, {0, 0, 0, r, 0, 0, 0, r, 0, 0, 0, 1, 1}, L"", false},
        {sketch::segment_kind::kArc, {0, 0, 0, r, 0, 0, 0, r, 0, 0, 0, 1, -1}, L"", false},
        {sketch::segment_kind::kSpline, {0, 0, 0, 0.01, 0, 0, 0.02, 0, 0}, L"", false},
        {sketch::segment_kind::kText, {0, 0, 0}, L"A", false},
    };
    FeatureData profile = Node(L"ProfileFeature", L"Sketch1");
    profile.sketch = sketch;
    DocumentData data;
    data.features = {profile};
    kv::ComPtr<IModelDoc2> part = MakePart(data);
    kv::ComPtr<ISketch> object = Specific<ISketch>(FeatureNamed(part, L"Sketch1"));
    std::vector<kv::ComPtr<ISketchSegment>> segments = Segments(object.Get());
    ASSERT_EQ(segments.size(), 6u);
    // Line, full circle, quarter arc counter-clockwise, three quarters clockwise, straight spline.
    const double lengths[] = {0.05, 2 * kPi * r, kPi * r / 2, 3 * kPi * r / 2, 0.02};
    // The length is measured between the parameters the curve itself reports, so the test does not
    // depend on how a curve is parameterised. A curve that ran past its segment's ends would come
    // out too long. The loop stops before the text segment at index 5.
    for (std::size_t i = 0; i < 5; ++i) {
        kv::ComPtr<ICurve> curve;
        ASSERT_EQ(segments[i]->GetCurve(curve.ReleaseAndGetAddressOf()), S_OK) << i;
        double t0 = 0;
        double t1 = 0;
        VARIANT_BOOL closed = 0;
        VARIANT_BOOL periodic = 0;
        curve->GetEndParams(&t0, &t1, &closed, &periodic);
        double length = 0;
        curve->GetLength(t0, t1, &length);
        EXPECT_NEAR(length, lengths[i], 1e-9) << i;
    }
    kv::ComPtr<ICurve> none;
    // Text has no curve to give: the call must fail and leave the pointer empty.
    EXPECT_EQ(segments[5]->GetCurve(none.ReleaseAndGetAddressOf()), E_FAIL);
    EXPECT_FALSE(none);
}

TEST(SketchObjects, ChecksCountContoursAndUsageNeedsAnOwningFeature) {
    kv::ComPtr<IModelDoc2> part = MakePart(ProfilePart());
    kv::ComPtr<ISketch> sketch = Specific<ISketch>(FeatureNamed(part, L"Sketch1"));
    LONG first = -1;
    LONG second = -1;
    // The start value -1 differs from both answers the test expects, 1 and 0, so a check that
    // never wrote its result would be noticed.
    VARIANT_BOOL ok = -1;
    ASSERT_EQ(sketch->Check(22, &first, &second, &ok), S_OK);
    // These are the closed and the open contours of the profile: the rectangle and the circle are
    // closed, and nothing is open.
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ok, 1);
    ASSERT_EQ(sketch->Check(20, &first, &second, &ok), S_OK);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // With a check number that is not known, the verdict is 0.
    sketch->Check(99, &first, &second, &ok);
    EXPECT_EQ(ok, 0);
    LONG third = -1;
    ASSERT_EQ(sketch->GetUsage(2, &first, &second, &third), S_OK);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(sketch->GetUsage(1, &first, &second, &third), E_INVALIDARG);
}

TEST(SketchObjects, ReferencesNameAndFindTheSketchItsSegmentsAndPoints) {
    kv::ComPtr<IModelDoc2> part = MakePart(ProfilePart());
    Document* model = Model(part);
    kv::ComPtr<ISketch> sketch = Specific<ISketch>(FeatureNamed(part, L"Sketch1"));
    std::vector<kv::ComPtr<ISketchSegment>> segments = Segments(sketch.Get());
    kv::ComPtr<ISketchLine> line;
    segments[2]->QueryInterface(IID_ISketchLine, reinterpret_cast<void**>(line.GetAddressOf()));
    kv::ComPtr<ISketchPoint> point;
    line->GetEndPoint(point.ReleaseAndGetAddressOf());

    // The sketch is named as its feature, and the reference finds the feature.
    IFeature* feature = FeatureNamed(part, L"Sketch1");
    // A case pairs an object with the reference expected for it and with the object that reference
    // must lead back to. The pointers are raw, and the smart pointers above keep the objects alive
    // during the loop.
    struct Case {
        IDispatch* object;
        LONG kind;
        LONG index;
        IDispatch* found;
    };
    // Indexes count from zero, and -1 stands for the sketch as a whole. The third line ends at
    // (-0.02, 0, 0.02), the fourth distinct corner along the segments, hence point index 3.
    const Case cases[] = {{sketch.Get(), 9, -1, feature},
                          {segments[2].Get(), 10, 2, segments[2].Get()},
                          {point.Get(), 11, 3, point.Get()}};
    for (const Case& c : cases) {
        EntityRef named = model->ReferenceTo(c.object);
        EXPECT_EQ(named.kind, c.kind);
        EXPECT_EQ(named.feature, L"Sketch1");
        EXPECT_EQ(named.index, c.index);
        EXPECT_EQ(model->ResolveReference(named).Get(), c.found) << c.kind;
    }
    // The sketch has five segments, so index 17 names nothing. The feature name alone must not be
    // enough to resolve the reference.
    EntityRef missing{10, L"Sketch1", 17, {}};
    EXPECT_FALSE(model->ResolveReference(missing));
}

TEST(SketchObjects, ObjectsOfAClosedDocumentAnswerFailure) {
    kv::ComPtr<IModelDoc2> part = MakePart(ProfilePart());
    kv::ComPtr<ISketch> sketch = Specific<ISketch>(FeatureNamed(part, L"Sketch1"));
    // The objects are fetched before the document closes and are still referenced afterwards. The
    // test is about such leftovers: they must answer with an error instead of reaching into the
    // closed model.
    kv::ComPtr<ISketchSegment> segment = Segments(sketch.Get()).at(0);
    Model(part)->Close(false);
    LONG kind = -1;
    EXPECT_EQ(segment->GetKind(&kind), E_FAIL);
    // A failed call leaves the caller's variable as it was.
    EXPECT_EQ(kind, -1);
    LONG count = -1;
    EXPECT_EQ(sketch->GetLineCount(&count), E_FAIL);
    EXPECT_EQ(count, -1);
}
