// The modeler's distances of a face from an axis and its constructions through host documents:
// ellipses, edges drawn into sketches, tessellations, tolerances and a body saved as a part.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceSampling.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/tests/ForwardingBody.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "MIL/KV/MilCurveChains.h"
#include "MIL/KV/modeler.h"
#include "MIL/KV/tests/ForwardingModeler.h"
#include "MIL/MilComList.h"
#include "MIL/MilList.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/ISketch.h"
#include "host/api/ITessellation.h"
#include "host/app/KelvaneCommand.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/com/RefCounted.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

namespace {

using namespace mdl_test;

// These two serve as the axis of the distance queries and as centre and normal of the ellipses.
const mil_vector kOrigin{0, 0, 0};
const mil_vector kUp{0, 0, 1};

// A host application the layer is connected to, with a new active part as the process document.
struct HostPart {
    // The order matters: a host left attached by an earlier test is released before the new one is
    // attached, and an old process document is released before the new part takes its place.
    HostPart() {
        mil_host_release();
        application.Attach(new kv::host::Application);
        mil_host_attach(application.Get());
        application->NewPart(part.ReleaseAndGetAddressOf());
        MIL_MODELER::ReleaseProcessDocument();
        MIL_MODELER::SetProcessDocument(part.Get());
    }
    // Runs before the members are destroyed, so the layer lets go of the document and the host
    // while application and part still hold them.
    ~HostPart() {
        MIL_MODELER::ReleaseProcessDocument();
        mil_host_release();
    }
    /// The sketch closed last (or still open) in the part.
    kv::ComPtr<ISketch> LastSketch() const {
        kv::ComPtr<IDispatch> object;
        part->GetActiveSketch(0, object.ReleaseAndGetAddressOf());
        kv::ComPtr<ISketch> sketch;
        // Without an active sketch object the result stays an empty pointer, which tests use to
        // show that no sketch is left.
        if (object)
            object->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.ReleaseAndGetAddressOf()));
        return sketch;
    }
    // Declared before part, so the part's reference is released first and the application's last.
    kv::ComPtr<kv::host::Application> application;
    kv::ComPtr<IModelDoc2> part;
};

// Takes the getter as a member pointer so that lines, arcs and splines share one reader. Anything
// other than an array of doubles gives an empty vector, which the size checks in the tests then
// catch.
std::vector<double> Values(ISketch* sketch, HRESULT (ISketch::*get)(VARIANT*)) {
    VARIANT values;
    // Needed before the call: a getter that fails without writing leaves VT_EMPTY here rather than
    // a random type, and VariantClear below stays valid.
    VariantInit(&values);
    (sketch->*get)(&values);
    std::vector<double> out;
    if (V_VT(&values) == (VT_ARRAY | VT_R8))
        for (LONG i = 0; i < LONG(kv::com::SafeArrayCount(V_ARRAY(&values))); ++i) {
            double v = 0;
            SafeArrayGetElement(V_ARRAY(&values), &i, &v);
            out.push_back(v);
        }
    // Frees the array the getter allocated; its numbers have already been copied into out.
    VariantClear(&values);
    return out;
}

// Returns the first match in the order of GetAllEdges, or a null edge when nothing matches, so
// callers check the result before use. A plain function pointer also accepts a lambda without
// captures.
MDLEdge EdgeWhere(const MDLBody& body, bool (*wanted)(const MDLEdge&)) {
    mil_com_list edges;
    body.GetAllEdges(&edges);
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(i)));
        if (wanted(edge))
            return edge;
    }
    return {};
}

// An edge lying in z = 0.
bool OnFloor(const MDLEdge& edge) {
    // Both ends of the z range must be 0. An upright edge from z = 0 to 0.03 has a low of 0 but a
    // high of 0.03 and is rejected.
    const mil_box box = edge.GetBox().value;
    return std::fabs(box.z.low) < 1e-9 && std::fabs(box.z.high) < 1e-9;
}

