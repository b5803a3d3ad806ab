/*
 * Implements the curve and surface objects that callers query through COM-style interfaces, each
 * wrapping an OCCT geometry handle. A curve adds a parameter range to its handle, and the methods
 * that copy, trim, measure its ends or make an edge work within that range. Most queries check
 * their out pointers, run the geometry code inside Guarded and pass the finished HRESULT to Log.
 * B-spline records are computed on first demand and kept, so asking for the size and then the data
 * costs one computation. Curves may share geometry and known lengths with other objects, and
 * ApplyTransform therefore takes a private copy before it changes anything.
 */
#include "host/geometry/CurveSurfaceObjects.h"

#include "host/geometry/BodyObject.h"
#include "host/geometry/Constructions.h"
#include "host/geometry/GeometryQueries.h"
#include "host/geometry/MathObjects.h"
#include "host/model/VariantArrays.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <ShapeExtend_WireData.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>

namespace kv::host {

namespace {

// `fill` writes straight into the caller's buffer, so it must know its answer before the first
// write if a failure is to leave the buffer as it was. A false answer becomes E_FAIL.
template <class F> HRESULT WithOut(double* out, F&& fill) {
    if (!out)
        return E_POINTER;
    return Guarded([&]() -> HRESULT { return fill() ? S_OK : E_FAIL; });
}

/// Fills a caller-sized buffer only when the whole answer is known.
template <size_t N, class F> HRESULT Params(double* out, F&& query) {
    // N is the number of doubles the caller's buffer must hold; nothing checks it at run time. The
    // query fills a local array first, so a query that gives up halfway does not leave a
    // half-written answer.
    if (!out)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        double values[N];
        if (!query(values))
            return E_FAIL;
        std::copy(values, values + N, out);
        return S_OK;
    });
}

} // namespace

// An OCCT line has huge parameters at its ends. Clamping both to kUnboundedLineParam keeps the
// range finite for the evaluations and edges built from it. The geometry itself is not cut.
CurveObject::CurveObject(const Handle(Geom_Curve) & curve, double first, double last)
    : GeometryEntity("curve", kEntityCurve), curve_(curve), first_(std::max(first, -kUnboundedLineParam)),
      last_(std::min(last, kUnboundedLineParam)) {}

// Takes the curve's natural range, so a full circle gets 0 to 2π. The handle must not be null, as
// it is used before anything can test it.
CurveObject::CurveObject(const Handle(Geom_Curve) & curve)
    : CurveObject(curve, curve->FirstParameter(), curve->LastParameter()) {}

// The delegated constructor runs first and reads shared->curve, so the pointer is moved into the
// member only afterwards. While `shared_` is set, `curve_` belongs to several holders and must not
// be changed in place.
CurveObject::CurveObject(std::shared_ptr<SharedCurve> shared) : CurveObject(shared->curve) {
    shared_ = std::move(shared);
}

HRESULT CurveObject::Identity(LONG* identity) {
    if (!identity)
        return E_POINTER;
    *identity = IdentifyCurve(curve_);
    return S_OK;
}

// The Is... queries end here. A curve of another kind is a successful call with 0 in `yes`, so
// callers must read the flag and not the HRESULT.
HRESULT CurveObject::Kind(int identity, VARIANT_BOOL* yes) {
    if (!yes)
        return E_POINTER;
    *yes = IdentifyCurve(curve_) == identity ? 1 : 0;
    return S_OK;
}

HRESULT CurveObject::IsLine(VARIANT_BOOL* yes) {
    return Kind(kCurveLine, yes);
}
HRESULT CurveObject::IsCircle(VARIANT_BOOL* yes) {
    return Kind(kCurveCircle, yes);
}
HRESULT CurveObject::IsEllipse(VARIANT_BOOL* yes) {
    return Kind(kCurveEllipse, yes);
}
HRESULT CurveObject::IsBCurve(VARIANT_BOOL* yes) {
    return Kind(kCurveBSpline, yes);
}

// Answers six doubles, or E_FAIL with the buffer unchanged when LineParams finds no line in the
// curve. The circle and ellipse queries below follow the same pattern with 7 and 11 doubles.
HRESULT CurveObject::get_ILineParams(double* params) {
    return Log("get_ILineParams", Params<6>(params, [&](double* v) { return LineParams(curve_, v); }));
}

HRESULT CurveObject::get_ICircleParams(double* params) {
    return Log("get_ICircleParams", Params<7>(params, [&](double* v) { return CircleParams(curve_, v); }));
}

HRESULT CurveObject::IGetEllipseParams(double* params) {
    return Log("IGetEllipseParams", Params<11>(params, [&](double* v) { return EllipseParams(curve_, v); }));
}

// The size counts doubles, not bytes. Callers allocate that many before IGetBCurveParams, which
// copies the whole record without being told the buffer's length. The flag argument has no
// influence in either call.
HRESULT CurveObject::IGetBCurveParamsSize(VARIANT_BOOL, LONG* size) {
    if (!size)
        return E_POINTER;
    return Log("IGetBCurveParamsSize", Guarded([&]() -> HRESULT {
                   const std::vector<double>* record = Record();
                   if (!record)
                       return E_FAIL;
                   *size = static_cast<LONG>(record->size());
                   return S_OK;
               }));
}

