/*
 * Works out what kind of surface a face lies on, reads that kind's parameters, and builds normals,
 * comparisons, interior points and prisms on top of them. mil_face_query_surface_type is the root:
 * it asks the host and, for a free-form face, replaces the answer with a recognition record stored
 * on the face. Its recognised flag then tells the parameter queries whether to parse that record
 * or ask the host. mil_face_geometry bundles kind and parameters for the comparisons. The
 * interior-point searches generate candidates in the surface's parameters and accept them by
 * testing against the face.
 */
#include "MIL/KV/MDL/MilFaceQueries.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/MDL/MilEdgeChains.h"
#include "MIL/KV/MDL/MilEdgeEntries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/KV/MDL/SrSurfaceRecognition.h"
#include "MIL/MilComList.h"
#include "MIL/MilOptions.h"
#include "MIL/SimGeomSurface.h"
#include "MIL/SrNumerics.h"

#include <cstdlib>
#include <string>

#include <algorithm>
#include <memory>

#include <cmath>

namespace {

// A plane's unit normals may differ by this much per component (option 1 loosens it).
constexpr double kPlaneNormalTol = 1e-9;
constexpr double kPlaneNormalLooseTol = 1e-8;
// A plane's root point may lie this far from the other plane.
constexpr double kPlaneDistanceTol = 1e-6;

// Used for lengths and for angles alike, so mil_pos_tol acts on radians as well when half angles
// are compared.
bool near(double a, double b) {
    return std::fabs(a - b) < mil_pos_tol;
}

// |a . b| strictly between 1 - tol and 1 + tol.
bool parallel_axes(const mil_vector& a, const mil_vector& b) {
    // The absolute value lets opposite directions pass as parallel. Both inputs must be unit
    // vectors, otherwise the product is no cosine.
    const double d = std::fabs(mil_vector_dot(&a, &b));
    return d > 1.0 - mil_pos_tol && d < 1.0 + mil_pos_tol;
}

// Runs the shared first step of the parameter queries: status 3 when the face is not of want.
bool face_of_type(const MDLFace& face, int want, mil_bool_result* result, bool* recognised) {
    // The value is cleared even on success, so a caller sets it to true once its parameters have
    // really been read. The recognised flag is filled in on the way and picks the caller's source.
    int type = MIL_SURFACE_UNDETERMINED;
    *result = mil_face_query_surface_type(face, &type, recognised);
    result->value = false;
    if (result->status != MIL_OK)
        return false;
    if (type != want) {
        result->status = MIL_WRONG_GEOMETRY;
        return false;
    }
    return true;
}

bool same_plane(const mil_vector& pa, const mil_vector& na, const mil_vector& pb, const mil_vector& nb) {
    const double tol = mil_option_on(MIL_OPTION_FINE_PLANES) ? kPlaneNormalLooseTol : kPlaneNormalTol;
    // Opposed normals fail here, so a caller that accepts planes facing either way must call again
    // with one normal reversed.
    if (std::fabs(na.x - nb.x) > tol || std::fabs(na.y - nb.y) > tol || std::fabs(na.z - nb.z) > tol)
        return false;
    mil_vector d;
    mil_vector_subtract(&d, &pb, &pa);
    // Offsets within the plane do not count: roots (0, 0, 0) and (5, 3, 0) with normal z give
    // distance 0. The limit is a true length because na is a unit vector.
    return std::fabs(mil_vector_dot(&d, &na)) <= kPlaneDistanceTol;
}

// The outputs of mil_face_geometry for one side of a comparison. For a cone, first is the radius
// at point and second the half angle, for a torus they are the two radii, and for a sphere first
// is the radius.
struct face_geometry {
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    mil_vector point = mil_zero_vector;
    mil_vector direction = mil_zero_vector;
    double first = 0.0;
    double second = 0.0;
};

// False covers both a failed query and a kind that stays undetermined, and either one makes the
// faces compare as different.
bool read_geometry(const MDLFace& face, face_geometry* g) {
    const mil_bool_result r =
        mil_face_geometry(face, &g->type, &g->recognised, &g->point, &g->direction, &g->first, &g->second);
    return r.status == MIL_OK && r.value;
}

bool same_cone(const face_geometry& a, const face_geometry& b) {
    if (!parallel_axes(a.direction, b.direction))
        return false;
    // The axes are parallel by now, and this tests that they are the same line: the vector between
    // the two origins must run along the axis. Coincident origins have no such direction, so they
    // are let through by the equality test instead.
    mil_vector w, between;
    mil_vector_subtract(&between, &b.point, &a.point);
    mil_vector_unit(&w, &between);
    const double along = std::fabs(mil_vector_dot(&w, &a.direction));
    const bool on_axis_line = along > 1.0 - mil_pos_tol && along < 1.0 + mil_pos_tol;
    if (!on_axis_line && !mil_vector_is_equal(&a.point, &b.point))
        return false;
    if (!near(a.second, b.second))
        return false;
    // With no half angle both are cylinders, whose radius is the same all along the axis, so
    // comparing the radii settles it.
    if (std::fabs(a.second) < mil_pos_tol)
        return near(a.first, b.first);
    // On a true cone the axis sense says which way it opens, so axes that point opposite ways are
    // turned down. The cylinder case above does not need this.
    if (mil_vector_parallel_sense(&a.direction, &b.direction) != 1)
        return false;
    // The radius must change by the tangent of the half angle times the distance between the
    // origins. At 45 degrees, radii 5 and 8 with origins 3 apart give |3 - 1 * 3| = 0, the same
    // cone, while origins 4 apart leave 1 and fail.
    return std::fabs(std::fabs(a.first - b.first) - std::tan(a.second) * mil_vector_length(&between)) <
           mil_pos_tol;
}

} // namespace

