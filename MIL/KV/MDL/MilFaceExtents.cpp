/*
 * Measures how far a face with an axis or a centre reaches, by probing it with closest-point and
 * extreme-point calls and measuring each answer against its foot on the axis. A public query first
 * types the face through Typed or RevolveTyped and leaves early with the host's status, or with ok
 * false for another kind. The rim queries build on the extent queries: they order the two ends by
 * radius and then place a point on the surface at each rim. The radius-range queries share
 * ImproveRadiusRange and differ in the parameter samples they hand it. No state is kept between
 * calls.
 */
#include "MIL/KV/MDL/MilFaceExtents.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilFaceQueries.h"
#include "MIL/KV/MDL/SrSampling.h"
#include "MIL/SimGeomSurface.h"
#include "MIL/SrNumerics.h"

#include <cstdlib>
#include <memory>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A radial distance below it is reported as 0.
constexpr double kZeroSnap = 1e-6;

// Typing result shared by the queries here. Point and direction give the axis, first is the
// sphere's radius or the torus's ring radius, and second is the torus's tube radius. RevolveTyped
// fills in status, type, point and direction and leaves both numbers at 0.
struct Analytic {
    int status = MIL_OK;
    int type = MIL_SURFACE_UNDETERMINED;
    mil_vector point{};
    mil_vector direction{};
    double first = 0.0;
    double second = 0.0;
};

// Folds two answers into one: a failed call keeps its status, while a successful call that finds
// no usable kind becomes MIL_SURFACE_UNDETERMINED. Callers therefore test the status first and
// then compare the type.
Analytic Typed(const MDLFace& face) {
    Analytic a;
    bool recognised = false;
    const mil_bool_result known =
        mil_face_geometry(face, &a.type, &recognised, &a.point, &a.direction, &a.first, &a.second);
    a.status = known.status;
    if (known.status == MIL_OK && !known.value)
        a.type = MIL_SURFACE_UNDETERMINED;
    return a;
}

mil_vector Add(const mil_vector& a, const mil_vector& b, double s = 1.0) {
    return {a.x + b.x * s, a.y + b.y * s, a.z + b.z * s};
}

