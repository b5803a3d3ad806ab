/*
 * Measures how far a face's surface lies from an axis line by sampling it on a grid in parameter
 * space and then zooming in on the farthest sample. The searches first build a unit axis and the
 * face's parameter box, scan the whole box through a filter, and hand the surrounding cell to
 * Refine, which shrinks it until the patch is nearly flat. The filter can demand that a sample's
 * foot falls on a segment of the axis and that its (u, v) lies inside the face's boundary polygon.
 * Boxes are ordered low u, high u, low v, high v throughout. The max and min searches add the
 * remaining flatness to the distance they report.
 */
#include "MIL/KV/MDL/MilFaceSampling.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilFaceEntries.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/MilSurfaceQueries.h"
#include "MIL/MilComList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Lower limit of the step count, applied with std::max: a caller's 10 becomes 32, while 50 stays
// 50. At 32 steps a full grid has 33 x 33 = 1089 samples, each needing a surface evaluation.
constexpr int kMinSteps = 32;
// The flatness bound every search starts from.
constexpr double kInitialFlatness = 1e-4;
// Points per curved coedge of the boundary polygon.
constexpr int kCurveSamples = 10;
// The zoom shrinks the box by 2/n per level; the bound guards boxes that stop shrinking.
constexpr int kMaxLevels = 64;
// The slack of the crossing test's slanted-edge comparison.
constexpr double kCrossingSlack = 1e-8;

// An axis line whose unit has length one. It is filled through MakeAxis, which refuses a zero
// direction, so the projections can rely on a usable direction.
struct Axis {
    mil_vector point;
    mil_vector unit;
};

// On a zero direction *axis stays unwritten, so callers must stop at false before using it.
bool MakeAxis(const mil_vector& point, const mil_vector& direction, Axis* axis) {
    if (mil_vector_is_zero(&direction))
        return false;
    axis->point = point;
    mil_vector_unit(&axis->unit, &direction);
    return true;
}

// Distance of p from the axis line; *foot receives its foot point.
double RadialDistance(const mil_vector& p, const Axis& axis, mil_vector* foot) {
    mil_vector unit = axis.unit;
    mil_vector_project_to_line(&p, foot, &axis.point, &unit);
    return mil_vector_distance(&p, foot);
}

// Compares the detour over foot with the direct length. With a and b 10 apart on the axis, a foot
// 4 from a gives 4 + 6 - 10 = 0 and passes; one 2 beyond b gives 12 + 2 - 10 = 4 and fails. Since
// feet lie on the axis, a and b must lie on it too, or the detour is never near zero.
bool OnSegment(const mil_vector& foot, const mil_vector& a, const mil_vector& b) {
    const double excess =
        mil_vector_distance(&foot, &a) + mil_vector_distance(&foot, &b) - mil_vector_distance(&a, &b);
    return std::fabs(excess) < mil_pos_tol;
}

// Visits u = low, low + du, ... up to high (and the same for v, inner), the last step landing on
// high exactly. A zero-width direction is visited once.
template <class Visit> void ScanGrid(const double box[4], int n, Visit visit) {
    const double du = (box[1] - box[0]) / n, dv = (box[3] - box[2]) / n;
    for (int i = 0; i <= n; ++i) {
        // Taking the high bound itself for the last step avoids the rounding of box[0] + n * du,
        // so samples on the far border are met exactly.
        const double u = i == n ? box[1] : box[0] + i * du;
        // An inverted range visits nothing: from 2 to 1 the first u is already above the upper
        // bound.
        if (u > box[1])
            break;
        for (int j = 0; j <= n; ++j) {
            const double v = j == n ? box[3] : box[2] + j * dv;
            if (v > box[3])
                break;
            visit(u, v);
            // Without this stop a zero-width range would visit the same v n + 1 times.
            if (!(dv > 0.0))
                break;
        }
        if (!(du > 0.0))
            break;
    }
}