HRESULT CurveObject::IGetBCurveParams(VARIANT_BOOL, double* record) {
    return Log("IGetBCurveParams", WithOut(record, [&] {
                   const std::vector<double>* values = Record();
                   if (!values)
                       return false;
                   std::copy(values->begin(), values->end(), record);
                   return true;
               }));
}

// The pair holds whether the conversion worked and its values, so a failure is remembered too and
// not tried again. The returned pointer stays good until ApplyTransform drops the record or the
// object goes away.
const std::vector<double>* CurveObject::Record() {
    if (!record_) {
        std::vector<double> values;
        // The order in which the two arguments are evaluated does not matter: std::move is only a
        // cast, and the vector is moved when emplace builds the pair, after BCurveRecord has
        // filled it.
        record_.emplace(BCurveRecord(curve_, first_, last_, &values), std::move(values));
    }
    return record_->first ? &record_->second : nullptr;
}

HRESULT CurveObject::GetLength(double t0, double t1, double* length) {
    if (!length)
        return E_POINTER;
    return Log("GetLength", Guarded([&]() -> HRESULT {
                   if (shared_) {
                       std::lock_guard<std::mutex> lock(shared_->mutex);
                       // Known lengths are matched by exact parameter values and in the same
                       // order, so (0, 1) and (1, 0) are separate entries. The result does not
                       // depend on the order, because the computation sorts the parameters.
                       for (const auto& known : shared_->lengths)
                           if (known[0] == t0 && known[1] == t1) {
                               *length = known[2];
                               return S_OK;
                           }
                   }
                   // The kernel's length without a tolerance takes one fixed quadrature, which
                   // reads a rational arc's length a few parts in a hundred thousand off; with
                   // one it refines until the length settles.
                   constexpr double kLengthTolerance = 1e-12;
                   GeomAdaptor_Curve adaptor(curve_);
                   *length = std::fabs(GCPnts_AbscissaPoint::Length(adaptor, std::min(t0, t1),
                                                                    std::max(t0, t1), kLengthTolerance));
                   // The lock is not held while the length is computed, so a slow curve does not
                   // block other users of the shared data. Two threads may then add the same
                   // entry, which costs one slot but gives the same answer. After eight entries
                   // new lengths are computed each time and no longer stored.
                   if (shared_) {
                       std::lock_guard<std::mutex> lock(shared_->mutex);
                       if (shared_->lengths.size() < 8)
                           shared_->lengths.push_back({t0, t1, *length});
                   }
                   return S_OK;
               }));
}

HRESULT CurveObject::IEvaluate(double t, double* values) {
    return Log("IEvaluate", WithOut(values, [&] {
                   std::vector<double> result;
                   if (!EvaluateCurve(curve_, t, 3, &result))
                       return false;
                   // The buffer must have room for 20 doubles. The evaluation may fill fewer, and
                   // the rest are set to zero so the caller reads no old values.
                   std::fill(values, values + 20, 0.0);
                   std::copy(result.begin(), result.end(), values);
                   return true;
               }));
}

HRESULT CurveObject::IEvaluate2(double t, LONG derivatives, double* values) {
    // Unlike IEvaluate, this writes only the values that were asked for, with no padding, so the
    // needed buffer length depends on `derivatives`.
    if (derivatives < 0 || derivatives > 3)
        return E_INVALIDARG;
    return Log("IEvaluate2", WithOut(values, [&] {
                   std::vector<double> result;
                   if (!EvaluateCurve(curve_, t, derivatives, &result))
                       return false;
                   std::copy(result.begin(), result.end(), values);
                   return true;
               }));
}

HRESULT CurveObject::IGetClosestPointOn(double x, double y, double z, double* pointAndParam) {
    return Log("IGetClosestPointOn", Params<4>(pointAndParam, [&](double* v) {
                   const double p[3] = {x, y, z};
                   // The point goes into slots 0 to 2 and its parameter into slot 3. Passing the
                   // range keeps the search on the trimmed part rather than the whole underlying
                   // curve.
                   return ClosestPointOnCurve(curve_, first_, last_, p, v, &v[3]);
               }));
}

HRESULT CurveObject::GetEndParams(double* t0, double* t1, VARIANT_BOOL* closed, VARIANT_BOOL* periodic) {
    if (!t0 || !t1 || !closed || !periodic)
        return E_POINTER;
    return Log("GetEndParams", Guarded([&]() -> HRESULT {
                   *t0 = first_;
                   *t1 = last_;
                   // Periodic here means that the range covers one whole period, not just that the
                   // underlying curve repeats. A circle over 0 to 2π is closed and periodic, its
                   // quarter over 0 to π/2 is neither, and a non-periodic spline whose ends meet
                   // is closed only.
                   const bool full =
                       curve_->IsPeriodic() && std::fabs(last_ - first_ - curve_->Period()) < 1e-12;
                   *closed = full || curve_->Value(first_).Distance(curve_->Value(last_)) < 1e-12 ? 1 : 0;
                   *periodic = full ? 1 : 0;
                   return S_OK;
               }));
}

