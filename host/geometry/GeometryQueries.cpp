/*
 * Translates between OCCT curves and surfaces and flat arrays of doubles. The Identify functions
 * name the kind, the Params functions write the defining numbers of one analytic kind, the record
 * functions write or read B-spline data, and the rest evaluate or project. Kinds are decided on
 * the basis geometry, with trims removed by BasisCurve and BasisSurface, whereas evaluation and
 * projection use the handle as given. Failure is answered with false or a null handle, and the
 * functions that build, evaluate or project catch OCCT's Standard_Failure for this.
 */
#include "host/geometry/GeometryQueries.h"

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomConvert.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Hyperbola.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Parabola.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <bit>
#include <cmath>
#include <cstdint>

namespace kv::host {

namespace {

// Writes three consecutive doubles, so callers pass `out + n` to fill a later part of their array.
void Put(const gp_XYZ& v, double* out) {
    out[0] = v.X();
    out[1] = v.Y();
    out[2] = v.Z();
}

// DownCast gives a null handle for a curve of another kind, which is how the Params functions
// recognise their own.
template <class T> Handle(T) As(const Handle(Geom_Curve) & curve) {
    return Handle(T)::DownCast(BasisCurve(curve));
}

template <class T> Handle(T) AsSurface(const Handle(Geom_Surface) & surface) {
    return Handle(T)::DownCast(BasisSurface(surface));
}

/// A B-spline copy of the curve over [first, last], made non-periodic.
Handle(Geom_BSplineCurve) ToBSpline(const Handle(Geom_Curve) & curve, double first, double last) {
    // A curve that is already a B-spline or Bézier is taken over its full length; `first` and
    // `last` bound only the other kinds.
    Handle(Geom_BSplineCurve) spline = Handle(Geom_BSplineCurve)::DownCast(BasisCurve(curve));
    if (!spline.IsNull()) {
        // SetNotPeriodic below changes the spline in place, so it must work on a copy and not on
        // the curve that the caller's geometry shares.
        spline = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
    } else if (auto bezier = Handle(Geom_BezierCurve)::DownCast(BasisCurve(curve)); !bezier.IsNull()) {
        spline = GeomConvert::CurveToBSplineCurve(bezier);
    } else {
        // An unbounded piece, such as a whole line, has no end points from which poles could be
        // made.
        if (Precision::IsInfinite(first) || Precision::IsInfinite(last))
            return nullptr;
        Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(BasisCurve(curve), first, last);
        spline = GeomConvert::CurveToBSplineCurve(trimmed);
    }
    // The records rely on the knot sequence having exactly poles + order entries, which holds for
    // a non-periodic spline.
    if (!spline.IsNull() && spline->IsPeriodic())
        spline->SetNotPeriodic();
    return spline;
}

} // namespace

// Carries two 32-bit integers in the bits of one double, `low` in the lower half: PackInts(3, 4)
// has the bits 0x0000000400000003. The result is a container, not a number, and arithmetic on it
// would destroy the contents. Going through uint32_t keeps a negative `low` from spreading its
// sign into the upper half.
double PackInts(int low, int high) {
    const uint64_t bits = static_cast<uint64_t>(static_cast<uint32_t>(low)) |
                          (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32);
    return std::bit_cast<double>(bits);
}

// Reverses PackInts: the bits 0x0000000400000003 give 3 and 4, and a half of 0xffffffff comes back
// as -1.
void UnpackInts(double value, int* low, int* high) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    *low = static_cast<int32_t>(static_cast<uint32_t>(bits & 0xffffffffu));
    *high = static_cast<int32_t>(static_cast<uint32_t>(bits >> 32));
}

Handle(Geom_Curve) BasisCurve(const Handle(Geom_Curve) & curve) {
    Handle(Geom_Curve) c = curve;
    // A trim may wrap another trim, so the loop goes on until the cast fails. A null curve ends it
    // at once and is returned as null.
    while (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(c))
        c = trimmed->BasisCurve();
    return c;
}

