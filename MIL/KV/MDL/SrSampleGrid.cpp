/*
 * Samples a surface once on a fixed grid and answers geometric questions from the samples alone.
 * SrBuildSampleGrid evaluates every node up front; after that the surface is no longer consulted.
 * A line operation copies one row or column into the grid's shared scratch list and the fits run
 * over that copy, so a returned list lasts only until the next such call. The circle and plane
 * fits pick three widely spread points, derive a candidate from them and then check every point
 * against it. Curvature statistics rely on the undefined marker 10001 lying above the ceiling 1e4.
 */
#include "MIL/KV/MDL/SrSampleGrid.h"

#include "MIL/SrAnalysis.h"
#include "MIL/SrVectorValues.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace sr_vec;

// Read at each build, so a change affects later grids only; an existing grid keeps its own rows
// and columns.
int sr_grid_rows = 10;
int sr_grid_columns = 10;

namespace {

// Fit points closer than this count as one; also the Gaussian denominator floor.
constexpr double kSeparation = 1e-6;
// Normals and cross products shorter than this are no directions.
constexpr double kTinyLength = 1e-10;
// A parameter tangent shorter than this has no curvature.
constexpr double kTinyTangent = 1e-11;

// The analysis position tolerance T of the fits.
double fit_tol() {
    return sr_analysis_tight_factor;
}

double line_curvature(const mil_vector& t, const mil_vector& s, const mil_vector& d1xd2) {
    if (mil_vector_length(&t) <= kTinyTangent)
        return sr_curvature_undefined;
    const double tt = dot(t, t);
    // (t x s) x t is the part of s perpendicular to t, times |t|^2, so dividing by |t|^4 leaves
    // the curvature vector whatever the parameter speed. For t = (2,0,0) and s = (1,4,0) it gives
    // (0,16,0) / 16 = (0,1,0), a curvature of 1.
    const mil_vector c = scaled(cross(cross(t, s), t), 1.0 / (tt * tt));
    const double k = mil_vector_length(&c);
    return dot(d1xd2, c) < 0 ? -k : k;
}

} // namespace

void SrGridNode::Compute(const SrSurfaceTrait* surface, double at_u, double at_v) {
    *this = SrGridNode();
    mil_vector p{}, a{}, b{}, aa{}, bb{}, ab{};
    int delivered = 0;
    if (!surface || surface->Evaluate(at_u, at_v, &p, &delivered, &a, &b, &aa, &bb, &ab) != 0)
        return;
    u = at_u;
    v = at_v;
    point = p;
    order = delivered;
    d1 = a;
    d2 = b;
    d11 = aa;
    d22 = bb;
    d12 = ab;
    const mil_vector n = cross(d1, d2);
    if (order > 0)
        mil_vector_normalise(&normal, &n);
    // The unnormalised cross product is enough here, because line_curvature uses only the sign of
    // its dot product.
    k1 = line_curvature(d1, d11, n);
    k2 = line_curvature(d2, d22, n);
    const double e = dot(d1, d1), f = dot(d1, d2), g = dot(d2, d2);
    const double l = dot(normal, d11), m = dot(normal, d12), nn = dot(normal, d22);
    const double denominator = e * g - f * f;
    // The denominator equals |D1 x D2|^2, so the 1e-6 floor catches nodes where |D1 x D2| is below
    // 1e-3, such as poles, before the division.
    gauss = denominator < kSeparation ? sr_curvature_undefined : (l * nn - m * m) / denominator;
}

bool SrPointList::AllEqual(double x, mil_vector* mean) const {
    if (points.empty())
        return false;
    mil_vector sum{};
    for (const mil_vector& p : points) {
        // Distances are taken from the first point, not between pairs, so two accepted points may
        // lie up to 2x apart.
        if (mil_vector_distance(&p, &points.front()) > x)
            return false;
        sum = add(sum, p);
    }
    if (mean)
        *mean = scaled(sum, 1.0 / Count());
    return true;
}