HRESULT CurveObject::ICopy(ICurve** copy) {
    if (!copy)
        return E_POINTER;
    // The copy has its own geometry, so transforming one object leaves the other where it is. It
    // keeps the trimmed range but starts without a shared cache or a stored record.
    return Log("ICopy", Guarded([&]() -> HRESULT {
                   *copy = new CurveObject(Handle(Geom_Curve)::DownCast(curve_->Copy()), first_, last_);
                   return S_OK;
               }));
}

HRESULT CurveObject::Convert(ICurve** spline) {
    if (!spline)
        return E_POINTER;
    return Log("Convert", Guarded([&]() -> HRESULT {
                   std::vector<double> record;
                   if (!BCurveRecord(curve_, first_, last_, &record))
                       return E_FAIL;
                   // The spline is rebuilt from the same flat record that IGetBCurveParams hands
                   // out, and it covers only the current range. The new object then takes the
                   // spline's own parameter bounds.
                   const Handle(Geom_Curve) converted = CurveFromBRecord(record.data(), record.size());
                   if (converted.IsNull())
                       return E_FAIL;
                   *spline = new CurveObject(converted);
                   return S_OK;
               }));
}

HRESULT CurveObject::IReverseCurve(ICurve** reversed) {
    if (!reversed)
        return E_POINTER;
    return Log("IReverseCurve", Guarded([&]() -> HRESULT {
                   Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(curve_->Copy());
                   // Reversing turns the order of parameters round, so the old last becomes the
                   // new first. A line over 0 to 5 becomes one over -5 to 0, and a quarter circle
                   // over 0 to π/2 becomes 3π/2 to 2π.
                   copy->Reverse();
                   *reversed =
                       new CurveObject(copy, copy->ReversedParameter(last_), copy->ReversedParameter(first_));
                   return S_OK;
               }));
}

HRESULT CurveObject::get_IsTrimmable(VARIANT_BOOL* trimmable) {
    if (!trimmable)
        return E_POINTER;
    const int identity = IdentifyCurve(curve_);
    *trimmable = identity == kCurveLine || identity == kCurveCircle || identity == kCurveEllipse ? 1 : 0;
    return S_OK;
}

// Finds the parameters of the points on the curve closest to `start` and `end`. `distance`
// receives the larger of the two gaps, and it is for the caller to decide whether that is too far.
// On a non-periodic curve t1 may be smaller than t0, so callers sort the two before using them as
// a range.
bool CurveObject::ParametersOf(const double start[3], const double end[3], double* t0, double* t1,
                               double* distance) const {
    double p0[3], p1[3];
    if (!ClosestPointOnCurve(curve_, first_, last_, start, p0, t0) ||
        !ClosestPointOnCurve(curve_, first_, last_, end, p1, t1))
        return false;
    *distance = std::max(gp_Pnt(p0[0], p0[1], p0[2]).Distance(gp_Pnt(start[0], start[1], start[2])),
                         gp_Pnt(p1[0], p1[1], p1[2]).Distance(gp_Pnt(end[0], end[1], end[2])));
    // A closed curve trimmed from a point to itself is the whole curve.
    if (std::fabs(*t1 - *t0) < 1e-12 && curve_->IsPeriodic())
        *t1 = *t0 + curve_->Period();
    // On a periodic curve the piece runs forward from start to end, through the zero parameter if
    // need be. A start at 3π/2 and an end at π/2 on a circle give t1 = 5π/2. Without the shift,
    // sorting the two would select the opposite half.
    if (curve_->IsPeriodic() && *t1 < *t0)
        *t1 += curve_->Period();
    return true;
}

HRESULT CurveObject::CreateTrimmedCurve(const double* start, const double* end, ICurve** trimmed) {
    if (!start || !end || !trimmed)
        return E_POINTER;
    return Log("CreateTrimmedCurve", Guarded([&]() -> HRESULT {
                   double t0, t1, distance;
                   // The gap is not looked at here, so points off the curve trim it at their
                   // closest points. Two points that fall on one parameter of a non-periodic curve
                   // leave nothing to keep and fail.
                   if (!ParametersOf(start, end, &t0, &t1, &distance) || std::fabs(t1 - t0) < 1e-12)
                       return E_FAIL;
                   *trimmed = new CurveObject(Handle(Geom_Curve)::DownCast(curve_->Copy()), std::min(t0, t1),
                                              std::max(t0, t1));
                   return S_OK;
               }));
}

HRESULT CurveObject::CreateTrimmedCurveXYZ(double x0, double y0, double z0, double x1, double y1, double z1,
                                           ICurve** trimmed) {
    if (!trimmed)
        return E_POINTER;
    return Log("CreateTrimmedCurveXYZ", Guarded([&]() -> HRESULT {
                   const double start[3] = {x0, y0, z0}, end[3] = {x1, y1, z1};
                   double t0, t1, distance;
                   // Stricter than the array form: a point more than 1e-6 from the curve is
                   // refused. Refusal is S_FALSE, which passes a SUCCEEDED test, so callers must
                   // compare with S_OK before they use `trimmed`.
                   if (!ParametersOf(start, end, &t0, &t1, &distance) || distance > 1e-6 ||
                       std::fabs(t1 - t0) < 1e-12)
                       return S_FALSE;
                   *trimmed = new CurveObject(Handle(Geom_Curve)::DownCast(curve_->Copy()), std::min(t0, t1),
                                              std::max(t0, t1));
                   return S_OK;
               }));
}

