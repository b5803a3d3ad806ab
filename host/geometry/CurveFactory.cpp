/*
 * Turns explicit points and axes into bounded curve objects. Each function builds an OCCT curve in
 * a frame taken from its arguments, finds the parameters of the two ends on it and wraps the
 * result in a CurveObject. Guard surrounds the OCCT work and Bounded refuses empty ranges, so bad
 * numbers and OCCT failures both come back as null. The arc and the ellipse share Span, which
 * makes the end parameter follow the start.
 */
#include "host/geometry/CurveFactory.h"

#include "host/geometry/Constructions.h"
#include "host/geometry/CurveSurfaceObjects.h"

#include <ElCLib.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Parabola.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Elips.hxx>
#include <gp_Parab.hxx>

#include <cmath>

namespace kv::host {

namespace {

/// Lengths below this (metres) are no length.
constexpr double kTiny = 1e-12;
/// Start and end closer than this (metres) make a closed conic.
constexpr double kClosedGap = 1e-9;

gp_Pnt P(const Point3& p) {
    return gp_Pnt(p[0], p[1], p[2]);
}

// The comparison also refuses a NaN bound, since `last > first` is then false.
ICurve* Bounded(const Handle(Geom_Curve) & curve, double first, double last) {
    if (curve.IsNull() || !(last > first))
        return nullptr;
    return new CurveObject(curve, first, last);
}

/// Parameters of `start` and `end` on a periodic conic, the end after the start (a full turn when
/// they meet).
void Span(const Handle(Geom_Curve) & curve, double t0, double t1, bool closed, double* first, double* last) {
    // Only a periodic curve may come here, because Period() fails on others. A start at 3π/2 and
    // an end at π/2 on a circle give the range 3π/2 to 5π/2, which crosses the zero parameter
    // without a break.
    const double period = curve->Period();
    *first = t0;
    *last = closed ? t0 + period : t1;
    while (*last <= *first)
        *last += period;
}

// Only OCCT's own exceptions become null; others, such as std::bad_alloc, pass through to the
// caller.
template <class F> ICurve* Guard(F&& make) {
    try {
        return make();
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

} // namespace

ICurve* CreateLineCurve(const Point3& start, const Point3& end) {
    return Guard([&]() -> ICurve* {
        const gp_Vec span(P(start), P(end));
        if (span.Magnitude() < kTiny)
            return nullptr;
        return Bounded(new Geom_Line(P(start), gp_Dir(span)), 0.0, span.Magnitude());
    });
}

ICurve* CreateArcCurve(const Point3& centre, const Point3& normal, const Point3& start, const Point3& end,
                       int direction) {
    return Guard([&]() -> ICurve* {
        const gp_Vec axis(normal[0], normal[1], normal[2]);
        const gp_Vec toStart(P(centre), P(start));
        if (axis.Magnitude() < kTiny || toStart.Magnitude() < kTiny)
            return nullptr;
        // A clockwise arc runs counter-clockwise about the reversed normal.
        const gp_Dir n = direction < 0 ? gp_Dir(axis.Reversed()) : gp_Dir(axis);
        // Any part of the start offset along the normal is dropped. What remains gives both the
        // radius and the x axis, so the start lies at parameter 0.
        const gp_Vec inPlane = toStart - gp_Vec(n) * toStart.Dot(gp_Vec(n));
        if (inPlane.Magnitude() < kTiny)
            return nullptr;
        Handle(Geom_Circle) circle =
            new Geom_Circle(gp_Ax2(P(centre), n, gp_Dir(inPlane)), inPlane.Magnitude());
        // Rounding can put the parameter of a coinciding end just above 0 or just below 2π.
        // Testing the distance instead makes sure of a full turn rather than a sliver.
        const bool closed = P(start).Distance(P(end)) < kClosedGap;
        double first = 0.0;
        double last = 0.0;
        Span(circle, 0.0, ElCLib::Parameter(circle->Circ(), P(end)), closed, &first, &last);
        return Bounded(circle, first, last);
    });
}

ICurve* CreateEllipseCurve(const Point3& centre, const Point3& majorEnd, const Point3& minorEnd,
                           const Point3& start, const Point3& end) {
    return Guard([&]() -> ICurve* {
        const gp_Vec major(P(centre), P(majorEnd));
        const gp_Vec minor(P(centre), P(minorEnd));
        const gp_Vec normal = major.Crossed(minor);
        // Geom_Ellipse needs a major radius no smaller than the minor one; equal radii pass. The
        // cross product is too short when the two axes are parallel.
        if (major.Magnitude() < kTiny || minor.Magnitude() < kTiny || normal.Magnitude() < kTiny ||
            minor.Magnitude() > major.Magnitude())
            return nullptr;
        Handle(Geom_Ellipse) ellipse = new Geom_Ellipse(gp_Ax2(P(centre), gp_Dir(normal), gp_Dir(major)),
                                                        major.Magnitude(), minor.Magnitude());
        const bool closed = P(start).Distance(P(end)) < kClosedGap;
        double first = 0.0;
        double last = 0.0;
        Span(ellipse, ElCLib::Parameter(ellipse->Elips(), P(start)),
             ElCLib::Parameter(ellipse->Elips(), P(end)), closed, &first, &last);
        return Bounded(ellipse, first, last);
    });
}

ICurve* CreateSplineCurve(const std::vector<Point3>& points) {
    if (points.size() < 2)
        return nullptr;
    // The points are laid out as x, y, z triples, the form MakeSplineThroughPoints reads. The
    // curve object then takes the spline's whole parameter range.
    return Guard([&]() -> ICurve* {
        std::vector<double> flat;
        for (const Point3& p : points)
            flat.insert(flat.end(), p.begin(), p.end());
        Handle(Geom_Curve) spline = MakeSplineThroughPoints(int(points.size()), flat.data());
        if (spline.IsNull())
            return nullptr;
        return new CurveObject(spline);
    });
}

ICurve* CreateParabolaCurve(const Point3& start, const Point3& end, const Point3& focus, const Point3& apex) {
    return Guard([&]() -> ICurve* {
        const gp_Vec axis(P(apex), P(focus));
        const gp_Vec toStart(P(apex), P(start));
        if (axis.Magnitude() < kTiny)
            return nullptr;
        // The parabola's plane holds the axis and the start point; its y axis points to the start.
        gp_Vec side = toStart - gp_Vec(gp_Dir(axis)) * toStart.Dot(gp_Vec(gp_Dir(axis)));
        if (side.Magnitude() < kTiny)
            return nullptr;
        const gp_Dir x(axis);
        const gp_Dir normal(gp_Vec(x).Crossed(side));
        // The distance from apex to focus is the focal length. The parameter of a point is its y
        // coordinate in this frame, so the start has a positive one.
        Handle(Geom_Parabola) parabola = new Geom_Parabola(gp_Ax2(P(apex), normal, x), axis.Magnitude());
        double t0 = ElCLib::Parameter(parabola->Parab(), P(start));
        double t1 = ElCLib::Parameter(parabola->Parab(), P(end));
        // A range must rise, so the curve may run from `end` to `start`. With focal length 1, a
        // start at (1, 2) and an end at (1, -2) in the frame have parameters 2 and -2, and the
        // range becomes -2 to 2.
        if (t1 < t0)
            std::swap(t0, t1);
        return Bounded(parabola, t0, t1);
    });
}

} // namespace kv::host
