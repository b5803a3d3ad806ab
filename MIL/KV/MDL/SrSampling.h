// Recognition by sampling: a grid of surface points over a face's parameter box tells whether
// the face is an extrusion (straight rulings across planar sections) or a surface of revolution
// (circular sections about one axis). Units: model units and radians.
#pragma once

#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/SimGeomSurface.h"

#include <vector>

/// The 10 x 10 grid of surface points, each pushed distance along its unit normal, appended to
/// points (second parameter outer). False at the first failed evaluation; the points so far stay.
bool SrSampleOffsetPoints(const MDLSurface& surface, const mil_par_box& box, double distance,
                          std::vector<mil_vector>* points);
/// Whether the face is an extrusion: its planar sections' normal and the angle of its rulings to it.
bool SrRecogniseExtrusionBySampling(const MDLFace& face, mil_vector* section_normal, double* angle);
/// Whether the face is a surface of revolution, from a columns x rows grid: the axis direction
/// and a point on it (both zero when no row or column holds more than two distinct points).
bool SrRecogniseRevolutionBySampling(const MDLFace& face, int columns, int rows, mil_vector* axis_direction,
                                     mil_vector* axis_point);
/// SR_SURFACE_REVOLUTION when the face is a surface of revolution (with a new record in *record
/// when want_record is set; the caller owns it), else SR_SURFACE_NONE.
int SrRecogniseRevolvedFace(const MDLFace& face, bool want_record, CSimGeomSurface** record);
