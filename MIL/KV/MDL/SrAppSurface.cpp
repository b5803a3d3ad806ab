#include "MIL/KV/MDL/SrAppSurface.h"

#include "MIL/KV/MDL/MDLResults.h"

#include <algorithm>
#include <utility>

SrAppSurface::SrAppSurface(MDLSurface surface) : surface_(std::move(surface)) {}

int SrAppSurface::Evaluate(double u, double v, mil_vector* point, int* order, mil_vector* d_column,
                           mil_vector* d_row, mil_vector* dd_column, mil_vector* dd_row,
                           mil_vector* d_mixed) const {
    // Room for the largest table the layer can hand back; only the 3 x 3 of orders (2, 2) is read.
    mil_vector table[30] = {};
    mil_vector p{}, normal{};
    if (!surface_.Evaluate(u, v, 2, 2, &p, table, &normal).value)
        return 1;
    if (order)
        *order = 2;
    *point = p;
    *d_column = table[1];
    *d_row = table[3];
    *dd_column = table[2];
    *dd_row = table[6];
    *d_mixed = table[4];
    return 0;
}

int SrAppSurface::ParamRange(double* low, double* high) const {
    mil_par_box box{{1.0, 0.0, 0}, {1.0, 0.0, 0}};
    if (!surface_.GetUVRange(&box).value)
        return 1;
    low[0] = box.u.low;
    low[1] = box.v.low;
    high[0] = box.u.high;
    high[1] = box.v.high;
    return 0;
}

int SrAppSurface::SplineSizes(int* u_count, int* v_count, int* u_knot_count, int* v_knot_count,
                              int* point_count) const {
    mil_bsurf_info info;
    if (!surface_.GetBSurfParams(&info).value)
        return 1;
    *u_count = info.u_count;
    *v_count = info.v_count;
    *u_knot_count = static_cast<int>(info.u_knots.size());
    *v_knot_count = static_cast<int>(info.v_knots.size());
    *point_count = static_cast<int>(info.points.size());
    return 0;
}

int SrAppSurface::SplineData(int* u_order, int* v_order, int* u_count, int* v_count, int* u_periodic,
                             int* v_periodic, int* dimension, int* u_knot_count, double* u_knots,
                             int* v_knot_count, double* v_knots, int* point_count, mil_vector* points,
                             double* weights) const {
    mil_bsurf_info info;
    if (!surface_.GetBSurfParams(&info).value)
        return 1;
    *u_order = info.u_order;
    *v_order = info.v_order;
    *u_count = info.u_count;
    *v_count = info.v_count;
    *u_periodic = info.u_periodic;
    *v_periodic = info.v_periodic;
    *dimension = info.dimension;
    *u_knot_count = static_cast<int>(info.u_knots.size());
    *v_knot_count = static_cast<int>(info.v_knots.size());
    *point_count = static_cast<int>(info.points.size());
    std::copy(info.u_knots.begin(), info.u_knots.end(), u_knots);
    std::copy(info.v_knots.begin(), info.v_knots.end(), v_knots);
    std::copy(info.points.begin(), info.points.end(), points);
    if (info.dimension == 4)
        std::copy(info.weights.begin(), info.weights.end(), weights);
    return 0;
}
