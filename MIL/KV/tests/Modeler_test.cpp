// The modeler services: the process-wide modeler, the primitive constructions and the facet
// reader, on the host's modeler behind a counting double.
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/modeler.h"
#include "MIL/KV/tests/ForwardingModeler.h"
#include "MIL/MilComList.h"
#include "MIL/MilList.h"
#include "host/api/ITessellation.h"
#include "host/app/Examples.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace mdl_test;
using mil_test::ForwardingModeler;

/// A MIL_MODELER over a counting double that is the process-wide modeler while it lives.
struct ProcessModeler {
    // The member order matters: host is declared before modeler, so it is set when modeler is
    // built from it. Releasing here gives up the creator's reference and leaves the modeler
    // objects to keep the double alive.
    ProcessModeler() : host(new ForwardingModeler), modeler(host) { host->Release(); }
    // The process-wide slot holds a reference of its own and keeps its first modeler, so without
    // this release the double would outlive the test and the next ProcessModeler would not take
    // the slot.
    ~ProcessModeler() { MIL_MODELER::ReleaseProcessModeler(); }
    // A bare pointer for reading the call counters. After the constructor it owns nothing, so use
    // it only while this struct lives.
    ForwardingModeler* host;
    MIL_MODELER modeler;
};

TEST(Modeler, TheFirstModelerStaysTheProcessModelerUntilReleased) {
    // An earlier test may have left a modeler in the slot, and then first would not be the one
    // that takes it.
    MIL_MODELER::ReleaseProcessModeler();
    auto* first = new ForwardingModeler;
    auto* second = new ForwardingModeler;
    {
        // Declarators in one declaration are initialised from left to right, so a claims the
        // process-wide slot and b finds it taken. Object b still works on its own host.
        MIL_MODELER a(first), b(second);
        EXPECT_EQ(mil_process_modeler(), first);
        EXPECT_EQ(b.GetModeler(), second);
        EXPECT_FALSE(b.IsNullModeler());
        EXPECT_TRUE(b.IsNullDocument());
        // A default-constructed modeler stays without a host even while a process-wide modeler
        // exists; it does not fall back to it.
        EXPECT_TRUE(MIL_MODELER().IsNullModeler());
    }
    // The process-wide modeler keeps its own reference past the objects.
    EXPECT_EQ(mil_process_modeler(), first);
    MIL_MODELER::ReleaseProcessModeler();
    EXPECT_EQ(mil_process_modeler(), nullptr);
    // These drop the references the test has held since new. Holding them this long keeps the
    // address comparisons above valid whatever the modelers release.
    first->Release();
    second->Release();
}

TEST(Modeler, LinesCirclesAndArcsRefuseDegenerateInputBeforeTheHost) {
    ProcessModeler p;
    MDLCurve curve;
    // A length of 5e-9 counts as no line at all, while 0.01 further down is accepted, so the limit
    // for a degenerate line lies between the two.
    p.modeler.CreateLine(&curve, {0, 0, 0}, {5e-9, 0, 0});
    EXPECT_EQ(curve.Get(), nullptr);
    p.modeler.CreateLineThroughPoints(&curve, {0, 0, 0}, {0, 5e-9, 0});
    EXPECT_EQ(curve.Get(), nullptr);
    // The circle has two ways to be degenerate: here the radius is zero with a good axis, and in
    // the next call the axis is zero with a good radius.
    p.modeler.CreateCircleAtPoint(&curve, {0, 0, 0}, {0, 0, 1}, 0.0, {0.01, 0, 0});
    EXPECT_EQ(curve.Get(), nullptr);
    p.modeler.CreateCircleAtPoint(&curve, {0, 0, 0}, {0, 0, 0}, 0.01, {0.01, 0, 0});
    EXPECT_EQ(curve.Get(), nullptr);
    // Both arc ends lie properly at radius 0.01 from the centre, so the zero axis is the one
    // reason left for a refusal.
    p.modeler.CreateArc(&curve, {0, 0, 0}, {0, 0, 0}, 0.01, {0.01, 0, 0}, {0, 0.01, 0});
    EXPECT_EQ(curve.Get(), nullptr);
    // A null curve alone could also mean that the host was asked and failed. The zero count shows
    // that the checks come before any host call.
    EXPECT_EQ(p.host->TotalCalls(), 0);

    p.modeler.CreateLine(&curve, {0, 0, 0}, {0.01, 0, 0});
    ASSERT_NE(curve.Get(), nullptr);
    int kind = -1;
    curve.GetType(&kind);
    EXPECT_EQ(kind, MIL_CURVE_LINE);
    // Calls are counted under the host's method names, which do not describe the result: a line is
    // counted as CreateCylinderBody, and a line through two points as CreateSecondSolid. The
    // strings must match the double's names exactly.
    EXPECT_EQ(p.host->Calls("CreateCylinderBody"), 1);
    p.modeler.CreateLineThroughPoints(&curve, {0, 0, 0}, {0, 0.01, 0});
    ASSERT_NE(curve.Get(), nullptr);
    EXPECT_EQ(p.host->Calls("CreateSecondSolid"), 1);
}