mil_vector Sub(const mil_vector& a, const mil_vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Distance(const mil_vector& a, const mil_vector& b) {
    return mil_vector_distance(&a, &b);
}

// The foot of p on the line. The direction is copied because the projection takes it through a
// non-const pointer, and the caller's axis must stay as it was.
mil_vector OnLine(const mil_vector& p, const mil_vector& base, const mil_vector& direction) {
    mil_vector unit = direction, foot{};
    mil_vector_project_to_line(&p, &foot, &base, &unit);
    return foot;
}

// A vector shorter than mil_norm_tol gives the zero vector instead of a division by almost
// nothing, so an offset built on it adds nothing.
mil_vector Unit(const mil_vector& v) {
    mil_vector u{};
    if (mil_vector_length(&v) < mil_norm_tol)
        return u;
    mil_vector_unit(&u, &v);
    return u;
}

double Snapped(double r) {
    return r < kZeroSnap ? 0.0 : r;
}

// Drops the host's status, so callers rely on the face having been typed successfully beforehand.
mil_vector Closest(const MDLFace& face, const mil_vector& p) {
    return face.GetClosestPointOn(p).value;
}

// The unit vector from the axis towards the face point of the face's interior.
mil_vector Radial(const MDLFace& face, const mil_vector& base, const mil_vector& direction) {
    // An interior point is used because it shows on which side of the axis the face's material
    // lies. For a face that covers half a turn, the opposite side would put a rim point off the
    // face. An interior point on the axis itself yields a zero vector.
    const mil_vector inner = mil_face_interior_point(face);
    return Unit(Sub(inner, OnLine(inner, base, direction)));
}

// Works on the face's whole surface, not its trimmed region, so the answer can lie outside the
// face's edges. Starting from p leaves p as the answer if the host writes nothing.
mil_vector OnSurface(const MDLFace& face, const mil_vector& p) {
    mil_vector closest = p;
    face.GetSurface().value.GetClosestPoint(p, &closest);
    return closest;
}

mil_bool_result AxisExtent(const MDLFace& face, int kind, mil_vector* first, mil_vector* second, double* r1,
                           double* r2) {
    const Analytic a = Typed(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    // Another kind is an ordinary answer, not an error, and the outputs stay untouched.
    if (a.type != kind)
        return {MIL_OK, false};
    const mil_vector& axis = a.direction;
    [[maybe_unused]] mil_vector e{1.0, 1.0, 1.0};
    if (std::fabs(axis.x) >= sr_zero_tol)
        e.x = (-axis.y - axis.z) / axis.x;
    else if (std::fabs(axis.y) >= sr_zero_tol)
        e.y = (-axis.x - axis.z) / axis.y;
    else if (std::fabs(axis.z) >= sr_zero_tol)
        e.z = (-axis.x - axis.y) / axis.z;
    // The host breaks ties at the extremes by its own rule; e and axis x e are not passed on.
    mil_vector d1{}, d2{};
    // The second extreme is asked along the reversed axis, so first belongs to the +axis end and
    // second to the -axis end. The rim queries rely on having one entry per end.
    mil_vector down{-axis.x, -axis.y, -axis.z};
    face.GetFaceExtreme(axis, &d1);
    face.GetFaceExtreme(down, &d2);
    *first = OnLine(d1, a.point, axis);
    *second = OnLine(d2, a.point, axis);
    *r1 = Snapped(Distance(d1, *first));
    *r2 = Snapped(Distance(d2, *second));
    return {MIL_OK, true};
}

/// Improves the caller's running minimum and maximum radial distance about the face's axis with
/// the face's surface points at the parameters that `samples` lists for the face's box; the status
/// of the parameter-box query.
template <class Samples>
int ImproveRadiusRange(const MDLFace& face, const Analytic& a, int nu, int nv, Samples samples,
                       mil_vector* min_point, double* min_radius, mil_vector* max_point, double* max_radius) {
    // The box is laid out as u low, u high, v low, v high, and the sample builders index it in
    // that order.
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    const mil_bool_result bounds = face.GetUVBounds(box);
    if (bounds.status != MIL_OK)
        return bounds.status;
    const MDLSurface surface = face.GetSurface().value;
    // Dividing by count - 1 puts the first and last samples on the box's ends: a u range of 0 to
    // 10 with nu = 5 gives du = 2.5 and samples at 0, 2.5, 5, 7.5 and 10. A count of 1 would
    // divide by zero, which is why both callers turn away counts below 2.
    const double du = (box[1] - box[0]) / (nu - 1), dv = (box[3] - box[2]) / (nv - 1);
    for (const auto& [u, v] : samples(box, du, dv)) {
        mil_vector s{}, n{};
        surface.EvalAtUVParam(u, v, &s, &n);
        // The radius is the distance from the sample to its foot on the axis, and the foot is what
        // gets stored, so the caller receives axis points and not surface points. The caller's
        // starting values take part in the comparison and survive when no sample improves on them.
        const mil_vector foot = OnLine(s, a.point, a.direction);
        const double r = Distance(s, foot);
        if (r > *max_radius + sr_zero_tol) {
            *max_radius = r;
            *max_point = foot;
        } else if (r < *min_radius + sr_zero_tol) {
            *min_radius = r;
            *min_point = foot;
        }
    }
    return MIL_OK;
}

/// A surface-of-revolution face (MIL_SURFACE_REVOLUTION) with its axis: from its recognition record, or, for
/// a face the host types itself, recognised from samples.
Analytic RevolveTyped(const MDLFace& face) {
    Analytic a;
    bool recognised = false;
    a.status = mil_face_query_surface_type(face, &a.type, &recognised).status;
    if (a.status != MIL_OK || a.type != MIL_SURFACE_REVOLUTION)
        return a;
    char* text = mil_face_get_geom_record(face.GetEntity().value);
    // The remainder strips any whole offsets added to the leading code, so a revolution code
    // raised by SR_FINAL_CODE_OFFSET compares equal to the plain one. The && order keeps a null
    // text away from both parsers.
    const bool fromRecord = text && ParseRecordType(text) % SR_FINAL_CODE_OFFSET == SR_SURFACE_REVOLUTION &&
                            ParseRevolvedRecord(text, &a.point, &a.direction) != 0;
    // The record text belongs to this function. It is released after both parsers have read it,
    // and std::free accepts null.
    std::free(text);
    // A record whose axis has practically no length cannot define feet on a line, so such a face
    // goes on to recognition from samples.
    if (fromRecord && mil_vector_length(&a.direction) >= mil_norm_tol)
        return a;
    CSimGeomSurface* made = nullptr;
    SrRecogniseRevolvedFace(face, true, &made);
    // Takes ownership of whatever the recogniser made, so the shape is deleted on either branch
    // below. The cast also copes with a null shape, which then clears the type and makes the
    // callers answer ok false.
    const std::unique_ptr<CSimGeomSurface> shape(made);
    if (auto* revolved = dynamic_cast<CSimGeomRevolvedSurface*>(shape.get()))
        revolved->GetParams(&a.direction, &a.point);
    else
        a.type = MIL_SURFACE_UNDETERMINED;
    return a;
}

} // namespace

mil_bool_result mil_face_revolve_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                        double* first_radius, double* second_radius) {
    Analytic a = RevolveTyped(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    if (a.type != MIL_SURFACE_REVOLUTION)
        return {MIL_OK, false};
    const mil_box box = face.GetBox().value;
    mil_vector low{}, high{};
    mil_box_low_corner(&box, &low);
    mil_box_high_corner(&box, &high);
    // Twice the box diagonal carries the probes well past the face: a diagonal of 10 puts them 20
    // away from the base on either side.
    const double reach = 2.0 * Distance(low, high);
    const mil_vector axis = Unit(a.direction);
    // Slides the axis point level with the face before probing. With a base 100 above a face whose
    // diagonal is 10, probes 20 either way would both stay above the face and find the same end.
    // From the new base they lie on opposite sides of it.
    a.point = OnLine(Closest(face, a.point), a.point, axis);
    const mil_vector c1 = Closest(face, Add(a.point, axis, reach));
    const mil_vector c2 = Closest(face, Add(a.point, axis, -reach));
    *first = OnLine(c1, a.point, axis);
    *second = OnLine(c2, a.point, axis);
    // The snap runs on the finished distances with a limit slightly under kZeroSnap, so this query
    // does not use Snapped.
    const double snap = kZeroSnap - sr_zero_tol;
    *first_radius = Distance(*first, c1);
    *second_radius = Distance(*second, c2);
    if (*first_radius < snap)
        *first_radius = 0.0;
    if (*second_radius < snap)
        *second_radius = 0.0;
    return {MIL_OK, true};
}

mil_bool_result mil_face_revolve_radius_range(const MDLFace& face, mil_vector* min_point, double* min_radius,
                                              mil_vector* max_point, double* max_radius, int nu, int nv) {
    // Tested before any typing, so a bad count costs no recognition and cannot reach the step
    // division.
    if (nu < 2 || nv < 2)
        return {MIL_OK, false};
    const Analytic a = RevolveTyped(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    if (a.type != MIL_SURFACE_REVOLUTION)
        return {MIL_OK, false};
    // Along the middle v line, then along the middle u line.
    const int status = ImproveRadiusRange(
        face, a, nu, nv,
        [nu, nv](const double* box, double du, double dv) {
            // Yields nu + nv samples in a cross: with nu = nv = 3 there are six, and the box
            // centre occurs twice, which does no harm to a minimum or maximum.
            std::vector<std::pair<double, double>> samples;
            for (int i = 0; i < nu; ++i)
                samples.emplace_back(box[0] + i * du, (box[2] + box[3]) / 2);
            for (int j = 0; j < nv; ++j)
                samples.emplace_back((box[0] + box[1]) / 2, box[2] + j * dv);
            return samples;
        },
        min_point, min_radius, max_point, max_radius);
    return {status, status == MIL_OK};
}

mil_bool_result mil_face_cone_axis_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                          double* first_radius, double* second_radius) {
    // A cylinder also arrives as MIL_SURFACE_CONE, with a half angle of about 0, so a single kind
    // covers both shapes.
    return AxisExtent(face, MIL_SURFACE_CONE, first, second, first_radius, second_radius);
}

mil_bool_result mil_face_torus_axis_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                           double* first_radius, double* second_radius) {
    return AxisExtent(face, MIL_SURFACE_TORUS, first, second, first_radius, second_radius);
}