TEST(ModelerDistances, InsideFlagLeavesTheHoleOutAndExtremePointsComeFromTheMesh) {
    const MDLFace top = FaceAt(PlateWithHole(), 0.015, 0.015, 0.005);
    ASSERT_TRUE(top != nullptr);
    int steps = 0;
    double smallest = -1, largest = -1;
    ASSERT_TRUE(MIL_MODELER::GetFaceSegmentMinDistance(top, kOrigin, kUp, {0, 0, -1}, {0, 0, 1}, true, &steps,
                                                       &smallest));
    EXPECT_EQ(steps, 32);
    // Points within the hole could lie as near as the axis itself, at distance 0, so this bound
    // fails as soon as the inside flag is ignored.
    EXPECT_GT(smallest, 0.0047);
    ASSERT_TRUE(MIL_MODELER::GetFaceSegmentMaxDistance(top, kOrigin, kUp, {0, 0, -1}, {0, 0, 1}, true, &steps,
                                                       &largest));
    // A point at x = y = 0.02 is 0.02828 from the z axis. The expected value lies 1e-4 above that,
    // at about 0.02838.
    EXPECT_NEAR(largest, 0.02 * std::sqrt(2.0) + 1e-4, 1e-6);
    double* us = nullptr;
    double* vs = nullptr;
    int count = 0;
    MIL_MODELER::GetFaceUVBoundary(top, &us, &vs, &count);
    // That is 4 + 10 + 2 + 1 = 17 points.
    EXPECT_EQ(count, 17); // the square, the hole's ten points, both closing points and the way back
    // GetFaceUVBoundary allocates both arrays and leaves them to the caller, who must use the
    // array form of delete.
    delete[] us;
    delete[] vs;

    const MDLFace side = FirstOfKind(Cylinder(), MIL_SURFACE_CONE); // r 0.01 about z
    // The start value lies far off the face, so a call that returns true without writing the point
    // fails the checks below.
    mil_vector point{-1, -1, -1};
    ASSERT_TRUE(MIL_MODELER::GetFaceExtremePointAlong(side, {1, 0, 0}, &point));
    // x and the distance from the axis must both be 0.01, which leaves y near 0. z is not checked,
    // because every height along that line is equally far in x. The tolerance of 1e-4 allows for a
    // mesh point beside the exact extreme.
    EXPECT_NEAR(point.x, 0.01, 1e-4);
    EXPECT_NEAR(std::hypot(point.x, point.y), 0.01, 1e-4);
    // A zero direction prefers no point, so the call has to refuse it, just as it refuses a null
    // face.
    EXPECT_FALSE(MIL_MODELER::GetFaceExtremePointAlong(side, {0, 0, 0}, &point));
    EXPECT_FALSE(MIL_MODELER::GetFaceExtremePointAlong(MDLFace(), {1, 0, 0}, &point));
}

TEST(ModelerDocuments, EllipseThroughTheDocument) {
    HostPart host;
    MIL_MODELER modeler;
    MDLCurve curve;
    modeler.CreateEllipseCurve(&curve, kOrigin, kUp, 0.02, {1, 0, 0}, 0.02);
    EXPECT_TRUE(curve == nullptr); // equal radii: a circle, no ellipse
    modeler.CreateEllipseCurve(&curve, kOrigin, kUp, 0.02, {1, 0, 0}, 0.0);
    EXPECT_TRUE(curve == nullptr);
    // The axis direction is given with length 2 on purpose: the radii must still be 0.02 and 0.01
    // and the major axis must come back with length 1. Its sign is left open, hence the fabs
    // below.
    modeler.CreateEllipseCurve(&curve, kOrigin, kUp, 0.02, {2, 0, 0}, 0.01);
    ASSERT_TRUE(curve != nullptr);
    mil_vector centre{}, major{}, minor{};
    double a = 0, b = 0;
    ASSERT_TRUE(curve.GetEllipseParams(&centre, &a, &major, &b, &minor).value);
    EXPECT_NEAR(a, 0.02, 1e-9);
    EXPECT_NEAR(b, 0.01, 1e-9);
    EXPECT_NEAR(std::fabs(major.x), 1.0, 1e-9);
    // The sketch it was drawn in is gone again.
    EXPECT_FALSE(host.LastSketch());
}

