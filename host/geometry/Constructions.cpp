/*
 * Builds basic OCCT curves, surfaces and solids from plain arrays of doubles. Directions pass
 * through one length check, sizes must be positive, and refused input gives a null shape or
 * handle. The functions that run an OCCT modelling algorithm also turn a Standard_Failure into
 * null, so callers test one result for both kinds of failure. No state is kept between calls.
 */
#include "host/geometry/Constructions.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>

namespace kv::host {

namespace {

/// Directions shorter than this are "no direction".
constexpr double kTinyLength = 1e-12;

// The length is tested before the gp_Dir is built, because a zero vector cannot be normalised.
// `out` keeps its value when the answer is false.
bool Direction(const double v[3], gp_Dir* out) {
    const gp_Vec vec(v[0], v[1], v[2]);
    if (vec.Magnitude() < kTinyLength)
        return false;
    *out = gp_Dir(vec);
    return true;
}

gp_Pnt Point(const double p[3]) {
    return gp_Pnt(p[0], p[1], p[2]);
}

} // namespace

TopoDS_Shape MakeCylinder(const double data[8]) {
    gp_Dir axis;
    // `data` holds the base point in 0..2, the axis in 3..5, then the radius and the height.
    // Writing `!(x > 0)` also refuses NaN, which `x <= 0` would let through.
    if (!Direction(data + 3, &axis) || !(data[6] > 0) || !(data[7] > 0))
        return TopoDS_Shape();
    try {
        return BRepPrimAPI_MakeCylinder(gp_Ax2(Point(data), axis), data[6], data[7]).Shape();
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

TopoDS_Shape MakeBlock(const double data[9]) {
    gp_Dir up;
    if (!Direction(data + 3, &up) || !(data[6] > 0) || !(data[7] > 0) || !(data[8] > 0))
        return TopoDS_Shape();
    try {
        // The global x axis, made perpendicular to the direction, orders the other two extents.
        gp_Vec x = gp_Vec(1, 0, 0) - gp_Vec(up) * up.X();
        // An `up` along global x leaves nothing after the projection, so y takes over: up (1,0,0)
        // gives xDir (0,1,0) and yDir (0,0,1).
        if (x.Magnitude() < 1e-6)
            x = gp_Vec(0, 1, 0) - gp_Vec(up) * up.Y();
        const gp_Dir xDir(x);
        const gp_Dir yDir = up.Crossed(xDir);
        // The given point ends up in the middle of the block's upper face. With point (0,0,0), up
        // (0,0,1) and extents 2, 4, 6 the corner is (-1,-2,-6) and the box reaches up to z = 0.
        const gp_Pnt corner = Point(data).Translated(gp_Vec(xDir) * (-data[6] / 2) +
                                                     gp_Vec(yDir) * (-data[7] / 2) + gp_Vec(up) * (-data[8]));
        return BRepPrimAPI_MakeBox(gp_Ax2(corner, up, xDir), data[6], data[7], data[8]).Shape();
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

TopoDS_Shape MakePlanarSheet(const double centre[3], const double normal[3], double width, double height) {
    gp_Dir n;
    if (!Direction(normal, &n) || !(width > 0) || !(height > 0))
        return TopoDS_Shape();
    try {
        // gp_Pln derives its in-plane axes from the normal alone, so the caller does not choose
        // which way width and height run.
        return BRepBuilderAPI_MakeFace(gp_Pln(Point(centre), n), -width / 2, width / 2, -height / 2,
                                       height / 2)
            .Shape();
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

TopoDS_Shape MakeSheetFromSurface(const Handle(Geom_Surface) & surface, double u0, double v0, double u1,
                                  double v1) {
    if (surface.IsNull() || !(u1 > u0) || !(v1 > v0))
        return TopoDS_Shape();
    try {
        // MakeFace wants both u bounds first and then both v bounds, unlike this function's own
        // parameter order.
        BRepBuilderAPI_MakeFace face(surface, u0, u1, v0, v1, 1e-7);
        return face.IsDone() ? face.Shape() : TopoDS_Shape();
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    }
}

Handle(Geom_Surface) MakePlane(const double point[3], const double normal[3]) {
    gp_Dir n;
    if (!Direction(normal, &n))
        return nullptr;
    return new Geom_Plane(Point(point), n);
}

Handle(Geom_Curve) MakeLine(const double point[3], const double direction[3]) {
    gp_Dir d;
    if (!Direction(direction, &d))
        return nullptr;
    return new Geom_Line(Point(point), d);
}

Handle(Geom_Curve) MakeArc(const double centre[3], const double axis[3], double radius, const double start[3],
                           const double end[3], double* last) {
    gp_Dir n;
    if (!Direction(axis, &n) || !(radius > 0))
        return nullptr;
    const gp_Vec toStart(Point(centre), Point(start));
    const gp_Vec radial = toStart - gp_Vec(n) * toStart.Dot(gp_Vec(n));
    if (radial.Magnitude() < kTinyLength)
        return nullptr;
    const gp_Ax2 frame(Point(centre), n, gp_Dir(radial));
    const gp_Vec toEnd(Point(centre), Point(end));
    // The frame's x axis points at the start, so the end's angle is the arc's length in radians.
    // Centre (0,0,0), axis z, start (1,0,0) and end (0,-1,0) give atan2(-1, 0) = -π/2, which
    // becomes 3π/2.
    double angle = std::atan2(toEnd.Dot(gp_Vec(frame.YDirection())), toEnd.Dot(gp_Vec(frame.XDirection())));
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    // The same point at both ends: the full circle starting there.
    if (angle < 1e-12 || Point(start).Distance(Point(end)) < 1e-12)
        angle = 2 * std::numbers::pi;
    *last = angle;
    return new Geom_Circle(frame, radius);
}

Handle(Geom_Curve) MakeSplineThroughPoints(int count, const double* points) {
    if (count < 2 || !points)
        return nullptr;
    try {
        Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, count);
        for (int i = 0; i < count; ++i)
            array->SetValue(i + 1, gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
        // The spline is not periodic, even when the first and last points meet. Consecutive points
        // within 1e-9 of each other make the constructor throw, which ends as null.
        GeomAPI_Interpolate interpolate(array, Standard_False, 1e-9);
        interpolate.Perform();
        return interpolate.IsDone() ? Handle(Geom_Curve)(interpolate.Curve()) : nullptr;
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

} // namespace kv::host