namespace {

// The MIL type of a recognition record's leading code (one reading for every typing path); t when
// the code names no type.
int type_of_record_code(int code, int t) {
    return SrMilTypeOfRecordCode(code, t);
}

// Recognises the face's shape at the layer's recognition tolerance; the shape code, the shape
// object (or null) in *shape.
int recognise(const MDLFace& face, std::unique_ptr<CSimGeomSurface>* shape) {
    // The recogniser takes no tolerance argument, so it has to be set before the call.
    SrSetTolerance(0.001, 0);
    CSimGeomSurface* made = nullptr;
    const int code = SrRecogniseFace(face, 1, &made, true);
    // Passes ownership to the caller's pointer. A null shape means no shape object was made, and
    // the code is returned separately.
    shape->reset(made);
    return code;
}

std::string record_text(const CSimGeomSurface* shape) {
    return SrSurfaceRecordText(shape, false);
}

// The record a recognised face's parameters come from: the stored one, else a fresh recognition's
// (a face whose record could not be stored is not left without parameters).
std::string face_record(const MDLFace& face) {
    // An empty text stands for "no record", whether none was found or it was blank. The fresh
    // recognition is used for this call and is not stored here.
    std::string record = mil_face_stored_record(face);
    if (record.empty()) {
        std::unique_ptr<CSimGeomSurface> shape;
        recognise(face, &shape);
        record = record_text(shape.get());
    }
    return record;
}

} // namespace

mil_bool_result mil_face_query_surface_type(const MDLFace& face, int* type, bool* recognised) {
    mil_bool_result result{MIL_OK, false};
    int t = MIL_SURFACE_UNDETERMINED;
    // True for a face the host types as free-form up to revolution, even if recognition then finds
    // nothing simpler. It says where parameters come from, not that a shape was found.
    bool flag = false;
    const mil_surface_result surface = face.GetSurface();
    if (surface.status != MIL_OK) {
        result.status = surface.status;
    } else {
        const mil_bool_result kind = surface.value.GetType(&t);
        result.status = kind.status;
        // The value reports that the host could type the face. It does not depend on how the
        // recognition below turns out.
        result.value = kind.status == MIL_OK;
        if (result.value && t >= MIL_SURFACE_FREE_FORM && t <= MIL_SURFACE_REVOLUTION) {
            // A free-form face: its recognition record, once stored, outranks its host geometry.
            flag = true;
            // Reading a stored record first spares the recognition on later queries. A code that
            // names no type leaves the host's kind in t.
            const std::string record = mil_face_stored_record(face);
            if (!record.empty()) {
                t = type_of_record_code(ParseRecordType(record.c_str()), t);
            } else {
                std::unique_ptr<CSimGeomSurface> shape;
                const int code = recognise(face, &shape);
                // A plain free-form face is recorded even when no shape was made, while the other
                // kinds in the range are recorded if recognition produced one. The record is
                // written before t changes, because this test needs the host's kind.
                if (t == MIL_SURFACE_FREE_FORM || shape)
                    mil_face_set_geom_record(face.GetEntity().value, record_text(shape.get()).c_str());
                t = type_of_record_code(code, t);
            }
        }
    }
    if (type)
        *type = t;
    if (recognised)
        *recognised = flag;
    return result;
}

