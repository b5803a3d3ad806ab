// Recognition of the analytic shape of an edge whose host curve is free-form: 20 points sampled
// evenly over the edge's parameter range are fitted by a line, then a circle, then (when switched
// on) an ellipse and a parabola; the first fit that holds for every sample decides.
#pragma once

#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/SimGeomCurve.h"

/// Ellipse and parabola fits are tried only when these are 1; both start at 0.
extern int sr_recognise_ellipses;
extern int sr_recognise_parabolas;

/// The shape code of the edge (SrCurveType: 1 line, 2 circle, 3 ellipse, 4 parabola, 0 none, also
/// when the edge's parameters cannot be read). With make 1 a new record of that shape, holding
/// the edge's start, end and middle points, goes to *record (the caller deletes it); otherwise
/// *record is null.
int SrRecogniseEdgeCurve(const MDLEdge& edge, unsigned char make, CSimGeomCurve** record);