// The box one grid step around (u, v), clipped to box.
void ZoomBox(const double box[4], int n, double u, double v, double out[4]) {
    // For a range 0 to 3.2 and n = 32 the step is 0.1, so u = 1.0 gives 0.9 to 1.1. On the border,
    // u = 0 gives 0 to 0.1, because the result never leaves the old box.
    const double du = (box[1] - box[0]) / n, dv = (box[3] - box[2]) / n;
    out[0] = std::max(box[0], u - du);
    out[1] = std::min(box[1], u + du);
    out[2] = std::max(box[2], v - dv);
    out[3] = std::min(box[3], v + dv);
}

bool SurfacePoint(const MDLSurface& surface, double u, double v, mil_vector* p) {
    return mil_surface_point_normal_at(surface, u, v, p, nullptr).status == MIL_OK;
}

// Which samples count: inside the polygon and with the foot on the segment, each when given.
struct Filter {
    // The filter only borrows these pointers, so the segment ends and polygon arrays must outlive
    // the scan. a and b are set together: Passes tests a alone before it reads both.
    const mil_vector* a = nullptr;
    const mil_vector* b = nullptr;
    const double* us = nullptr;
    const double* vs = nullptr;
    int count = 0;

    bool Passes(double u, double v, const mil_vector& foot) const {
        // A polygon with fewer than two points counts as absent and lets every sample through to
        // the segment test.
        if (us && vs && count > 1 && !mil_uv_point_in_polygon(u, v, us, vs, count))
            return false;
        return !a || OnSegment(foot, *a, *b);
    }
};

// Visits the grid's samples the filter keeps, with their surface point and radial distance.
template <class Visit>
void ScanKept(const MDLSurface& surface, const double box[4], int n, const Axis& axis, const Filter& filter,
              Visit visit) {
    ScanGrid(box, n, [&](double u, double v) {
        mil_vector s{}, foot{};
        // A sample the surface cannot evaluate is dropped before the filter, so it neither counts
        // as found nor changes an extreme.
        if (!SurfacePoint(surface, u, v, &s))
            return;
        const double r = RadialDistance(s, axis, &foot);
        if (filter.Passes(u, v, foot))
            visit(u, v, s, foot, r);
    });
}

// Unit normal of the plane through p with the two other corners q and r.
mil_vector CornerNormal(const mil_vector& p, const mil_vector& q, const mil_vector& r) {
    mil_vector e1, e2, c, n;
    mil_vector_subtract(&e1, &q, &p);
    mil_vector_subtract(&e2, &r, &p);
    mil_vector_unit(&n, mil_vector_cross(&c, &e1, &e2));
    return n;
}

double PlaneDistance(const mil_vector& s, const mil_vector& q, const mil_vector& n) {
    mil_vector foot;
    mil_vector_project_to_plane(&s, &foot, &q, &n);
    return mil_vector_distance(&s, &foot);
}