HRESULT CurveObject::CreateSegment(const double* start, const double* end, ICurve** segment) {
    return CreateTrimmedCurve(start, end, segment);
}

HRESULT CurveObject::CreateSegmentXYZ(double x0, double y0, double z0, double x1, double y1, double z1,
                                      ICurve** segment) {
    const double start[3] = {x0, y0, z0}, end[3] = {x1, y1, z1};
    // Uses the array form, so the segment methods accept points off the curve and report an empty
    // piece as E_FAIL, unlike CreateTrimmedCurveXYZ.
    return CreateTrimmedCurve(start, end, segment);
}

HRESULT CurveObject::CreateWireBody(IBody2** body) {
    if (!body)
        return E_POINTER;
    return Log("CreateWireBody", Guarded([&]() -> HRESULT {
                   // The edge spans only the object's range, so a trimmed curve gives a body of
                   // that piece and not of the whole line or circle.
                   BRepBuilderAPI_MakeEdge edge(curve_, first_, last_);
                   if (!edge.IsDone())
                       return E_FAIL;
                   *body = BodyObject::Create(edge.Edge(), nullptr, L"", L"", false);
                   return S_OK;
               }));
}

HRESULT CurveObject::ApplyTransform(IMathTransform* transform) {
    // The numbers are read from the host's own MathTransform. A null pointer or another
    // implementation of the interface gives S_FALSE and leaves the curve alone.
    auto* object = dynamic_cast<MathTransform*>(transform);
    if (!object)
        return S_FALSE;
    try {
        const TransformData& t = object->Data();
        gp_Trsf trsf;
        const double s = t[12];
        // Entries 0 to 8 are the rotation, laid out so that each group of three becomes a column
        // here, 9 to 11 the translation and 12 the scale. The translation is not scaled: with no
        // rotation, scale 2 and translation (1,0,0), the point (3,0,0) goes to (7,0,0).
        trsf.SetValues(s * t[0], s * t[3], s * t[6], t[9], s * t[1], s * t[4], s * t[7], t[10], s * t[2],
                       s * t[5], s * t[8], t[11]);
        // Other holders of the shared curve must not see it move, so the geometry is copied before
        // the change. Letting go of the shared data also drops its lengths, which would be wrong
        // for a scaled curve.
        if (shared_) {
            curve_ = Handle(Geom_Curve)::DownCast(curve_->Copy());
            shared_.reset();
        }
        // The stored B-spline record describes the curve before the move; the next request
        // computes it again.
        record_.reset();
        curve_->Transform(trsf);
        // Parameters of scaled lines and circles stay as they were; others follow the curve.
        first_ = std::max(curve_->TransformedParameter(first_, trsf), -kUnboundedLineParam);
        // Both bounds are clamped again because a scale above 1 can push the end of a very long
        // line past the limit that the constructor set.
        last_ = std::min(curve_->TransformedParameter(last_, trsf), kUnboundedLineParam);
        return S_OK;
    } catch (...) {
        return S_FALSE;
    }
}

// Samples the piece between two points into x, y, z triples. `points` is replaced on success and
// untouched when the end points give no piece. Samples run with rising parameter, so on a
// non-periodic curve whose `start` lies after `end` they come out from end to start.
bool CurveObject::Tessellate(double chordTolerance, double lengthTolerance, const double* start,
                             const double* end, std::vector<double>* points) const {
    double t0, t1, distance;
    if (!ParametersOf(start, end, &t0, &t1, &distance) || std::fabs(t1 - t0) < 1e-12)
        return false;
    GeomAdaptor_Curve adaptor(curve_, std::min(t0, t1), std::max(t0, t1));
    const double deflection = chordTolerance > 0 ? chordTolerance : 1e-4;
    // 0.1 is the largest turn between samples in radians, about 5.7 degrees, and it applies along
    // with the chord tolerance. At least two points are asked for, enough for a straight line. A
    // tolerance of zero or less means that the default is used.
    GCPnts_TangentialDeflection sampler(adaptor, 0.1, deflection, 2, 1e-9,
                                        lengthTolerance > 0 ? lengthTolerance : 1e-7);
    points->clear();
    // The sampler counts its points from 1.
    for (int i = 1; i <= sampler.NbPoints(); ++i) {
        const gp_Pnt p = sampler.Value(i);
        points->insert(points->end(), {p.X(), p.Y(), p.Z()});
    }
    return !points->empty();
}

