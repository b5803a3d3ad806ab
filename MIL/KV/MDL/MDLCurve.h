// The curve wrapper: one counted host curve, its kind, analytic parameters, length and points.
// Derivatives follow layer option 3.
#pragma once

#include "MIL/KV/MDL/MilComPtr.h"
#include "MIL/MilStatus.h"
#include "host/api/ICurve.h"

struct mil_entity_result;

/// Holds one host curve (null allowed).
class MDLCurve : public MilComPtr<ICurve> {
public:
    using MilComPtr::MilComPtr;
    using MilComPtr::operator=;

    mil_entity_result GetEntity() const;
    mil_bool_result GetLineParams(mil_vector* root, mil_vector* direction) const;
    mil_bool_result GetCircleParams(mil_vector* centre, mil_vector* axis, double* radius) const;
    mil_double_result GetLength(double start, double end) const;
    /// The MIL curve kind: 0 line, 1 circle, 2 ellipse, 4 B-spline, 7 general, 8 unknown, ...
    mil_bool_result GetType(int* kind) const;
    /// The kind from the host's line, circle, ellipse and B-spline queries alone (7 when none).
    mil_bool_result ResolveType(int* kind) const;
    /// Point and first derivative (not normalised) at t.
    mil_bool_result Evaluate(double t, mil_vector* point, mil_vector* first_derivative) const;
    /// Parameter range and the closed and periodic flags; each output may be null.
    mil_bool_result GetEndParams(double* start, double* end, bool* closed, bool* periodic) const;
};