namespace {

// A failed evaluation counts as infinitely far, so it loses to a candidate that could be
// evaluated.
double distance_at(const MDLSurface& surface, double u, double v, const mil_vector& point) {
    mil_vector at = mil_zero_vector;
    if (!surface.Evaluate(u, v, 0, 0, &at, nullptr, nullptr).value)
        return HUGE_VAL;
    return mil_vector_distance(&at, &point);
}

// Moves (u, v) within [low, high] towards the surface point nearest `point`: Gauss-Newton steps on
// difference quotients, each step kept only while it brings the point closer.
void refine_in_range(const MDLSurface& surface, const double* bounds, const mil_vector& point, double* uv,
                     double* distance) {
    // Difference steps are a ten-millionth of each range. The negated tests below also stop on a
    // NaN, besides a range of no width.
    const double hu = (bounds[1] - bounds[0]) * 1e-7, hv = (bounds[3] - bounds[2]) * 1e-7;
    if (!(hu > 0) || !(hv > 0))
        return;
    for (int step = 0; step < 12 && *distance > mil_pos_tol * 1e-3; ++step) {
        mil_vector p, pu, pv;
        if (!surface.Evaluate(uv[0], uv[1], 0, 0, &p, nullptr, nullptr).value)
            return;
        // At the upper bound the step goes backwards to stay in the range. The quotient is divided
        // by the signed step further down, so its sign comes out right.
        const double u1 = uv[0] + hu <= bounds[1] ? uv[0] + hu : uv[0] - hu;
        const double v1 = uv[1] + hv <= bounds[3] ? uv[1] + hv : uv[1] - hv;
        if (!surface.Evaluate(u1, uv[1], 0, 0, &pu, nullptr, nullptr).value ||
            !surface.Evaluate(uv[0], v1, 0, 0, &pv, nullptr, nullptr).value)
            return;
        mil_vector su, sv, r;
        mil_vector_subtract(&su, &pu, &p);
        mil_vector_subtract(&sv, &pv, &p);
        mil_vector_scale(&su, &su, 1.0 / (u1 - uv[0]));
        mil_vector_scale(&sv, &sv, 1.0 / (v1 - uv[1]));
        mil_vector_subtract(&r, &point, &p);
        // The two-by-two normal equations of the least-squares step. With su = (2, 0, 0), sv = (0,
        // 1, 0) and r = (4, 3, 0) they give a = 4, b = 0, c = 1, e = 8, f = 3 and det = 4, so u
        // moves by 2 and v by 3.
        const double a = mil_vector_dot(&su, &su), b = mil_vector_dot(&su, &sv), c = mil_vector_dot(&sv, &sv);
        const double e = mil_vector_dot(&su, &r), f = mil_vector_dot(&sv, &r);
        const double det = a * c - b * b;
        // The determinant vanishes where the two tangents are parallel or one has no length, as at
        // a pole, and no step can be solved there.
        if (!(std::fabs(det) > 0))
            return;
        const double u = std::clamp(uv[0] + (c * e - b * f) / det, bounds[0], bounds[1]);
        const double v = std::clamp(uv[1] + (a * f - b * e) / det, bounds[2], bounds[3]);
        const double d = distance_at(surface, u, v, point);
        // Written as a negation so that a NaN distance ends the search too. The caller's uv and
        // distance then keep the last step that helped.
        if (!(d < *distance))
            return;
        uv[0] = u;
        uv[1] = v;
        *distance = d;
    }
}

// Keeps (u, v) where `point` lies on the face itself. The projection onto the face's whole surface
// can miss: for a point on a parameter boundary of a spline surface (one half of a split hole,
// say) it can answer the opposite boundary, or a parameter outside the face's own range, where
// the normal points another way. A projection that is off the face's range or off the point
// gives way to the nearest point of the face's range, found from the projection snapped onto each
// side of the range, whenever that point is as close to `point`: a point that lies off the face
// keeps its projection.
void keep_on_face(const MDLFace& face, const MDLSurface& surface, const mil_vector& point, double* uv) {
    double b[4] = {};
    // Without usable bounds there is nothing to snap to, so the projection is left as it is. The
    // negated comparisons also catch NaN bounds.
    if (!face.GetUVBounds(b).value || !(b[0] <= b[1]) || !(b[2] <= b[3]))
        return;
    const double su = (b[1] - b[0]) * 1e-9, sv = (b[3] - b[2]) * 1e-9;
    const double projected = distance_at(surface, uv[0], uv[1], point);
    // The usual case leaves here: parameters inside the range, with a billionth of its width as
    // slack, and a surface point within mil_pos_tol of the target.
    if (uv[0] >= b[0] - su && uv[0] <= b[1] + su && uv[1] >= b[2] - sv && uv[1] <= b[3] + sv &&
        projected <= mil_pos_tol)
        return;
    const double cu = std::clamp(uv[0], b[0], b[1]), cv = std::clamp(uv[1], b[2], b[3]);
    // The clamped projection comes first and wins ties, followed by the four sides and the four
    // corners. For ranges 0 to 1 and a projection at (1.3, 0.5), the candidates include (1, 0.5)
    // and also (0, 0.5), which covers a projection that landed on the wrong end of a closed
    // direction.
    const double candidates[][2] = {{cu, cv},     {b[0], cv},   {b[1], cv},   {cu, b[2]},  {cu, b[3]},
                                    {b[0], b[2]}, {b[0], b[3]}, {b[1], b[2]}, {b[1], b[3]}};
    double best[2] = {cu, cv}, nearest = HUGE_VAL;
    for (const auto& c : candidates) {
        const double d = distance_at(surface, c[0], c[1], point);
        if (d < nearest) {
            nearest = d;
            best[0] = c[0];
            best[1] = c[1];
        }
    }
    refine_in_range(surface, b, point, best, &nearest);
    // The range's own point has to be about as close as the projection. If the target is 0.1 from
    // the face's range but on the surface beyond it, the projection stays. If the projection could
    // not be evaluated, its distance is infinite and the candidate replaces it.
    if (nearest <= projected + mil_pos_tol) {
        uv[0] = best[0];
        uv[1] = best[1];
    }
}

// The face's normal at (u, v) of its surface, turned by the face's sense.
mil_vector_result normal_at_uv(const MDLFace& face, const MDLSurface& surface, const double* uv) {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    mil_vector normal;
    const mil_bool_result at = surface.Evaluate(uv[0], uv[1], 0, 0, nullptr, nullptr, &normal);
    // On failure the result is the host's status with a zero vector, so the sense is not applied
    // to an unset normal.
    if (at.status != MIL_OK) {
        result.status = at.status;
        return result;
    }
    if (!face.GetSense().value)
        mil_vector_negate(&normal, &normal);
    result.value = normal;
    return result;
}

} // namespace

