/*
 * Keeps the tolerance mode in global variables that the comparison functions read on each call, so
 * a mode switch affects all later comparisons. The helpers below them work only on their
 * arguments.
 */
#include "MIL/SrAnalysis.h"

#include <cmath>
#include <utility>

bool sr_analysis_relative = true;
double sr_analysis_factor = 0.001;
double sr_analysis_tight_factor = 1e-4;
double sr_analysis_tol = 1e-4;
const double sr_analysis_linear_tol = 1e-8;
const double sr_analysis_tight_tol = 1e-11;

void SrSetAnalysisRelative(bool relative) {
    sr_analysis_relative = relative;
    sr_analysis_factor = relative ? 0.001 : sr_analysis_linear_tol;
    sr_analysis_tight_factor = relative ? 1e-4 : sr_analysis_tight_tol;
}

void SrResetAnalysis() {
    SrSetAnalysisRelative(true);
    // Set separately because SrSetAnalysisRelative leaves this tolerance alone.
    sr_analysis_tol = 1e-4;
}

bool SrAnalysisNear(double a, double b) {
    // b is the reference, so argument order matters: with b = 1000 and the factor 0.001, a may
    // differ by up to 1.
    const double limit = sr_analysis_relative ? b * sr_analysis_factor : sr_analysis_linear_tol;
    return std::fabs(a - b) <= limit;
}

bool SrAnalysisNearTight(double a, double b) {
    const double limit = sr_analysis_relative ? b * sr_analysis_tight_factor : sr_analysis_tight_tol;
    return std::fabs(a - b) <= limit;
}

bool SrAnalysisIsZero(double x) {
    // With no reference value to scale by, the factor itself is the limit.
    return std::fabs(x) <= (sr_analysis_relative ? sr_analysis_factor : sr_analysis_linear_tol);
}

bool SrAnalysisIsZeroTight(double x) {
    return std::fabs(x) <= (sr_analysis_relative ? sr_analysis_tight_factor : sr_analysis_tight_tol);
}

int mil_round_value(const double& value) {
    const int truncated = static_cast<int>(value);
    return value - truncated > 0.5 ? truncated + 1 : truncated;
}

void mil_exchange_pointers(void** pointers, int i, int j) {
    std::swap(pointers[i], pointers[j]);
}

// Bubble sort that ends after a pass without exchanges; a count of 0 or 1 changes nothing.
double* mil_sort_doubles(double* values, int count) {
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 0; i + 1 < count; ++i)
            if (values[i] > values[i + 1]) {
                std::swap(values[i], values[i + 1]);
                exchanged = true;
            }
    }
    return values;
}

void mil_vector_zero(mil_vector* v) {
    v->x = v->y = v->z = 0.0;
}