// The count is in doubles, three for each point: five samples answer 15. GetTessellationPoints
// samples again, so it must get the same tolerances and points for its output to fit a buffer of
// this size.
HRESULT CurveObject::GetTessellationCount(double chordTolerance, double lengthTolerance, const double* start,
                                          const double* end, LONG* count) {
    if (!start || !end || !count)
        return E_POINTER;
    return Log("GetTessellationCount", Guarded([&]() -> HRESULT {
                   std::vector<double> points;
                   if (!Tessellate(chordTolerance, lengthTolerance, start, end, &points))
                       return E_FAIL;
                   *count = static_cast<LONG>(points.size());
                   return S_OK;
               }));
}

HRESULT CurveObject::GetTessellationPoints(double chordTolerance, double lengthTolerance, const double* start,
                                           const double* end, double* points) {
    if (!start || !end || !points)
        return E_POINTER;
    return Log("GetTessellationPoints", Guarded([&]() -> HRESULT {
                   std::vector<double> values;
                   if (!Tessellate(chordTolerance, lengthTolerance, start, end, &values))
                       return E_FAIL;
                   // Copies everything that was sampled without knowing the buffer's length; the
                   // caller takes that from GetTessellationCount.
                   std::copy(values.begin(), values.end(), points);
                   return S_OK;
               }));
}

// Makes a projection helper for this object alone; the other constructor lets several surface
// objects use one.
SurfaceObject::SurfaceObject(const Handle(Geom_Surface) & surface)
    : SurfaceObject(std::make_shared<const SurfaceProjection>(surface)) {}

// `surface_` is read from the member `projection_`, since the parameter has already been moved
// from. This relies on the class declaring `projection_` before `surface_`, as members are
// initialised in declaration order.
SurfaceObject::SurfaceObject(std::shared_ptr<const SurfaceProjection> projection)
    : GeometryEntity("surface", kEntitySurface), projection_(std::move(projection)),
      surface_(projection_->Surface()) {}

HRESULT SurfaceObject::Identity(LONG* identity) {
    if (!identity)
        return E_POINTER;
    *identity = IdentifySurface(surface_);
    return S_OK;
}

// Serves the Is... queries below in the way CurveObject::Kind does for curves: a surface of
// another kind is S_OK with 0 in `yes`.
HRESULT SurfaceObject::Kind(int identity, VARIANT_BOOL* yes) {
    if (!yes)
        return E_POINTER;
    *yes = IdentifySurface(surface_) == identity ? 1 : 0;
    return S_OK;
}

HRESULT SurfaceObject::IsPlane(VARIANT_BOOL* yes) {
    return Kind(kSurfacePlane, yes);
}
HRESULT SurfaceObject::IsCylinder(VARIANT_BOOL* yes) {
    return Kind(kSurfaceCylinder, yes);
}
HRESULT SurfaceObject::IsCone(VARIANT_BOOL* yes) {
    return Kind(kSurfaceCone, yes);
}
HRESULT SurfaceObject::IsTorus(VARIANT_BOOL* yes) {
    return Kind(kSurfaceTorus, yes);
}
HRESULT SurfaceObject::IsSphere(VARIANT_BOOL* yes) {
    return Kind(kSurfaceSphere, yes);
}
HRESULT SurfaceObject::IsRevolved(VARIANT_BOOL* yes) {
    return Kind(kSurfaceRevolution, yes);
}
HRESULT SurfaceObject::IsSwept(VARIANT_BOOL* yes) {
    return Kind(kSurfaceExtrusion, yes);
}

// The plane, cylinder, cone, torus and sphere queries differ only in the helper and the buffer
// length, which is 6, 7, 8, 8 and 4 doubles in that order. Each fails with E_FAIL on a surface its
// helper does not accept.
HRESULT SurfaceObject::get_IPlaneParams(double* params) {
    return Log("get_IPlaneParams", Params<6>(params, [&](double* v) { return PlaneParams(surface_, v); }));
}

HRESULT SurfaceObject::get_ICylinderParams(double* params) {
    return Log("get_ICylinderParams",
               Params<7>(params, [&](double* v) { return CylinderParams(surface_, v); }));
}

HRESULT SurfaceObject::get_IConeParams(double* params) {
    return Log("get_IConeParams", Params<8>(params, [&](double* v) { return ConeParams(surface_, v); }));
}

HRESULT SurfaceObject::get_ITorusParams(double* params) {
    return Log("get_ITorusParams", Params<8>(params, [&](double* v) { return TorusParams(surface_, v); }));
}

HRESULT SurfaceObject::get_ISphereParams(double* params) {
    return Log("get_ISphereParams", Params<4>(params, [&](double* v) { return SphereParams(surface_, v); }));
}

HRESULT SurfaceObject::IGetBSurfParamsSize(VARIANT_BOOL, LONG* size) {
    if (!size)
        return E_POINTER;
    return Log("IGetBSurfParamsSize", Guarded([&]() -> HRESULT {
                   const std::vector<double>* record = Record();
                   if (!record)
                       return E_FAIL;
                   *size = static_cast<LONG>(record->size());
                   return S_OK;
               }));
}

