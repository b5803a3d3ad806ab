// The framework's tolerance for host doubles and the equality tests that use it: view
// orientations, scales and translations, curve records and positions compare within it.
#pragma once

/// The framework's tolerance for host doubles.
extern double dnCompareTolerance;
/// `a` equals `b` when it lies strictly between b - tolerance and b + tolerance.
bool dnIsSameDouble(double a, double b);
bool dnAreSameDoubles(const double* a, const double* b, int count);