mil_vector_result mil_face_normal_at(const MDLFace& face, const mil_vector& point) {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    const mil_surface_result surface = face.GetSurface();
    if (surface.status != MIL_OK) {
        result.status = surface.status;
        return result;
    }
    double uv[2] = {};
    // A point the surface cannot project directly is first moved to the face's closest point and
    // tried again. If that fails as well, its status is returned.
    if (!surface.value.GetParam(point, uv).value) {
        const mil_vector closest = face.GetClosestPointOn(point).value;
        const mil_bool_result again = surface.value.GetParam(closest, uv);
        if (again.status != MIL_OK) {
            result.status = again.status;
            return result;
        }
    }
    // Given the original point and not the moved one, so the correction judges candidates against
    // what the caller asked for.
    keep_on_face(face, surface.value, point, uv);
    return normal_at_uv(face, surface.value, uv);
}

mil_vector_result mil_face_normal_at_coedge(const MDLFace& face, const MDLCoEdge& coedge, double t) {
    double uv[2] = {};
    // The coedge's own parameters are used if it belongs to this face, since they need no
    // projection and so cannot land on the wrong side of a seam. The null test comes first, so two
    // null faces do not count as a match.
    if (face.Get() && coedge.GetLoop().value.GetFace().value == face && coedge.GetFaceParams(t, uv).value) {
        const mil_surface_result surface = face.GetSurface();
        if (surface.status != MIL_OK)
            return {surface.status, mil_zero_vector};
        return normal_at_uv(face, surface.value, uv);
    }
    // Reached for a null face, a coedge of another face, or one that gives no parameters. The
    // position at t is then projected like a free point.
    mil_vector point = mil_zero_vector;
    coedge.GetParamInfo(t, &point, nullptr);
    return mil_face_normal_at(face, point);
}

mil_bool_result mil_face_plane_params(const MDLFace& face, mil_vector* root, mil_vector* normal) {
    mil_bool_result result{MIL_OK, false};
    bool recognised = false;
    if (!face_of_type(face, MIL_SURFACE_PLANE, &result, &recognised))
        return result;
    mil_vector n = mil_zero_vector;
    // A recognised plane takes root and normal from its record, because the host still describes
    // that face as free-form and has no plane parameters for it.
    if (recognised) {
        mil_vector r = mil_zero_vector;
        ParsePlanarRecord(face_record(face).c_str(), &r, &n);
        mil_vector_copy_out(&r, root);
    } else {
        result = face.GetSurface().value.GetPlaneParams(root, &n);
        if (result.status != MIL_OK)
            return result;
    }
    // Applied after either source, so the normal points out of the face's own side. Two faces on
    // one plane can therefore return opposite normals, which mil_faces_same_geometry allows for.
    if (!face.GetSense().value)
        mil_vector_negate(&n, &n);
    mil_vector_copy_out(&n, normal);
    result.value = true;
    return result;
}

mil_bool_result mil_face_cone_params(const MDLFace& face, mil_vector* origin, double* radius,
                                     double* half_angle, mil_vector* axis) {
    mil_bool_result result{MIL_OK, false};
    bool recognised = false;
    if (!face_of_type(face, MIL_SURFACE_CONE, &result, &recognised))
        return result;
    // Here the host fills the caller's pointers directly, and its status and value are passed on
    // unchanged.
    if (!recognised)
        return face.GetSurface().value.GetConeParams(origin, radius, half_angle, axis);
    mil_vector o = mil_zero_vector, a = mil_zero_vector;
    double r = 0.0, angle = 0.0;
    bool sense = false;
    // Parsed into locals first, so null output pointers never reach the parser. The sense from the
    // record is read and dropped.
    ParseConicalRecord(face_record(face).c_str(), &o, &a, &r, &angle, &sense);
    mil_vector_copy_out(&o, origin);
    mil_vector_copy_out(&a, axis);
    if (radius)
        *radius = r;
    if (half_angle)
        *half_angle = angle;
    result.value = true;
    return result;
}

mil_bool_result mil_face_sphere_params(const MDLFace& face, mil_vector* centre, double* radius) {
    mil_bool_result result{MIL_OK, false};
    bool recognised = false;
    if (!face_of_type(face, MIL_SURFACE_SPHERE, &result, &recognised))
        return result;
    if (!recognised)
        return face.GetSurface().value.GetSphereParams(centre, radius);
    mil_vector c = mil_zero_vector;
    double r = 0.0;
    bool sense = false;
    ParseSphericalRecord(face_record(face).c_str(), &c, &r, &sense);
    mil_vector_copy_out(&c, centre);
    if (radius)
        *radius = r;
    result.value = true;
    return result;
}