// Zooms from start towards the largest distance, level by level. *flatness is both input and
// output: the bound to get under, then the deviation reached, or its old value when the search
// ends on box size or level count. *out is written only at levels where a sample passes, so
// callers must give it a starting value.
void Refine(const MDLSurface& surface, const double start[4], int n, double* flatness, const Axis& axis,
            const Filter& filter, double* out) {
    if (n < 1)
        n = 1;
    double box[4] = {start[0], start[1], start[2], start[3]};
    for (int level = 0; level < kMaxLevels; ++level) {
        mil_vector p00{}, p01{}, p10{}, p11{};
        SurfacePoint(surface, box[0], box[2], &p00);
        SurfacePoint(surface, box[0], box[3], &p01);
        SurfacePoint(surface, box[1], box[2], &p10);
        SurfacePoint(surface, box[1], box[3], &p11);
        // The four corners span two triangles that share the diagonal from p01 to p10. On a flat
        // patch both planes coincide and the deviation is zero.
        const mil_vector n1 = CornerNormal(p00, p01, p10), n2 = CornerNormal(p11, p10, p01);

        bool any = false;
        double largest = 0.0, deviation = 0.0, best_u = box[0], best_v = box[2];
        ScanKept(surface, box, n, axis, filter,
                 [&](double u, double v, const mil_vector& s, const mil_vector&, double r) {
                     // Taking the farther of the two planes makes a patch count as flat only when
                     // its samples lie near both triangles' planes.
                     const double d = std::max(PlaneDistance(s, p00, n1), PlaneDistance(s, p11, n2));
                     if (!any || r > largest) {
                         largest = r;
                         best_u = u;
                         best_v = v;
                     }
                     deviation = any ? std::max(deviation, d) : d;
                     any = true;
                 });
        // Each level replaces the previous value, even by a smaller one, so callers compare the
        // result with that of their own grid pass.
        if (any)
            *out = largest;
        // The deviation must beat the bound by more than mil_pos_tol. A starting bound at or below
        // that tolerance can therefore never be met, and the search then runs until another stop
        // applies.
        if (any && deviation < *flatness - mil_pos_tol) {
            *flatness = deviation;
            return;
        }
        double zoom[4];
        ZoomBox(box, n, best_u, best_v, zoom);
        // One narrow direction is enough to stop, so a box of zero width in u or v ends after its
        // first level.
        if (zoom[1] - zoom[0] < mil_pos_tol || zoom[3] - zoom[2] < mil_pos_tol)
            return;
        // With n = 1 the samples are the corners and one step spans the whole box, so the zoom
        // returns the same box. With n = 2 this happens when the middle sample wins.
        if (zoom[1] - zoom[0] >= box[1] - box[0] && zoom[3] - zoom[2] >= box[3] - box[2])
            return; // a grid too coarse to shrink the box
        std::copy(zoom, zoom + 4, box);
    }
}

// Surface and parameter box of the face. *surface may already be set when the bounds query fails,
// so only a true result makes both usable.
bool FaceBox(const MDLFace& face, MDLSurface* surface, double box[4]) {
    if (face == nullptr)
        return false;
    *surface = face.GetSurface().value;
    return *surface != nullptr && face.GetUVBounds(box).status == MIL_OK;
}

// Owns the boundary polygon of one search.
struct Polygon {
    // Array form, because mil_face_uv_boundary allocates with new[] and leaves the release to its
    // caller.
    std::unique_ptr<double[]> us;
    std::unique_ptr<double[]> vs;
    int count = 0;
};

// Before any sample, largest is 0 and smallest 1e10, neutral values for the std::max and std::min
// that follow. u and v mark the place of the largest distance; that of the smallest is not kept.
struct Extremes {
    bool any = false;
    double largest = 0.0;
    double smallest = 1e10;
    double u = 0.0;
    double v = 0.0;
};

// The grid pass of the segment searches over the face's whole box.
Extremes ScanSegment(const MDLSurface& surface, const double box[4], int n, const Axis& axis,
                     const Filter& filter) {
    Extremes e;
    ScanKept(surface, box, n, axis, filter,
             [&](double u, double v, const mil_vector&, const mil_vector&, double r) {
                 if (!e.any || r > e.largest) {
                     e.largest = r;
                     e.u = u;
                     e.v = v;
                 }
                 e.smallest = std::min(e.smallest, r);
                 e.any = true;
             });
    return e;
}

// Shared set-up of the segment searches: axis, box, step count and (when asked) the polygon.
bool StartSegment(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                  bool use_boundary, bool with_holes, int* grid, Axis* axis, MDLSurface* surface,
                  double box[4], Polygon* polygon) {
    // The axis and box come first, so a failure here leaves the step count unraised and no polygon
    // allocated.
    if (!MakeAxis(point, direction, axis) || !FaceBox(face, surface, box))
        return false;
    *grid = std::max(*grid, kMinSteps);
    if (use_boundary) {
        double* us = nullptr;
        double* vs = nullptr;
        mil_face_uv_boundary(face, &us, &vs, &polygon->count, with_holes);
        polygon->us.reset(us);
        polygon->vs.reset(vs);
    }
    return true;
}

