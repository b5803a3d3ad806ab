/*
 * Answers geometry questions about surfaces, faces and bodies by calling the entity classes and
 * shared queries, then reducing their result records to plain values. Surface and face kinds pass
 * through mil_surface_type_from_host, so callers see one set of codes. The packed trim readers
 * take the longest path: request_packed fetches a VARIANT, copy_packed moves its elements into the
 * layer's shared pointer buffer, and packed_elements finds its way through them by index. The next
 * copy overwrites that buffer, so elements handed to a caller must be used before another reader
 * runs.
 */
#include "MIL/KV/MDL/MilGeometryQueries.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceExtents.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "host/api/IBody.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kSource = "MIL/KV/MDL/MilGeometryQueries.cpp";

// Evaluates into locals first, so the three outputs stay untouched when the evaluation fails.
// which selects the derivative, 0 for u and 1 for v; the normal comes with the call but is not
// handed on.
bool unit_derivative(const MDLSurface& surface, double u, double v, int which, mil_vector* point,
                     mil_vector* tangent, mil_vector* tangent_copy) {
    mil_vector derivative{}, p{}, normal{};
    if (!surface.EvalAtUVParam(u, v, which, &derivative, &p, &normal).value)
        return false;
    mil_vector unit;
    mil_vector_normalise(&unit, &derivative);
    *point = p;
    *tangent = unit;
    *tangent_copy = unit;
    return true;
}

double box_diagonal(const mil_box& box) {
    mil_vector low, high, diagonal;
    mil_box_low_corner(&box, &low);
    mil_box_high_corner(&box, &high);
    mil_vector_subtract(&diagonal, &high, &low);
    return mil_vector_length(&diagonal);
}

} // namespace

int mil_get_surface_type(const MDLSurface& surface) {
    int kind = MIL_SURFACE_UNDETERMINED;
    if (!surface.Get())
        return MIL_SURFACE_CLASS_UNKNOWN;
    mil_surface_identity(surface, &kind);
    return mil_surface_type_from_host(kind);
}

bool mil_surface_is_free_form(const MDLSurface& surface) {
    return mil_get_surface_type(surface) == MIL_SURFACE_CLASS_FREE_FORM;
}

int mil_get_face_surface_type(const MDLFace& face) {
    int code = MIL_SURFACE_CLASS_UNKNOWN;
    bool from_record = false;
    mil_get_face_surface_type_checked(face, &code, &from_record);
    return code;
}

bool mil_get_face_surface_type_checked(const MDLFace& face, int* code, bool* from_record) {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    const mil_bool_result r = mil_face_query_surface_type(face, &type, &recognised);
    *code = mil_surface_type_from_host(type);
    *from_record = recognised;
    // The status is tested, not the value, so true means the query ran; whether the face was
    // recognised is told through from_record.
    return r.status == MIL_OK;
}

bool mil_get_face_analytic_params(const MDLFace& face, int* code, bool* from_record, mil_vector* point,
                                  mil_vector* direction, double* first, double* second) {
    int type = MIL_SURFACE_UNDETERMINED;
    const mil_bool_result r = mil_face_geometry(face, &type, from_record, point, direction, first, second);
    *code = mil_surface_type_from_host(type);
    return r.value;
}

bool mil_get_surface_derivatives(const MDLSurface& surface, double u, double v, int nu, int nv,
                                 mil_vector* point, mil_vector* derivatives, mil_vector* normal) {
    const MDLSurface copy = surface;
    return copy.Evaluate(u, v, nu, nv, point, derivatives, normal).value;
}

bool mil_get_surface_closest_point(const MDLSurface& surface, const mil_vector& point, mil_vector* closest) {
    const MDLSurface copy = surface;
    return copy.GetClosestPoint(point, closest).value;
}

bool mil_get_surface_frame(const MDLSurface& surface, double u, double v, mil_vector* point, mil_vector* du,
                           mil_vector* dv, mil_vector* normal) {
    mil_vector a{}, b{}, p{}, n{};
    if (!surface.EvalAtUVParam(u, v, &a, &b, &p, &n).value)
        return false;
    mil_vector_normalise(du, &a);
    mil_vector_normalise(dv, &b);
    *point = p;
    *normal = n;
    return true;
}

