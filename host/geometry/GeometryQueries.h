// Curve and surface queries in the host's terms: identity codes, parameter records, packed B-spline
// records and evaluation. Private to host/geometry: it includes OCCT.
#pragma once

#include "host/api/ICurve.h"
#include "host/api/ISurface.h"

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <vector>

namespace kv::host {

/// Unbounded lines answer this parameter range.
constexpr double kUnboundedLineParam = 1.0e6;

/// The curve without trimming wrappers.
Handle(Geom_Curve) BasisCurve(const Handle(Geom_Curve) & curve);
/// The surface without rectangular trimming.
Handle(Geom_Surface) BasisSurface(const Handle(Geom_Surface) & surface);

int IdentifyCurve(const Handle(Geom_Curve) & curve);
int IdentifySurface(const Handle(Geom_Surface) & surface);

/// root 3, unit direction 3.
bool LineParams(const Handle(Geom_Curve) & curve, double out[6]);
/// centre 3, axis 3, radius.
bool CircleParams(const Handle(Geom_Curve) & curve, double out[7]);
/// centre 3, major radius, major axis 3, minor radius, minor axis 3.
bool EllipseParams(const Handle(Geom_Curve) & curve, double out[11]);
/// Packed record: (dimension, order), (count, periodic 0) as int32 pairs, order + count knots,
/// dimension × count control values. Periodic curves answer their non-periodic form.
bool BCurveRecord(const Handle(Geom_Curve) & curve, double first, double last, std::vector<double>* out);
/// Builds a B-spline from a record laid out as BCurveRecord answers; null on a malformed record.
Handle(Geom_Curve) CurveFromBRecord(const double* record, size_t size);

/// normal 3, root 3.
bool PlaneParams(const Handle(Geom_Surface) & surface, double out[6]);
/// origin 3, axis 3, radius.
bool CylinderParams(const Handle(Geom_Surface) & surface, double out[7]);
/// origin 3 (on the axis at the reference radius), axis toward the apex 3, radius, half angle > 0.
bool ConeParams(const Handle(Geom_Surface) & surface, double out[8]);
/// centre 3, radius.
bool SphereParams(const Handle(Geom_Surface) & surface, double out[4]);
/// centre 3, axis 3, major radius, minor radius.
bool TorusParams(const Handle(Geom_Surface) & surface, double out[8]);
/// Packed record: (u order, v order), (u count, v count), (u periodic, v periodic), (dimension, 0)
/// as int32 pairs; u knots, v knots (count + order each); control points u-major, v fastest.
bool BSurfRecord(const Handle(Geom_Surface) & surface, std::vector<double>* out);

/// Packs two int32 values into one double's bits (low first), as the packed records keep them.
double PackInts(int low, int high);
void UnpackInts(double value, int* low, int* high);

/// Point and derivatives up to `derivatives` (≤ 3) at t: 3 values each.
bool EvaluateCurve(const Handle(Geom_Curve) & curve, double t, int derivatives, std::vector<double>* out);
/// Closest point of the curve on [first, last]: point 3 and parameter.
bool ClosestPointOnCurve(const Handle(Geom_Curve) & curve, double first, double last, const double p[3],
                         double point[3], double* parameter);
/// (nu+1)(nv+1) vectors with u order fastest, then the unit normal in the surface's sense.
bool EvaluateSurface(const Handle(Geom_Surface) & surface, double u, double v, int nu, int nv,
                     std::vector<double>* out);
/// u, v of the surface point closest to p.
bool ReverseEvaluate(const Handle(Geom_Surface) & surface, const double p[3], double* u, double* v);

} // namespace kv::host
