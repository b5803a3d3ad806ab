/*
 * Provides the tolerance state of shape recognition and the geometry and algebra routines around
 * it. SrIsZero, SrIsZeroFine, SrIsEqualRelative and SrIsNearTight read the tolerance globals at
 * the moment of the call, and SrFitPlane follows them through SrIsZeroFine. The root solvers use
 * fixed limits instead, and the point cleaners take theirs as an argument. SrIntersectLines and
 * SrEstimateCircle share one line-intersection helper. Both cubic solvers run the same path:
 * reduce the cubic, pick a root formula by the sign of g, then shift the roots back.
 */
#include "MIL/SrNumerics.h"

#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <locale>
#include <sstream>
#include <unistd.h>
#include <vector>

// These start-up values are repeated as literals in SrResetTolerances, so a change here must be
// made there too.
bool sr_custom_mode = true;
double sr_tol = 0.001;
double sr_fine_tol = 0.0001;
double sr_rel_tol = 0.001;
// A const at namespace scope has internal linkage by default; extern lets other source files link
// to these three.
extern const double sr_zero_tol = 1e-8;
extern const double sr_fine_zero_tol = 1e-11;
extern const double sr_max_radius = 1000.0;

namespace {

// Largest tolerance SrSetTolerance accepts unless asked to take the value as it is.
constexpr double kMaxLooseTolerance = 0.01;
// Shortest cross product of two directions that still counts as not parallel.
constexpr double kParallelLimit = 1e-9;

// Rounding can carry the dot product of two unit vectors just past 1 or -1, so the clamp keeps the
// result a valid cosine.
double cos_between(const mil_vector* a, const mil_vector* b) {
    mil_vector ua, ub;
    mil_vector_unit(&ua, a);
    mil_vector_unit(&ub, b);
    return std::clamp(mil_vector_dot(&ua, &ub), -1.0, 1.0);
}

// Index of the point farthest from a reference by `distance`; a later point replaces the best
// only when it is farther by more than the position tolerance, the first one always counts.
template <typename Distance> int farthest(const mil_vector* points, int count, Distance distance) {
    // The scan starts at index 1 because callers use point 0 as the reference. With at least two
    // points the result is a valid index; with fewer it stays -1.
    int best = -1;
    double best_distance = 0.0;
    for (int i = 1; i < count; ++i) {
        const double d = distance(points[i]);
        if (best < 0 || d > best_distance + mil_pos_tol) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

// Finds the point P2 + k d2 where the line along the common normal n meets the second line. For P1
// = (0,0,0), d1 = (1,0,0), P2 = (2,-3,0), d2 = (0,1,0): n = (0,0,1), c = (0,0,3), k = 3, and the
// point is (2,0,0). For skew lines the result lies on the second line, not midway, so swapping the
// lines changes it.
bool nearest_point_of_lines(const mil_vector* P1, const mil_vector* P2, const mil_vector* d1,
                            const mil_vector* d2, mil_vector* point) {
    mil_vector n, c, d12, along;
    mil_vector_cross(&n, d1, d2);
    // The length of n is the sine of the angle between the lines only when both directions are
    // unit vectors; longer or shorter directions shift the effective limit. Returning here also
    // avoids dividing by a vanishing n·n, and leaves point unwritten.
    if (mil_vector_length(&n) < kParallelLimit)
        return false;
    mil_vector_cross(&c, d1, mil_vector_subtract(&d12, P1, P2));
    const double k = mil_vector_dot(&c, &n) / mil_vector_dot(&n, &n);
    mil_vector_add(point, P2, mil_vector_scale(&along, d2, k));
    return true;
}

} // namespace

int SrSetTolerance(double t, unsigned char exact) {
    // A request of 0.05 becomes 0.01 (fine 0.001) unless exact is set, when it stays 0.05 (fine
    // 0.005). sr_rel_tol is not touched, and the new values have an effect only while custom mode
    // is on.
    sr_tol = exact ? t : std::min(t, kMaxLooseTolerance);
    sr_fine_tol = sr_tol / 10.0;
    return 1;
}

void SrUseCustomTolerance(unsigned char flag) {
    sr_custom_mode = flag != 0;
}

bool SrGetUseCustomTolerance() {
    return sr_custom_mode;
}

void SrResetTolerances() {
    sr_custom_mode = true;
    sr_tol = 0.001;
    sr_fine_tol = 0.0001;
    sr_rel_tol = 0.001;
}

bool SrIsZero(double x) {
    return std::fabs(x) <= (sr_custom_mode ? sr_tol : sr_zero_tol);
}

bool SrIsZeroFine(double x) {
    return std::fabs(x) <= (sr_custom_mode ? sr_fine_tol : sr_fine_zero_tol);
}

// The band scales with b alone, so b is the reference value and the order of arguments matters.
// With b = 50 and the factor 0.001 the band is 0.05, so 50.04 passes; with b = 0 only a = 0 does.
bool SrIsEqualRelative(double a, double b) {
    return std::fabs(a - b) <= (sr_custom_mode ? b * sr_rel_tol : sr_zero_tol);
}

bool SrIsNearTight(double a, double b) {
    return std::fabs(a - b) <= (sr_custom_mode ? b * sr_fine_tol : sr_fine_zero_tol);
}

// The floor of 1e-8 lets a tiny positive a pass even when b is zero or negative.
bool SrIsNotAbove(double a, double b) {
    return a <= std::max(1e-8, b);
}

// This and the next two tests ignore custom mode and exclude their limits, unlike SrIsZero, which
// accepts a value equal to its tolerance.
bool SrIsTiny(double x) {
    return -1e-30 < x && x < 1e-30;
}

bool SrIsSmall(double x) {
    return -0.001 < x && x < 0.001;
}

bool SrIsNegligible(double x) {
    return -1e-6 < x && x < 1e-6;
}

// Spans the plane with the first point, the point farthest from it, and the point farthest from
// the line through those two. Such a wide triangle keeps the normal steady against small errors in
// the points.
bool SrFitPlane(const mil_vector* points, int count, mil_vector* point, mil_vector* normal) {
    if (!points || count < 3)
        return false;
    const mil_vector A = points[0];
    const int b = farthest(points, count, [&](const mil_vector& q) { return mil_vector_distance(&q, &A); });
    mil_vector ab;
    mil_vector_subtract(&ab, &points[b], &A);
    // Measures each point's distance to its foot on the line from A along ab, so the winner gives
    // the triangle its greatest height.
    const int c = farthest(points, count, [&](const mil_vector& q) {
        mil_vector dir = ab, foot;
        mil_vector_project_to_line(&q, &foot, &A, &dir);
        return mil_vector_distance(&q, &foot);
    });
    mil_vector ub, uc, ac, n;
    mil_vector_unit(&ub, &ab);
    mil_vector_unit(&uc, mil_vector_subtract(&ac, &points[c], &A));
    mil_vector_unit(&n, mil_vector_cross(&n, &ub, &uc));
    *point = A;
    *normal = n;
    // The outputs are already filled, so after a false return they hold the rejected trial plane.
    for (int i = 0; i < count; ++i) {
        mil_vector aq;
        mil_vector_subtract(&aq, &points[i], &A);
        // The cosine against the normal is the sine of the angle by which the point leaves the
        // plane. The allowance therefore grows with distance from A: at a fine tolerance of
        // 0.0001, a point 10 units away may be 0.001 off.
        if (!SrIsZeroFine(std::fabs(cos_between(&n, &aq))))
            return false;
    }
    return true;
}

// Removes the part of ap that runs along d and measures the rest. The projection is right only for
// a unit d: p = (3,4,0) against the x axis through the origin leaves (0,4,0), so 4.
double SrPointLineDistance(const mil_vector* p, const mil_vector* a, const mil_vector* d) {
    mil_vector ap, along, off;
    mil_vector_subtract(&ap, p, a);
    mil_vector_scale(&along, d, mil_vector_dot(&ap, d));
    return mil_vector_length(mil_vector_subtract(&off, &ap, &along));
}

bool SrIntersectLines(const mil_vector* P1, const mil_vector* P2, const mil_vector* d1, const mil_vector* d2,
                      mil_vector* point) {
    return nearest_point_of_lines(P1, P2, d1, d2, point);
}

// Splits the sequence into thirds and takes one point from each per triple, which spreads the
// three points along the arc. With 8 points k is 2, the triples are (0,2,4) and (1,3,5), and
// points 6 and 7 go unused. Points are not checked against the resulting circle, so true means
// only that an estimate was formed.
bool SrEstimateCircle(const mil_vector* points, int count, mil_vector* centre, mil_vector* radius_vector,
                      mil_vector* normal) {
    if (!points || count < 3)
        return false;
    const int k = count / 3;
    mil_vector centre_sum = mil_zero_vector, normal_sum = mil_zero_vector;
    for (int i = 0; i < k; ++i) {
        const mil_vector &A = points[i], &B = points[i + k], &C = points[i + 2 * k];
        mil_vector e1, e2, n, t1, t2, m1, m2, tmp, cross, triple_centre;
        mil_vector_unit(&e1, mil_vector_subtract(&tmp, &A, &B));
        mil_vector_unit(&e2, mil_vector_subtract(&tmp, &B, &C));
        // The direction of n follows the order of the points, so the triples' normals add up only
        // when the sequence runs one way round.
        mil_vector_unit(&n, mil_vector_cross(&tmp, &e1, &e2));
        // t1 and t2 lie in the triple's plane, perpendicular to the chords AB and BC. Drawn
        // through the chord midpoints they are the bisectors, which meet at the centre.
        mil_vector_unit(&t1, mil_vector_cross(&tmp, &e1, &n));
        mil_vector_unit(&t2, mil_vector_cross(&tmp, &e2, &n));
        if (mil_vector_length(mil_vector_cross(&cross, &t1, &t2)) < kParallelLimit)
            return false;
        mil_vector_lerp(&m1, 0.5, &A, &B);
        mil_vector_lerp(&m2, 0.5, &B, &C);
        // The result needs no check: the test above applied the same limit to the same cross
        // product.
        nearest_point_of_lines(&m1, &m2, &t1, &t2, &triple_centre);
        mil_vector_add_assign(&centre_sum, &triple_centre);
        mil_vector_add_assign(&normal_sum, &n);
    }
    mil_vector c, nn, p0c, tmp, dir;
    mil_vector_divide(&c, &centre_sum, k);
    mil_vector_unit(&nn, &normal_sum);
    mil_vector_subtract(&p0c, &points[0], &c);
    // The double cross product strips from p0c its part along the mean normal, so the radius
    // vector lies in the circle's plane. Its length is still the full distance from the centre to
    // the first point.
    mil_vector_cross(&tmp, &nn, &p0c);
    mil_vector_unit(&dir, mil_vector_cross(&tmp, &tmp, &nn));
    *centre = c;
    *normal = nn;
    mil_vector_scale(radius_vector, &dir, mil_vector_length(&p0c));
    return true;
}

// Each point is compared with its input predecessor, not with the last point kept, so a run of
// steps each within tol collapses to its first point. With tol 1, positions 0, 0.8, 1.6 on a line
// leave only 0. Failure still sets the count to 0.
bool SrRemoveConsecutiveDuplicates(const mil_vector* points, int count, mil_vector* out, int* out_count,
                                   double tol) {
    *out_count = 0;
    if (!points || !out || count < 2)
        return false;
    int n = 0;
    out[n++] = points[0];
    for (int i = 1; i < count; ++i)
        if (mil_vector_distance(&points[i], &points[i - 1]) > tol)
            out[n++] = points[i];
    // A closed chain is not closed twice; a chain of one point keeps it.
    if (n > 1 && mil_vector_distance(&points[count - 1], &points[0]) <= tol)
        --n;
    *out_count = n;
    return true;
}

bool SrRemoveDuplicates(const mil_vector* points, int count, mil_vector* out, int* out_count, double tol) {
    *out_count = 0;
    if (!points || !out || count < 2)
        return false;
    std::vector<bool> marked(count, false);
    int n = 0;
    // Only kept points mark later ones. With tol 1, positions 0, 0.8, 1.6 keep 0 and 1.6: 0.8 is
    // dropped by 0 and so never gets to drop 1.6. The kept points stay in input order.
    for (int i = 0; i < count; ++i) {
        if (marked[i])
            continue;
        out[n++] = points[i];
        for (int j = i + 1; j < count; ++j)
            if (mil_vector_distance(&points[i], &points[j]) <= tol)
                marked[j] = true;
    }
    *out_count = n;
    return true;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
// first and put back.
double SrCubeRoot(double x) {
    if (x > 0.0)
        return std::pow(x, 1.0 / 3.0);
    if (x < 0.0)
        return -std::pow(-x, 1.0 / 3.0);
    return 0.0;
}

double SrDeterminant2(const double m[2][2]) {
    return m[0][0] * m[1][1] - m[0][1] * m[1][0];
}

double SrDeterminant3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

double SrDeterminantN(const double* const* rows, int n) {
    if (!rows || n <= 0)
        return 0.0;
    // Elimination overwrites its rows, so it works on a copy.
    std::vector<std::vector<double>> a(n);
    for (int i = 0; i < n; ++i)
        a[i].assign(rows[i], rows[i] + n);
    int exchanges = 0;
    for (int i = 0; i < n; ++i) {
        if (a[i][i] == 0.0) {
            int swap_with = -1;
            for (int r = i + 1; r < n && swap_with < 0; ++r)
                if (a[r][i] != 0.0)
                    swap_with = r;
            // No non-zero entry is left in this column at or below the diagonal, so the matrix is
            // singular.
            if (swap_with < 0)
                return 0.0;
            std::swap(a[i], a[swap_with]);
            ++exchanges;
        }
        for (int r = i + 1; r < n; ++r) {
            // f must be computed before the inner loop, whose first step clears a[r][i].
            const double f = a[r][i] / a[i][i];
            for (int c = i; c < n; ++c)
                a[r][c] -= f * a[i][c];
        }
    }
    double det = 1.0;
    for (int i = 0; i < n; ++i)
        det *= a[i][i];
    // Each row exchange flips the sign. For {{0,1},{2,3}} one exchange gives the diagonal 2, 1 and
    // the result -2.
    return exchanges % 2 ? -det : det;
}

int SrSolveQuadratic(double a0, double a1, double a2, double* roots) {
    if (a2 == 0.0)
        return 0;
    // b is half the linear coefficient after dividing by a2, so the roots are -b ± sqrt(D). For
    // x^2 - 3x + 2, b = -1.5 and D = 0.25, giving 2 and then 1.
    const double b = a1 / (2.0 * a2);
    const double D = b * b - a0 / a2;
    // The band covers both signs of D, so two real roots less than about 0.002 apart merge into
    // their mean, and a slightly negative D still yields a root.
    if (std::fabs(D) < 1e-6) {
        roots[0] = -b;
        return 1;
    }
    if (D < 0.0)
        return 0;
    roots[0] = std::sqrt(D) - b;
    roots[1] = -std::sqrt(D) - b;
    return 2;
}

int SrSolveQuadraticLoose(double a0, double a1, double a2, double* roots) {
    if (a2 == 0.0)
        return 0;
    const double b = a1 / (2.0 * a2);
    const double D = b * b - a0 / a2;
    int n = 0;
    // D = -0.0005 gives the one root -b here, while a small positive D gives two separate roots,
    // unlike in SrSolveQuadratic.
    if (-0.001 < D && D < 0.0)
        roots[n++] = -b;
    if (D > 0.0) {
        roots[n++] = std::sqrt(D) - b;
        roots[n++] = -std::sqrt(D) - b;
    }
    return n;
}

namespace {

// The reduced cubic y^3 + p y + q of a3 x^3 + a2 x^2 + a1 x + a0 with x = y - c / 3.
struct ReducedCubic {
    double shift;  // c / 3
    double half_q; // q / 2
    double p3;     // p / 3
    // Its sign selects the formula: negative means three distinct real roots, positive means one.
    double g;      // (q / 2)^2 + (p / 3)^3
};

ReducedCubic reduce(double a0, double a1, double a2, double a3) {
    const double c = a2 / a3;
    ReducedCubic r;
    r.shift = c / 3.0;
    r.half_q = ((2.0 / 27.0) * c * c * c - (c / 3.0) * (a1 / a3) + a0 / a3) / 2.0;
    r.p3 = ((a1 / a3) - c * c / 3.0) / 3.0;
    r.g = r.half_q * r.half_q + r.p3 * r.p3 * r.p3;
    return r;
}

// Needs g < 0. That forces p3 below zero and keeps the acos argument within -1 to 1. For x^3 -
// 6x^2 + 11x - 6, half_q = 0, p3 = -1/3 and shift = -2; theta is 30 degrees, the reduced roots are
// 1, 0, -1, and shifting gives 3, 2, 1.
int trigonometric_roots(const ReducedCubic& r, double* roots) {
    const double theta = std::acos(-r.half_q / std::sqrt(-(r.p3 * r.p3 * r.p3))) / 3.0;
    const double l = 2.0 * std::sqrt(-r.p3);
    roots[0] = l * std::cos(theta);
    roots[1] = -l * std::cos(theta + mil_pi / 3.0);
    roots[2] = -l * std::cos(theta - mil_pi / 3.0);
    return 3;
}

// Needs g of at least 0 for the square root. For x^3 + 3x - 4, half_q = -2 and g = 5, so the cube
// roots of 4.236 and 0.236 give 1.618 - 0.618 = 1.
double single_root(const ReducedCubic& r) {
    const double s = std::sqrt(r.g);
    return SrCubeRoot(s - r.half_q) - SrCubeRoot(s + r.half_q);
}

int shifted(const ReducedCubic& r, double* roots, int n) {
    for (int i = 0; i < n; ++i)
        roots[i] -= r.shift;
    return n;
}

} // namespace

int SrSolveCubic(double a0, double a1, double a2, double a3, double* roots) {
    if (a3 == 0.0)
        return 0;
    const ReducedCubic r = reduce(a0, a1, a2, a3);
    int n = 0;
    if (std::fabs(r.g) < 1e-6) {
        if (std::fabs(r.half_q) < 1e-6) {
            roots[n++] = 0.0;
        } else {
            // With g near zero two roots coincide at -h and the third is 2h. For x^3 - 3x + 2,
            // half_q = 1 and h = -1, giving -2 and the double root 1.
            const double h = SrCubeRoot(-r.half_q);
            roots[n++] = 2.0 * h;
            roots[n++] = -h;
        }
    } else if (r.g < 0.0) {
        n = trigonometric_roots(r, roots);
    } else {
        roots[n++] = single_root(r);
    }
    return shifted(r, roots, n);
}

int SrSolveCubicLoose(double a0, double a1, double a2, double a3, double* roots) {
    if (a3 == 0.0)
        return 0;
    const ReducedCubic r = reduce(a0, a1, a2, a3);
    int n = 0;
    // The near-double pair is added to the regular roots rather than replacing them, hence up to
    // five results. For x^3 - 3x + 2 the pair is -2, 1, and single_root then adds -2 again. A
    // vanishing half_q skips the pair.
    if (std::fabs(r.g) < 0.001 && !(std::fabs(r.half_q) < 1e-30)) {
        const double h = SrCubeRoot(-r.half_q);
        roots[n++] = 2.0 * h;
        roots[n++] = -h;
    }
    if (r.g < 0.0)
        n += trigonometric_roots(r, roots + n);
    else
        roots[n++] = single_root(r);
    // Both groups are still roots of the reduced cubic, so one shift over all n of them is enough.
    return shifted(r, roots, n);
}

namespace {

// Size of one unit in metres, by unit code (1 um .. 6 ft), for the metric codes only.
double metric_size(int code) {
    switch (code) {
    case 1:
        return 1e-6;
    case 2:
        return 1e-3;
    case 3:
        return 1e-2;
    case 4:
        return 1.0;
    default:
        // Zero marks a code that is not metric, which sends unit_factor to its table.
        return 0.0;
    }
}

// The conversion factors as the recognition has always written them (rounded, not derived).
double unit_factor(int from, int to) {
    if (from == to)
        return 1.0;
    const double from_metric = metric_size(from), to_metric = metric_size(to);
    if (from_metric > 0.0 && to_metric > 0.0) {
        // Exact powers of ten between metric units.
        static const double powers[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1.0,
                                        1e1,  1e2,  1e3,  1e4,  1e5,  1e6};
        // Indexed by unit code, with entry 0 as padding. From mm to cm the index is -3 + 2 + 6 =
        // 5, which picks 1e-1.
        const int exponent[] = {0, -6, -3, -2, 0};
        return powers[exponent[from] - exponent[to] + 6];
    }
    // Rows: from um, mm, cm, m, in, ft; columns: to um, mm, cm, m, in, ft.
    static const double table[6][6] = {
        {1, 0, 0, 0, 3.937e-5, 3.281e-6},
        {0, 1, 0, 0, 0.039370079, 0.00328084},
        {0, 0, 1, 0, 0.39370079, 0.0328084},
        {0, 0, 0, 1, 39.37007874, 3.280839895},
        {25400, 25.4, 2.54, 0.0254, 1, 0.083333333},
        {304800, 304.8, 30.48, 0.3048, 12, 1},
    };
    // The zero cells of the table are never reached, since pairs of metric units have returned
    // above. A code outside 1 to 6 gives factor 1, so SrConvertLengthUnits then returns the point
    // unscaled and still reports true.
    if (from < 1 || from > 6 || to < 1 || to > 6)
        return 1.0;
    return table[from - 1][to - 1];
}

} // namespace

bool SrConvertLengthUnits(int from_unit, int to_unit, const mil_vector* point, mil_vector* out) {
    if (from_unit == 0 || to_unit == 0)
        return false;
    mil_vector_scale(out, point, unit_factor(from_unit, to_unit));
    return true;
}

void SrDumpSplineData(const SrSplineData* data, const double* knots, const double* control_values) {
    if (!data)
        return;
    const std::wstring folder = kv::fs::TempFolder();
    if (folder.empty())
        return;
    std::ostringstream out;
    // The classic locale keeps a point as decimal sign and no digit grouping, whatever global
    // locale is set.
    out.imbue(std::locale::classic());
    const char* dashes = "\n-----------------------------------------------";
    const int knot_count = data->order + data->control_count;
    const int value_count = data->dimension * data->control_count;
    out << dashes << '\n'
        << "Properties -->" << '\n'
        << "Dimension : " << data->dimension << '\n'
        << "Order : " << data->order << '\n'
        << "NumControlPoints : " << data->control_count << '\n'
        << "Periodicity : " << data->periodicity << '\n'
        << "Knots : " << knot_count << '\n'
        << '\n'
        << "Knot array points to use : " << knot_count << '\n';
    // Null knots or control values skip their list, though the counts are still printed. Values
    // appear at the stream's default six significant digits.
    for (int i = 0; knots && i < knot_count; ++i)
        out << "Knot ID[" << i << "] : " << knots[i] << '\n';
    out << '\n' << "Control Points array to use : " << value_count << '\n';
    for (int i = 0; control_values && i < value_count; ++i)
        out << "Control Point ID[" << i << "] : " << control_values[i] << '\n';
    out << dashes << '\n';

    // The log lives in the process's private temp folder and is never reached through a link.
    const std::string path = kv::ToUtf8(folder + L"splinedata.log");
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = out.str();
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take fewer bytes than asked, so the loop continues from what was accepted. On
        // an error it stops silently, leaving the part already appended.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
}
