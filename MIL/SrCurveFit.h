// Line and circle fits through sampled points, as the edge-curve and surface recognition use
// them. Units: model units; tolerances as the recognition comparisons set them.
#pragma once

#include "MIL/MilVector.h"

/// Whether the points (at least 2) lie on one line; root point and unit direction when they do.
bool SrFitLine(const mil_vector* points, int count, mil_vector* root, mil_vector* direction);
/// Whether the points (at least 3) lie on one circle of radius at most 1e6; centre, radius vector
/// (from the centre to the first point) and unit normal when they do.
bool SrFitCircle(const mil_vector* points, int count, mil_vector* centre, mil_vector* radius_vector,
                 mil_vector* normal);
