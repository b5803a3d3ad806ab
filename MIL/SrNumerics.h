// Numerics of the fit-based shape recognition: the recognition tolerances and their
// comparisons, plane and circle estimates through point sets, point-list cleaners, small
// determinants and closed-form roots of quadratics and cubics.
//
// Units: model units (metres) and radians. The recognition tolerance t starts at 0.001; its
// fine form is t / 10. With custom mode off the fixed absolute tolerances 1e-8 and 1e-11 apply.
#pragma once

#include "MIL/MilVector.h"

/// Custom mode: comparisons use sr_tol, sr_fine_tol and sr_rel_tol instead of the fixed ones.
extern bool sr_custom_mode;
/// Recognition tolerance.
extern double sr_tol;
/// One tenth of sr_tol.
extern double sr_fine_tol;
/// Relative factor of SrIsEqualRelative.
extern double sr_rel_tol;
/// Fixed absolute tolerance.
extern const double sr_zero_tol;
/// Fixed fine absolute tolerance.
extern const double sr_fine_zero_tol;
/// Largest radius accepted for a recognised cylinder, sphere or torus.
extern const double sr_max_radius;

/// Sets sr_tol to t (exact) or min(t, 0.01), and sr_fine_tol to a tenth of it; returns 1.
int SrSetTolerance(double t, unsigned char exact);
/// Selects custom or fixed tolerances.
void SrUseCustomTolerance(unsigned char flag);
bool SrGetUseCustomTolerance();
/// Restores the start-up tolerances (for tests).
void SrResetTolerances();

/// |x| <= sr_tol (custom) or <= 1e-8.
bool SrIsZero(double x);
/// |x| <= sr_fine_tol (custom) or <= 1e-11.
bool SrIsZeroFine(double x);
/// |a - b| <= b sr_rel_tol (custom) or <= 1e-8.
bool SrIsEqualRelative(double a, double b);
/// |a - b| <= b sr_fine_tol (custom) or <= 1e-11.
bool SrIsNearTight(double a, double b);
/// a <= max(1e-8, b).
bool SrIsNotAbove(double a, double b);
/// -1e-30 < x < 1e-30.
bool SrIsTiny(double x);
/// -0.001 < x < 0.001.
bool SrIsSmall(double x);
/// -1e-6 < x < 1e-6.
bool SrIsNegligible(double x);

/// Plane through a point set (at least 3 points): the first point and a unit normal; false
/// when some point lies off the plane by more than the fine tolerance (as a cosine).
bool SrFitPlane(const mil_vector* points, int count, mil_vector* point, mil_vector* normal);
/// Distance from p to the line through a along the unit direction d.
double SrPointLineDistance(const mil_vector* p, const mil_vector* a, const mil_vector* d);
/// Point of the second line nearest the first; false when the lines are parallel.
bool SrIntersectLines(const mil_vector* P1, const mil_vector* P2, const mil_vector* d1, const mil_vector* d2,
                      mil_vector* point);
/// Circle through a point sequence from the mean of its point triples; false (outputs untouched)
/// for fewer than 3 points or for a triple whose bisectors are parallel.
bool SrEstimateCircle(const mil_vector* points, int count, mil_vector* centre, mil_vector* radius_vector,
                      mil_vector* normal);
/// Drops each point within tol of its predecessor, and the last point when it closes the chain.
/// out must have room for count points.
bool SrRemoveConsecutiveDuplicates(const mil_vector* points, int count, mil_vector* out, int* out_count,
                                   double tol);
/// Keeps the first of every group of points within tol of each other. out must have room for count points.
bool SrRemoveDuplicates(const mil_vector* points, int count, mil_vector* out, int* out_count, double tol);

/// Signed real cube root.
double SrCubeRoot(double x);
double SrDeterminant2(const double m[2][2]);
double SrDeterminant3(const double m[3][3]);
/// Determinant by elimination with row exchanges on zero pivots; rows are not changed.
double SrDeterminantN(const double* const* rows, int n);

/// Real roots of a2 x^2 + a1 x + a0 (a2 non-zero; 0 roots otherwise). roots needs room for 2.
int SrSolveQuadratic(double a0, double a1, double a2, double* roots);
/// As SrSolveQuadratic with a loose near-zero band below 0. roots needs room for 2.
int SrSolveQuadraticLoose(double a0, double a1, double a2, double* roots);
/// Real roots of a3 x^3 + a2 x^2 + a1 x + a0 (a3 non-zero; 0 roots otherwise). roots needs room for 3.
int SrSolveCubic(double a0, double a1, double a2, double a3, double* roots);
/// As SrSolveCubic with loose near-double roots, which may appear twice. roots needs room for 5.
int SrSolveCubicLoose(double a0, double a1, double a2, double a3, double* roots);

/// Multiplies a point by the size of one from-unit in to-units (1 um, 2 mm, 3 cm, 4 m, 5 in,
/// 6 ft); false when either code is 0.
bool SrConvertLengthUnits(int from_unit, int to_unit, const mil_vector* point, mil_vector* out);

/// The header of a B-spline as the diagnostic dump prints it.
struct SrSplineData {
    int dimension;
    int order;
    int control_count;
    int periodicity;
};

/// Appends a B-spline's header, its order + count knots and its dimension x count control values
/// to "splinedata.log" in the process's private temp folder; nothing when the log cannot be
/// opened.
void SrDumpSplineData(const SrSplineData* data, const double* knots, const double* control_values);