bool mil_get_surface_u_tangent(const MDLSurface& surface, double u, double v, mil_vector* point,
                               mil_vector* tangent, mil_vector* tangent_copy) {
    return unit_derivative(surface, u, v, 0, point, tangent, tangent_copy);
}

bool mil_get_surface_v_tangent(const MDLSurface& surface, double u, double v, mil_vector* point,
                               mil_vector* tangent, mil_vector* tangent_copy) {
    return unit_derivative(surface, u, v, 1, point, tangent, tangent_copy);
}

MDLCurve mil_get_surface_param_curve(const MDLSurface& surface, int direction, double parameter) {
    MDLCurve curve;
    // Any other direction skips the call and returns the curve as constructed, and a failed call
    // shows only in the curve itself.
    if (direction == 0 || direction == 1)
        surface.MakeIsoCurve(direction, parameter, &curve);
    return curve;
}

bool mil_get_face_cone_axis_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                   double* first_radius, double* second_radius) {
    return mil_face_cone_axis_extent(face, first, second, first_radius, second_radius).value;
}

bool mil_get_face_sphere_extent(const MDLFace& face, mil_vector direction, mil_vector* first,
                                mil_vector* second, double* first_radius, double* second_radius) {
    return mil_face_sphere_extent(face, direction, first, second, first_radius, second_radius).value;
}

bool mil_get_face_torus_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                               double* first_radius, double* second_radius) {
    return mil_face_torus_extent(face, first, second, first_radius, second_radius).value;
}

MDLEntity mil_get_loop_entity(const MDLLoop& loop) {
    return loop.GetEntity().value;
}

MDLEntity mil_get_surface_entity(const MDLSurface& surface) {
    return surface.GetEntity().value;
}

MDLBody mil_revolve_planar_loop(const MDLLoop& loop, const mil_vector& point, const mil_vector& direction,
                                double angle) {
    return loop.RevolvePlanarLoop(point, direction, angle).value;
}

bool mil_is_surface_point_on_face(const MDLFace& face, double u, double v) {
    mil_bool_result result{MIL_OK, false};
    if (!face.Get())
        return MDL_NULL(result).value;
    VARIANT_BOOL on = 0;
    if (mdl_failed(face.Get()->IsPointOnFace(u, v, &on)))
        return MDL_FAIL(result, "IFace2::IsPointOnFace").value;
    // A VARIANT_BOOL true is -1, so the test is against zero rather than one.
    return on != 0;
}

mil_bool_result mil_face_tessellate(const MDLFace& face, FRFACEREF* facets, LONG option) {
    if (!facets)
        return {MIL_NULL_ENTITY, false};
    return face.GetTessFacets(facets, option);
}

MDLBody mil_get_face_box_body(const MDLFace& face, const mil_box& box) {
    MDLBody body;
    if (!face.Get())
        return body;
    mil_vector low, high;
    mil_box_low_corner(&box, &low);
    mil_box_high_corner(&box, &high);
    const double a[3] = {low.x, low.y, low.z}, b[3] = {high.x, high.y, high.z};
    kv::ComPtr<IBody2> made;
    if (face.Get()->IGetBoxBody(a, b, &made) == S_OK)
        body = made.Get();
    return body;
}

