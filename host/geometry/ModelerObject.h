// IModeler: temporary bodies, surfaces and curves made from numbers.
#pragma once

#include "host/api/IModeler.h"
#include "host/model/HostObject.h"

namespace kv::host {

// Has no data members of its own, so calls do not depend on one another through this object.
// Object arguments must be the host's own classes, since the methods reach the kernel geometry by
// casting to them; another implementation of the same interface is refused. New objects are
// returned as references the caller must release.
class ModelerObject final : public HostObject<IModeler> {
public:
    ModelerObject() : HostObject("modeler") {}

    HRESULT CreateCylinderBody(const double* data, IBody2** body) override;
    HRESULT CreateBlockBody(const double* data, IBody2** body) override;
    HRESULT CreatePlaneSurface(const double* point, const double* normal, ISurface** surface) override;
    HRESULT CreatePlanarSheet(const double* centre, const double* normal, double width, double height,
                              LONG option, IBody2** sheet) override;
    // The four numbers are the limits of the sheet in the surface's own parameters, with both
    // lower limits before both upper ones.
    HRESULT CreateSheetFromSurface(ISurface* surface, double u0, double v0, double u1, double v1,
                                   IBody2** sheet) override;
    // Needs 2 header numbers, order + count knots and dimension × count control values; nothing
    // tells the callee how long the arrays really are.
    HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                               ICurve** curve) override;
    // `kind` is one of the kCombine values, and `reserved` has no effect.
    HRESULT CombineBodies(LONG count, IBody2** bodies, LONG kind, VARIANT_BOOL reserved, VARIANT_BOOL* done,
                          IBody2** result) override;
    HRESULT ProjectCurveOntoSurface(ICurve* curve, ISurface* surface, IDispatch* direction,
                                    ICurve** projected) override;
    HRESULT CreateSurfaceFromObject(IDispatch* curve, const double* vector, ISurface** surface) override;
    HRESULT CreateBodyFromCurves(LONG count, IDispatch** curves, LONG option, IBody2** body) override;
    // `results` must have room for `capacity` bodies; entries past the number made are not
    // written.
    HRESULT ICreateBodiesFromSheets2(LONG count, IBody2** sheets, LONG option, double tolerance,
                                     LONG capacity, LONG* resultCount, IBody2** results,
                                     LONG* error) override;
    // `hits` and `entities` are parallel, with six numbers for each entity.
    HRESULT FireRays(LONG count, const double* origins, const double* direction, IBody2* body, double radius,
                     LONG* hitCount, VARIANT* hits, VARIANT* entities) override;
    HRESULT CreateSecondSolid(const double* data, IBody2** body) override;
    // Relation r says that entity `children[r]` bounds or belongs to entity `parents[r]`, both as
    // positions in `types`. The two tolerance arrays are not used.
    HRESULT CreateBodyFromTopology(LONG bodyType, LONG count, const LONG* types, const double* tolerances,
                                   const double* vertexTolerances, const double* points, ICurve** curves,
                                   ISurface** surfaces, LONG relationCount, const LONG* parents,
                                   const LONG* children, const LONG* senses, IBody2** body) override;
    HRESULT CreateBodyFromValue(LONG_PTR value, IBody2** body) override;
    // Face i is paired with surface i, and `flags` has no effect.
    HRESULT CheckFaceSurfacePairs(LONG count, IFace2** faces, ISurface** surfaces, const LONG* flags,
                                  double tolerance, LONG* answer) override;
    // `counts` must have four slots. They give the array sizes ClassifyFaceSetsFill needs, so call
    // this first with the same two sets.
    HRESULT ClassifyFaceSets(LONG firstCount, IFace2** first, LONG secondCount, IFace2** second, LONG option,
                             LONG* counts, VARIANT_BOOL* done) override;
    HRESULT ClassifyFaceSetsFill(LONG firstCount, IFace2** first, LONG secondCount, IFace2** second,
                                 LONG option, IFace2** firstOn, IFace2** firstOff, IFace2** secondOn,
                                 IFace2** secondOff) override;
    HRESULT SetModelerValue(LONG count, const LONG* ids, const double* values, BYTE* answer) override;
    HRESULT ResetModelerValue(LONG count, const LONG* ids, BYTE* answer) override;
    HRESULT GetOutline(VARIANT bodies, IDispatch* direction, double tolerance, LONG option, VARIANT* curves,
                       VARIANT* edges, VARIANT* kinds, LONG* count) override;
    HRESULT ICreateBodiesFromSheets(LONG count, IUnknown** sheets, LONG option, LONG capacity,
                                    LONG* resultCount, IBody2** results, LONG* error) override;
    HRESULT CreateBodyFromSheetFaces(LONG count, IFace2** faces, IDispatch** body) override;
    HRESULT ApplyBodyOperation(IBody2* body, double value, LONG option, IDispatch** result) override;
    // Only tries the operation and reports whether it gives a valid shape; the face and its body
    // stay as they are.
    HRESULT ApplyFaceOperation(IFace2* face, LONG kind, double value, LONG* answer) override;
    // The options and `value` are only logged; the selection marks decide what is built.
    HRESULT CreateBodyFromSelection(IModelDoc2* document, LONG option1, LONG option2, LONG option3,
                                    LONG option4, double value, LONG option5, LONG option6,
                                    IBody2** body) override;
    HRESULT IVolumeOperations(LONG firstCount, IBody2** first, LONG secondCount, IBody2** second,
                              double tolerance, LONG* errors, IEnumBodies** firstOnly,
                              IEnumBodies** secondOnly, IEnumBodies** common) override;
    HRESULT LimitOperations(double seconds, VARIANT_BOOL stoppable) override;
    HRESULT ReportOperations(IOperationProgress* progress) override;
};

} // namespace kv::host