TEST(Modeler, CircleAtPointIsClosedAndStartsAtThePoint) {
    ProcessModeler p;
    // The start lies on the circle: its x is 0.02, the centre's x is 0.01, and the difference is
    // the radius 0.01. The y and z values equal the centre's.
    const mil_vector start = {0.02, 0.01, 0.005};
    // Both circle entries have to give the same closed curve, so one body of checks runs for each;
    // the flag is printed on failure to tell which entry broke.
    for (bool copy : {false, true}) {
        MDLCurve circle;
        if (copy)
            p.modeler.CreateCircleCopy(&circle, {0.01, 0.01, 0.005}, {0, 0, 1}, 0.01, start);
        else
            p.modeler.CreateCircleAtPoint(&circle, {0.01, 0.01, 0.005}, {0, 0, 1}, 0.01, start);
        ASSERT_NE(circle.Get(), nullptr) << copy;
        double t0 = 0, t1 = 0;
        bool closed = false;
        ASSERT_TRUE(circle.GetEndParams(&t0, &t1, &closed, nullptr).value);
        EXPECT_TRUE(closed);
        mil_vector a{}, b{};
        circle.Evaluate(t0, &a, nullptr);
        circle.Evaluate(t1, &b, nullptr);
        // On a closed circle both ends of the parameter range fall on the same point, so checking
        // t0 and t1 proves where the seam is as well as the closure.
        EXPECT_LT(mil_vector_distance(&a, &start), 1e-9);
        EXPECT_LT(mil_vector_distance(&b, &start), 1e-9);
    }
    // The negated axis puts the arc on the other side of its chord.
    MDLCurve left, right;
    // The ends are opposite points of the circle, so both ways round are half turns of equal
    // length and the axis alone decides. About +z the arc runs from x = 0.01 over y = 0.01 to x =
    // -0.01.
    p.modeler.CreateArc(&left, {0, 0, 0}, {0, 0, 1}, 0.01, {0.01, 0, 0}, {-0.01, 0, 0});
    p.modeler.CreateArc(&right, {0, 0, 0}, {0, 0, -1}, 0.01, {0.01, 0, 0}, {-0.01, 0, 0});
    double t0 = 0, t1 = 0;
    mil_vector m{};
    left.GetEndParams(&t0, &t1, nullptr, nullptr);
    // The middle of the range is a quarter turn from the start, where the two arcs are furthest
    // apart: y is 0.01 on one and -0.01 on the other.
    left.Evaluate((t0 + t1) / 2, &m, nullptr);
    EXPECT_NEAR(m.y, 0.01, 1e-9);
    right.GetEndParams(&t0, &t1, nullptr, nullptr);
    right.Evaluate((t0 + t1) / 2, &m, nullptr);
    EXPECT_NEAR(m.y, -0.01, 1e-9);
}

TEST(Modeler, CombineBodiesSendsAnUnknownKindAsSew) {
    ProcessModeler p;
    mil_com_list bodies;
    // Each block has a volume of 0.01 cubed, or 1e-6, and the second is shifted by half a width in
    // x, so they share 0.5e-6.
    MDLBody a = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01), b = BlockAt(0.005, 0, 0.01, 0.01, 0.01, 0.01);
    bodies.Add(a.Get());
    bodies.Add(b.Get());
    MDLBody out;
    constexpr int kNoKind = 7;
    // Only the kind that reached the host is checked here. The body is not, as the point is how
    // the kind is mapped.
    p.modeler.CombineBodies(&out, bodies, kNoKind, false);
    EXPECT_EQ(p.host->last_kind, kv::host::kCombineSew);
    p.modeler.CombineBodies(&out, bodies, kv::host::kCombineUnite, false);
    EXPECT_EQ(p.host->last_kind, kv::host::kCombineUnite);
    ASSERT_NE(out.Get(), nullptr);
    double values[9] = {};
    out.GetMassProperties(nullptr, values);
    // The first mass property is the volume. The union counts the shared half once: 1e-6 + 1e-6 -
    // 0.5e-6 = 1.5e-6.
    EXPECT_NEAR(values[0], 1.5e-6, 1e-12);
    // Without a host the call still returns a pointer that can be dereferenced, and the body
    // behind it is null.
    EXPECT_EQ(MIL_MODELER().CombineBodies(&out, bodies, kv::host::kCombineUnite, false)->Get(), nullptr);
}