namespace {

// The most elements of a packed array the readers copy.
constexpr int kPackedLimit = 100000;

// Asks the face for its packed trim array; the VARIANT holds it on success. A failing host call is
// reported for the caller.
bool request_packed(const MDLFace& face, bool with_surface, VARIANT* data, const mdl_failure& failure) {
    VariantInit(data);
    mil_bool_result result{MIL_OK, false};
    if (!face.Get())
        return MDL_NULL(result).value;
    if (mdl_failed(face.Get()->GetPackedTrimData(with_surface ? 1 : 0, 0, data)))
        return mdl_fail(result, failure, kSource, __LINE__).value;
    // A call that succeeds without giving an array is cleared here and answered false without a
    // report, since the host call itself did not fail.
    if (!(V_VT(data) & VT_ARRAY) || !V_ARRAY(data)) {
        VariantClear(data);
        return false;
    }
    return true;
}

// The copied elements of a packed array, read with every index checked against their count.
class packed_elements {
public:
    // A view only: it neither copies nor frees the elements, so it must not outlive the buffer's
    // next refill. count bounds every index that Pair accepts.
    packed_elements(void** elements, long long count) : elements_(elements), count_(count) {}
    // Splits one element into its two integer halves. An index outside the array gives false and
    // leaves low and high alone, so callers can pass a computed index, or the -1 from Block,
    // without testing it first.
    bool Pair(long long i, long long* low, long long* high) const {
        if (i < 0 || i >= count_)
            return false;
        double value = 0.0;
        // The slot holds the bits of a double stored as a pointer, so they are copied, not
        // converted; this needs void* to be eight bytes wide.
        std::memcpy(&value, &elements_[i], sizeof value);
        int lo = 0, hi = 0;
        mil_unpack_pair(value, &lo, &hi);
        *low = lo;
        *high = hi;
        return true;
    }
    // The index of the surface header element; -1 when the layout leaves the elements.
    long long Block() const {
        // Walks the layout from the front. Element 0 gives n and m; then come c elements, room for
        // n integers packed two to an element, then m records of two elements each, then the data
        // whose lengths the records give.
        long long n = 0, m = 0;
        if (!Pair(0, &n, &m) || n < 0 || m < 0 || m > count_)
            return -1;
        const long long c = (n + 1) / 2;
        // Index just past the records. With n = 1 and m = 1, c is 1, the record lies at 2 and 3,
        // and d starts at 4.
        long long d = 2 * m + 1 + c;
        // Stops as soon as d runs past the array, so large lengths cannot build up over many
        // records; the sum is 64-bit, so a single record cannot overflow it.
        for (long long i = 0; i < m && d <= count_; ++i) {
            long long x = 0, order = 0, y = 0, z = 0;
            if (!Pair(c + 1 + 2 * i, &x, &order) || !Pair(c + 2 + 2 * i, &y, &z) || x < 0 || z < 0)
                return -1;
            // Adds the record's data length: x = 4, y = 2, z = 2 add 4 + 2 + 4 = 10, taking d from
            // 4 to 14; with y = 3 the same record adds 12.
            d += x + z + (y == 3 ? 3 * z : 2 * z);
        }
        return d < count_ ? d : -1;
    }

private:
    void** elements_;
    long long count_;
};

// Copies the face's packed array; the number copied (0 when none).
int copy_packed(const MDLFace& face, bool with_surface, void*** elements, const mdl_failure& failure) {
    VARIANT data;
    if (!request_packed(face, with_surface, &data, failure))
        return 0;
    const int count =
        static_cast<int>(std::min<ULONG>(kv::com::SafeArrayCount(V_ARRAY(&data)), kPackedLimit));
    // Copies the elements to the shared buffer and destroys the array in one step, which is why no
    // exit below clears the VARIANT.
    void** copied = mil_take_safearray_pointers(&data, count);
    if (!copied || count == 0)
        return 0;
    if (elements)
        *elements = copied;
    return count;
}

} // namespace

int mil_get_face_packed_block_value(const MDLFace& face, void*** elements) {
    void** copied = nullptr;
    const int count = copy_packed(face, false, &copied, MDL_CALL("IFace2::GetPackedTrimData"));
    if (count == 0)
        return 0;
    // Handed back before the layout is read, so a result of 0 can still come with elements set.
    if (elements)
        *elements = copied;
    const packed_elements array(copied, count);
    long long value = 0, spare = 0;
    // Block's -1 fails in Pair, so a layout that leaves the array ends as 0.
    return array.Pair(array.Block(), &value, &spare) ? static_cast<int>(value) : 0;
}

