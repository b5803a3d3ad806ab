/*
 * Answers shape questions about one sampled surface and keeps most verdicts and their result
 * records, so later questions reuse them. The first question about a shape runs its Compute method
 * through cached(), which fits point sets taken from the grid and stores a record only on success.
 * Questions build on each other: the plane test rules planes out of the extrusion, revolution and
 * proportion tests, and the narrower shapes refit the profile line that the broader record names.
 * All of them read the one owned grid, and once it is released the tests answer false.
 */
#include "MIL/KV/MDL/SrRecognizer.h"

#include "MIL/SrAnalysis.h"
#include "MIL/SrVectorValues.h"

#include <cmath>
#include <new>

using namespace sr_vec;

namespace {

// A cylinder's half angle is at most this.
constexpr double kCylinderHalfAngle = 1e-10;
// Flat curvature; how far a sphere's centre may lie off the axis.
constexpr double kFlat = 1e-6;
// The curvature-ratio test allows this many relative factors.
constexpr double kRatioFactor = 5.0;

// Read afresh on each call, so a changed factor affects verdicts still to be computed, not those
// already cached.
double tight() {
    return sr_analysis_tight_factor;
}

// Computes a cached verdict once; an exhausted allocation answers false and leaves it unknown.
template <typename Compute> bool cached(int* verdict, Compute compute) {
    // Below 0 means not yet asked. If compute throws, *verdict keeps that value and the next call
    // tries again, whereas a stored 0 or 1 is final for this recogniser.
    if (*verdict < 0) {
        try {
            *verdict = compute() ? 1 : 0;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    return *verdict == 1;
}

} // namespace

SrRecognizer::SrRecognizer(SrSampleGrid* grid) : grid_(grid) {}

SrRecognizer::~SrRecognizer() {
    Release();
}

// The verdict flags keep their values, but the public tests look at grid_ before the cache, so a
// stale 1 cannot bring back an old result.
void SrRecognizer::Release() {
    grid_.reset();
}

// Holds when the node normals agree within the tight factor. The reported point is the node at the
// middle indices, for example row 2 and column 3 of a 5 by 7 grid, and the normal is the mean that
// the comparison returns.
bool SrRecognizer::ComputePlane() {
    mil_vector mean{};
    if (!grid_->CollectNormals().AllEqual(tight(), &mean))
        return false;
    plane_result_.point = grid_->Node(grid_->rows / 2, grid_->columns / 2).point;
    plane_result_.normal = mean;
    return true;
}

bool SrRecognizer::IsPlane(SrPlaneResult* out) {
    if (!grid_)
        return false;
    const bool holds = cached(&plane_, [this] { return ComputePlane(); });
    if (holds && out)
        *out = plane_result_;
    return holds;
}

bool SrRecognizer::ComputeExtrusion() {
    mil_vector o{}, n{};
    double r = 0.0;
    if (!grid_->CollectNormals().FitCircle(&o, &n, &r))
        return false;
    SrExtrusionResult e;
    // Unit normals of a surface drafted by angle t lie on a circle whose centre is sin t from the
    // origin and whose radius is cos t, so atan2 gives t back. A distance of 0.5 and a radius of
    // 0.866 give about 0.524 radians, or 30 degrees; a great circle has distance 0 and gives 0.
    e.half_angle = std::fabs(std::atan2(mil_vector_length(&o), r));
    const int s = grid_->StraightDirection();
    mil_vector chord{};
    const int side = grid_->ExtrusionChord(s, &chord);
    // A fitted circle normal may point either way. It is turned against the chord so that the
    // stored direction has no positive component along it.
    e.direction = dot(chord, n) > 0 ? scaled(n, -1.0) : n;
    e.profile = grid_->Boundary(s, side);
    mil_vector plane_point{}, plane_normal{};
    // The plane normal is filled by the fit, so the parallel test must come second. The flag asks
    // for a flat profile that is also square to the extrusion direction; IsCone depends on it.
    e.planar_profile = grid_->FitLinePlane(e.profile, &plane_point, &plane_normal) &&
                       mil_vector_parallel_sense_tol(&e.direction, &plane_normal, tight()) != 0;
    e.spare = 0;
    extrusion_result_ = e;
    return true;
}

bool SrRecognizer::IsExtrusion(SrExtrusionResult* out) {
    if (!grid_)
        return false;
    // A plane is settled as no extrusion before any circle is fitted to its normals, which all
    // coincide. This also keeps planes out of IsCone and IsCylinder.
    if (extrusion_ < 0 && IsPlane())
        extrusion_ = 0;
    const bool holds = cached(&extrusion_, [this] { return ComputeExtrusion(); });
    if (holds && out)
        *out = extrusion_result_;
    return holds;
}

// A cylinder holds here too, with a half angle near 0; IsCylinder narrows the answer by that
// angle.
bool SrRecognizer::IsCone(SrConeResult* out) {
    SrExtrusionResult e;
    if (!IsExtrusion(&e))
        return false;
    mil_vector o{}, n{};
    double r = 0.0;
    if (!grid_->FitLineCircle(e.profile, &o, &n, &r) || !e.planar_profile)
        return false;
    if (out) {
        out->centre = o;
        // With a real draft the axis is made to run against the extrusion direction. Below
        // mil_pos_tol the fitted normal is kept as it is.
        out->axis = e.half_angle < mil_pos_tol || dot(n, e.direction) < -mil_pos_tol ? n : scaled(n, -1.0);
        out->radius = r;
        out->half_angle = e.half_angle;
        out->spare = e.spare;
    }
    return true;
}

bool SrRecognizer::IsCylinder(SrCylinderResult* out) {
    SrConeResult cone;
    if (!IsCone(&cone) || cone.half_angle > kCylinderHalfAngle)
        return false;
    if (out) {
        // The fitted circle normal as it came.
        mil_vector o{}, n{};
        double r = 0.0;
        // This repeats the fit that has just held inside IsCone on the same profile, so its answer
        // needs no check. extrusion_result_ is filled because IsCone passes only after
        // IsExtrusion.
        grid_->FitLineCircle(extrusion_result_.profile, &o, &n, &r);
        out->centre = o;
        out->axis = n;
        out->radius = r;
    }
    return true;
}

// Tests whether the lines of direction a are the circles of a revolution. On a torus the circles
// around the axis pass, while the circles around the tube fail because their normals turn from one
// to the next. The stored record changes only on success.
bool SrRecognizer::RevolutionAlong(int a) {
    SrPointList normals, centres;
    mil_vector reference{};
    for (int i = 0; i < grid_->LineCount(a); ++i) {
        const SrGridLineRef line = SrGridLineRef::Line(a, i);
        if (grid_->IsLineDegenerate(line))
            continue; // a pole
        mil_vector o{}, n{};
        double r = 0.0;
        if (!grid_->FitLineCircle(line, &o, &n, &r))
            return false;
        // Circle normals have an arbitrary sign, so each is turned to the side of the first.
        // Without this, (0,0,1) and (0,0,-1) would count as different and a valid axis would be
        // refused.
        if (normals.points.empty())
            reference = n;
        else if (dot(n, reference) < 0)
            n = scaled(n, -1.0);
        normals.points.push_back(n);
        centres.points.push_back(o);
    }
    mil_vector axis{}, point{}, along{};
    if (!normals.AllEqual(tight(), &axis) || !centres.FitLine(&point, &along) ||
        mil_vector_parallel_sense_tol(&axis, &along, tight()) == 0)
        return false;
    SrRevolutionResult result;
    result.axis_point = point;
    result.axis_direction = axis;
    // The profile runs across the circles, hence direction 1 - a.
    result.profile = grid_->Boundary(1 - a, 0);
    result.meridian_profile = 0;
    if (grid_->FitLinePlane(result.profile)) {
        // Two points of the axis join the profile points. If one plane still fits them all, it
        // contains the axis, so the profile is a true meridian. Sphere and torus both need this.
        SrPointList meridian = grid_->LinePoints(result.profile);
        meridian.points.push_back(point);
        meridian.points.push_back(add(point, axis));
        result.meridian_profile = meridian.FitPlane(nullptr, nullptr);
    }
    revolution_result_ = result;
    return true;
}

bool SrRecognizer::ComputeRevolution() {
    // The lines of the straight direction are tried first; the crossing ones are tried only if
    // those fail.
    const int s = grid_->StraightDirection();
    return RevolutionAlong(s) || RevolutionAlong(1 - s);
}

bool SrRecognizer::IsRevolution(SrRevolutionResult* out) {
    if (!grid_)
        return false;
    if (revolution_ < 0 && IsPlane())
        revolution_ = 0;
    const bool holds = cached(&revolution_, [this] { return ComputeRevolution(); });
    if (holds && out)
        *out = revolution_result_;
    return holds;
}

bool SrRecognizer::IsSphere(SrSphereResult* out) {
    SrRevolutionResult rev;
    if (!IsRevolution(&rev))
        return false;
    mil_vector o{}, n{};
    double r = 0.0;
    if (!grid_->FitLineCircle(rev.profile, &o, &n, &r) ||
        !SrIsPointOnLine(rev.axis_point, rev.axis_direction, o, kFlat) || !rev.meridian_profile)
        return false;
    if (out) {
        out->centre = o;
        out->radius = r;
    }
    return true;
}

// A surface that passes IsSphere also passes here, with a major radius near 0, because the
// distance of the profile centre from the axis is not tested. Ask IsSphere first to tell them
// apart.
bool SrRecognizer::IsTorus(SrTorusResult* out) {
    SrRevolutionResult rev;
    if (!IsRevolution(&rev))
        return false;
    mil_vector o{}, n{};
    double r = 0.0;
    if (!grid_->FitLineCircle(rev.profile, &o, &n, &r) || !rev.meridian_profile)
        return false;
    if (out) {
        // The torus centre is the foot of the tube centre on the axis. With the z axis, a profile
        // circle centred at (5,0,2) and radius 1 give centre (0,0,2), major radius 5 and minor
        // radius 1.
        const mil_vector c = SrProjectOnLine(rev.axis_point, rev.axis_direction, o);
        out->centre = c;
        out->axis = rev.axis_direction;
        out->major_radius = mil_vector_distance(&c, &o);
        out->minor_radius = r;
    }
    return true;
}

// Compares the curvatures of each line with those of reference line b, node by node. The ratios
// must agree along a line; how their means vary from line to line goes into the flags.
bool SrRecognizer::ProportionAlong(int a) {
    const int n = a == 1 ? grid_->rows : grid_->columns;
    const int m = a == 1 ? grid_->columns : grid_->rows;
    const int b = grid_->ReferenceLine(a);
    if (b < 0)
        return false;
    const double within = kRatioFactor * sr_analysis_factor;
    SrValueList means;
    SrPointList ratio_points;
    for (int i = 0; i < m; ++i) {
        SrValueList ratios;
        for (int j = 0; j < n; ++j) {
            const double c = grid_->NodeCurvature(a, 1 - a, b, j);
            const double d = grid_->NodeCurvature(a, 1 - a, i, j);
            // A flat node would divide by almost nothing. It counts as ratio 1 if the reference is
            // flat there too, and otherwise ends the test. Curvatures above the ceiling are left
            // out.
            if (d < kFlat) {
                if (c > kFlat)
                    return false;
                ratios.values.push_back(1.0);
            } else if (d <= sr_curvature_ceiling) {
                ratios.values.push_back(c / d);
            }
        }
        if (ratios.values.empty())
            continue;
        double mean = 0.0;
        if (!ratios.AllNearMean(within, &mean))
            return false;
        means.values.push_back(mean);
        ratio_points.points.push_back({static_cast<double>(i), mean, 0.0});
    }
    SrProportionResult result;
    result.first = grid_->Boundary(1 - a, 0);
    result.second = grid_->Boundary(a, 0);
    result.constant_ratio = means.AllNearMean(within);
    result.linear_ratio = result.constant_ratio || ratio_points.FitLine(nullptr, nullptr);

    // The shapes of the lines of the first reference's direction: plane normals or directions.
    const int direction = result.first.direction;
    SrPointList shapes;
    std::vector<int> shape_lines;
    for (int j = 0; j < grid_->LineCount(direction); ++j) {
        const SrGridLineRef line = SrGridLineRef::Line(direction, j);
        mil_vector p{}, v{};
        const bool planar = grid_->FitLinePlane(line, &p, &v);
        mil_vector q{}, d{};
        const bool straight = grid_->FitLineStraight(line, &q, &d);
        if (planar || straight) {
            // A straight line fits many planes, so its direction is used in place of a plane
            // normal.
            shapes.points.push_back(straight ? d : v);
            shape_lines.push_back(j);
        } else if (!grid_->IsLineDegenerate(line)) {
            return false;
        }
    }
    result.parallel_planes = shapes.AllEqual(tight());
    result.normals_in_planes = 1;
    if (result.constant_ratio) {
        for (size_t k = 0; k < shapes.points.size(); ++k) {
            const int j = shape_lines[k];
            const mil_vector& normal = direction == 1 ? grid_->Node(j, 0).normal : grid_->Node(0, j).normal;
            // A surface normal perpendicular to the plane's normal lies in that plane. One node
            // per line is tested, and only for a constant ratio; otherwise the flag keeps its 1.
            if (!mil_vector_is_perpendicular_tol(&shapes.points[k], &normal, tight())) {
                result.normals_in_planes = 0;
                break;
            }
        }
    }
    result.done = 1;
    proportion_result_ = result;
    return result.done == 1;
}

bool SrRecognizer::ComputeProportion() {
    // Grids of lower order are turned away before any curvature is read.
    if (grid_->order < 2)
        return false;
    const int s = grid_->StraightDirection();
    return ProportionAlong(1 - s) || ProportionAlong(s);
}

bool SrRecognizer::IsCurvatureProportional(SrProportionResult* out) {
    if (!grid_)
        return false;
    if (proportion_ < 0 && IsPlane())
        proportion_ = 0;
    const bool holds = cached(&proportion_, [this] { return ComputeProportion(); });
    if (holds && out)
        *out = proportion_result_;
    return holds;
}

bool SrRecognizer::ProportionalProfileRadius(double* radius) {
    SrProportionResult p;
    if (!IsCurvatureProportional(&p) || !p.constant_ratio)
        return false;
    return grid_->FitLineCircle(p.first, nullptr, nullptr, radius);
}

bool SrRecognizer::IsProportionalCircular() {
    SrProportionResult p;
    return IsCurvatureProportional(&p) && grid_->FitLineCircle(p.first);
}

// Finds which of the two reference lines is straight and returns both boundary lines of the other
// direction, that is, those at the two ends of the straight one.
bool SrRecognizer::ProportionalEndLines(SrGridLineRef* first, SrGridLineRef* second) {
    SrProportionResult p;
    if (!IsCurvatureProportional(&p))
        return false;
    int c = 0;
    if (grid_->FitLineStraight(p.first))
        c = p.second.direction;
    else if (grid_->FitLineStraight(p.second))
        c = p.first.direction;
    else
        return false;
    if (!p.normals_in_planes)
        return false;
    if (first)
        *first = grid_->Boundary(c, 0);
    if (second)
        *second = grid_->Boundary(c, 1);
    return true;
}

bool SrRecognizer::ComputeGaussianFlat() {
    if (grid_->order < 2)
        return false;
    SrValueList values;
    // Nodes whose value reaches the ceiling are left out, so they cannot spoil the mean. Planes
    // are not ruled out first, unlike in the extrusion, revolution and proportion tests.
    for (const SrGridNode& node : grid_->nodes)
        if (node.gauss < sr_curvature_ceiling)
            values.values.push_back(node.gauss);
    double mean = 0.0;
    return values.AllNearMean(tight(), &mean) && mean <= kFlat;
}

bool SrRecognizer::IsGaussianFlat() {
    return grid_ && cached(&gaussian_flat_, [this] { return ComputeGaussianFlat(); });
}

namespace {

// Flat must be tested first, since values close to zero could also pass a one-sided test.
int sign_class(const SrValueList& values) {
    double mean = 0.0;
    if (values.AllNearMean(tight(), &mean) && std::fabs(mean) < kFlat)
        return SR_CURVATURE_FLAT;
    if (values.AllAtLeast(tight()))
        return SR_CURVATURE_NOT_NEGATIVE;
    if (values.AllAtMost(tight()))
        return SR_CURVATURE_NOT_POSITIVE;
    return SR_CURVATURE_MIXED;
}

} // namespace

// Computed anew on each call, not cached. A null out only asks whether there is a grid.
bool SrRecognizer::CurvatureSignClass(SrSignClass* out) {
    if (!grid_)
        return false;
    if (!out)
        return true;
    SrValueList along1, along2;
    for (const SrGridNode& node : grid_->nodes) {
        if (node.k1 < sr_curvature_ceiling)
            along1.values.push_back(node.k1);
        if (node.k2 < sr_curvature_ceiling)
            along2.values.push_back(node.k2);
    }
    out->along1 = sign_class(along1);
    out->along2 = sign_class(along2);
    // The flat cases come before the mixed one, so a flat family beside a mixed one gives
    // SR_CURVATURE_PAIR_ONE_FLAT, not SR_CURVATURE_PAIR_MIXED.
    if (out->along1 == SR_CURVATURE_FLAT && out->along2 == SR_CURVATURE_FLAT)
        out->combined = SR_CURVATURE_PAIR_FLAT;
    else if (out->along1 == SR_CURVATURE_FLAT || out->along2 == SR_CURVATURE_FLAT)
        out->combined = SR_CURVATURE_PAIR_ONE_FLAT;
    else if (out->along1 == SR_CURVATURE_MIXED || out->along2 == SR_CURVATURE_MIXED)
        out->combined = SR_CURVATURE_PAIR_MIXED;
    else if (out->along1 == out->along2)
        out->combined = SR_CURVATURE_PAIR_ALIKE;
    else
        out->combined = SR_CURVATURE_PAIR_OPPOSITE;
    return true;
}

bool SrRecognizer::SplineKnotProfile(SrKnotProfile* /*out*/) {
    return false;
}
