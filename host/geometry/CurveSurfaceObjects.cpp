#include "host/geometry/CurveSurfaceObjects.h"

#include "host/geometry/GeometryQueries.h"

#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Curve.hxx>

#include <algorithm>
#include <cmath>

namespace kv::host {

namespace {

template <class F> HRESULT WithOut(double* out, F&& fill) {
    if (!out)
        return E_POINTER;
    return Guarded([&]() -> HRESULT { return fill() ? S_OK : E_FAIL; });
}

/// Fills a caller-sized buffer only when the whole answer is known.
template <size_t N, class F> HRESULT Params(double* out, F&& query) {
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

CurveObject::CurveObject(const Handle(Geom_Curve) & curve, double first, double last)
    : GeometryEntity("curve", kEntityCurve), curve_(curve), first_(std::max(first, -kUnboundedLineParam)),
      last_(std::min(last, kUnboundedLineParam)) {}

CurveObject::CurveObject(const Handle(Geom_Curve) & curve)
    : CurveObject(curve, curve->FirstParameter(), curve->LastParameter()) {}

HRESULT CurveObject::Identity(LONG* identity) {
    if (!identity)
        return E_POINTER;
    *identity = IdentifyCurve(curve_);
    return S_OK;
}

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

HRESULT CurveObject::get_ILineParams(double* params) {
    return Params<6>(params, [&](double* v) { return LineParams(curve_, v); });
}

HRESULT CurveObject::get_ICircleParams(double* params) {
    return Params<7>(params, [&](double* v) { return CircleParams(curve_, v); });
}

HRESULT CurveObject::IGetEllipseParams(double* params) {
    return Params<11>(params, [&](double* v) { return EllipseParams(curve_, v); });
}

HRESULT CurveObject::IGetBCurveParamsSize(VARIANT_BOOL, LONG* size) {
    if (!size)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        std::vector<double> record;
        if (!BCurveRecord(curve_, first_, last_, &record))
            return E_FAIL;
        *size = static_cast<LONG>(record.size());
        return S_OK;
    });
}

HRESULT CurveObject::IGetBCurveParams(VARIANT_BOOL, double* record) {
    return WithOut(record, [&] {
        std::vector<double> values;
        if (!BCurveRecord(curve_, first_, last_, &values))
            return false;
        std::copy(values.begin(), values.end(), record);
        return true;
    });
}

HRESULT CurveObject::GetLength(double t0, double t1, double* length) {
    if (!length)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        GeomAdaptor_Curve adaptor(curve_);
        *length = std::fabs(GCPnts_AbscissaPoint::Length(adaptor, std::min(t0, t1), std::max(t0, t1)));
        return S_OK;
    });
}

HRESULT CurveObject::IEvaluate(double t, double* values) {
    return WithOut(values, [&] {
        std::vector<double> result;
        if (!EvaluateCurve(curve_, t, 3, &result))
            return false;
        std::fill(values, values + 20, 0.0);
        std::copy(result.begin(), result.end(), values);
        return true;
    });
}

HRESULT CurveObject::IEvaluate2(double t, LONG derivatives, double* values) {
    if (derivatives < 0 || derivatives > 3)
        return E_INVALIDARG;
    return WithOut(values, [&] {
        std::vector<double> result;
        if (!EvaluateCurve(curve_, t, derivatives, &result))
            return false;
        std::copy(result.begin(), result.end(), values);
        return true;
    });
}

HRESULT CurveObject::IGetClosestPointOn(double x, double y, double z, double* pointAndParam) {
    return Params<4>(pointAndParam, [&](double* v) {
        const double p[3] = {x, y, z};
        return ClosestPointOnCurve(curve_, first_, last_, p, v, &v[3]);
    });
}

HRESULT CurveObject::GetEndParams(double* t0, double* t1, VARIANT_BOOL* closed, VARIANT_BOOL* periodic) {
    if (!t0 || !t1 || !closed || !periodic)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        *t0 = first_;
        *t1 = last_;
        const bool full = curve_->IsPeriodic() && std::fabs(last_ - first_ - curve_->Period()) < 1e-12;
        *closed = full || curve_->Value(first_).Distance(curve_->Value(last_)) < 1e-12 ? 1 : 0;
        *periodic = full ? 1 : 0;
        return S_OK;
    });
}

