// Public surface codes, the host's point-on-face test and face box body, a face's B-spline form
// and the largest of several bodies.
#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/FRTessFacet.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilGeometryQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/KV/MDL/tests/SrTestBodies.h"
#include "host/api/IFace.h"
#include "platform/com/RefCounted.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using mdl_test::Faces;

// Only the value of the result is passed on and the status is dropped, so a failed query shows up
// solely through the surface that comes back.
MDLSurface SurfaceOf(const MDLFace& face) {
    return face.GetSurface().value;
}

// The plate's top face (z 0.005).
MDLFace PlateTop(const MDLBody& plate) {
    // Takes the first planar face that lies wholly above z 0.004. The test is on the low end of
    // the box: a side wall also reaches up to 0.005 but starts further down, so it is passed over.
    for (const MDLFace& face : mdl_test::FacesOfKind(plate, MIL_SURFACE_PLANE)) {
        const mil_box box = face.GetBox().value;
        if (box.z.low > 0.004)
            return face;
    }
    // An empty face, equal to nullptr, reports that no plane lay high enough.
    return {};
}

// A face whose packed trim array is given; it answers nothing else.
class PackedFace final : public kv::com::RefCounted<IFace2> {
public:
    // Takes the values by copy and moves them in, so one array such as `good` can feed several
    // faces and stay unchanged.
    explicit PackedFace(std::vector<double> values) : values_(std::move(values)) {}
    // Builds a new array on each call and ignores both selector arguments. Ownership goes to the
    // caller, whose VariantClear frees it. With no values the call still succeeds and hands out an
    // array of zero elements.
    HRESULT GetPackedTrimData(VARIANT_BOOL, LONG, VARIANT* data) override {
        VariantInit(data);
        // The element count comes first and the lower bound second, so the indices run from 0 to
        // size - 1.
        SAFEARRAYBOUND bound{static_cast<ULONG>(values_.size()), 0};
        SAFEARRAY* array = SafeArrayCreate(VT_R8, 1, &bound);
        // SafeArrayPutElement copies the double and takes its index through a LONG pointer, hence
        // the LONG loop variable.
        for (LONG i = 0; i < static_cast<LONG>(values_.size()); ++i)
            SafeArrayPutElement(array, &i, &values_[i]);
        V_VT(data) = VT_ARRAY | VT_R8;
        V_ARRAY(data) = array;
        return S_OK;
    }
    // From here on each method fails with E_NOTIMPL and leaves its outputs unwritten, so a reader
    // that relied on anything but the packed array would get an error instead of invented data.
    HRESULT GetCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT SetDisplayOverride(LONG, double, double, double, VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }
    HRESULT GetType(LONG*) override { return E_NOTIMPL; }
    HRESULT GetSelectionType(LONG*) override { return E_NOTIMPL; }
    HRESULT Select(VARIANT_BOOL, LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT SelectWithData(VARIANT_BOOL, IDispatch*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT DeSelect(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT AttachTextItem(LONG, LONG, IDispatch*, LONG*) override { return E_NOTIMPL; }
    HRESULT GetComponent(IDispatch**) override { return E_NOTIMPL; }
    HRESULT GetFeature(IFeature**) override { return E_NOTIMPL; }
    HRESULT DefineAttribute(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT SetAttributeText(LONG, BSTR) override { return E_NOTIMPL; }
    HRESULT GetAttributeText(LONG, BSTR*) override { return E_NOTIMPL; }
    HRESULT RemoveAttribute(LONG, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT GetOwner(IDispatch**) override { return E_NOTIMPL; }
    HRESULT GetOwnerText(BSTR*) override { return E_NOTIMPL; }
    HRESULT FaceInSurfaceSense(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT IGetSurface(ISurface**) override { return E_NOTIMPL; }
    HRESULT IGetBox(double*) override { return E_NOTIMPL; }
    HRESULT IGetUVBounds(double*) override { return E_NOTIMPL; }
    HRESULT IGetClosestPointOn(double, double, double, double*) override { return E_NOTIMPL; }
    HRESULT GetArea(double*) override { return E_NOTIMPL; }
    HRESULT IGetNextFace(IFace2**) override { return E_NOTIMPL; }
    HRESULT IGetBody(IBody2**) override { return E_NOTIMPL; }
    HRESULT IGetFirstLoop(ILoop2**) override { return E_NOTIMPL; }
    HRESULT GetLoopCount(LONG*) override { return E_NOTIMPL; }
    HRESULT EnumLoops(IEnumLoops**) override { return E_NOTIMPL; }
    HRESULT GetEdgeCount(LONG*) override { return E_NOTIMPL; }
    HRESULT GetEdges(VARIANT*) override { return E_NOTIMPL; }
    HRESULT ICreateSheetBody(IBody2**) override { return E_NOTIMPL; }
    HRESULT GetFaceId(LONG*) override { return E_NOTIMPL; }
    HRESULT SetFaceId(LONG) override { return E_NOTIMPL; }
    HRESULT IsSame(IFace*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT IsCoincident(IFace*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT GetTessTriangleCount(LONG, LONG*) override { return E_NOTIMPL; }
    HRESULT IGetTessTriangles(LONG, float*) override { return E_NOTIMPL; }
    HRESULT SplitAlongCurveCount(ICurve*, LONG*, LONG*) override { return E_NOTIMPL; }
    HRESULT SplitAlongCurve(ICurve*, LONG, IEdge**, LONG, IFace2**) override { return E_NOTIMPL; }
    HRESULT GetMaterialPropertyValues(VARIANT*) override { return E_NOTIMPL; }
    HRESULT SetMaterialPropertyValues(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT RemoveMaterialProperty(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT GetSheetEntity(LONG, IDispatch**, IDispatch**) override { return E_NOTIMPL; }
    HRESULT IsPointOnFace(double, double, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT IGetBoxBody(const double*, const double*, IBody2**) override { return E_NOTIMPL; }
    HRESULT RemoveRedundantTopology(VARIANT_BOOL*) override { return E_NOTIMPL; }

private:
    std::vector<double> values_;
};

// Packs two ints into the bits of one double, `low` in the lower 32 bits and `high` in the upper.
// Each goes through uint32_t first, because a negative `low` would otherwise be sign-extended over
// the upper half: Pair(-50, 2) has the bits 0x00000002FFFFFFCE.
double Pair(int low, int high) {
    const std::uint64_t bits =
        static_cast<std::uint32_t>(low) | (std::uint64_t(static_cast<std::uint32_t>(high)) << 32);
    double value = 0.0;
    // Copies the bits as they are; a cast would convert the integer to a nearby floating-point
    // number and lose the pair.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Turns a newly created face into a handle that is its sole owner. The handle must take its
// reference before the creating one is released, or the count would reach zero and the face would
// be gone.
MDLFace Held(PackedFace* face) {
    MDLFace held(face);
    face->Release();
    return held;
}

TEST(MilGeometryQueries, PackedArraysOfHostFaces) {
    // A planar face with a hole: two loops of one edge each, a polynomial surface.
    const MDLBody plate = mdl_test::PlateWithHole();
    const MDLFace top = PlateTop(plate);
    ASSERT_NE(top, nullptr);
    void** elements = nullptr;
    // The answer is the dimension of the surface's control points: 3 for plain x, y, z, and 4 when
    // a weight is added, as for the cylinder below.
    EXPECT_EQ(mil_get_face_packed_block_value(top, &elements), 3);
    ASSERT_NE(elements, nullptr);
    int n = 0, m = 0, id = 0, loops = 0;
    double first = 0.0, second = 0.0;
    // The slots hold the bits of doubles although they are typed as pointers, so they are copied
    // out bytewise. This needs a pointer as wide as a double.
    std::memcpy(&first, &elements[0], sizeof first);
    std::memcpy(&second, &elements[1], sizeof second);
    mil_unpack_pair(first, &n, &m);
    mil_unpack_pair(second, &id, &loops);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(loops, 2);
    // The upper half of the first pair counts the trim curves, one for each edge of the face.
    EXPECT_EQ(m, mil_face_edge_count(top).value);

    // The tail reader ends on the array's own length; a cylinder's form is rational.
    VARIANT data;
    VariantInit(&data);
    // Asks the host directly for the same array, so that the expected length does not come from
    // the code under test.
    ASSERT_EQ(top.Get()->GetPackedTrimData(1, 0, &data), S_OK);
    const int length = static_cast<int>(kv::com::SafeArrayCount(V_ARRAY(&data)));
    VariantClear(&data);
    EXPECT_EQ(mil_get_face_packed_tail_value(top, &elements), length);
    // A cylinder's side is listed under the cone kind. The element output may be null when just
    // the dimension is wanted.
    EXPECT_EQ(mil_get_face_packed_block_value(mdl_test::FirstOfKind(mdl_test::Cylinder(), MIL_SURFACE_CONE),
                                              nullptr),
              4);
    EXPECT_TRUE(mil_discard_face_packed_array(top));
    // Without a face the dimension is 0 and there is nothing to discard, which is reported as
    // false.
    EXPECT_EQ(mil_get_face_packed_block_value(MDLFace(), nullptr), 0);
    EXPECT_FALSE(mil_discard_face_packed_array(MDLFace()));
}

TEST(MilGeometryQueries, PackedArrayIndicesOutsideTheCopyAnswerZero) {
    // One curve of 2 knots and 2 points (u, v), then the surface header (dimension 3) and the
    // surface part: 1 + 1 knots, 1 x 1 point, orders 1 x 1, ending on its length.
    const std::vector<double> good = {
        Pair(2, 1), Pair(7, 1), Pair(2, 2), Pair(2, 2), 0, 1, 0,   1,   0, 0, 1, 1,
        Pair(3, 0), Pair(1, 1), Pair(1, 1), Pair(1, 1), 0, 1, 0.5, 0.5, 1, 2, 3, Pair(24, 0)};
    // The array has 24 values: the curve part fills indices 0 to 11, the surface header starts at
    // 12 with the dimension 3, and index 23 packs the length 24. The two readers therefore answer
    // 3 and 24, and the cases below are judged against this baseline.
    EXPECT_EQ(mil_get_face_packed_block_value(Held(new PackedFace(good)), nullptr), 3);
    EXPECT_EQ(mil_get_face_packed_tail_value(Held(new PackedFace(good)), nullptr), 24);

    struct Case {
        const char* what;
        std::vector<double> values;
    };
    // Dropping index 23 removes just the closing length. The dimension at index 12 is still there,
    // so this array is put to the tail reader alone.
    std::vector<double> short_tail = good;
    short_tail.pop_back();
    // Each array announces something it cannot hold: five curves in two values, 1000000 knots in
    // five values, or counts below zero that would lead an index backwards. 0x7fffffff is the
    // largest int, so multiplying it by a header size no longer fits 32 bits.
    const Case cases[] = {
        {"empty", {}},
        {"curve headers past the end", {Pair(2, 5), Pair(7, 1)}},
        {"knot count past the end", {Pair(2, 1), Pair(7, 1), Pair(1000000, 2), Pair(2, 2), 0}},
        {"negative counts", {Pair(2, 1), Pair(7, 1), Pair(-50, 2), Pair(2, 2), 0, 0, 0, 0}},
        {"negative header", {Pair(-9, 1), Pair(7, 1)}},
        {"huge curve count", {Pair(2, 0x7fffffff), Pair(7, 1)}},
    };
    // Each call gets a face of its own, so neither reader can lean on an array fetched for the
    // other.
    for (const Case& c : cases) {
        EXPECT_EQ(mil_get_face_packed_block_value(Held(new PackedFace(c.values)), nullptr), 0) << c.what;
        EXPECT_EQ(mil_get_face_packed_tail_value(Held(new PackedFace(c.values)), nullptr), 0) << c.what;
    }
    // The surface part reaches past the copy.
    EXPECT_EQ(mil_get_face_packed_tail_value(Held(new PackedFace(short_tail)), nullptr), 0);
    std::vector<double> wide = good;
    // Index 14 is one of the size pairs in the surface header. Read as a point grid, 40000 x 40000
    // is 1,600,000,000 and still fits an int, but three doubles for each point make 4,800,000,000,
    // which does not. The bounds check has to hold for such products too.
    wide[14] = Pair(40000, 40000);
    EXPECT_EQ(mil_get_face_packed_tail_value(Held(new PackedFace(wide)), nullptr), 0);
}

TEST(MilGeometryQueries, PublicCodesOfHostAndSplineFaces) {
    EXPECT_EQ(mil_get_surface_type(MDLSurface()), MIL_SURFACE_CLASS_UNKNOWN);
    EXPECT_EQ(mil_get_face_surface_type(MDLFace()), MIL_SURFACE_CLASS_UNKNOWN);
    const MDLBody cylinder = mdl_test::Cylinder();
    for (const MDLFace& face : Faces(cylinder)) {
        const int kind = mdl_test::KindOf(face);
        // On the host's own analytic faces the public code and the surface kind are the same
        // number.
        EXPECT_EQ(mil_get_surface_type(SurfaceOf(face)), kind);
        // Both outputs start at values the checks below reject, so a call that returned true
        // without writing them would fail.
        int code = -1;
        bool from_record = true;
        EXPECT_TRUE(mil_get_face_surface_type_checked(face, &code, &from_record));
        EXPECT_EQ(code, kind);
        EXPECT_FALSE(from_record);
    }
    // Spline faces are free-form for their surface and planes once the face is typed.
    const MDLBody spline = sr_test::SplineCopy(mdl_test::Block());
    ASSERT_NE(spline, nullptr);
    // The copy's faces are still flat, but their surfaces are splines. The surface alone therefore
    // answers free-form, while the face query answers plane and sets the flag that stayed false
    // for the cylinder.
    for (const MDLFace& face : Faces(spline)) {
        EXPECT_TRUE(mil_surface_is_free_form(SurfaceOf(face)));
        int code = -1;
        bool from_record = false;
        mil_vector point{}, normal{};
        double first = 0, second = 0;
        EXPECT_TRUE(
            mil_get_face_analytic_params(face, &code, &from_record, &point, &normal, &first, &second));
        EXPECT_EQ(code, MIL_SURFACE_CLASS_PLANE);
        EXPECT_TRUE(from_record);
        // The normal starts as zero, so a length of 1 also shows that it was written.
        EXPECT_NEAR(mil_vector_length(&normal), 1.0, 1e-9);
    }
}

TEST(MilGeometryQueries, PointOnFaceTestsTheTrimmedFace) {
    const MDLFace top = PlateTop(mdl_test::PlateWithHole());
    ASSERT_NE(top, nullptr);
    const MDLSurface surface = SurfaceOf(top);
    struct Case {
        mil_vector point;
        bool on;
    };
    // The hole has radius 0.005 about the origin and the plate ends 0.02 from it. (0.01, 0.01) is
    // 0.014 out and lies on material, the origin falls in the hole, 0.03 is past the rim, and 0.02
    // is on the rim itself, which counts as on the face.
    for (const Case& c : {Case{{0.01, 0.01, 0.005}, true}, Case{{0.0, 0.0, 0.005}, false},
                          Case{{0.03, 0.0, 0.005}, false}, Case{{0.02, 0.0, 0.005}, true}}) {
        double uv[2] = {};
        // The query takes surface parameters, not a point. The plane goes on beyond the trimmed
        // face, so points in the hole and outside the rim have parameters too, and it is the
        // trimming that must turn them down.
        ASSERT_TRUE(surface.GetParam(c.point, uv).value);
        EXPECT_EQ(mil_is_surface_point_on_face(top, uv[0], uv[1]), c.on) << c.point.x << " " << c.point.y;
    }
    EXPECT_FALSE(mil_is_surface_point_on_face(MDLFace(), 0, 0));
}

TEST(MilGeometryQueries, TessellatingAFaceAppendsOneOutwardFacetPerTriangle) {
    const MDLFace top = PlateTop(mdl_test::PlateWithHole());
    ASSERT_NE(top, nullptr);
    FRFACEREF facets;
    const mil_bool_result made = mil_face_tessellate(top, &facets, 1);
    EXPECT_EQ(made.status, MIL_OK);
    ASSERT_TRUE(made.value);
    // The list belongs to `facets` and is just counted and read here, despite the writable
    // reference.
    mil_list& list = const_cast<mil_list&>(facets.GetFacets());
    ASSERT_GE(list.GetCount(), 4); // a plate with a hole needs at least four triangles
    double area = 0.0;
    for (int i = 0; i < list.GetCount(); ++i) {
        // The list stores untyped pointers, so this cast relies on the tessellation having
        // appended nothing but FRTessFacet objects.
        const auto* facet = static_cast<FRTessFacet*>(list.GetAt(i));
        // Outward, or zero for a triangle whose edge product is within the position tolerance.
        const mil_vector& n = facet->GetNormal();
        EXPECT_TRUE(std::abs(n.z - 1.0) < 1e-9 || (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)) << i;
        area += facet->GetArea();
    }
    // The hole's area is about 7.85e-5, so the tolerance is about 1.6e-6. Chords across the arcs
    // cover a little of the hole, which leaves the mesh slightly larger than the exact face.
    const double hole = 3.14159265358979 * 0.005 * 0.005;
    EXPECT_NEAR(area, mil_face_area(top).value, 0.02 * hole); // the mesh cuts the hole's arcs

    // The two missing inputs are reported differently: a null output gives the status
    // MIL_NULL_ENTITY, while an empty face gives a false value and leaves the list empty.
    EXPECT_EQ(mil_face_tessellate(top, nullptr, 1).status, MIL_NULL_ENTITY);
    FRFACEREF none;
    EXPECT_FALSE(mil_face_tessellate(MDLFace(), &none, 1).value);
    EXPECT_EQ(none.GetFacets().GetCount(), 0);
}

TEST(MilGeometryQueries, FaceBoxBodyKeepsThePartInsideTheBox) {
    const MDLFace top = PlateTop(mdl_test::PlateWithHole());
    ASSERT_NE(top, nullptr);
    mil_box quarter;
    // The box covers one quadrant and reaches past the rim at 0.02, so the face is cut along x = 0
    // and y = 0 only. In z it runs from 0 to 0.01, which keeps the face at 0.005 well inside.
    const mil_vector low{0.0, 0.0, 0.0}, high{0.03, 0.03, 0.01};
    mil_box_set(&quarter, &low, &high);
    const MDLBody part = mil_get_face_box_body(top, quarter);
    ASSERT_NE(part, nullptr);
    const std::vector<MDLFace> faces = Faces(part);
    // The result is the clipped face alone; the walls of the box add no faces.
    ASSERT_EQ(faces.size(), 1u);
    const double hole = 3.14159265358979 * 0.005 * 0.005 / 4;
    // A quarter of the plate less a quarter of the hole: 0.0004 - 0.0000196 = 0.0003804.
    EXPECT_NEAR(mil_face_area(faces[0]).value, 0.02 * 0.02 - hole, 1e-9);

    mil_box away;
    const mil_vector far_low{1, 1, 1}, far_high{2, 2, 2};
    mil_box_set(&away, &far_low, &far_high);
    // A box that misses the face gives a null body, not a body without faces.
    EXPECT_EQ(mil_get_face_box_body(top, away), nullptr);
    EXPECT_EQ(mil_get_face_box_body(MDLFace(), quarter), nullptr);
}

TEST(MilGeometryQueries, FaceBsplineDataAndLargestBody) {
    const MDLBody spline = sr_test::SplineCopy(mdl_test::Cylinder());
    ASSERT_NE(spline, nullptr);
    for (const MDLFace& face : Faces(spline)) {
        int ints[10] = {};
        double *u_knots = nullptr, *v_knots = nullptr, *weights = nullptr;
        mil_vector* points = nullptr;
        ASSERT_TRUE(mil_get_face_bspline_data(face, &ints[0], &ints[1], &ints[2], &ints[3], &ints[4],
                                              &ints[5], &ints[6], &ints[7], &u_knots, &ints[8], &v_knots,
                                              &ints[9], &points, &weights));
        // The arrays are the caller's to free with delete[]. The weights stay null for a surface
        // without them, which unique_ptr accepts.
        const std::unique_ptr<double[]> uk(u_knots), vk(v_knots), w(weights);
        const std::unique_ptr<mil_vector[]> p(points);
        // An open direction has as many knots as points plus order, so 4 points of order 4 need 8.
        // A direction whose flag is set has one knot more than points.
        EXPECT_EQ(ints[7], ints[2] + (ints[4] ? 1 : ints[0]));
        EXPECT_EQ(ints[8], ints[3] + (ints[5] ? 1 : ints[1]));
        EXPECT_EQ(ints[9], ints[2] * ints[3]);
        // Weights come exactly when the points have dimension 4.
        EXPECT_EQ(weights != nullptr, ints[6] == 4);
    }

    // `large` and `equal` are cubes of the same size, 1.25e-4 in volume against 6e-6 for the small
    // block.
    const MDLBody small = mdl_test::Block(), large = mdl_test::BlockAt(0, 0, 0.1, 0.05, 0.05, 0.05),
                  equal = mdl_test::BlockAt(0.2, 0, 0.1, 0.05, 0.05, 0.05);
    mil_com_list bodies;
    bodies.Add(small.Get());
    // `large` must go in before `equal`: on a tie the body met first is kept, and the check below
    // depends on that order.
    bodies.Add(large.Get());
    bodies.Add(equal.Get());
    MDLBody largest;
    mil_get_largest_body(bodies, &largest);
    EXPECT_EQ(largest.Get(), large.Get());
}

} // namespace

namespace {

TEST(MilGeometryQueries, ValueFormsOfExtentsEntitiesAndRevolvedLoops) {
    const MDLFace cone = mdl_test::FirstOfKind(mdl_test::Frustum(), MIL_SURFACE_CONE);
    mil_vector first{}, second{};
    double r1 = -1, r2 = -1;
    ASSERT_TRUE(mil_get_face_cone_axis_extent(cone, &first, &second, &r1, &r2));
    // Which end comes first is left open, so the radii are compared as larger and smaller.
    // Starting at -1, they would fail if left unwritten.
    EXPECT_NEAR(std::max(r1, r2), 0.01, 1e-6);
    EXPECT_NEAR(std::min(r1, r2), 0.005, 1e-6);
    // The extent queries for other kinds refuse a cone instead of fitting one to it.
    EXPECT_FALSE(mil_get_face_torus_extent(cone, &first, &second, &r1, &r2));
    EXPECT_FALSE(mil_get_face_sphere_extent(cone, mil_vector{0, 1, 0}, &first, &second, &r1, &r2));

    const MDLFace top = PlateTop(mdl_test::PlateWithHole());
    const MDLLoop loop = top.GetFirstLoop().value;
    EXPECT_NE(mil_get_loop_entity(loop), nullptr);
    EXPECT_NE(mil_get_surface_entity(SurfaceOf(top)), nullptr);
    EXPECT_EQ(mil_get_loop_entity(MDLLoop()), nullptr);
    // The plate's outer loop turned half a turn about a line beside the plate.
    const MDLBody swept = mil_revolve_planar_loop(loop, mil_vector{0.05, 0, 0.005}, mil_vector{0, 1, 0}, 3.0);
    EXPECT_NE(swept, nullptr);
    // A zero angle sweeps nothing and gives no body.
    EXPECT_EQ(mil_revolve_planar_loop(loop, mil_vector{0.05, 0, 0.005}, mil_vector{0, 1, 0}, 0.0), nullptr);
}

} // namespace