TEST(ModelerDocuments, DocumentSettingsAroundSketchDrawingAreSent) {
    HostPart host;
    IModeler* raw = kv::host::CreateModeler();
    // The first MIL_MODELER made becomes the process modeler, so it is created before any static
    // call needs one. ReleaseProcessModeler at the end keeps it from reaching into the next test.
    const MIL_MODELER process(raw);
    raw->Release();
    MDLCurve line;
    ASSERT_TRUE(MIL_MODELER::CreateLineSegment(kOrigin, {0.01, 0, 0}, &line));
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    // The log is one instance for the whole process, so it is emptied before recording starts;
    // otherwise records of earlier calls would be counted below.
    log.Clear();
    log.SetEnabled(true);
    EXPECT_TRUE(MIL_MODELER::DrawCurveInSketch(line));
    MDLCurve ellipse;
    MIL_MODELER().CreateEllipseCurve(&ellipse, kOrigin, kUp, 0.02, {1, 0, 0}, 0.01);
    const double points[6] = {0, 0, 0, 0.01, 0.01, 0};
    EXPECT_TRUE(MIL_MODELER::CreateProfileSketch(1, mil_com_list(), points, 0));
    // The records are copied out because the log is cleared before they are checked.
    const std::vector<kv::host::CallRecord> first = log.Find("SetSketchSettingA");
    const std::vector<kv::host::CallRecord> second = log.Find("SetSketchSettingB");
    const size_t finished = log.Find("FinishSketchCleanUp").size();
    // Switched off and emptied ahead of the assertions: a failing ASSERT leaves the test at once
    // and would otherwise leave recording on for later tests.
    log.SetEnabled(false);
    log.Clear();
    // The sizes are asserted before any element is read, since first[1] would be out of bounds
    // with a single record.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].args, kv::host::LogText(LONG(1)));
    EXPECT_EQ(first[1].args, kv::host::LogText(LONG(0))); // before a profile is drawn
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].args, kv::host::LogText(LONG(1)));
    EXPECT_EQ(finished, 1u);
    ASSERT_TRUE(host.LastSketch());
    // One line takes 7 values, so exactly one line is in the part's last sketch: neither the
    // ellipse nor the profile drawn afterwards has added to it.
    EXPECT_EQ(Values(host.LastSketch().Get(), &ISketch::GetLines).size(), 7u); // the drawn line
    MDLBody none;
    MIL_MODELER::CreateBodyFromSketches(nullptr, 1, &none); // closes the scratch document
    MIL_MODELER::ReleaseProcessModeler();
}

TEST(ModelerDocuments, ACurveOtherThanALineIsDrawnAsItsTessellation) {
    HostPart host;
    IModeler* raw = kv::host::CreateModeler();
    const MIL_MODELER process(raw);
    raw->Release();
    MDLCurve ellipse;
    MIL_MODELER().CreateEllipseCurve(&ellipse, kOrigin, kUp, 0.02, {1, 0, 0}, 0.01);
    ASSERT_TRUE(ellipse != nullptr);
    // The comparison needs DrawCurveInSketch to split the curve into the same points as this
    // tolerance of 1e-6 gives; a different one there would change the number of lines.
    const std::vector<mil_vector> points = mil_curve_tessellation(ellipse, 1e-6);
    ASSERT_GT(points.size(), 2u);
    EXPECT_TRUE(MIL_MODELER::DrawCurveInSketch(ellipse));
    ASSERT_TRUE(host.LastSketch());
    const std::vector<double> lines = Values(host.LastSketch().Get(), &ISketch::GetLines);
    // Five points would give 4 lines and 28 values.
    ASSERT_EQ(lines.size(), 7 * (points.size() - 1)); // one line from each point to the next
    EXPECT_NEAR(lines[0], points[0].x, 1e-12);
    // The last line's record starts at size - 7 with its start point, so size - 4 is the x of its
    // end point. Together with lines[0] this pins both ends of the chain.
    EXPECT_NEAR(lines[lines.size() - 4], points.back().x, 1e-12);
    MDLBody none;
    MIL_MODELER::CreateBodyFromSketches(nullptr, 1, &none); // closes the scratch document
    MIL_MODELER::ReleaseProcessModeler();
}

