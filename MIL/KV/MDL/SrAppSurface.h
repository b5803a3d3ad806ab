// The recogniser's view of a surface: evaluation with derivatives, parameter range and the
// B-spline form, behind a small interface so that the recognition needs no host knowledge.
#pragma once

#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/MilVector.h"

/// What the recogniser asks of a surface. Every operation answers 0 on success and 1 on failure
/// and writes nothing on failure. Objects are never deleted through this interface.
class SrSurfaceTrait {
public:
    /// The point and the first and second derivatives at (u, v): along the column parameter,
    /// along the row parameter, second along the column, second along the row, mixed. order
    /// (optional) receives 2, the highest derivative order delivered.
    virtual int Evaluate(double u, double v, mil_vector* point, int* order, mil_vector* d_column,
                         mil_vector* d_row, mil_vector* dd_column, mil_vector* dd_row,
                         mil_vector* d_mixed) const = 0;
    /// The low (u, v) and high (u, v) corners of the parameter box.
    virtual int ParamRange(double* low, double* high) const = 0;
    /// Control-point counts along u and v, knot counts along u and v, and the control-point count.
    virtual int SplineSizes(int* u_count, int* v_count, int* u_knot_count, int* v_knot_count,
                            int* point_count) const = 0;
    /// The B-spline form into arrays the caller sized from SplineSizes; weights only when the
    /// dimension is 4.
    virtual int SplineData(int* u_order, int* v_order, int* u_count, int* v_count, int* u_periodic,
                           int* v_periodic, int* dimension, int* u_knot_count, double* u_knots,
                           int* v_knot_count, double* v_knots, int* point_count, mil_vector* points,
                           double* weights) const = 0;

protected:
    ~SrSurfaceTrait() = default;
};

/// The trait over one host surface; asks the layer again on every call and caches nothing.
class SrAppSurface : public SrSurfaceTrait {
public:
    explicit SrAppSurface(MDLSurface surface);
    ~SrAppSurface() = default;

    int Evaluate(double u, double v, mil_vector* point, int* order, mil_vector* d_column, mil_vector* d_row,
                 mil_vector* dd_column, mil_vector* dd_row, mil_vector* d_mixed) const override;
    int ParamRange(double* low, double* high) const override;
    int SplineSizes(int* u_count, int* v_count, int* u_knot_count, int* v_knot_count,
                    int* point_count) const override;
    int SplineData(int* u_order, int* v_order, int* u_count, int* v_count, int* u_periodic, int* v_periodic,
                   int* dimension, int* u_knot_count, double* u_knots, int* v_knot_count, double* v_knots,
                   int* point_count, mil_vector* points, double* weights) const override;

private:
    MDLSurface surface_;
};