Handle(Geom_Surface) BasisSurface(const Handle(Geom_Surface) & surface) {
    Handle(Geom_Surface) s = surface;
    while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(s))
        s = trimmed->BasisSurface();
    return s;
}

// A trimmed arc is identified as a circle, since trims are looked through. Null and unrecognised
// curves both give the generic code.
int IdentifyCurve(const Handle(Geom_Curve) & curve) {
    const Handle(Geom_Curve) c = BasisCurve(curve);
    if (c.IsNull())
        return kCurveGeneric;
    if (c->IsKind(STANDARD_TYPE(Geom_Line)))
        return kCurveLine;
    if (c->IsKind(STANDARD_TYPE(Geom_Circle)))
        return kCurveCircle;
    if (c->IsKind(STANDARD_TYPE(Geom_Ellipse)))
        return kCurveEllipse;
    // Hyperbolas and parabolas share one code, and no Params function here describes them.
    if (c->IsKind(STANDARD_TYPE(Geom_Hyperbola)) || c->IsKind(STANDARD_TYPE(Geom_Parabola)))
        return kCurveOtherConic;
    // Bézier curves count as B-splines, because BCurveRecord converts them to that form.
    if (c->IsKind(STANDARD_TYPE(Geom_BSplineCurve)) || c->IsKind(STANDARD_TYPE(Geom_BezierCurve)))
        return kCurveBSpline;
    if (c->IsKind(STANDARD_TYPE(Geom_OffsetCurve)))
        return kCurveOffset;
    return kCurveGeneric;
}

// Null and unrecognised surfaces both give kSurfaceOther. BSurfRecord relies on this answer to
// decide what it can convert.
int IdentifySurface(const Handle(Geom_Surface) & surface) {
    const Handle(Geom_Surface) s = BasisSurface(surface);
    if (s.IsNull())
        return kSurfaceOther;
    if (s->IsKind(STANDARD_TYPE(Geom_Plane)))
        return kSurfacePlane;
    if (s->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)))
        return kSurfaceCylinder;
    if (s->IsKind(STANDARD_TYPE(Geom_ConicalSurface)))
        return kSurfaceCone;
    if (s->IsKind(STANDARD_TYPE(Geom_SphericalSurface)))
        return kSurfaceSphere;
    if (s->IsKind(STANDARD_TYPE(Geom_ToroidalSurface)))
        return kSurfaceTorus;
    if (s->IsKind(STANDARD_TYPE(Geom_BSplineSurface)) || s->IsKind(STANDARD_TYPE(Geom_BezierSurface)))
        return kSurfaceBSpline;
    if (s->IsKind(STANDARD_TYPE(Geom_OffsetSurface)))
        return kSurfaceOffset;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)))
        return kSurfaceExtrusion;
    if (s->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution)))
        return kSurfaceRevolution;
    return kSurfaceOther;
}

// Writes a point on the line at 0 to 2 and the unit direction at 3 to 5; `out` stays untouched
// when the curve is no line.
bool LineParams(const Handle(Geom_Curve) & curve, double out[6]) {
    const Handle(Geom_Line) line = As<Geom_Line>(curve);
    if (line.IsNull())
        return false;
    Put(line->Position().Location().XYZ(), out);
    Put(line->Position().Direction().XYZ(), out + 3);
    return true;
}

// Writes the centre at 0 to 2, the unit axis at 3 to 5 and the radius at 6. A trimmed arc gives
// the numbers of its full circle.
bool CircleParams(const Handle(Geom_Curve) & curve, double out[7]) {
    const Handle(Geom_Circle) circle = As<Geom_Circle>(curve);
    if (circle.IsNull())
        return false;
    Put(circle->Location().XYZ(), out);
    Put(circle->Axis().Direction().XYZ(), out + 3);
    out[6] = circle->Radius();
    return true;
}