TEST(Modeler, PlanesSheetsBlocksAndTheRecordedCalls) {
    ProcessModeler p;
    MDLSurface plane;
    ASSERT_TRUE(p.modeler.CreatePlaneSurface({0, 0, 0.01}, {0, 0, 1}, &plane));
    // The sheet takes its size from the parameter ranges: 0.02 along u and 0.04 along v, which
    // gives the area 0.0008 expected below.
    mil_par_box range = {{-0.01, 0.01, 0}, {-0.02, 0.02, 0}};
    MDLBody sheet;
    ASSERT_TRUE(p.modeler.CreateSheetFromSurface(plane, range, &sheet));
    EXPECT_NEAR(Faces(sheet).front().GetArea().value, 0.0008, 1e-12);

    mil_box box = {{0.0, 0.02, 0}, {0.0, 0.01, 0}, {0.0, 0.03, 0}};
    MDLBody block;
    p.modeler.CreateBlockBody(&block, {0, 0, 1}, box);
    ASSERT_NE(block.Get(), nullptr);
    mil_box_result got = block.GetBox();
    EXPECT_NEAR(got.value.x.low, 0.0, 1e-9);
    EXPECT_NEAR(got.value.z.high, 0.03, 1e-9);

    // The face lies on its own surface, not on the plane above it.
    const MDLFace top = Faces(sheet).front();
    EXPECT_TRUE(p.modeler.CheckFaceSurfacePair(top, plane, 1));
    MDLSurface other;
    // This plane is parallel to the sheet and 0.01 above it, so a check that compared normals
    // alone would wrongly accept the pair.
    p.modeler.CreatePlaneSurface({0, 0, 0.02}, {0, 0, 1}, &other);
    EXPECT_FALSE(p.modeler.CheckFaceSurfacePair(top, other, 0));

    MDLBody none;
    EXPECT_EQ(p.modeler.GetBodyFromValue(&none, 42)->Get(), nullptr);
    EXPECT_EQ(p.modeler.SetModelerValue(0.5), 1);
    EXPECT_EQ(p.modeler.ResetModelerValue(), 1);
}

TEST(Modeler, ClassifyFaceSetsSortsFacesOnAndOffTheOtherSet) {
    ProcessModeler p;
    // Two blocks side by side: each has one face on the other's.
    MDLBody a = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01), b = BlockAt(0.01, 0, 0.01, 0.01, 0.01, 0.01);
    mil_com_list first, second, on1, off1, on2, off2;
    // A block has six faces, which is where the totals of 6 below come from.
    a.GetAllFaces(&first);
    b.GetAllFaces(&second);
    ASSERT_TRUE(p.modeler.ClassifyFaceSets(first, second, &on1, &off1, &on2, &off2));
    // Touching faces and the coplanar neighbours: top, bottom, front, back share surfaces.
    EXPECT_EQ(on1.GetCount() + off1.GetCount(), 6);
    // The sums show that the second set is split without loss: a face that went to neither list,
    // or to both, would change the total.
    EXPECT_EQ(on2.GetCount() + off2.GetCount(), 6);
    // For the first set both lists must be non-empty. The bounds are loose because coplanar
    // neighbours, and not just the touching face, may count as lying on the other set.
    EXPECT_GE(on1.GetCount(), 1);
    EXPECT_GE(off1.GetCount(), 1);
}

