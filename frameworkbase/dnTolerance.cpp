/*
 * Compares doubles, singly or pairwise in arrays, against one changeable global tolerance.
 */
#include "frameworkbase/dnTolerance.h"

double dnCompareTolerance = 1e-9;

bool dnIsSameDouble(double a, double b) {
    // A NaN fails both comparisons, so it equals nothing.
    return b - dnCompareTolerance < a && a < b + dnCompareTolerance;
}

bool dnAreSameDoubles(const double* a, const double* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!dnIsSameDouble(a[i], b[i]))
            return false;
    return true;
}