int SrPointList::FarthestFromPoint(const mil_vector& p) const {
    int best = -1;
    double farthest = kSeparation;
    for (int i = 0; i < Count(); ++i) {
        const double d = mil_vector_distance(&points[i], &p);
        // The margin keeps the lower index when distances tie within rounding: for 0, 5 and
        // 5.0000005 the answer is index 1, while a further 5.1 would replace it.
        if (best < 0 ? d > kSeparation : d > farthest + kSeparation) {
            best = i;
            farthest = d;
        }
    }
    return best;
}

int SrPointList::FarthestFromLine(const mil_vector& point, const mil_vector& direction) const {
    int best = -1;
    double farthest = kSeparation;
    for (int i = 0; i < Count(); ++i) {
        const mil_vector foot = SrProjectOnLine(point, direction, points[i]);
        const double d = mil_vector_distance(&points[i], &foot);
        if (best < 0 ? d > kSeparation : d > farthest + kSeparation) {
            best = i;
            farthest = d;
        }
    }
    return best;
}

bool SrPointList::FitLine(mil_vector* point, mil_vector* direction) const {
    if (Count() < 2)
        return false;
    const mil_vector& a = points.front();
    const int b = FarthestFromPoint(a);
    if (b < 0)
        return false;
    const mil_vector e = unit(sub(points[b], a));
    for (const mil_vector& q : points) {
        // The cross product of two unit vectors has the sine of their angle as its length, so the
        // tolerance is angular and the allowed offset grows with the distance from a: at 1e-4 a
        // point 10 away may be 0.001 off.
        const mil_vector off = cross(e, unit(sub(q, a)));
        if (mil_vector_length(&off) > fit_tol())
            return false;
    }
    if (point)
        *point = a;
    if (direction)
        *direction = e;
    return true;
}

namespace {

// The first point, the one farthest from it and the one farthest from their line; false when the
// points (at least three) give no plane.
bool three_spread_points(const SrPointList& list, mil_vector* b, mil_vector* c, mil_vector* e1) {
    if (list.Count() < 3)
        return false;
    const mil_vector& a = list.points.front();
    const int ib = list.FarthestFromPoint(a);
    if (ib < 0)
        return false;
    *b = list.points[ib];
    *e1 = unit(sub(*b, a));
    // Collinear points leave nothing off the line, so a straight set fails here and has neither a
    // circle nor a plane.
    const int ic = list.FarthestFromLine(a, *e1);
    if (ic < 0)
        return false;
    *c = list.points[ic];
    return true;
}

} // namespace

// Intersects the perpendicular bisectors of ab and bc within the plane of the three points. For a
// = (1,0,0), b = (-1,0,0) and c = (0,1,0) they meet at the origin with r = 1. An arc passes as
// well as a full circle, and the normal's sign depends on which points were picked.
bool SrPointList::FitCircle(mil_vector* centre, mil_vector* normal, double* radius) const {
    mil_vector b, c, e1;
    if (!three_spread_points(*this, &b, &c, &e1))
        return false;
    const mil_vector& a = points.front();
    const mil_vector e2 = unit(sub(c, b));
    const mil_vector n = unit(cross(e1, e2));
    const mil_vector m1 = add(a, scaled(sub(b, a), 0.5));
    const mil_vector m2 = add(b, scaled(sub(c, b), 0.5));
    const mil_vector b1 = unit(cross(e1, n));
    const mil_vector b2 = unit(cross(e2, n));
    const mil_vector o = SrClosestPointOfLines(m1, b1, m2, b2);
    const double r = mil_vector_distance(&a, &o);
    if (r > sr_max_fit_radius)
        return false;
    for (const mil_vector& q : points) {
        const mil_vector to = sub(q, o);
        if (!SrAnalysisNear(mil_vector_length(&to), r) || !SrAnalysisIsZeroTight(std::fabs(dot(n, unit(to)))))
            return false;
    }
    if (centre)
        *centre = o;
    if (normal)
        *normal = n;
    if (radius)
        *radius = r;
    return true;
}

bool SrPointList::FitPlane(mil_vector* point, mil_vector* normal) const {
    mil_vector b, c, e1;
    if (!three_spread_points(*this, &b, &c, &e1))
        return false;
    const mil_vector& a = points.front();
    const mil_vector n = unit(cross(e1, unit(sub(c, b))));
    for (const mil_vector& q : points)
        if (!SrAnalysisIsZeroTight(std::fabs(dot(n, unit(sub(q, a))))))
            return false;
    if (point)
        *point = a;
    if (normal)
        *normal = n;
    return true;
}