/// A tessellation that answers a facet count for an object that is no face.
class CountingTessellation final : public mil_test::DispatchStub<ITessellation> {
public:
    // Neither pointer gets an extra reference, so the caller must keep the inner tessellation and
    // the stranger alive for as long as this object is used.
    CountingTessellation(ITessellation* inner, IUnknown* stranger) : inner_(inner), stranger_(stranger) {}
    HRESULT get_CurveChordTolerance(double* v) override { return inner_->get_CurveChordTolerance(v); }
    HRESULT put_CurveChordTolerance(double v) override { return inner_->put_CurveChordTolerance(v); }
    HRESULT put_CurveChordAngle(double v) override { return inner_->put_CurveChordAngle(v); }
    HRESULT put_SurfaceTolerance(double v) override { return inner_->put_SurfaceTolerance(v); }
    HRESULT put_SurfaceAngle(double v) override { return inner_->put_SurfaceAngle(v); }
    HRESULT get_MaxDeviation(double* v) override { return inner_->get_MaxDeviation(v); }
    HRESULT put_MaxDeviation(double v) override { return inner_->put_MaxDeviation(v); }
    HRESULT put_NeedFaceFacetMap(VARIANT_BOOL v) override { return inner_->put_NeedFaceFacetMap(v); }
    HRESULT put_NeedFacetFinMap(VARIANT_BOOL v) override { return inner_->put_NeedFacetFinMap(v); }
    HRESULT put_NeedFinVertexMap(VARIANT_BOOL v) override { return inner_->put_NeedFinVertexMap(v); }
    HRESULT put_NeedVertexPoints(VARIANT_BOOL v) override { return inner_->put_NeedVertexPoints(v); }
    HRESULT put_NeedEdgeFinMap(VARIANT_BOOL v) override { return inner_->put_NeedEdgeFinMap(v); }
    HRESULT put_ImprovementLevel(LONG v) override { return inner_->put_ImprovementLevel(v); }
    HRESULT Tessellate(VARIANT_BOOL* done) override { return inner_->Tessellate(done); }
    HRESULT GetFacetCount(IFace2* face, LONG* count) override {
        // The match is by address after the cast to IUnknown, with no query for identity, so the
        // stranger has to be the same pointer that the walk passes in. The count must not be zero,
        // because the walk skips entries without facets and would never reach its check for a
        // face.
        if (static_cast<IUnknown*>(face) == stranger_) {
            *count = 2;
            return S_OK;
        }
        return inner_->GetFacetCount(face, count);
    }
    HRESULT GetFacets(IFace2* face, VARIANT* ids) override { return inner_->GetFacets(face, ids); }
    HRESULT GetFinCount(LONG facet, LONG* count) override { return inner_->GetFinCount(facet, count); }
    HRESULT GetFins(LONG facet, VARIANT* ids) override { return inner_->GetFins(facet, ids); }
    HRESULT GetFinVertices(LONG fin, VARIANT* ids) override { return inner_->GetFinVertices(fin, ids); }
    HRESULT GetVertexPoint(LONG vertex, VARIANT* point) override {
        return inner_->GetVertexPoint(vertex, point);
    }

private:
    ITessellation* inner_;
    IUnknown* stranger_;
};

void DeleteFacets(mil_list* facets) {
    // The list holds bare pointers, so whoever collected the facets must delete them. Emptying it
    // afterwards leaves no dangling entries, and the same list can be filled again.
    for (int i = 0; i < facets->GetCount(); ++i)
        delete static_cast<MILTessFacet*>(facets->GetAt(i));
    facets->RemoveAll();
}