HRESULT CurveObject::ICopy(ICurve** copy) {
    if (!copy)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        *copy = new CurveObject(Handle(Geom_Curve)::DownCast(curve_->Copy()), first_, last_);
        return S_OK;
    });
}

HRESULT CurveObject::IReverseCurve(ICurve** reversed) {
    if (!reversed)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(curve_->Copy());
        copy->Reverse();
        *reversed = new CurveObject(copy, copy->ReversedParameter(last_), copy->ReversedParameter(first_));
        return S_OK;
    });
}

HRESULT CurveObject::get_IsTrimmable(VARIANT_BOOL* trimmable) {
    if (!trimmable)
        return E_POINTER;
    const int identity = IdentifyCurve(curve_);
    *trimmable = identity == kCurveLine || identity == kCurveCircle || identity == kCurveEllipse ? 1 : 0;
    return S_OK;
}

SurfaceObject::SurfaceObject(const Handle(Geom_Surface) & surface)
    : GeometryEntity("surface", kEntitySurface), surface_(surface) {}

HRESULT SurfaceObject::Identity(LONG* identity) {
    if (!identity)
        return E_POINTER;
    *identity = IdentifySurface(surface_);
    return S_OK;
}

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

HRESULT SurfaceObject::get_IPlaneParams(double* params) {
    return Params<6>(params, [&](double* v) { return PlaneParams(surface_, v); });
}

HRESULT SurfaceObject::get_ICylinderParams(double* params) {
    return Params<7>(params, [&](double* v) { return CylinderParams(surface_, v); });
}

HRESULT SurfaceObject::get_IConeParams(double* params) {
    return Params<8>(params, [&](double* v) { return ConeParams(surface_, v); });
}

HRESULT SurfaceObject::get_ITorusParams(double* params) {
    return Params<8>(params, [&](double* v) { return TorusParams(surface_, v); });
}

HRESULT SurfaceObject::get_ISphereParams(double* params) {
    return Params<4>(params, [&](double* v) { return SphereParams(surface_, v); });
}

HRESULT SurfaceObject::IGetBSurfParamsSize(VARIANT_BOOL, LONG* size) {
    if (!size)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        std::vector<double> record;
        if (!BSurfRecord(surface_, &record))
            return E_FAIL;
        *size = static_cast<LONG>(record.size());
        return S_OK;
    });
}

HRESULT SurfaceObject::IGetBSurfParams(VARIANT_BOOL, double* record) {
    return WithOut(record, [&] {
        std::vector<double> values;
        if (!BSurfRecord(surface_, &values))
            return false;
        std::copy(values.begin(), values.end(), record);
        return true;
    });
}

HRESULT SurfaceObject::IEvaluate(double u, double v, LONG nu, LONG nv, double* values) {
    if (nu < 0 || nv < 0 || nu > 2 || nv > 2)
        return E_INVALIDARG;
    return WithOut(values, [&] {
        std::vector<double> result;
        if (!EvaluateSurface(surface_, u, v, nu, nv, &result))
            return false;
        std::copy(result.begin(), result.end(), values);
        return true;
    });
}

HRESULT SurfaceObject::IReverseEvaluate(double x, double y, double z, double* uv) {
    return Params<2>(uv, [&](double* v) {
        const double p[3] = {x, y, z};
        return ReverseEvaluate(surface_, p, &v[0], &v[1]);
    });
}

HRESULT SurfaceObject::IGetClosestPointOn(double x, double y, double z, double* point) {
    return Params<3>(point, [&](double* v) {
        GeomAPI_ProjectPointOnSurf projection(gp_Pnt(x, y, z), surface_);
        if (projection.NbPoints() == 0)
            return false;
        const gp_Pnt p = projection.NearestPoint();
        v[0] = p.X();
        v[1] = p.Y();
        v[2] = p.Z();
        return true;
    });
}

HRESULT SurfaceObject::ICopy(ISurface** copy) {
    if (!copy)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        *copy = new SurfaceObject(Handle(Geom_Surface)::DownCast(surface_->Copy()));
        return S_OK;
    });
}

} // namespace kv::host