// Keeps the record and whether it could be made, as the curve version does. No method here changes
// `surface_` after construction, so the record is never dropped.
const std::vector<double>* SurfaceObject::Record() {
    if (!record_) {
        std::vector<double> values;
        record_.emplace(BSurfRecord(surface_, &values), std::move(values));
    }
    return record_->first ? &record_->second : nullptr;
}

HRESULT SurfaceObject::IGetBSurfParams(VARIANT_BOOL, double* record) {
    return Log("IGetBSurfParams", WithOut(record, [&] {
                   const std::vector<double>* values = Record();
                   if (!values)
                       return false;
                   std::copy(values->begin(), values->end(), record);
                   return true;
               }));
}

HRESULT SurfaceObject::IEvaluate(double u, double v, LONG nu, LONG nv, double* values) {
    // At most second derivatives are served in each direction. The caller's buffer must fit the
    // values for the nu and nv it asked for, since nothing is padded or cut.
    if (nu < 0 || nv < 0 || nu > 2 || nv > 2)
        return E_INVALIDARG;
    return Log("IEvaluate", WithOut(values, [&] {
                   std::vector<double> result;
                   if (!EvaluateSurface(surface_, u, v, nu, nv, &result))
                       return false;
                   std::copy(result.begin(), result.end(), values);
                   return true;
               }));
}

HRESULT SurfaceObject::IReverseEvaluate(double x, double y, double z, double* uv) {
    return Log("IReverseEvaluate", Params<2>(uv, [&](double* v) {
                   const double p[3] = {x, y, z};
                   // Uses the projection helper, which may be shared with other surface objects,
                   // instead of setting up a new OCCT projection on each call.
                   return projection_->Parameters(p, &v[0], &v[1]);
               }));
}

HRESULT SurfaceObject::IGetClosestPointOn(double x, double y, double z, double* point) {
    return Log("IGetClosestPointOn", Params<3>(point, [&](double* v) {
                   // Projects onto the whole surface, not onto any face that lies on it, so the
                   // answer may be outside a face's edges. OCCT can find no perpendicular foot at
                   // all, and that ends as E_FAIL.
                   GeomAPI_ProjectPointOnSurf projection(gp_Pnt(x, y, z), surface_);
                   if (projection.NbPoints() == 0)
                       return false;
                   const gp_Pnt p = projection.NearestPoint();
                   v[0] = p.X();
                   v[1] = p.Y();
                   v[2] = p.Z();
                   return true;
               }));
}

HRESULT SurfaceObject::ICopy(ISurface** copy) {
    if (!copy)
        return E_POINTER;
    return Log("ICopy", Guarded([&]() -> HRESULT {
                   *copy = new SurfaceObject(Handle(Geom_Surface)::DownCast(surface_->Copy()));
                   return S_OK;
               }));
}

// Answers the normal, the two principal directions and their curvatures, larger first, at the
// surface parameters of the given point. The eleven doubles are the three vectors followed by the
// two curvatures.
HRESULT SurfaceObject::IEvaluateAtPoint(double x, double y, double z, double* values) {
    return Log("IEvaluateAtPoint", Params<11>(values, [&](double* v) {
                   const double p[3] = {x, y, z};
                   double u, w;
                   if (!projection_->Parameters(p, &u, &w))
                       return false;
                   GeomLProp_SLProps props(surface_, u, w, 2, 1e-9);
                   if (!props.IsNormalDefined())
                       return false;
                   // The normal is copied before the parameters may be moved below, so it belongs
                   // to the point that was asked for and not to the nearby one.
                   const gp_Dir n = props.Normal();
                   // At a parameter singularity (a sphere's pole) the curvatures are the limits of nearby
                   // ones.
                   if (!props.IsCurvatureDefined()) {
                       double u0, u1, v0, v1;
                       surface_->Bounds(u0, u1, v0, v1);
                       // The step is a millionth of the v range, or 1e-6 when that range is
                       // infinite. A full sphere's v runs from -π/2 to π/2, so the step is about
                       // 3.1e-6; at the upper pole adding it would leave the range, and it is
                       // subtracted instead.
                       const double step = 1e-6 * (Precision::IsInfinite(v1 - v0) ? 1.0 : v1 - v0);
                       props.SetParameters(u, w + step <= v1 ? w + step : w - step);
                   }
                   // These directions and the zero curvatures remain as the answer if the
                   // curvature is undefined at the nearby point as well.
                   gp_Dir d1(1, 0, 0), d2(0, 1, 0);
                   double k1 = 0, k2 = 0;
                   if (props.IsCurvatureDefined()) {
                       // Where the curvature is the same in all directions, as on a plane or a
                       // sphere, there are no principal directions to ask for. The u tangent and
                       // its perpendicular in the tangent plane stand in for them.
                       if (!props.IsUmbilic()) {
                           props.CurvatureDirections(d1, d2);
                       } else {
                           d1 = gp_Dir(props.D1U());
                           d2 = n.Crossed(d1);
                       }
                       k1 = props.MaxCurvature();
                       k2 = props.MinCurvature();
                   }
                   const double out[11] = {n.X(),  n.Y(),  n.Z(),  d1.X(), d1.Y(), d1.Z(),
                                           d2.X(), d2.Y(), d2.Z(), k1,     k2};
                   std::copy(out, out + 11, v);
                   return true;
               }));
}