TEST(Modeler, CollectTessFacetsSharesCornersSkipsFacelessAndStopsAtANonFace) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    // The second block coincides with the first in space but is a separate object, so its faces
    // must be told apart by identity and not by position.
    MDLBody other = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    const std::vector<MDLFace> faces = Faces(block);
    // Only the first face is tessellated: the foreign face has no facets in it.
    VARIANT list;
    VariantInit(&list);
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    LONG index = 0;
    // For VT_DISPATCH elements the interface pointer itself is passed, not its address, and the
    // array takes its own reference. The MDLFace keeps the one it had.
    SafeArrayPutElement(array, &index, faces[0].Get());
    V_VT(&list) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(&list) = array;
    ITessellation* made = nullptr;
    ASSERT_EQ(block->GetTessellation(list, &made), S_OK);
    // Clearing the variant destroys the array and releases the face reference in it, so the array
    // needs no separate destroy call.
    VariantClear(&list);
    VARIANT_BOOL done = 0;
    made->Tessellate(&done);

    const MDLFace foreign = Faces(other).front();
    // The face without facets comes first, so the facets of the second entry are found only if the
    // walk skips it and goes on.
    IUnknown* entries[2] = {foreign.Get(), faces[0].Get()};
    mil_list facets;
    mil_bool_result result{};
    MIL_MODELER::CollectTessFacets(&result, 2, entries, made, &facets);
    EXPECT_EQ(result.status, MIL_OK);
    EXPECT_TRUE(result.value);
    ASSERT_EQ(facets.GetCount(), 2); // the square face: two triangles
    // Two triangles have six corner slots. A set of pointers counts the distinct vertex objects,
    // so it would hold six if each triangle made its own corners.
    std::set<FRTessVertex*> corners;
    for (int i = 0; i < facets.GetCount(); ++i) {
        auto* facet = static_cast<MILTessFacet*>(facets.GetAt(i));
        EXPECT_EQ(facet->GetFace(), faces[0].Get());
        FRTessVertex* v[3];
        facet->GetVertices(v);
        corners.insert(v, v + 3);
    }
    EXPECT_EQ(corners.size(), 4u); // the diagonal's two corners are shared
    // The list must be empty before the second walk, whose check expects a count of zero.
    DeleteFacets(&facets);

    // An edge with facets (as a host might claim) stops the walk with status 2.
    mil_com_list edges;
    block.GetAllEdges(&edges);
    auto* counting = new CountingTessellation(made, static_cast<IUnknown*>(edges.GetAt(0)));
    IUnknown* mixed[2] = {static_cast<IUnknown*>(edges.GetAt(0)), faces[0].Get()};
    // This must exist before the call, since it gathers the failure texts that are reported during
    // the walk.
    FailureTexts failures;
    MIL_MODELER::CollectTessFacets(&result, 2, mixed, counting, &facets);
    EXPECT_EQ(result.status, MIL_NULL_ENTITY);
    ASSERT_EQ(failures.texts.size(), 1u);
    EXPECT_TRUE(IsReport(failures.texts[0], "Accessing Null Entity", "MIL/KV/modeler.cpp"));
    // The face after the edge does have facets, so an empty list proves that the walk stopped at
    // the edge and did not merely skip it.
    EXPECT_EQ(facets.GetCount(), 0);
    // The wrapper goes first because it forwards to made without holding a reference to it.
    counting->Release();
    made->Release();
}

TEST(Modeler, WithTheProcessModelerABlockSplitsThroughItsMiddle) {
    // The object is not used by name, but SplitByPlane takes no modeler argument, so the
    // process-wide one has to be in place.
    ProcessModeler p;
    MDLBody block = BlockAt(0, 0, 0.01, 0.02, 0.01, 0.01);
    mil_com_list front, back;
    // The block is 0.02 wide and centred on x = 0, so a plane through x = 0 with its normal along
    // x cuts it in two, with one body on each side.
    ASSERT_TRUE(block.SplitByPlane({0, 0, 0.005}, {1, 0, 0}, &front, &back).value);
    EXPECT_EQ(front.GetCount(), 1);
    EXPECT_EQ(back.GetCount(), 1);
}

TEST(Modeler, TheSymmetricExampleIsSymmetricAboutItsRightPlaneOnly) {
    ProcessModeler p;
    const kv::host::DocumentData data = kv::host::SymmetricExample();
    ASSERT_FALSE(data.bodies.empty());
    IBody2* raw = kv::host::CreateTemporaryBody(data.bodies[0].shape, nullptr, L"");
    // The wrapper takes its own reference, so the one that came with the new body is released
    // straight after.
    MDLBody body(raw);
    raw->Release();
    // The Right Plane is the plane x = 0.
    EXPECT_TRUE(mil_body_symmetric(body, {1, 0, 0}, {0, 0, 0}));
    // The normal is the same and only the point has moved, by 0.03 along x, so this fails if the
    // plane's position is ignored.
    EXPECT_FALSE(mil_body_symmetric(body, {1, 0, 0}, {0.03, 0, 0}));
}

TEST(Modeler, VertexFacesListsEachFaceAroundACornerOnce) {
    MDLBody block = BlockAt(0, 0, 0.01, 0.01, 0.01, 0.01);
    mil_com_list vertices;
    block.GetAllVertices(&vertices);
    ASSERT_GT(vertices.GetCount(), 0);
    const MDLVertex corner(static_cast<IVertex*>(vertices.GetAt(0)));
    mil_com_list faces, edges;
    const mil_int_result found = mil_vertex_faces(corner, &faces);
    EXPECT_EQ(found.status, MIL_OK);
    // Three faces and three edges meet at a block's corner. A walk that listed a face once for
    // each of its edges at the corner would find six.
    EXPECT_EQ(found.value, 3);
    EXPECT_EQ(mil_vertex_edges(corner, &edges).value, 3);
    mil_vector_result point{};
    EXPECT_EQ(mil_vertex_point(corner, &point)->status, MIL_OK);
}

} // namespace