TEST(ModelerDocuments, EdgesDrawnOnTheFrontPlane) {
    HostPart host;
    // The three edges cover a closed circle, an open arc and a spline. The checks on the arcs rely
    // on the order in which they are added to the list below.
    const MDLEdge circle = EdgeWhere(Cylinder(), OnFloor);
    const MDLEdge half = EdgeWhere(SplitCylinder(), OnFloor);
    const MDLEdge spline = EdgeWhere(sr_test::SplineCopy(Cylinder()), OnFloor);
    ASSERT_TRUE(circle != nullptr && half != nullptr && spline != nullptr);
    mil_com_list edges;
    edges.Add(circle.Get());
    edges.Add(half.Get());
    edges.Add(spline.Get());
    ASSERT_TRUE(MIL_MODELER::SketchEdgesOnFrontPlane(edges, L"Edges"));
    kv::ComPtr<ISketch> sketch = host.LastSketch();
    ASSERT_TRUE(sketch);
    const std::vector<double> arcs = Values(sketch.Get(), &ISketch::GetArcs);
    // Each arc takes 11 values: the centre from 0, the start from 3, the end from 6 and the sense
    // at 10. The half circle is the second record, so its centre starts at 11, its start point at
    // 14 and its sense is at 21.
    ASSERT_EQ(arcs.size(), 22u); // the circle and the half circle
    // A full circle starts and ends at one point.
    EXPECT_NEAR(std::hypot(arcs[3] - arcs[6], arcs[4] - arcs[7]), 0.0, 1e-9);
    // The drawn half circle is the edge: it passes through the edge's middle, its start turned a
    // quarter about the centre in the drawn sense.
    double t0 = 0, t1 = 0;
    mil_vector edge_start{}, edge_end{}, middle{};
    ASSERT_TRUE(half.GetCurveParams(&t0, &t1, &edge_start, &edge_end).value);
    ASSERT_TRUE(half.GetParamInfo((t0 + t1) / 2, &middle, nullptr).value);
    // (rx, ry) runs from the centre to the start point. A quarter turn makes it (-ry, rx) for
    // sense 1 and (ry, -rx) for sense -1: from (0.01, 0) about the origin that is (0, 0.01) or (0,
    // -0.01). A half circle drawn to the wrong side would miss the edge's middle by its diameter.
    const double sense = arcs[21], rx = arcs[14] - arcs[11], ry = arcs[15] - arcs[12];
    EXPECT_NEAR(arcs[11] - sense * ry, middle.x, 1e-9);
    EXPECT_NEAR(arcs[12] + sense * rx, middle.y, 1e-9);
    // GetArcDirection names the side of the chord the middle lies on: for an arc up to half a
    // circle that is the opposite of its turn.
    EXPECT_EQ(MIL_MODELER::GetArcDirection(half) == MIL_ARC_COUNTER_CLOCKWISE ? 1.0 : -1.0, -sense);
    const std::vector<double> splines = Values(sketch.Get(), &ISketch::GetSplines);
    // 21 times 16 makes 336 values. Asserting the size first keeps the read of index 5 within
    // bounds.
    ASSERT_EQ(splines.size(), 21u * 16u);
    EXPECT_EQ(splines[5], 21.0);
}

TEST(ModelerDocuments, ArcDirectionFollowsTheSideOfTheChord) {
    const MDLEdge half = EdgeWhere(SplitCylinder(), OnFloor);
    ASSERT_TRUE(half != nullptr);
    // Either direction is accepted, as it depends on how the edge runs; only the unknown value
    // would be wrong for a real arc.
    const unsigned short direction = MIL_MODELER::GetArcDirection(half);
    EXPECT_TRUE(direction == MIL_ARC_COUNTER_CLOCKWISE || direction == MIL_ARC_CLOCKWISE);
    EXPECT_EQ(MIL_MODELER::GetArcDirection(MDLEdge()), MIL_ARC_DIRECTION_UNKNOWN);
    // A straight edge has no circle: the query fails.
    EXPECT_EQ(MIL_MODELER::GetArcDirection(EdgeWhere(Block(), [](const MDLEdge&) { return true; })),
              MIL_ARC_DIRECTION_UNKNOWN);
}

