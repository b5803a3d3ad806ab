// Line, circle, ellipse and parabola fits through sampled points, as the edge-curve and surface
// recognition use them. Units: model units; tolerances as the recognition comparisons set them.
// The ellipse and parabola fits take a conic through five well-spread points of a planar sample
// and check every point against it.
#pragma once

#include "MIL/MilVector.h"

/// Whether the points (at least 2) lie on one line; root point and unit direction when they do.
bool SrFitLine(const mil_vector* points, int count, mil_vector* root, mil_vector* direction);
/// Whether the points (at least 3) lie on one circle of radius at most 1e6; centre, radius vector
/// (from the centre to the first point) and unit normal when they do.
bool SrFitCircle(const mil_vector* points, int count, mil_vector* centre, mil_vector* radius_vector,
                 mil_vector* normal);
/// Whether the points (at least 6, in one plane) lie on one ellipse: centre, semi-axis vector (of
/// the conic's first principal axis, length at most 1e6), unit plane normal and the ratio of the
/// other semi-axis to it.
bool SrFitEllipse(const mil_vector* points, int count, mil_vector* centre, mil_vector* axis_vector,
                  mil_vector* normal, double* axis_ratio);
/// Whether the points (at least 6, in one plane) lie on one parabola: a point on its axis, its
/// vertex and the unit plane normal.
bool SrFitParabola(const mil_vector* points, int count, mil_vector* axis_point, mil_vector* vertex,
                   mil_vector* normal);