// Each radius comes before its direction: centre at 0 to 2, major radius at 3, major direction at
// 4 to 6, minor radius at 7, minor direction at 8 to 10.
bool EllipseParams(const Handle(Geom_Curve) & curve, double out[11]) {
    const Handle(Geom_Ellipse) ellipse = As<Geom_Ellipse>(curve);
    if (ellipse.IsNull())
        return false;
    Put(ellipse->Location().XYZ(), out);
    out[3] = ellipse->MajorRadius();
    Put(ellipse->XAxis().Direction().XYZ(), out + 4);
    out[7] = ellipse->MinorRadius();
    Put(ellipse->YAxis().Direction().XYZ(), out + 8);
    return true;
}

// Writes two packed header values, then count + order knots, then the poles with 3 or 4 doubles
// each. A straight segment becomes order 2 with 2 poles, so its record has 2 + 4 + 6 = 12 doubles.
// CurveFromBRecord reads the same layout.
bool BCurveRecord(const Handle(Geom_Curve) & curve, double first, double last, std::vector<double>* out) {
    try {
        const Handle(Geom_BSplineCurve) spline = ToBSpline(curve, first, last);
        if (spline.IsNull())
            return false;
        const int order = spline->Degree() + 1;
        const int count = spline->NbPoles();
        const int dimension = spline->IsRational() ? 4 : 3;
        out->clear();
        out->push_back(PackInts(dimension, order));
        // The upper half is the place that CurveFromBRecord unpacks as `periodic`; it is 0 because
        // ToBSpline has removed any period.
        out->push_back(PackInts(count, 0));
        TColStd_Array1OfReal knots(1, spline->NbKnots() > 0 ? count + order : 1);
        // KnotSequence repeats each knot as often as its multiplicity: a cubic with 4 poles over 0
        // to 1 gives 0, 0, 0, 0, 1, 1, 1, 1.
        spline->KnotSequence(knots);
        for (int i = knots.Lower(); i <= knots.Upper(); ++i)
            out->push_back(knots(i));
        for (int i = 1; i <= count; ++i) {
            // Poles are written as plain coordinates, not multiplied by their weight, which
            // follows as a fourth value for rational curves.
            const gp_Pnt p = spline->Pole(i);
            out->insert(out->end(), {p.X(), p.Y(), p.Z()});
            if (dimension == 4)
                out->push_back(spline->Weight(i));
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Rebuilds the curve from a record laid out as BCurveRecord writes it. The sizes in the header are
// checked against `size` before the knots and poles are read; a record that does not fit, or that
// OCCT refuses, gives null.
Handle(Geom_Curve) CurveFromBRecord(const double* record, size_t size) {
    if (record == nullptr || size < 2)
        return nullptr;
    int dimension = 0, order = 0, count = 0, periodic = 0;
    UnpackInts(record[0], &dimension, &order);
    UnpackInts(record[1], &count, &periodic);
    // Order 2 is a polyline, and a B-spline needs at least as many poles as its order. The upper
    // bound on `count` also keeps dimension * count within an int, at most 4,000,000.
    if ((dimension != 3 && dimension != 4) || order < 2 || count < order || count > 1000000)
        return nullptr;
    // For dimension 3, order 4 and 4 poles this is 2 + 8 + 12 = 22. A longer record is accepted
    // and its tail ignored.
    const size_t needed = 2 + static_cast<size_t>(order + count) + static_cast<size_t>(dimension * count);
    if (size < needed)
        return nullptr;
    try {
        const double* knotSeq = record + 2;
        std::vector<double> knots;
        std::vector<int> mults;
        for (int i = 0; i < order + count; ++i) {
            // Knots must not decrease; the grouping below also relies on equal knots being
            // neighbours.
            if (i > 0 && knotSeq[i] < knotSeq[i - 1])
                return nullptr;
            // The comparison is exact, so knots that differ by the smallest amount stay separate.
            // The sequence 0, 0, 0, 0, 1, 1, 1, 1 becomes the knots 0, 1 with multiplicities 4, 4.
            if (!knots.empty() && std::fabs(knotSeq[i] - knots.back()) <= 0.0) {
                ++mults.back();
            } else {
                knots.push_back(knotSeq[i]);
                mults.push_back(1);
            }
        }
        TColStd_Array1OfReal k(1, static_cast<int>(knots.size()));
        TColStd_Array1OfInteger m(1, static_cast<int>(mults.size()));
        for (size_t i = 0; i < knots.size(); ++i) {
            // The OCCT arrays are numbered from 1, the vectors from 0.
            k(static_cast<int>(i) + 1) = knots[i];
            m(static_cast<int>(i) + 1) = mults[i];
        }
        TColgp_Array1OfPnt poles(1, count);
        TColStd_Array1OfReal weights(1, count);
        const double* values = knotSeq + order + count;
        for (int i = 0; i < count; ++i) {
            const double* v = values + i * dimension;
            poles(i + 1) = gp_Pnt(v[0], v[1], v[2]);
            weights(i + 1) = dimension == 4 ? v[3] : 1.0;
        }
        // OCCT takes the degree, one less than the order. Its constructors throw on multiplicities
        // that do not match the pole count, and the handler below turns that into null.
        if (dimension == 4)
            return new Geom_BSplineCurve(poles, weights, k, m, order - 1);
        return new Geom_BSplineCurve(poles, k, m, order - 1);
    } catch (const Standard_Failure&) {
        return nullptr;
    }
}

// The normal comes first, at 0 to 2, and the point second, at 3 to 5, the reverse of the
// location-first order of the other Params functions.
bool PlaneParams(const Handle(Geom_Surface) & surface, double out[6]) {
    const Handle(Geom_Plane) plane = AsSurface<Geom_Plane>(surface);
    if (plane.IsNull())
        return false;
    // The normal of the surface's parameters (u × v), which a face's sense refers to: a mirrored
    // plane has a left-handed frame whose axis points the other way.
    const gp_Ax3& frame = plane->Position();
    Put(frame.Direct() ? frame.Direction().XYZ() : frame.Direction().Reversed().XYZ(), out);
    Put(plane->Location().XYZ(), out + 3);
    return true;
}

// Writes a point on the axis at 0 to 2, the unit axis at 3 to 5 and the radius at 6.
bool CylinderParams(const Handle(Geom_Surface) & surface, double out[7]) {
    const Handle(Geom_CylindricalSurface) cylinder = AsSurface<Geom_CylindricalSurface>(surface);
    if (cylinder.IsNull())
        return false;
    Put(cylinder->Location().XYZ(), out);
    Put(cylinder->Axis().Direction().XYZ(), out + 3);
    out[6] = cylinder->Radius();
    return true;
}

bool ConeParams(const Handle(Geom_Surface) & surface, double out[8]) {
    const Handle(Geom_ConicalSurface) cone = AsSurface<Geom_ConicalSurface>(surface);
    if (cone.IsNull())
        return false;
    // OCCT's apex lies along -axis for a positive half angle; the host's axis points toward it.
    const double semi = cone->SemiAngle();
    gp_XYZ axis = cone->Axis().Direction().XYZ();
    // With half angle 0.5 and axis +Z the radius grows along +Z, so the apex lies below and -Z is
    // written. With -0.5 the axis stays +Z. Either way the angle is written as 0.5.
    if (semi > 0)
        axis.Reverse();
    Put(cone->Location().XYZ(), out);
    Put(axis, out + 3);
    // The radius belongs to the cross-section through the location written above, so the two have
    // to be used together.
    out[6] = cone->RefRadius();
    out[7] = std::fabs(semi);
    return true;
}

bool SphereParams(const Handle(Geom_Surface) & surface, double out[4]) {
    const Handle(Geom_SphericalSurface) sphere = AsSurface<Geom_SphericalSurface>(surface);
    if (sphere.IsNull())
        return false;
    Put(sphere->Location().XYZ(), out);
    out[3] = sphere->Radius();
    return true;
}

// Writes the centre at 0 to 2, the unit axis at 3 to 5, then the major radius at 6 and the minor
// radius at 7.
bool TorusParams(const Handle(Geom_Surface) & surface, double out[8]) {
    const Handle(Geom_ToroidalSurface) torus = AsSurface<Geom_ToroidalSurface>(surface);
    if (torus.IsNull())
        return false;
    Put(torus->Location().XYZ(), out);
    Put(torus->Axis().Direction().XYZ(), out + 3);
    out[6] = torus->MajorRadius();
    out[7] = torus->MinorRadius();
    return true;
}

// Writes four packed header values, the u knots, the v knots and then the poles. A patch of order
// 2 with 2 by 2 unweighted poles gives 4 + 4 + 4 + 12 = 24 doubles.
bool BSurfRecord(const Handle(Geom_Surface) & surface, std::vector<double>* out) {
    try {
        Handle(Geom_BSplineSurface) spline;
        // Other kinds leave the handle null and answer false. The basis surface is converted, so
        // the bounds of a trim do not show in the record.
        if (IdentifySurface(surface) == kSurfaceBSpline)
            spline = GeomConvert::SurfaceToBSplineSurface(BasisSurface(surface));
        if (spline.IsNull())
            return false;
        // Removing the period works in place; the copy keeps that away from the surface passed in.
        spline = Handle(Geom_BSplineSurface)::DownCast(spline->Copy());
        if (spline->IsUPeriodic())
            spline->SetUNotPeriodic();
        if (spline->IsVPeriodic())
            spline->SetVNotPeriodic();
        const int uOrder = spline->UDegree() + 1, vOrder = spline->VDegree() + 1;
        const int uCount = spline->NbUPoles(), vCount = spline->NbVPoles();
        // Being rational in one direction is enough for each pole to carry a weight, so that all
        // poles have the same number of values.
        const bool rational = spline->IsURational() || spline->IsVRational();
        const int dimension = rational ? 4 : 3;
        out->clear();
        out->push_back(PackInts(uOrder, vOrder));
        out->push_back(PackInts(uCount, vCount));
        out->push_back(PackInts(0, 0));
        out->push_back(PackInts(dimension, 0));
        TColStd_Array1OfReal uKnots(1, uCount + uOrder), vKnots(1, vCount + vOrder);
        spline->UKnotSequence(uKnots);
        spline->VKnotSequence(vKnots);
        for (int i = 1; i <= uCount + uOrder; ++i)
            out->push_back(uKnots(i));
        for (int i = 1; i <= vCount + vOrder; ++i)
            out->push_back(vKnots(i));
        // v runs fastest: 2 by 2 poles come out as (1,1), (1,2), (2,1), (2,2).
        for (int i = 1; i <= uCount; ++i) {
            for (int j = 1; j <= vCount; ++j) {
                const gp_Pnt p = spline->Pole(i, j);
                out->insert(out->end(), {p.X(), p.Y(), p.Z()});
                if (rational)
                    out->push_back(spline->Weight(i, j));
            }
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Writes the point and then `derivatives` vectors, 3 doubles each: 1 derivative gives 6 values.
// Here `t` is a parameter of the curve as passed, not limited to an edge's range.
bool EvaluateCurve(const Handle(Geom_Curve) & curve, double t, int derivatives, std::vector<double>* out) {
    if (curve.IsNull() || derivatives < 0 || derivatives > 3)
        return false;
    try {
        gp_Pnt p;
        gp_Vec d1, d2, d3;
        // All three derivatives are computed whatever the count; the loop below copies those that
        // were asked for.
        curve->D3(t, p, d1, d2, d3);
        out->clear();
        out->insert(out->end(), {p.X(), p.Y(), p.Z()});
        const gp_Vec ds[3] = {d1, d2, d3};
        for (int i = 0; i < derivatives; ++i)
            out->insert(out->end(), {ds[i].X(), ds[i].Y(), ds[i].Z()});
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool ClosestPointOnCurve(const Handle(Geom_Curve) & curve, double first, double last, const double p[3],
                         double point[3], double* parameter) {
    try {
        const gp_Pnt target(p[0], p[1], p[2]);
        GeomAPI_ProjectPointOnCurve projection(target, curve, first, last);
        // Projection finds the feet of perpendiculars, and the nearest point may be an end without
        // one. For a segment from x = 0 to 10 and the target (12, 1, 0) there is no foot within
        // the range, and the end at 10 wins with a distance of about 2.24.
        double bestParam = first;
        double bestDistance = curve->Value(first).Distance(target);
        if (const double d = curve->Value(last).Distance(target); d < bestDistance) {
            bestDistance = d;
            bestParam = last;
        }
        // LowerDistance throws when there is no solution, so the count is tested first. On equal
        // distances the end point is kept.
        if (projection.NbPoints() > 0 && projection.LowerDistance() < bestDistance)
            bestParam = projection.LowerDistanceParameter();
        Put(curve->Value(bestParam).XYZ(), point);
        *parameter = bestParam;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Writes (nu + 1) * (nv + 1) vectors followed by the unit normal. For nu = nv = 1 these are the
// point, the u derivative, the v derivative, the mixed derivative and the normal, 15 doubles in
// all.
bool EvaluateSurface(const Handle(Geom_Surface) & surface, double u, double v, int nu, int nv,
                     std::vector<double>* out) {
    if (surface.IsNull() || nu < 0 || nv < 0 || nu > 2 || nv > 2)
        return false;
    try {
        out->clear();
        // The u order runs fastest. DN needs a total order of at least 1, so the point itself
        // comes from Value.
        for (int j = 0; j <= nv; ++j) {
            for (int i = 0; i <= nu; ++i) {
                const gp_XYZ value =
                    (i == 0 && j == 0) ? surface->Value(u, v).XYZ() : surface->DN(u, v, i, j).XYZ();
                out->insert(out->end(), {value.X(), value.Y(), value.Z()});
            }
        }
        // At a parameter singularity (a pole, the tip of a spindle) one first derivative vanishes
        // and the normal is the limit of the normals just inside the parameter range: there the
        // vanishing derivative grows like the step times the mixed second derivative.
        gp_Pnt p;
        gp_Vec du, dv, duu, dvv, duv;
        surface->D2(u, v, p, du, dv, duu, dvv, duv);
        const double shorter = std::min(du.Magnitude(), dv.Magnitude());
        const double longer = std::max(du.Magnitude(), dv.Magnitude());
        // Stays zero when no normal can be found. The call still answers true, so a caller that
        // needs a direction must test for this.
        gp_XYZ normal(0, 0, 0);
        // The test is relative, so it does not depend on the model's size. If both derivatives are
        // zero it fails too, and the other branch decides.
        if (shorter > 1e-9 * longer) {
            GeomLProp_SLProps props(surface, u, v, 1, 1e-9);
            if (props.IsNormalDefined())
                normal = props.Normal().XYZ();
        } else {
            double u0, u1, v0, v1;
            surface->Bounds(u0, u1, v0, v1);
            // The sign is the direction of the step into the range: up from below the upper bound,
            // down from the bound itself. At the north pole of a unit sphere with u = 0, duv is
            // (0, -1, 0) and dv is (-1, 0, 0); their cross product (0, 0, -1) is negated because v
            // is at its upper bound, giving the outward normal (0, 0, 1).
            const gp_Vec limit = du.Magnitude() <= dv.Magnitude() ? duv.Crossed(dv) * (v < v1 ? 1.0 : -1.0)
                                                                  : du.Crossed(duv) * (u < u1 ? 1.0 : -1.0);
            // Normalising a vector of no length would throw, so such a limit leaves the normal
            // zero.
            if (limit.Magnitude() > gp::Resolution())
                normal = limit.Normalized().XYZ();
        }
        out->insert(out->end(), {normal.X(), normal.Y(), normal.Z()});
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

// Finds the parameters of the surface point nearest to `p`. The distance is not reported, so a
// point off the surface also succeeds, and a caller that needs it to lie on the surface must
// evaluate and compare.
bool ReverseEvaluate(const Handle(Geom_Surface) & surface, const double p[3], double* u, double* v) {
    try {
        GeomAPI_ProjectPointOnSurf projection(gp_Pnt(p[0], p[1], p[2]), surface);
        // Without a solution there is no lowest distance to ask for; `u` and `v` are left as they
        // were.
        if (projection.NbPoints() == 0)
            return false;
        projection.LowerDistanceParameters(*u, *v);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

} // namespace kv::host