// Appends the loop's points in parameter space; false when the loop has no coedge.
bool AppendLoop(const MDLSurface& surface, const MDLLoop& loop, std::vector<double>* us,
                std::vector<double>* vs) {
    mil_com_list coedges;
    mil_loop_coedges(loop, &coedges);
    if (coedges.GetCount() == 0)
        return false;
    // Index of this loop's own first point. Earlier loops' points stand before it in the same
    // vectors, and closing the loop must return here, not to index 0.
    const size_t first = us->size();
    auto add = [&](const mil_vector& p) {
        double uv[2] = {0.0, 0.0};
        mil_surface_param_at(surface, p, uv);
        us->push_back(uv[0]);
        vs->push_back(uv[1]);
    };
    for (int i = 0; i < coedges.GetCount(); ++i) {
        const MDLCoEdge coedge(static_cast<ICoEdge*>(coedges.GetAt(i)));
        const MDLCurve curve = coedge.GetEdge().value.GetCurve().value;
        // A coedge without a curve keeps -1 and is sampled like a curved one.
        int kind = -1;
        if (curve != nullptr)
            curve.GetType(&kind);
        // A straight edge needs only its end point, as its start is the end of the coedge before
        // it. Four straight edges give 4 points, 5 once closed.
        if (kind == MIL_CURVE_LINE) {
            add(mil_coedge_end_point(coedge).value);
            continue;
        }
        double t0 = 0.0, t1 = 0.0;
        mil_coedge_start_end_params(coedge, &t0, &t1, nullptr, nullptr);
        // k starts at 1 for the same reason: t0 is the previous coedge's end. A loop of a single
        // circular edge gives 10 points, 11 once closed.
        for (int k = 1; k <= kCurveSamples; ++k)
            add(mil_coedge_point_at(coedge, t0 + k * (t1 - t0) / kCurveSamples).value);
    }
    if (us->size() > first) {
        us->push_back((*us)[first]);
        vs->push_back((*vs)[first]);
    }
    return true;
}

} // namespace

// Chains the loops into one closed polygon, outer loops first. On return with *n above 1 the
// caller owns both arrays and must free them with delete[]; otherwise they are null, which the
// point test reads as no boundary.
void mil_face_uv_boundary(const MDLFace& face, double** u, double** v, int* n, bool with_holes) {
    *u = nullptr;
    *v = nullptr;
    *n = 0;
    const MDLSurface surface = face == nullptr ? MDLSurface() : face.GetSurface().value;
    if (surface == nullptr)
        return;
    mil_com_list outer, inner;
    mil_face_loop_lists(face, &outer, &inner);
    mil_com_list loops;
    loops.AddAll(outer);
    if (with_holes)
        loops.AddAll(inner);
    std::vector<double> us, vs;
    for (int i = 0; i < loops.GetCount(); ++i) {
        // Read before the loop is appended, so the first loop, which closes itself, gets no
        // bridge. A square with a square hole gives 5 + 5 + 1 = 11 points. A later loop without
        // coedges only repeats the first point, an edge of no length that the crossing test skips
        // as level.
        const bool later = !us.empty();
        AppendLoop(surface, MDLLoop(static_cast<ILoop*>(loops.GetAt(i))), &us, &vs);
        if (later) {
            // Back to the very first point along the bridge that led here, so that the crossing
            // test meets every bridge twice.
            us.push_back(us.front());
            vs.push_back(vs.front());
        }
    }
    *n = static_cast<int>(us.size());
    if (*n <= 1)
        return;
    *u = new double[us.size() + 1];
    *v = new double[vs.size() + 1];
    std::copy(us.begin(), us.end(), *u);
    std::copy(vs.begin(), vs.end(), *v);
}

