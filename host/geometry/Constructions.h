// Curves, surfaces and bodies made from numbers, shared by the modeler and the body's
// constructors. Private to host/geometry: it includes OCCT.
#pragma once

#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>

namespace kv::host {

/// Null shapes and handles mean "cannot build": zero directions, non-positive sizes, bad records.
TopoDS_Shape MakeCylinder(const double data[8]);
TopoDS_Shape MakeBlock(const double data[9]);
TopoDS_Shape MakePlanarSheet(const double centre[3], const double normal[3], double width, double height);
TopoDS_Shape MakeSheetFromSurface(const Handle(Geom_Surface) & surface, double u0, double v0, double u1,
                                  double v1);
Handle(Geom_Surface) MakePlane(const double point[3], const double normal[3]);
Handle(Geom_Curve) MakeLine(const double point[3], const double direction[3]);
/// The arc's circle; `last` receives the end parameter (the start is 0).
Handle(Geom_Curve) MakeArc(const double centre[3], const double axis[3], double radius, const double start[3],
                           const double end[3], double* last);
Handle(Geom_Curve) MakeSplineThroughPoints(int count, const double* points);

} // namespace kv::host