double SrValueList::Mean() const {
    if (values.empty())
        return 0.0;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

bool SrValueList::AllNearMean(double x, double* mean) const {
    if (values.empty())
        return false;
    const double m = Mean();
    // x is relative to the mean, with a floor so that a mean near zero still tolerates noise: mean
    // 50 with x = 0.001 allows 0.05, mean 0 allows 1e-6.
    const double within = std::max(kSeparation, std::fabs(m * x));
    for (double v : values)
        if (std::fabs(v - m) > within)
            return false;
    if (mean)
        *mean = m;
    return true;
}

// Here x is a slack below zero, in AllAtMost a plain upper bound, so a list that passes both with
// one x has every |v| <= x.
bool SrValueList::AllAtLeast(double x) const {
    return !values.empty() && std::all_of(values.begin(), values.end(), [x](double v) { return v >= -x; });
}

bool SrValueList::AllAtMost(double x) const {
    return !values.empty() && std::all_of(values.begin(), values.end(), [x](double v) { return v <= x; });
}

SrGridLineRef SrGridLineRef::Line(int direction, int index) {
    SrGridLineRef line;
    line.direction = direction;
    line.index = index;
    return line;
}

mil_vector SrProjectOnLine(const mil_vector& a, const mil_vector& d, const mil_vector& p) {
    return add(a, scaled(d, dot(sub(p, a), d)));
}

bool SrIsPointOnLine(const mil_vector& a, const mil_vector& d, const mil_vector& p, double tol) {
    const mil_vector foot = SrProjectOnLine(a, d, p);
    return mil_vector_distance(&foot, &p) < tol;
}

mil_vector SrClosestPointOfLines(const mil_vector& p1, const mil_vector& d1, const mil_vector& p2,
                                 const mil_vector& d2) {
    const mil_vector n = cross(d1, d2);
    if (mil_vector_length(&n) < kTinyLength)
        return mil_zero_vector;
    // Dividing by n.n lets the directions have any length. The x axis against the line through
    // (3,4,1) along (0,1,0) gives n = (0,0,1) and a factor of -4, hence (3,0,1).
    return add(p2, scaled(d2, dot(cross(d1, sub(p1, p2)), n) / dot(n, n)));
}

void SrSampleGrid::Release() {
    // Swapping with an empty vector gives up the memory, where clear() would keep the capacity.
    // rows and columns keep their values, so Node() must not be called afterwards.
    std::vector<SrGridNode>().swap(nodes);
    std::vector<mil_vector>().swap(scratch_points.points);
    std::vector<double>().swap(scratch_values.values);
}

const SrPointList& SrSampleGrid::LinePoints(const SrGridLineRef& line) {
    scratch_points.points.clear();
    for (int k = 0; k < LineLength(line.direction); ++k)
        scratch_points.points.push_back(line.direction == 1 ? Node(line.index, k).point
                                                            : Node(k, line.index).point);
    return scratch_points;
}

bool SrSampleGrid::IsLineDegenerate(const SrGridLineRef& line) {
    return LinePoints(line).AllEqual(kSeparation);
}

bool SrSampleGrid::FitLineStraight(const SrGridLineRef& line, mil_vector* point, mil_vector* direction) {
    return LinePoints(line).FitLine(point, direction);
}

bool SrSampleGrid::FitLineCircle(const SrGridLineRef& line, mil_vector* centre, mil_vector* normal,
                                 double* radius) {
    return LinePoints(line).FitCircle(centre, normal, radius);
}

bool SrSampleGrid::FitLinePlane(const SrGridLineRef& line, mil_vector* point, mil_vector* normal) {
    return LinePoints(line).FitPlane(point, normal);
}

SrGridLineRef SrSampleGrid::Boundary(int direction, int side) const {
    const mil_interval& range = direction == 1 ? first : second;
    SrGridLineRef line = SrGridLineRef::Line(direction, side == 0 ? 0 : LineCount(direction) - 1);
    line.side = side;
    line.parameter = side == 0 ? range.low : range.high;
    return line;
}

double SrSampleGrid::NodeCurvature(int direction, int which, int i, int j) const {
    const SrGridNode& node = direction == 1 ? Node(j, i) : Node(i, j);
    return which == 1 ? node.k2 : node.k1;
}

const SrPointList& SrSampleGrid::CollectNormals() {
    scratch_points.points.clear();
    // Nodes without a normal are dropped, so the list can be shorter than the grid, even empty,
    // and its indices need not match node indices.
    for (const SrGridNode& node : nodes)
        if (mil_vector_length(&node.normal) > kTinyLength)
            scratch_points.points.push_back(node.normal);
    return scratch_points;
}

int SrSampleGrid::StraightDirection() const {
    SrValueList along1, along2;
    for (const SrGridNode& node : nodes) {
        if (node.k1 < sr_curvature_ceiling)
            along1.values.push_back(node.k1);
        if (node.k2 < sr_curvature_ceiling)
            along2.values.push_back(node.k2);
    }
    // A direction with no defined curvature has mean 0 and so counts as straight. A tie gives 1,
    // as on a plane, where both means are 0.
    return std::fabs(along1.Mean()) <= std::fabs(along2.Mean()) ? 1 : 0;
}

int SrSampleGrid::ExtrusionChord(int s, mil_vector* chord) {
    const int last = LineCount(s) - 1;
    const mil_vector first0 = LinePoints(SrGridLineRef::Line(s, 0)).points[0];
    // Must be read before the next LinePoints call refills the scratch list; first0 is a copy for
    // the same reason.
    const mil_vector step0 = sub(scratch_points.points[1], first0);
    const mil_vector firstl = LinePoints(SrGridLineRef::Line(s, last)).points[0];
    const mil_vector stepl = sub(scratch_points.points[1], firstl);
    *chord = sub(first0, firstl);
    // With line starts (0,0,0) and (0,0,5) and first steps of 1 and 2, the chord (0,0,-5) is
    // turned to (0,0,5) and the answer is 1. Equal steps leave it as it is and answer 0.
    if (mil_vector_length(&step0) < mil_vector_length(&stepl)) {
        mil_vector_negate(chord, chord);
        return 1;
    }
    return 0;
}

int SrSampleGrid::ReferenceLine(int a) const {
    const int count = a == 1 ? columns : rows;
    std::vector<int> order{0, count - 1};
    for (int k = 1; k < count - 1; ++k)
        order.push_back(k);
    // For a = 1 this reads k1 of the nodes [0][index] along the first row, for a = 0 k2 of the
    // nodes [index][0] down the first column, which is why count is columns for 1. Ten nodes are
    // tried as 0, 9, 1, ..., 8.
    for (int index : order)
        if (NodeCurvature(a, 1 - a, index, 0) < sr_curvature_ceiling)
            return index;
    return -1;
}

SrSampleGrid* SrBuildSampleGrid(const SrSurfaceTrait* surface) {
    auto grid = std::make_unique<SrSampleGrid>();
    // At least two nodes each way: the parameter steps below divide by rows - 1 and columns - 1,
    // and ExtrusionChord reads the second point of a line.
    grid->rows = std::max(2, sr_grid_rows);
    grid->columns = std::max(2, sr_grid_columns);
    double low[2] = {}, high[2] = {};
    if (!surface || surface->ParamRange(low, high) != 0)
        low[0] = low[1] = high[0] = high[1] = 0.0;
    mil_interval_make(&grid->first, low[0], high[0]);
    mil_interval_make(&grid->second, low[1], high[1]);
    const double lu = mil_interval_length(&grid->first), lv = mil_interval_length(&grid->second);
    grid->nodes.resize(static_cast<size_t>(grid->rows) * grid->columns);
    for (int i = 0; i < grid->rows; ++i)
        for (int j = 0; j < grid->columns; ++j)
            grid->nodes[static_cast<size_t>(i) * grid->columns + j].Compute(
                surface, grid->first.low + lu * i / (grid->rows - 1),
                grid->second.low + lv * j / (grid->columns - 1));
    grid->order = grid->nodes.front().order;
    const size_t capacity = grid->nodes.size() + 2;
    grid->scratch_points.points.reserve(capacity);
    grid->scratch_values.values.reserve(capacity);
    return grid.release();
}