// Even-odd test that counts the edges met going from (u, v) towards larger u. The polygon must
// repeat its first point at the end, since the edge from last to first is not added here. In the
// unit square (0.5, 0.5) meets only the right side, 1 crossing, inside; (-1, 0.5) meets both
// sides, 2 crossings, outside.
bool mil_uv_point_in_polygon(double u, double v, const double* us, const double* vs, int n) {
    if (!us || !vs || n <= 1)
        return true;
    const double t = mil_pos_tol;
    int crossings = 0;
    for (int i = 1; i < n; ++i) {
        const double ua = us[i - 1], ub = us[i], va = vs[i - 1], vb = vs[i];
        // Both v bounds are shifted up by t, so a vertex between a lower and an upper edge counts
        // once: at v = 1, the edge from 0 to 1 qualifies and the edge from 1 to 2 does not.
        if (!(v > std::min(va, vb) + t && v < std::max(va, vb) + t && u < std::max(ua, ub) + t))
            continue;
        // Skipping level edges also keeps vb - va in the next division away from zero.
        if (std::fabs(va - vb) < t)
            continue; // level
        // A nearly vertical edge was already decided by the u bound above. Otherwise the edge's u
        // at this v is compared: from (0, 0) to (1, 1) at v = 0.5 it is 0.5, so u = 0.2 crosses
        // and 0.8 does not.
        if (std::fabs(ua - ub) < t || u < ua + (ub - ua) * (v - va) / (vb - va) + kCrossingSlack)
            ++crossings;
    }
    return crossings % 2 == 1;
}

// Refinement alone, from a box the caller supplies and without a filter. With no surface or a zero
// direction it returns silently, leaving *flatness and *out as they were.
void mil_face_refine_axis_distance(const MDLFace& face, const double box[4], int n, double* flatness,
                                   const mil_vector& point, const mil_vector& direction, double* out) {
    Axis axis;
    const MDLSurface surface = face == nullptr ? MDLSurface() : face.GetSurface().value;
    if (surface == nullptr || !MakeAxis(point, direction, &axis))
        return;
    Refine(surface, box, n, flatness, axis, Filter{}, out);
}

void mil_face_refine_segment_distance(const MDLFace& face, const double box[4], int n, double* flatness,
                                      const mil_vector& point, const mil_vector& direction,
                                      const mil_vector& a, const mil_vector& b, const double* us,
                                      const double* vs, int count, bool use_boundary, double* out) {
    Axis axis;
    const MDLSurface surface = face == nullptr ? MDLSurface() : face.GetSurface().value;
    if (surface == nullptr || !MakeAxis(point, direction, &axis))
        return;
    // The segment limit applies in either case; us, vs and count are ignored unless use_boundary
    // is set.
    Filter filter{&a, &b};
    if (use_boundary) {
        filter.us = us;
        filter.vs = vs;
        filter.count = count;
    }
    Refine(surface, box, n, flatness, axis, filter, out);
}

bool mil_face_axis_max_distance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                double* distance, double pair[2]) {
    Axis axis;
    MDLSurface surface;
    double box[4];
    if (!MakeAxis(point, direction, &axis) || !FaceBox(face, &surface, box))
        return false;
    // The empty filter keeps every evaluated sample, so the whole parameter box counts, including
    // parts outside the face's loops.
    const Extremes grid = ScanSegment(surface, box, kMinSteps, axis, Filter{});
    double zoom[4], refined = 0.0, flatness = kInitialFlatness;
    ZoomBox(box, kMinSteps, grid.u, grid.v, zoom);
    Refine(surface, zoom, kMinSteps, &flatness, axis, Filter{}, &refined);
    *distance = flatness + std::max(refined, grid.largest);

    mil_vector along{}, against{}, reversed;
    mil_vector_negate(&reversed, &direction);
    face.GetFaceExtreme(direction, &along);
    face.GetFaceExtreme(reversed, &against);
    pair[0] = along.z;
    pair[1] = against.z;
    if (pair[0] > pair[1] + mil_pos_tol)
        std::swap(pair[0], pair[1]);
    return true;
}

