#include "host/geometry/ModelerObject.h"

#include "host/geometry/BodyObject.h"
#include "host/geometry/Constructions.h"
#include "host/geometry/CurveSurfaceObjects.h"
#include "host/geometry/GeometryQueries.h"

#include <vector>

namespace kv::host {

namespace {

HRESULT BodyOut(const TopoDS_Shape& shape, IBody2** body) {
    if (shape.IsNull())
        return E_INVALIDARG;
    *body = BodyObject::Create(shape, nullptr, L"", L"", false);
    return S_OK;
}

} // namespace

HRESULT ModelerObject::CreateCylinderBody(const double* data, IBody2** body) {
    if (!data || !body)
        return E_POINTER;
    return Guarded([&] { return BodyOut(MakeCylinder(data), body); });
}

HRESULT ModelerObject::CreateBlockBody(const double* data, IBody2** body) {
    if (!data || !body)
        return E_POINTER;
    return Guarded([&] { return BodyOut(MakeBlock(data), body); });
}

HRESULT ModelerObject::CreatePlaneSurface(const double* point, const double* normal, ISurface** surface) {
    if (!point || !normal || !surface)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        const Handle(Geom_Surface) plane = MakePlane(point, normal);
        if (plane.IsNull())
            return E_INVALIDARG;
        *surface = new SurfaceObject(plane);
        return S_OK;
    });
}

HRESULT ModelerObject::CreatePlanarSheet(const double* centre, const double* normal, double width,
                                         double height, LONG, IBody2** sheet) {
    if (!centre || !normal || !sheet)
        return E_POINTER;
    return Guarded([&] { return BodyOut(MakePlanarSheet(centre, normal, width, height), sheet); });
}

HRESULT ModelerObject::CreateSheetFromSurface(ISurface* surface, double u0, double v0, double u1, double v1,
                                              IBody2** sheet) {
    if (!sheet)
        return E_POINTER;
    auto* object = dynamic_cast<SurfaceObject*>(surface);
    if (!object)
        return E_INVALIDARG;
    return Guarded([&] { return BodyOut(MakeSheetFromSurface(object->Surface(), u0, v0, u1, v1), sheet); });
}

HRESULT ModelerObject::CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                                          ICurve** curve) {
    if (!header || !knots || !controls || !curve)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        int dimension = 0, order = 0, count = 0, periodic = 0;
        UnpackInts(header[0], &dimension, &order);
        UnpackInts(header[1], &count, &periodic);
        if ((dimension != 3 && dimension != 4) || order < 2 || count < order || count > 1000000)
            return E_INVALIDARG;
        std::vector<double> record(header, header + 2);
        record.insert(record.end(), knots, knots + order + count);
        record.insert(record.end(), controls, controls + dimension * count);
        const Handle(Geom_Curve) spline = CurveFromBRecord(record.data(), record.size());
        if (spline.IsNull())
            return E_INVALIDARG;
        *curve = new CurveObject(spline);
        return S_OK;
    });
}

} // namespace kv::host
