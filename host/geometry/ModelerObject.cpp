#include "host/geometry/ModelerObject.h"

#include "host/geometry/BodyObject.h"
#include "host/geometry/Constructions.h"
#include "host/geometry/CurveSurfaceObjects.h"
#include "host/geometry/GeometryQueries.h"
#include "host/model/VariantArrays.h"

#include <IntCurvesFace_ShapeIntersector.hxx>
#include <gp_Lin.hxx>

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

HRESULT ModelerObject::FireRays(LONG count, const double* origins, const double* direction, IBody2* body,
                                double radius, LONG* hitCount, VARIANT* hits, VARIANT* entities) {
    if (!hitCount || !hits || !entities || (count > 0 && (!origins || !direction)))
        return E_POINTER;
    auto* target = dynamic_cast<BodyObject*>(body);
    if (!target || count < 0)
        return E_INVALIDARG;
    const gp_Vec along(direction[0], direction[1], direction[2]);
    if (along.Magnitude() < 1e-12)
        return E_INVALIDARG;
    return Guarded([&]() -> HRESULT {
        IntCurvesFace_ShapeIntersector intersector;
        intersector.Load(target->Shape(), radius > 0 ? radius : 1e-7);
        std::vector<double> values;
        std::vector<IDispatch*> faces;
        for (LONG ray = 0; ray < count; ++ray) {
            const gp_Lin line(gp_Pnt(origins[3 * ray], origins[3 * ray + 1], origins[3 * ray + 2]),
                              gp_Dir(along));
            intersector.Perform(line, 0, RealLast());
            if (!intersector.IsDone())
                return E_FAIL;
            intersector.SortResult();
            for (int i = 1; i <= intersector.NbPnt(); ++i) {
                const int face = target->Topology().FaceIndex(intersector.Face(i));
                if (face < 0)
                    continue;
                const gp_Pnt p = intersector.Pnt(i);
                values.insert(values.end(),
                              {double(ray), intersector.WParameter(i), 1.0, p.X(), p.Y(), p.Z()});
                faces.push_back(target->Face(face));
            }
        }
        *hitCount = static_cast<LONG>(faces.size());
        if (faces.empty()) {
            VariantInit(hits);
            VariantInit(entities);
            return S_OK;
        }
        DoublesToVariant(values, hits);
        ObjectsToVariant(faces, entities);
        for (IDispatch* face : faces)
            face->Release();
        return S_OK;
    });
}

} // namespace kv::host