HRESULT SurfaceObject::GetRevolutionParams(double* values) {
    return Log("GetRevolutionParams", Params<8>(values, [&](double* v) {
                   // The axis comes from a surface of revolution or from an elementary surface
                   // such as a cylinder, cone, sphere or torus. A plane is elementary too and has
                   // an axis, its normal, so it must be excluded by name. Other surfaces fail, and
                   // the last two doubles are filled with zero.
                   const Handle(Geom_Surface) basis = BasisSurface(surface_);
                   gp_Ax1 axis;
                   if (auto revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(basis);
                       !revolution.IsNull())
                       axis = revolution->Axis();
                   else if (auto elementary = Handle(Geom_ElementarySurface)::DownCast(basis);
                            !elementary.IsNull() && IdentifySurface(basis) != kSurfacePlane)
                       axis = elementary->Axis();
                   else
                       return false;
                   const double out[8] = {axis.Location().X(),
                                          axis.Location().Y(),
                                          axis.Location().Z(),
                                          axis.Direction().X(),
                                          axis.Direction().Y(),
                                          axis.Direction().Z(),
                                          0,
                                          0};
                   std::copy(out, out + 8, v);
                   return true;
               }));
}

namespace {

// Reports how a surface behaves at its parameter limits. The kinds are worked out once in the
// constructor, so the object does not hold on to the surface.
class SurfaceParameterization final : public HostObject<ISurfaceParameterization> {
public:
    explicit SurfaceParameterization(const Handle(Geom_Surface) & surface) : HostObject("parameterization") {
        // Periodic is tested first because a periodic surface is closed as well and would
        // otherwise be reported as merely closed. A full cylinder is periodic in u and open in v.
        kinds_[0] = surface->IsUPeriodic() ? kBoundaryPeriodic
                    : surface->IsUClosed() ? kBoundaryClosed
                                           : kBoundaryOpen;
        kinds_[1] = surface->IsVPeriodic() ? kBoundaryPeriodic
                    : surface->IsVClosed() ? kBoundaryClosed
                                           : kBoundaryOpen;
    }
    // Direction 0 is u and 1 is v. `end` is checked but does not change the answer, since both
    // ends of a direction share one kind.
    HRESULT GetBoundaryKind(LONG direction, LONG end, LONG* kind) override {
        if (!kind)
            return E_POINTER;
        if (direction < 0 || direction > 1 || end < 0 || end > 1)
            return E_INVALIDARG;
        *kind = kinds_[direction];
        return S_OK;
    }

private:
    LONG kinds_[2];
};

} // namespace

HRESULT SurfaceObject::IParameterization(double* range, ISurfaceParameterization** parameterization) {
    if (!range || !parameterization)
        return E_POINTER;
    return Log("IParameterization", Guarded([&]() -> HRESULT {
                   double u0, u1, v0, v1;
                   surface_->Bounds(u0, u1, v0, v1);
                   // The order is u low, v low, u high, v high, not the order Bounds gives.
                   // Infinite directions are cut to kUnboundedLineParam: a cylinder keeps 0 to 2π
                   // in u, while its v limits become finite.
                   const double values[4] = {
                       std::max(u0, -kUnboundedLineParam), std::max(v0, -kUnboundedLineParam),
                       std::min(u1, kUnboundedLineParam), std::min(v1, kUnboundedLineParam)};
                   *parameterization = new SurfaceParameterization(surface_);
                   // The range is written last, so it stays unchanged if creating the
                   // parameterization object throws.
                   std::copy(values, values + 4, range);
                   return S_OK;
               }));
}

// Cuts a flat sheet out of this surface's plane along the given curves and answers it as a new
// body. It works for planes only, needs at least one curve and expects the curves to close up into
// one outline. The last LONG argument is not used.
HRESULT SurfaceObject::CreateTrimmedSheet(LONG count, ICurve** curves, LONG, IBody2** sheet) {
    if (!sheet || (count > 0 && !curves))
        return E_POINTER;
    const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BasisSurface(surface_));
    if (plane.IsNull() || count <= 0)
        return E_INVALIDARG;
    return Log("CreateTrimmedSheet", Guarded([&]() -> HRESULT {
                   Handle(ShapeExtend_WireData) edges = new ShapeExtend_WireData();
                   for (LONG i = 0; i < count; ++i) {
                       // Each curve must be the host's own CurveObject, because its handle and
                       // range are needed to make the edge. A null entry fails this cast as well.
                       auto* curve = dynamic_cast<CurveObject*>(curves[i]);
                       if (!curve)
                           return E_INVALIDARG;
                       BRepBuilderAPI_MakeEdge edge(curve->Curve(), curve->First(), curve->Last());
                       if (!edge.IsDone())
                           return E_INVALIDARG;
                       edges->Add(edge.Edge());
                   }
                   // The curves may come in any order and direction: chain them into one closed wire.
                   ShapeFix_Wire fix;
                   fix.Load(edges);
                   fix.SetPrecision(1e-6);
                   // Reordering must come first, because FixConnected joins the ends of edges that
                   // follow each other. Both work to 1e-6, so larger gaps between the curves are
                   // not bridged.
                   fix.FixReorder();
                   fix.FixConnected(1e-6);
                   const TopoDS_Wire wire = fix.WireAPIMake();
                   // An open chain encloses no area, so it is refused before a face is tried.
                   if (wire.IsNull() || !BRep_Tool::IsClosed(wire))
                       return E_INVALIDARG;
                   BRepBuilderAPI_MakeFace face(plane->Pln(), wire, Standard_True);
                   if (!face.IsDone())
                       return E_INVALIDARG;
                   // A wire running the wrong way round would bound the plane outside it: keep the inside.
                   TopoDS_Face result = face.Face();
                   BRepLib::BuildCurves3d(result);
                   ShapeFix_Face orient(result);
                   orient.FixOrientation();
                   orient.Perform();
                   *sheet = BodyObject::Create(orient.Face(), nullptr, L"", L"", false);
                   return S_OK;
               }));
}