TEST(ModelerDocuments, TolerancesOfEntities) {
    const MDLBody block = Block();
    EXPECT_GE(MIL_MODELER::GetMaxTolerance(block.Get()), 0.0);
    // GetMaxTolerance takes any entity and has to find its kind itself, so its answer is compared
    // with the function made for that kind, here for a body and below for a face.
    EXPECT_EQ(MIL_MODELER::GetMaxTolerance(block.Get()), MIL_MODELER::GetBodyMaxTolerance(block));
    const MDLFace face = block.GetFirstFace().value;
    EXPECT_EQ(MIL_MODELER::GetMaxTolerance(face.Get()), MIL_MODELER::GetFaceMaxTolerance(face));
    // A loop is none of the four kinds.
    EXPECT_EQ(MIL_MODELER::GetMaxTolerance(face.GetFirstLoop().value.Get()), 0.0);
    // Null is a permitted input and gives 0, the same answer as for an unsupported kind.
    EXPECT_EQ(MIL_MODELER::GetMaxTolerance(nullptr), 0.0);
}

// A tessellation whose run never succeeds; nothing else of it is asked for.
class FailingTessellation final : public mil_test::DispatchStub<ITessellation> {
public:
    // All settings succeed, so the code under test gets as far as Tessellate and fails there and
    // not earlier. The two getters leave their outputs unwritten.
    HRESULT get_CurveChordTolerance(double*) override { return S_OK; }
    HRESULT put_CurveChordTolerance(double) override { return S_OK; }
    HRESULT put_CurveChordAngle(double) override { return S_OK; }
    HRESULT put_SurfaceTolerance(double) override { return S_OK; }
    HRESULT put_SurfaceAngle(double) override { return S_OK; }
    HRESULT get_MaxDeviation(double*) override { return S_OK; }
    HRESULT put_MaxDeviation(double) override { return S_OK; }
    HRESULT put_NeedFaceFacetMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedFacetFinMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedFinVertexMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedVertexPoints(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_NeedEdgeFinMap(VARIANT_BOOL) override { return S_OK; }
    HRESULT put_ImprovementLevel(LONG) override { return S_OK; }
    // Reports the failure through the flag alone while the call itself returns S_OK, so a caller
    // that looks only at the HRESULT would take the run for finished.
    HRESULT Tessellate(VARIANT_BOOL* done) override {
        *done = 0;
        return S_OK;
    }
    // The readers fail as well, so nothing can be collected from the unfinished run.
    HRESULT GetFacetCount(IFace2*, LONG*) override { return E_FAIL; }
    HRESULT GetFacets(IFace2*, VARIANT*) override { return E_FAIL; }
    HRESULT GetFinCount(LONG, LONG*) override { return E_FAIL; }
    HRESULT GetFins(LONG, VARIANT*) override { return E_FAIL; }
    HRESULT GetFinVertices(LONG, VARIANT*) override { return E_FAIL; }
    HRESULT GetVertexPoint(LONG, VARIANT*) override { return E_FAIL; }
};

TEST(ModelerDocuments, TessellateFaces) {
    const MDLBody block = Block();
    mil_com_list faces;
    block.GetAllFaces(&faces);
    mil_list facets;
    // Starts as -1 and false, neither of which is expected, so the first call has to write both
    // fields to pass.
    mil_bool_result result{-1, false};
    MIL_MODELER::TessellateFaces(&result, block, faces, 0.0, 0.0, &facets);
    EXPECT_EQ(result.status, MIL_OK);
    EXPECT_TRUE(result.value);
    // A block has 6 sides, which makes 6 x 2 = 12 facets.
    EXPECT_EQ(facets.GetCount(), 12); // two triangles per side
    // The facets belong to the caller once they are in the list. They are cast back to
    // MILTessFacet because delete needs the real type.
    for (int i = 0; i < facets.GetCount(); ++i)
        delete static_cast<MILTessFacet*>(facets.GetAt(i));

    // The host refuses a face of another body: no run, status 0 and true, nothing added.
    mil_com_list foreign;
    foreign.Add(Cylinder().GetFirstFace().value.Get());
    mil_list none;
    MIL_MODELER::TessellateFaces(&result, block, foreign, 0.0, 0.0, &none);
    EXPECT_EQ(result.status, MIL_OK);
    EXPECT_TRUE(result.value);
    EXPECT_EQ(none.GetCount(), 0);

    // A run the host does not finish: status 0 and true, nothing added.
    auto* failing = new ForwardingBody(block.Get());
    // Replaces only the tessellation of the wrapped block. The new object's first reference passes
    // to the caller through out.
    failing->tessellation_answer = [](VARIANT, ITessellation** out) {
        *out = new FailingTessellation;
        return S_OK;
    };
    MDLBody wrapped(failing);
    // Gives up the creator's reference; from here on wrapped alone keeps the body alive, so
    // failing must not be used after wrapped is gone.
    failing->Release();
    MIL_MODELER::TessellateFaces(&result, wrapped, faces, 0.0, 0.0, &none);
    EXPECT_EQ(result.status, MIL_OK);
    EXPECT_TRUE(result.value);
    EXPECT_EQ(none.GetCount(), 0);

    // Declared just before the call on a null body, so that exactly one text is expected. This is
    // the one case here that reports a status other than MIL_OK.
    FailureTexts texts;
    MIL_MODELER::TessellateFaces(&result, MDLBody(), faces, 0.0, 0.0, &none);
    EXPECT_EQ(result.status, MIL_NULL_ENTITY);
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_NE(texts.texts[0].find("Accessing Null Entity"), std::string::npos);
}

TEST(ModelerDocuments, CollectionsAreEmpty) {
    const MDLBody block = Block();
    // Both functions answer true even for a block and a face that plainly have geometry, so a
    // caller cannot use them to ask whether a body has faces.
    EXPECT_TRUE(MIL_MODELER::BodyCollectionIsEmpty(block));
    EXPECT_TRUE(MIL_MODELER::FaceCollectionIsEmpty(block.GetFirstFace().value));
}

TEST(ModelerDocuments, BodySavedAsAPartOpensWithItsVolume) {
    HostPart host;
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "ModelerDocuments_saved_body.kvlprt";
    // Clears a file left by an earlier run, which could otherwise satisfy the check even if
    // nothing was saved. A missing file is no error for remove.
    std::filesystem::remove(path);
    ASSERT_TRUE(MIL_MODELER::SaveBodyAsPart(Block(), path.wstring().c_str())); // 0.01 x 0.02 x 0.03
    std::ostringstream out, error;
    EXPECT_EQ(kv::host::RunKelvane({"info", path.string()}, out, error), 0) << error.str();
    // 0.01 x 0.02 x 0.03 is 0.000006 cubic metres, printed with nine decimals. The file is read
    // through the host's own info command, so the check covers what was really written to disk.
    EXPECT_NE(out.str().find("volume 0.000006000 m^3"), std::string::npos) << out.str();
    std::filesystem::remove(path);
    EXPECT_FALSE(MIL_MODELER::SaveBodyAsPart(MDLBody(), path.wstring().c_str()));
}

TEST(ModelerDocuments, ProfileSweptAlongItsGuideSketchGivesTheBodyAndClosesTheScratchDocument) {
    HostPart host;
    IModeler* raw = kv::host::CreateModeler();
    const MIL_MODELER process(raw); // the first one made: the process modeler
    raw->Release();
    // A 10 x 20 mm rectangle of four straight curves, each drawn through its two ends.
    const mil_vector corners[5] = {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.02, 0}, {0, 0.02, 0}, {0, 0, 0}};
    // The vector gets its full size at once and lives to the end of the test, so the curves handed
    // to the list as bare pointers stay held.
    std::vector<MDLCurve> sides(4);
    mil_com_list curves;
    std::vector<double> points;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(MIL_MODELER::CreateLineSegment(corners[i], corners[i + 1], &sides[i]));
        curves.Add(sides[i].Get());
        // Six numbers per curve, start then end, in the order of the curves: 24 in all for the
        // four sides.
        points.insert(points.end(), {corners[i].x, corners[i].y, corners[i].z, corners[i + 1].x,
                                     corners[i + 1].y, corners[i + 1].z});
    }
    auto documents = [&host] {
        kv::ComPtr<IEnumDocuments> all;
        host.application->EnumDocuments(all.ReleaseAndGetAddressOf());
        int count = 0;
        kv::ComPtr<IModelDoc2> document;
        // Fetches one document at a time. ReleaseAndGetAddressOf drops the previous one on each
        // pass, so counting leaves no references behind, and a missing enumerator counts as 0.
        while (all && all->Next(1, document.ReleaseAndGetAddressOf(), nullptr) == S_OK)
            ++count;
        return count;
    };
    // Taken before the profile sketch opens the scratch document, so an equal count at the end
    // shows that it was closed.
    const int before = documents();
    ASSERT_TRUE(MIL_MODELER::CreateProfileSketch(1, curves, points.data(), 0));
    // Three points straight up the z axis from 0 to 0.03. The guide must follow the profile,
    // because without a scratch document CreateGuideSketch returns false.
    ASSERT_TRUE(
        MIL_MODELER::CreateGuideSketch(3, std::vector<double>{0, 0, 0, 0, 0, 0.015, 0, 0, 0.03}.data()));
    MDLBody body;
    kv::ComPtr<IModeler> modeler;
    // std::addressof gives the address of the smart pointer object itself, whatever its class
    // makes of the & operator.
    ASSERT_TRUE(MIL_MODELER::CreateBodyFromSketches(std::addressof(modeler), 1, &body));
    EXPECT_TRUE(modeler != nullptr);
    ASSERT_TRUE(body != nullptr);
    double values[12] = {};
    mil_vector centre{};
    ASSERT_TRUE(body.GetMassProperties(&centre, values).value);
    EXPECT_NEAR(values[0], 0.01 * 0.02 * 0.03, 1e-10);
    // Half the sweep length of 0.03, so the body starts at the profile and rises along the guide.
    EXPECT_NEAR(centre.z, 0.015, 1e-6);
    EXPECT_EQ(documents(), before);
    MIL_MODELER::ReleaseProcessModeler();
}