mil_bool_result mil_face_sphere_extent(const MDLFace& face, const mil_vector& direction, mil_vector* first,
                                       mil_vector* second, double* first_radius, double* second_radius) {
    const Analytic a = Typed(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    if (a.type != MIL_SURFACE_SPHERE)
        return {MIL_OK, false};
    // The probes start outside the sphere at twice its radius when direction has unit length. For
    // radius 5 and the half with z >= 0, probing along z finds (0, 0, 5) with radius 0 at the top,
    // and a rim point with foot (0, 0, 0) and radius 5 at the bottom.
    const mil_vector c1 = Closest(face, Add(a.point, direction, 2.0 * a.first));
    const mil_vector c2 = Closest(face, Add(a.point, direction, -2.0 * a.first));
    *first = OnLine(c1, a.point, direction);
    *second = OnLine(c2, a.point, direction);
    *first_radius = Snapped(Distance(*first, c1));
    *second_radius = Snapped(Distance(*second, c2));
    return {MIL_OK, true};
}

mil_bool_result mil_face_torus_extent(const MDLFace& face, mil_vector* first, mil_vector* second,
                                      double* first_radius, double* second_radius) {
    const Analytic a = Typed(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    if (a.type != MIL_SURFACE_TORUS)
        return {MIL_OK, false};
    const mil_vector c0 = Closest(face, a.point);
    // Steps from the centre to the middle of the tube on the side where the face lies, since a
    // probe along the axis itself would pass through the hole. With ring radius 10, tube radius 2
    // and a complete torus about z, c0 is 8 from the axis, side is 10 from it, and the probes 4
    // above and below find heights 2 and -2 at radius 10.
    const mil_vector side = Add(a.point, Unit(Sub(c0, OnLine(c0, a.point, a.direction))), a.first);
    const mil_vector c1 = Closest(face, Add(side, a.direction, 2.0 * a.second));
    const mil_vector c2 = Closest(face, Add(side, a.direction, -2.0 * a.second));
    *first = OnLine(c1, a.point, a.direction);
    *second = OnLine(c2, a.point, a.direction);
    *first_radius = Distance(*first, c1);
    *second_radius = Distance(*second, c2);
    return {MIL_OK, true};
}

mil_bool_result mil_face_torus_radius_range(const MDLFace& face, mil_vector* min_point, double* min_radius,
                                            mil_vector* max_point, double* max_radius, int nu, int nv) {
    const Analytic a = Typed(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    if (a.type != MIL_SURFACE_TORUS || nu < 2 || nv < 2)
        return {MIL_OK, false};
    // The full grid, u outer, v inner.
    const int status = ImproveRadiusRange(
        face, a, nu, nv,
        [nu, nv](const double* box, double du, double dv) {
            // The grid costs nu * nv evaluations, so 4 by 5 makes 20. The whole grid is needed
            // because a trimmed torus face can have its extreme radii away from the middle lines.
            std::vector<std::pair<double, double>> samples;
            for (int i = 0; i < nu; ++i)
                for (int j = 0; j < nv; ++j)
                    samples.emplace_back(box[0] + i * du, box[2] + j * dv);
            return samples;
        },
        min_point, min_radius, max_point, max_radius);
    return {status, status == MIL_OK};
}

mil_bool_result mil_face_sphere_rims(const MDLFace& face, const mil_vector& direction, mil_vector* small_rim,
                                     double* small_radius, mil_vector* large_rim, double* large_radius) {
    const Analytic a = Typed(face);
    if (a.status != MIL_OK)
        return {a.status, false};
    if (a.type != MIL_SURFACE_SPHERE)
        return {MIL_OK, false};
    const mil_vector radial = Radial(face, a.point, direction);
    // The sphere's full radius counts only when the face reaches round the equator.
    const mil_vector equator = Add(a.point, radial, a.first);
    const mil_vector on_surface = OnSurface(face, equator);
    double candidate = a.first;
    double uv[2] = {0.0, 0.0}, box[4] = {0.0, 0.0, 0.0, 0.0};
    face.GetUVBounds(box);
    face.GetSurface().value.GetParam(on_surface, uv);
    // The equator counts if its point comes back from the surface unmoved and its parameters fall
    // within the face's box, give or take mil_pos_tol. Otherwise the candidate drops to 0 and the
    // measured ends decide the large rim.
    if (Distance(on_surface, equator) > mil_pos_tol || uv[0] < box[0] - mil_pos_tol ||
        uv[0] > box[1] + mil_pos_tol || uv[1] < box[2] - mil_pos_tol || uv[1] > box[3] + mil_pos_tol)
        candidate = 0.0;
    mil_vector x1{}, x2{};
    double r1 = 0.0, r2 = 0.0;
    const mil_bool_result extent = mil_face_sphere_extent(face, direction, &x1, &x2, &r1, &r2);
    if (extent.status != MIL_OK || !extent.value)
        return extent;
    // For radius 5 cut at height 3, with the equator outside the box, the ends are radius 0 at
    // height 5 and radius 4 at height 3, so the large rim is the cut with radius 4. For a half
    // sphere the equator already gives 5 and an end of 5 does not displace it.
    std::pair<mil_vector, double> small{x1, r1}, large{a.point, candidate};
    if (r1 > large.second + sr_zero_tol)
        large = {x1, r1};
    if (r2 > large.second + sr_zero_tol)
        large = {x2, r2};
    if (r1 > r2 + sr_zero_tol)
        small = {x2, r2};
    *small_rim = OnSurface(face, Add(small.first, radial, small.second));
    *small_radius = small.second;
    *large_rim = OnSurface(face, Add(large.first, radial, large.second));
    *large_radius = large.second;
    return {MIL_OK, true};
}

mil_bool_result mil_face_cone_rims(const MDLFace& face, mil_vector* small_rim, double* small_radius,
                                   mil_vector* large_rim, double* large_radius) {
    mil_vector x1{}, x2{};
    double r1 = 0.0, r2 = 0.0;
    const mil_bool_result extent = mil_face_cone_axis_extent(face, &x1, &x2, &r1, &r2);
    if (extent.status != MIL_OK || !extent.value)
        return extent;
    // Starts with the first end as the large one and swaps when the second is clearly larger:
    // radii 2 and 5 swap, while equal radii, as on a cylinder, keep the +axis end as large.
    std::pair<mil_vector, double> large{x1, r1}, small{x2, r2};
    if (r2 > r1 + sr_zero_tol)
        std::swap(large, small);
    // Typed again because the extent query returns the feet and radii but not the axis, which
    // Radial needs.
    const Analytic a = Typed(face);
    const mil_vector radial = Radial(face, a.point, a.direction);
    *small_rim = OnSurface(face, Add(small.first, radial, small.second));
    *small_radius = small.second;
    *large_rim = OnSurface(face, Add(large.first, radial, large.second));
    *large_radius = large.second;
    return {MIL_OK, true};
}
