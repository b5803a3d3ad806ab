// IModeler: temporary bodies, surfaces and curves made from numbers.
#pragma once

#include "host/api/IModeler.h"
#include "host/model/HostObject.h"

namespace kv::host {

class ModelerObject final : public HostObject<IModeler> {
public:
    ModelerObject() : HostObject("modeler") {}

    HRESULT CreateCylinderBody(const double* data, IBody2** body) override;
    HRESULT CreateBlockBody(const double* data, IBody2** body) override;
    HRESULT CreatePlaneSurface(const double* point, const double* normal, ISurface** surface) override;
    HRESULT CreatePlanarSheet(const double* centre, const double* normal, double width, double height,
                              LONG option, IBody2** sheet) override;
    HRESULT CreateSheetFromSurface(ISurface* surface, double u0, double v0, double u1, double v1,
                                   IBody2** sheet) override;
    HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                               ICurve** curve) override;
    HRESULT CombineBodies(LONG count, IBody2** bodies, LONG kind, VARIANT_BOOL reserved, VARIANT_BOOL* done,
                          IBody2** result) override;
    HRESULT ProjectCurveOntoSurface(ICurve* curve, ISurface* surface, IDispatch* direction,
                                    ICurve** projected) override;
    HRESULT CreateSurfaceFromObject(IDispatch* curve, const double* vector, ISurface** surface) override;
    HRESULT CreateBodyFromCurves(LONG count, IDispatch** curves, LONG option, IBody2** body) override;
    HRESULT ICreateBodiesFromSheets2(LONG count, IBody2** sheets, LONG option, double tolerance,
                                     LONG capacity, LONG* resultCount, IBody2** results,
                                     LONG* error) override;
    HRESULT FireRays(LONG count, const double* origins, const double* direction, IBody2* body, double radius,
                     LONG* hitCount, VARIANT* hits, VARIANT* entities) override;
};

} // namespace kv::host