// Direction 0 holds u at `parameter` and lets v run; direction 1 does the opposite. On a cylinder
// the first gives a straight line along the axis and the second a circle.
HRESULT SurfaceObject::MakeIsoCurve(LONG direction, double parameter, ICurve** curve) {
    if (!curve)
        return E_POINTER;
    if (direction != 0 && direction != 1)
        return E_INVALIDARG;
    return Log("MakeIsoCurve", Guarded([&]() -> HRESULT {
                   const Handle(Geom_Curve) iso =
                       direction == 0 ? surface_->UIso(parameter) : surface_->VIso(parameter);
                   if (iso.IsNull())
                       return E_FAIL;
                   *curve = new CurveObject(iso);
                   return S_OK;
               }));
}

} // namespace kv::host

namespace kv::host {

namespace {

/// The first `n` values of a VT_R8 array argument; false when it holds fewer.
bool ArgumentValues(const VARIANT& argument, size_t n, double* values) {
    std::vector<double> all;
    // Extra values are accepted and ignored. On false `values` is left as it was, so callers must
    // not read it.
    if (!VariantToDoubles(argument, &all) || all.size() < n)
        return false;
    std::copy(all.begin(), all.begin() + n, values);
    return true;
}

// Shared last step of the two MakeBspline methods. A null curve is allowed in and becomes E_FAIL,
// so they can pass on a failed construction without a test of their own.
HRESULT RecordOut(const Handle(Geom_Curve) & curve, double first, double last, VARIANT* data) {
    std::vector<double> record;
    if (curve.IsNull() || !BCurveRecord(curve, first, last, &record))
        return E_FAIL;
    DoublesToVariant(record, data);
    return S_OK;
}

} // namespace

// The object only has to be a line; its position and range are not used. The record describes a
// new line between the two given points.
HRESULT CurveObject::MakeBsplineFromLine(VARIANT start, VARIANT end, VARIANT* data) {
    if (!data)
        return E_POINTER;
    return Log("MakeBsplineFromLine", Guarded([&]() -> HRESULT {
                   double a[3], b[3];
                   if (IdentifyCurve(curve_) != kCurveLine || !ArgumentValues(start, 3, a) ||
                       !ArgumentValues(end, 3, b))
                       return E_INVALIDARG;
                   const gp_Pnt p(a[0], a[1], a[2]), q(b[0], b[1], b[2]);
                   if (p.Distance(q) < 1e-12)
                       return E_INVALIDARG;
                   // The direction has unit length, so the parameter is the distance from `p`.
                   // From (0,0,0) to (0,0,2) the range is 0 to 2.
                   const Handle(Geom_Curve) line = new Geom_Line(p, gp_Dir(gp_Vec(p, q)));
                   return RecordOut(line, 0.0, p.Distance(q), data);
               }));
}

// The object must be a circle, and only its radius is used. Centre, axis and both ends come from
// the arguments, each with at least three doubles.
HRESULT CurveObject::MakeBsplineFromArc(VARIANT centre, VARIANT axis, VARIANT start, VARIANT end,
                                        VARIANT* data) {
    if (!data)
        return E_POINTER;
    return Log("MakeBsplineFromArc", Guarded([&]() -> HRESULT {
                   double c[3], n[3], a[3], b[3], circle[7];
                   if (!CircleParams(curve_, circle) || !ArgumentValues(centre, 3, c) ||
                       !ArgumentValues(axis, 3, n) || !ArgumentValues(start, 3, a) ||
                       !ArgumentValues(end, 3, b))
                       return E_INVALIDARG;
                   double last = 0.0;
                   // `last` is the arc's angle in radians and the start is at 0. MakeArc goes
                   // counter-clockwise about the given axis, so the reversed axis selects the
                   // other way round; ends that meet give the full circle. A zero axis, or a start
                   // that lies on it, gives a null arc and E_FAIL.
                   const Handle(Geom_Curve) arc = MakeArc(c, n, circle[6], a, b, &last);
                   return RecordOut(arc, 0.0, last, data);
               }));
}

} // namespace kv::host