TEST(ModelerDocuments, BodyThroughATemporaryFeatureOutlivesTheFeature) {
    HostPart host;
    MDLBody body;
    ASSERT_TRUE(MIL_MODELER::GetBodyThroughFeature(Block(), &body, -1));
    ASSERT_TRUE(body != nullptr);
    mil_com_list left;
    ASSERT_TRUE(mil_doc_bodies(&left, MIL_DOC_BODIES_ALL));
    EXPECT_EQ(left.GetCount(), 0); // the temporary feature is gone with its body
    double values[9] = {};
    // The centre may be null when only the values are wanted; values[0] is the volume.
    ASSERT_TRUE(body.GetMassProperties(nullptr, values).value);
    EXPECT_NEAR(values[0], 0.01 * 0.02 * 0.03, 1e-12);
    // body still holds the result of the first call, so the null check after this failing call
    // shows that it is reset and not left with the old body.
    EXPECT_FALSE(MIL_MODELER::GetBodyThroughFeature(MDLBody(), &body, -1));
    EXPECT_TRUE(body == nullptr);
}

TEST(ModelerDocuments, SketchBodyWithoutScratchDocument) {
    HostPart host;
    EXPECT_FALSE(MIL_MODELER::CreateGuideSketch(2, std::vector<double>{0, 0, 0, 0, 0, 0.01}.data()));
    MDLBody body;
    kv::ComPtr<IModeler> modeler;
    // Having nothing to build counts as success here, so callers must test the body as well as the
    // return value.
    EXPECT_TRUE(MIL_MODELER::CreateBodyFromSketches(std::addressof(modeler), 1, &body));
    EXPECT_TRUE(body == nullptr);
}

} // namespace
