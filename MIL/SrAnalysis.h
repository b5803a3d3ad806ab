// Tolerances of the grid recognition and the small value utilities of the geometry queries.
//
// In relative mode (the start-up state) a comparison allows the relative factor (0.001) or the
// tight relative factor (1e-4) of the reference value; in absolute mode the fixed linear (1e-8)
// and tight (1e-11) tolerances apply. The analysis position tolerance (1e-4) bounds the grid's
// point-set fits.
#pragma once

#include "MIL/MilVector.h"

/// Whether comparisons are relative.
extern bool sr_analysis_relative;
/// Relative factor: 0.001 in relative mode, the absolute linear tolerance otherwise.
extern double sr_analysis_factor;
/// Tight relative factor: 1e-4 in relative mode, the absolute tight tolerance otherwise.
extern double sr_analysis_tight_factor;
/// Position tolerance of the grid's fits.
extern double sr_analysis_tol;
extern const double sr_analysis_linear_tol; ///< 1e-8
extern const double sr_analysis_tight_tol;  ///< 1e-11

/// Switches relative mode and sets both factors for it.
void SrSetAnalysisRelative(bool relative);
/// Restores the start-up analysis settings (for tests).
void SrResetAnalysis();

bool SrAnalysisNear(double a, double b);
bool SrAnalysisNearTight(double a, double b);
bool SrAnalysisIsZero(double x);
bool SrAnalysisIsZeroTight(double x);

/// The value truncated toward zero, plus 1 when the part cut off exceeds 0.5 (so 2.5 gives 2 and
/// -2.7 gives -2).
int mil_round_value(const double& value);
void mil_exchange_pointers(void** pointers, int i, int j);
/// Sorts count doubles ascending in place; returns values.
double* mil_sort_doubles(double* values, int count);
void mil_vector_zero(mil_vector* v);