int mil_get_face_packed_tail_value(const MDLFace& face, void*** elements) {
    void** copied = nullptr;
    const int count = copy_packed(face, true, &copied, MDL_CALL("IFace2::GetPackedTrimData"));
    if (count == 0)
        return 0;
    if (elements)
        *elements = copied;
    const packed_elements array(copied, count);
    const long long d = array.Block();
    long long dimension = 0, spare = 0, g_low = 0, g_high = 0, h_low = 0, h_high = 0;
    // The order of the tests matters: with d = -1 the first Pair fails before d + 1 would read
    // element 0 as part of the header. The limits on h_low and h_high keep the product below
    // within 64 bits.
    if (!array.Pair(d, &dimension, &spare) || !array.Pair(d + 1, &g_low, &g_high) ||
        !array.Pair(d + 2, &h_low, &h_high) || h_low < 0 || h_high < 0 || h_low > count || h_high > count)
        return 0;
    // Total length, counted on from the surface header. With d = 14, dimension 3, g halves 4 and
    // 4, h halves 2 and 2: 2 + 2 * 7 + 4 + 4 + 14 + 5 = 43, so element 42 is read as the last.
    const long long k = h_high + h_low * ((dimension == 3 ? 3 : 4) * h_high + 1) + g_high + g_low + d + 5;
    long long value = 0;
    return array.Pair(k - 1, &value, &spare) ? static_cast<int>(value) : 0;
}

// Works on a VARIANT of its own and does not touch the shared buffer, so elements handed out
// earlier stay valid.
bool mil_discard_face_packed_array(const MDLFace& face) {
    VARIANT data;
    if (!request_packed(face, false, &data, MDL_CALL("IFace2::GetPackedTrimData")))
        return false;
    return mil_destroy_safearray(&data);
}

bool mil_get_face_bspline_data(const MDLFace& face, int* u_order, int* v_order, int* u_count, int* v_count,
                               int* u_periodic, int* v_periodic, int* dimension, int* u_knot_count,
                               double** u_knots, int* v_knot_count, double** v_knots, int* point_count,
                               mil_vector** points, double** weights) {
    double bounds[4] = {};
    // Used as a gate: the bounds themselves are not read afterwards. Both early returns come
    // before any output is written, so on false there is nothing to free.
    if (!face.GetUVBounds(bounds).value)
        return false;
    const MDLSurface surface = face.GetSurface().value;
    mil_bsurf_info info;
    if (!surface.GetBSurfParams(&info).value)
        return false;
    *u_order = info.u_order;
    *v_order = info.v_order;
    *u_count = info.u_count;
    *v_count = info.v_count;
    *u_periodic = info.u_periodic;
    *v_periodic = info.v_periodic;
    *dimension = info.dimension;
    *u_knot_count = static_cast<int>(info.u_knots.size());
    *v_knot_count = static_cast<int>(info.v_knots.size());
    *point_count = static_cast<int>(info.points.size());
    *u_knots = new double[info.u_knots.size()];
    std::copy(info.u_knots.begin(), info.u_knots.end(), *u_knots);
    *v_knots = new double[info.v_knots.size()];
    std::copy(info.v_knots.begin(), info.v_knots.end(), *v_knots);
    *points = new mil_vector[info.points.size()];
    std::copy(info.points.begin(), info.points.end(), *points);
    *weights = nullptr;
    if (info.dimension == 4) {
        *weights = new double[info.weights.size()];
        std::copy(info.weights.begin(), info.weights.end(), *weights);
    }
    return true;
}

mil_box mil_get_body_box(const MDLBody& body) {
    return body.GetBox().value;
}

void mil_get_largest_body(mil_com_list& bodies, MDLBody* largest) {
    // Starts below any length, so a body whose box has shrunk to a point can still be chosen. An
    // empty list leaves largest as it was.
    double longest = -1.0;
    for (int i = 0; i < bodies.GetCount(); ++i) {
        const MDLBody body(static_cast<IBody2*>(bodies.GetAt(i)));
        const double diagonal = box_diagonal(mil_get_body_box(body));
        // Strictly greater keeps the earlier body on a tie: diagonals 3, 5, 5 choose the second.
        if (diagonal > longest) {
            longest = diagonal;
            *largest = body;
        }
    }
}