namespace {

// The grid pass of a segment search and the refinement around its largest distance; refined starts
// as given and keeps its value when no refined sample qualifies.
bool SearchSegment(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                   const mil_vector& a, const mil_vector& b, bool use_boundary, bool with_holes, int* grid,
                   Extremes* found, double* refined, double* flatness) {
    Axis axis;
    MDLSurface surface;
    double box[4];
    Polygon polygon;
    if (!StartSegment(face, point, direction, use_boundary, with_holes, grid, &axis, &surface, box, &polygon))
        return false;
    // The filter points into polygon, which must stay alive until Refine returns. Both passes use
    // this one filter, so refined samples meet the same segment and boundary limits as the grid's.
    const Filter filter{&a, &b, polygon.us.get(), polygon.vs.get(), polygon.count};
    *found = ScanSegment(surface, box, *grid, axis, filter);
    double zoom[4];
    ZoomBox(box, *grid, found->u, found->v, zoom);
    *flatness = kInitialFlatness;
    Refine(surface, zoom, *grid, flatness, axis, filter, refined);
    return true;
}

} // namespace

// Fails, with *distance unwritten, when no grid sample passes the filter. *grid is raised to at
// least 32 in place, so the caller sees the step count used.
bool mil_face_segment_max_distance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                   const mil_vector& a, const mil_vector& b, bool use_boundary, int* grid,
                                   double* distance, bool with_holes) {
    Extremes e;
    double refined = 0.0, flatness = 0.0;
    if (!SearchSegment(face, point, direction, a, b, use_boundary, with_holes, grid, &e, &refined,
                       &flatness) ||
        !e.any)
        return false;
    *distance = flatness + std::max(refined, e.largest);
    return true;
}

bool mil_face_segment_min_distance(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                   const mil_vector& a, const mil_vector& b, bool use_boundary, int* grid,
                                   double* distance, bool with_holes) {
    Extremes e;
    // A start of 1e10 is neutral for std::min: if no refined sample passes, the grid's smallest
    // distance decides.
    double refined = 1e10, flatness = 0.0;
    if (!SearchSegment(face, point, direction, a, b, use_boundary, with_holes, grid, &e, &refined, &flatness))
        return false;
    *distance = flatness + std::min(refined, e.smallest);
    return true;
}

// Splits the segment from a to b into m equal bins and keeps the largest distance per bin, from
// the grid pass alone without refinement. grid is passed by value, so the raised step count stays
// local.
bool mil_face_axis_distance_profile(const MDLFace& face, const mil_vector& point, const mil_vector& direction,
                                    const mil_vector& a, const mil_vector& b, bool use_boundary, int grid,
                                    int m, double* distances, double* positions, bool with_holes) {
    if (!distances || !positions || m <= 1)
        return false;
    Axis axis;
    MDLSurface surface;
    double box[4];
    Polygon polygon;
    if (!StartSegment(face, point, direction, use_boundary, with_holes, &grid, &axis, &surface, box,
                      &polygon))
        return false;
    // -1 marks an empty bin, which works because a distance is never negative.
    std::fill(distances, distances + m, -1.0);
    std::fill(positions, positions + m, -1.0);
    const double bin_length = mil_vector_distance(&a, &b) / m;
    const Filter filter{&a, &b, polygon.us.get(), polygon.vs.get(), polygon.count};
    ScanKept(surface, box, grid, axis, filter,
             [&](double, double, const mil_vector&, const mil_vector& foot, double r) {
                 const double w = mil_vector_distance(&foot, &a);
                 // With a length of 10 and m = 5 a bin is 2 long: a foot 3.7 from a goes to bin 1.
                 // A foot at b gives 10 / 2 = 5 and is clamped to bin 4. A segment of no length
                 // puts everything in bin 0.
                 const int bin = bin_length > 0.0 ? std::min(static_cast<int>(w / bin_length), m - 1) : 0;
                 distances[bin] = distances[bin] < 0.0 ? r : std::max(r, distances[bin]);
                 positions[bin] = w;
             });
    // One empty bin makes the result false, yet the arrays keep the bins that were filled, with -1
    // in the others.
    return std::none_of(distances, distances + m, [](double d) { return d < 0.0; });
}