mil_bool_result mil_face_torus_params(const MDLFace& face, mil_vector* centre, double* first_radius,
                                      double* second_radius, mil_vector* axis) {
    mil_bool_result result{MIL_OK, false};
    bool recognised = false;
    if (!face_of_type(face, MIL_SURFACE_TORUS, &result, &recognised))
        return result;
    // The same split as for cones: host parameters for a face the host types as a torus, the
    // record for a recognised one. The result depends on neither the face's sense nor the
    // record's.
    if (!recognised)
        return face.GetSurface().value.GetTorusParams(centre, first_radius, second_radius, axis);
    mil_vector c = mil_zero_vector, a = mil_zero_vector;
    double r1 = 0.0, r2 = 0.0;
    bool sense = false;
    ParseToroidalRecord(face_record(face).c_str(), &c, &a, &r1, &r2, &sense);
    mil_vector_copy_out(&c, centre);
    mil_vector_copy_out(&a, axis);
    if (first_radius)
        *first_radius = r1;
    if (second_radius)
        *second_radius = r2;
    result.value = true;
    return result;
}

std::string mil_face_stored_record(const MDLFace& face) {
    char* text = mil_face_get_geom_record(face.GetEntity().value);
    // A null text becomes an empty string, which callers test with empty(). The copy is made
    // before the buffer is freed.
    std::string record = text ? text : "";
    std::free(text);
    return record;
}

// Maps each kind's parameters onto four common slots and leaves unused slots alone: a plane writes
// no numbers and a sphere writes no direction. A caller that reads all four has to initialise them
// first.
mil_bool_result mil_face_kind_params(const MDLFace& face, int type, mil_vector* point, mil_vector* direction,
                                     double* first, double* second) {
    switch (type) {
    case MIL_SURFACE_PLANE:
        return mil_face_plane_params(face, point, direction);
    case MIL_SURFACE_CONE:
        return mil_face_cone_params(face, point, first, second, direction);
    case MIL_SURFACE_SPHERE:
        return mil_face_sphere_params(face, point, first);
    case MIL_SURFACE_TORUS:
        return mil_face_torus_params(face, point, first, second, direction);
    default:
        // Kinds without parameters here, such as an extrusion, succeed without writing anything.
        return {MIL_OK, true};
    }
}

// All output pointers must be valid, because they are reset before the first query. That reset
// gives slots a kind does not use a defined zero.
mil_bool_result mil_face_geometry(const MDLFace& face, int* type, bool* recognised, mil_vector* point,
                                  mil_vector* direction, double* first, double* second) {
    *type = MIL_SURFACE_UNDETERMINED;
    *recognised = false;
    *point = mil_zero_vector;
    *direction = mil_zero_vector;
    *first = 0.0;
    *second = 0.0;
    mil_bool_result result = mil_face_query_surface_type(face, type, recognised);
    if (result.status != MIL_OK)
        return result;
    const mil_bool_result query = mil_face_kind_params(face, *type, point, direction, first, second);
    if (query.status != MIL_OK) {
        result.status = query.status;
        result.value = false;
        return result;
    }
    // True for each determined kind, including those whose parameters stay zero, so callers must
    // look at the type before they use the numbers.
    result.value = *type != MIL_SURFACE_UNDETERMINED;
    return result;
}

bool mil_face_uv_box(const MDLFace& face, mil_par_box* box) {
    // Emptied before the query, so a caller that ignores a false return holds an empty box and not
    // stale ranges.
    mil_par_box_init_empty(box);
    double bounds[4] = {};
    if (face.GetUVBounds(bounds).status != MIL_OK)
        return false;
    mil_interval_make(&box->u, bounds[0], bounds[1]);
    mil_interval_make(&box->v, bounds[2], bounds[3]);
    return true;
}

// Evaluates points on a's surface over a's parameter box and asks b's surface for the parameters
// of each one. The first failure decides against. The test is one-sided, so the order of the
// arguments matters: the face being sampled comes first.
bool mil_faces_on_same_surface(const MDLFace& a, const MDLFace& b) {
    mil_par_box box;
    if (!mil_face_uv_box(a, &box))
        return false;
    const MDLSurface sa = a.GetSurface().value, sb = b.GetSurface().value;
    // Four samples each way begin at the low end and stop a quarter short of the high end: a u
    // range of 0 to 8 is sampled at 0, 2, 4 and 6. On a closed direction this avoids testing the
    // seam twice.
    const double du = (box.u.high - box.u.low) / 4.0, dv = (box.v.high - box.v.low) / 4.0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            mil_vector p;
            if (mil_surface_point_normal_at(sa, box.u.low + i * du, box.v.low + j * dv, &p, nullptr).status !=
                MIL_OK)
                return false;
            double uv[2] = {};
            if (!mil_surface_param_at(sb, p, uv).value)
                return false;
        }
    }
    return true;
}

bool mil_faces_same_geometry(const MDLFace& a, const MDLFace& b) {
    face_geometry ga, gb;
    if (!read_geometry(a, &ga) || !read_geometry(b, &gb))
        return false;
    const int ta = mil_surface_type_from_host(ga.type), tb = mil_surface_type_from_host(gb.type);
    // A free-form face has no parameters to compare, so it is sampled against the other one. The
    // free-form face is passed first in both branches, making it the one that supplies the
    // samples.
    if (ta == MIL_SURFACE_CLASS_FREE_FORM)
        return mil_faces_on_same_surface(a, b);
    if (tb == MIL_SURFACE_CLASS_FREE_FORM)
        return mil_faces_on_same_surface(b, a);
    if (ta != tb)
        return false;
    switch (ta) {
    case MIL_SURFACE_CLASS_PLANE: {
        if (same_plane(ga.point, ga.direction, gb.point, gb.direction))
            return true;
        // The normals carry each face's sense, so faces on opposite sides of one plane match with
        // one normal turned round.
        mil_vector reversed;
        mil_vector_negate(&reversed, &gb.direction);
        return same_plane(ga.point, ga.direction, gb.point, reversed);
    }
    case MIL_SURFACE_CLASS_CONE:
        return same_cone(ga, gb);
    case MIL_SURFACE_CLASS_TORUS:
        return parallel_axes(ga.direction, gb.direction) && mil_vector_is_equal(&ga.point, &gb.point) &&
               near(ga.first, gb.first) && near(ga.second, gb.second);
    case MIL_SURFACE_CLASS_SPHERE:
        return mil_vector_is_equal(&ga.point, &gb.point) && near(ga.first, gb.first);
    default:
        return false;
    }
}

mil_vector_result mil_face_plane_normal(const MDLFace& face) {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    int type = MIL_SURFACE_UNDETERMINED;
    bool recognised = false;
    const mil_bool_result known = mil_face_query_surface_type(face, &type, &recognised);
    if (known.status != MIL_OK) {
        result.status = known.status;
        return result;
    }
    // A face that is not a plane returns status MIL_OK with a zero vector. mil_faces_coplanar and
    // mil_extrude_planar_face read that zero as "not a plane".
    if (type != MIL_SURFACE_PLANE)
        return result;
    const mil_bool_result plane = mil_face_plane_params(face, nullptr, &result.value);
    result.status = plane.status;
    if (plane.status != MIL_OK)
        result.value = mil_zero_vector;
    return result;
}

// Reads a shape that need not be stored on a face, by writing it out as record text and parsing
// that. The caller states the kind, and it is not checked against the shape. A kind outside the
// switch returns value false with the outputs untouched.
mil_bool_result ParseSurfaceRecord(const CSimGeomSurface* shape, int kind, mil_vector* point,
                                   mil_vector* direction, double* first, double* second) {
    mil_bool_result result{MIL_OK, false};
    const std::string text = record_text(shape);
    mil_vector p = mil_zero_vector, d = mil_zero_vector;
    double a = 0.0, b = 0.0;
    bool sense = false;
    switch (kind) {
    case MIL_SURFACE_PLANE:
        ParsePlanarRecord(text.c_str(), &p, &d);
        break;
    case MIL_SURFACE_CONE:
        ParseConicalRecord(text.c_str(), &p, &d, &a, &b, &sense);
        break;
    case MIL_SURFACE_SPHERE:
        ParseSphericalRecord(text.c_str(), &p, &a, &sense);
        break;
    case MIL_SURFACE_TORUS:
        ParseToroidalRecord(text.c_str(), &p, &d, &a, &b, &sense);
        break;
    case MIL_SURFACE_EXTRUSION:
        // An extrusion has a direction and one number, which goes to the second slot, leaving
        // point and first as the caller passed them.
        ParseExtrudeRecord(text.c_str(), &d, &b);
        break;
    case MIL_SURFACE_REVOLUTION:
        ParseRevolvedRecord(text.c_str(), &p, &d);
        break;
    default:
        return result;
    }
    // Values the record does not hold keep what the caller passed.
    if (kind != MIL_SURFACE_EXTRUSION)
        mil_vector_copy_out(&p, point);
    if (kind != MIL_SURFACE_SPHERE)
        mil_vector_copy_out(&d, direction);
    if (first && (kind == MIL_SURFACE_CONE || kind == MIL_SURFACE_SPHERE || kind == MIL_SURFACE_TORUS))
        *first = a;
    if (second && (kind == MIL_SURFACE_CONE || kind == MIL_SURFACE_TORUS || kind == MIL_SURFACE_EXTRUSION))
        *second = b;
    result.value = true;
    return result;
}

namespace {

// The parameters (u, v) of a point on surface; (0, 0) when the query fails.
mil_vector2 params_of(const MDLSurface& surface, const mil_vector& p) {
    double uv[2] = {0.0, 0.0};
    // Resets both values, since a failed query may have written one of them.
    if (!surface.GetParam(p, uv).value)
        uv[0] = uv[1] = 0.0;
    return {uv[0], uv[1]};
}

mil_vector surface_point(const MDLSurface& surface, double u, double v) {
    mil_vector p = mil_zero_vector;
    mil_surface_point_normal_at(surface, u, v, &p, nullptr);
    return p;
}

// The list lives for this call alone, so the edges are wrapped before it goes away. A face whose
// edges cannot be listed gives an empty vector.
std::vector<MDLEdge> edges_of(const MDLFace& face) {
    mil_com_list list;
    face.GetEdges(&list);
    std::vector<MDLEdge> edges;
    for (int i = 0; i < list.GetCount(); ++i)
        edges.emplace_back(static_cast<IEdge*>(list.GetAt(i)));
    return edges;
}

bool inside(const MDLFace& face, const mil_vector& p) {
    return face.IsOnFace(p, true).value;
}

} // namespace

// Finds a point just inside the corner where arriving ends and leaving starts. It steps a little
// way along both edges from the corner and takes the middle of the two in the surface's
// parameters, so the answer lies on the surface even if that is curved. The result is a candidate:
// near a sharp or hollow corner it can fall outside the face, so the caller tests it.
mil_vector mil_corner_surface_point(const MDLEdge& leaving, const MDLEdge& arriving, double leaving_start,
                                    double arriving_end, const MDLSurface& surface) {
    double l0 = 0.0, l1 = 0.0, a0 = 0.0, a1 = 0.0;
    leaving.GetCurveParams(&l0, &l1, nullptr, nullptr);
    arriving.GetCurveParams(&a0, &a1, nullptr, nullptr);
    // A fiftieth of the shorter parameter range keeps both steps near the corner. Ranges 10 and 4
    // give 0.08, so an arriving edge that ends at 10 is evaluated at 9.92.
    const double step = std::min(std::fabs(l1 - l0), std::fabs(a1 - a0)) / 50.0;
    mil_vector p = mil_zero_vector, q = mil_zero_vector;
    leaving.GetCurve().value.Evaluate(leaving_start + step, &p, nullptr);
    arriving.GetCurve().value.Evaluate(arriving_end - step, &q, nullptr);
    const mil_vector2 pp = params_of(surface, p), qq = params_of(surface, q);
    return surface_point(surface, (pp.u + qq.u) / 2.0, (pp.v + qq.v) / 2.0);
}

// Tries the cheap candidates first, halfway between the mid-points of two edges, and then rings of
// samples around the centre of the parameter box. The first candidate that passes the face test is
// returned. MIL_WRONG_GEOMETRY says that none did, and mil_face_interior_point uses it to switch
// methods.
mil_vector_result mil_face_sample_interior_point(const MDLFace& face) {
    mil_vector_result result{MIL_OK, mil_zero_vector};
    const MDLSurface surface = face.GetSurface().value;
    const std::vector<MDLEdge> edges = edges_of(face);
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = 1; j < edges.size(); ++j) {
            if (j == i)
                continue;
            const mil_vector mi = mil_edge_mid_point(edges[i]).value;
            mil_vector mj = mil_edge_mid_point(edges[j]).value;
            mil_vector start, end;
            edges[j].GetCurveParams(nullptr, nullptr, &start, &end);
            // On a closed edge the mid-point depends on where the edge happens to start, so its
            // point nearest the other edge's mid-point is used instead.
            if (mil_vector_is_equal(&start, &end))
                mil_edge_closest_point(edges[j], mi, &mj, nullptr);
            const mil_vector2 a = params_of(surface, mi), b = params_of(surface, mj);
            const mil_vector p = surface_point(surface, (a.u + b.u) / 2.0, (a.v + b.v) / 2.0);
            if (inside(face, p)) {
                result.value = p;
                return result;
            }
        }
    }
    double bounds[4] = {};
    if (face.GetUVBounds(bounds).value) {
        const double uc = (bounds[0] + bounds[1]) / 2.0, vc = (bounds[2] + bounds[3]) / 2.0;
        const double du = (bounds[1] - bounds[0]) / 10.0, dv = (bounds[3] - bounds[2]) / 10.0;
        // Rings grow from the centre in steps of a tenth of the box: k = 0 is the centre alone, k
        // = 1 adds the 8 points around it, and k = 5 reaches the box's border. For a u range of 0
        // to 10, k = 2 spans 3 to 7.
        for (int k = 0; k <= 5; ++k) {
            const int s = 2 * k;
            for (int i = 0; i <= s; ++i) {
                for (int j = 0; j <= s; ++j) {
                    // Skips the points inside the ring, which smaller values of k have already
                    // tried.
                    if (i != 0 && j != 0 && i != s && j != s)
                        continue;
                    const mil_vector p = surface_point(surface, uc - k * du + i * du, vc - k * dv + j * dv);
                    if (inside(face, p)) {
                        result.value = p;
                        return result;
                    }
                }
            }
        }
    }
    result.status = MIL_WRONG_GEOMETRY;
    return result;
}

// Looks for two edges that meet end to start and tests a point just inside their corner. A pair
// that does not meet in that way ends the search with the latest candidate, which is the zero
// vector if none was built yet. The result carries no status, so it does not tell the caller
// whether the point passed the face test.
mil_vector mil_face_corner_interior_point(const MDLFace& face) {
    const std::vector<MDLEdge> edges = edges_of(face);
    const MDLSurface surface = face.GetSurface().value;
    mil_vector candidate = mil_zero_vector;
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = 1; j < edges.size(); ++j) {
            if (j == i)
                continue;
            double si = 0.0, ei = 0.0, sj = 0.0, ej = 0.0;
            mil_vector start_i, end_i, start_j, end_j;
            edges[i].GetCurveParams(&si, &ei, &start_i, &end_i);
            edges[j].GetCurveParams(&sj, &ej, &start_j, &end_j);
            // The edge that starts at the shared point is passed as leaving and the one that ends
            // there as arriving, so both steps move away from the corner. The second branch is the
            // same corner with the roles exchanged.
            if (mil_vector_is_equal(&end_i, &start_j))
                candidate = mil_corner_surface_point(edges[j], edges[i], sj, ei, surface);
            else if (mil_vector_is_equal(&start_i, &end_j))
                candidate = mil_corner_surface_point(edges[i], edges[j], si, ej, surface);
            else
                return candidate;
            if (inside(face, candidate))
                return candidate;
        }
    }
    return mil_zero_vector;
}

mil_vector mil_face_interior_point(const MDLFace& face) {
    const mil_vector_result sampled = mil_face_sample_interior_point(face);
    // MIL_WRONG_GEOMETRY is the one failure the sampling reports, so any other status comes with a
    // point that passed the face test.
    if (sampled.status == MIL_WRONG_GEOMETRY)
        return mil_face_corner_interior_point(face);
    return sampled.value;
}

bool mil_faces_coplanar(const MDLFace& a, const MDLFace& b) {
    if (a == nullptr || b == nullptr)
        return false;
    const double t = mil_pos_tol + 1e-6;
    const mil_vector na = mil_face_plane_normal(a).value, nb = mil_face_plane_normal(b).value;
    // Rejects faces that are not planes before the interior-point searches, which are the costly
    // part.
    if (mil_vector_is_zero(&na) || mil_vector_is_zero(&nb))
        return false;
    const mil_vector pa = mil_face_interior_point(a), pb = mil_face_interior_point(b);
    const double c = mil_vector_dot(&na, &nb);
    // Accepts a cosine near 1 or near -1, so faces that look opposite ways can still be coplanar.
    if (std::fabs(c - 1.0) > t && std::fabs(c + 1.0) > t)
        return false;
    mil_vector d, u;
    mil_vector_subtract(&d, &pa, &pb);
    // Identical points have no direction to normalise. With parallel normals, a shared point
    // already proves the planes equal.
    if (d.x == 0.0 && d.y == 0.0 && d.z == 0.0)
        return true;
    mil_vector_unit(&u, &d);
    // The limit applies to the unit direction between the two points, so it is an angle and not a
    // distance: for points 100 apart, an offset of up to 100 * t along the normal still passes.
    return std::fabs(mil_vector_dot(&u, &na)) <= t;
}

namespace {

// The loop's prism along push, its redundant topology removed; null when the host makes none.
MDLBody loop_prism(const MDLLoop& loop, const mil_vector& push) {
    MDLBody prism;
    mil_loop_extrude(loop, &prism, push, 0.0, nullptr);
    if (prism != nullptr)
        prism.RemoveRedundantTopology();
    return prism;
}

} // namespace

bool mil_extrude_planar_face(const MDLFace& face, const mil_vector& direction, double distance,
                             MDLBody* body) {
    *body = nullptr;
    if (face == nullptr || mil_vector_is_zero(&direction))
        return false;
    // The normal serves as a test for a plane and does not steer the extrusion, which follows
    // direction.
    const mil_vector normal = mil_face_plane_normal(face).value;
    if (mil_vector_is_zero(&normal))
        return false;
    mil_vector push;
    // The direction is not normalised, so its length counts: (0, 0, 2) with distance 5 pushes by
    // 10.
    mil_vector_scale(&push, &direction, distance);
    mil_com_list outer, inner;
    if (mil_face_loop_lists(face, &outer, &inner).value == 0)
        return false;
    // Without both kinds of loop there is nothing to subtract, so the prism of the first loop that
    // is not degenerate is the whole result.
    if (outer.GetCount() == 0 || inner.GetCount() == 0) {
        const MDLLoop first = mil_face_query_first_loop(face);
        if (first == nullptr)
            return false;
        *body = loop_prism(first, push);
        return *body != nullptr;
    }
    MDLBody solid;
    for (int i = 0; i < outer.GetCount(); ++i) {
        const MDLLoop loop(static_cast<ILoop*>(outer.GetAt(i)));
        solid = loop == nullptr ? MDLBody() : loop_prism(loop, push);
        if (solid == nullptr)
            return false;
    }
    // All hole prisms are made before the first subtraction, so a loop that cannot be extruded
    // ends the call before any cutting starts. The list carries the prisms on, since each hole
    // wrapper goes away with its pass.
    mil_com_list holes;
    for (int i = 0; i < inner.GetCount(); ++i) {
        const MDLLoop loop(static_cast<ILoop*>(inner.GetAt(i)));
        const MDLBody hole = loop == nullptr ? MDLBody() : loop_prism(loop, push);
        if (hole == nullptr)
            return false;
        holes.AddUnique(hole.Get());
    }
    for (int i = 0; i < holes.GetCount(); ++i) {
        mil_com_list pieces;
        if (!mil_subtract_checked(solid, MDLBody(static_cast<IBody2*>(holes.GetAt(i))), &pieces))
            return false;
    }
    // Cutting can leave edges that no longer separate different faces, so the clean-up waits until
    // the last hole is done. *body is assigned after it, which leaves the caller with null after a
    // failure on the way.
    solid.RemoveRedundantTopology();
    *body = solid;
    return true;
}
