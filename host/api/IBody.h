// A body: a document's solid or sheet, or a temporary body (copy, modeler result).
#pragma once

#include "host/api/IEntity.h"
#include "host/api/iids_geometry.h"

struct IBody2;
struct IFace2;
struct IEdge;
struct IEnumBodies;
struct IEnumFaces;
struct ITessellation;
struct ICurve;
struct IMathTransform;
struct ISurface;
struct IBodySourceList;

namespace kv::host {

/// Body types (IBody2::GetType, which is also a body's IEntity::GetType).
enum BodyType : LONG {
    kBodySolid = 0,
    kBodySheet = 1,
    kBodyWire = 2,
    kBodyGeneral = 4,
};

/// The kind that asks IPartDoc::GetBodies for bodies of every type; the others are kBodySolid and
/// kBodySheet.
inline constexpr LONG kBodyAnyType = -1;

/// Entry types of a body's source list (IBodySourceList::GetEntryType): what the body was made
/// from.
enum BodySourceType : LONG {
    kBodySourceMesh = 26,
    kBodySourceGraphics = 35,
};

/// Boolean operation codes (IBody::IOperations, IBody2::Operations).
enum BooleanCode : LONG {
    kBooleanIntersect = 15901,
    kBooleanSubtract = 15902,
    kBooleanUnite = 15903,
};

} // namespace kv::host

struct IBody : IEntity {
    using ChainBase = IEntity;
    /// [0..2] centre of mass, [3] volume, [4] area, [5] mass, [6..11] Ixx, Iyy, Izz, Ixy, Iyz, Izx at
    /// the centre; non-solids answer zeros but the area.
    virtual HRESULT IGetMassProperties(double density, double* values) = 0;
    /// Low x, y, z, high x, y, z; exact, no tolerance added.
    virtual HRESULT IGetBodyBox(double* box) = 0;
    /// The point farthest along (dx, dy, dz): x, y, z and a fourth value (0); ties go to the
    /// lowest x, then y, then z.
    virtual HRESULT GetExtremePoint(double dx, double dy, double dz, double* x, double* y, double* z,
                                    double* spare) = 0;
    virtual HRESULT GetFaceCount(LONG* count) = 0;
    /// The first face in body order (null for a body without faces).
    virtual HRESULT IGetFirstFace(IFace2** face) = 0;
    virtual HRESULT EnumFaces(IEnumFaces** faces) = 0;
    virtual HRESULT GetEdgeCount(LONG* count) = 0;
    /// A temporary copy with face ids and attributes, and new entity objects.
    virtual HRESULT ICopy(IBody2** copy) = 0;
    /// Transform record (rotation rows 9, translation 3, scale, 3 unused); 1 when done. Model
    /// bodies refuse with 0.
    virtual HRESULT ISetXform(const double* xform, VARIANT_BOOL* done) = 0;
    /// 1 valid, 0 invalid.
    virtual HRESULT Check(LONG* valid) = 0;
    /// Boolean with `tool` (a kv::host::BooleanCode), changing this body in
    /// place: whenever `count` is positive this body is the first result (with a reference), further
    /// pieces are new temporary bodies; entries up to `capacity`, `count` may exceed it. An empty
    /// result (count 0) or a failure leaves this body unchanged.
    virtual HRESULT IOperations(LONG code, IBody2* tool, LONG capacity, IBody2** results, LONG* count) = 0;
    /// Merges faces on one surface and edges on one curve; 1 when done. Merged faces keep the id of
    /// the first face merged into them.
    virtual HRESULT RemoveRedundantTopology(VARIANT_BOOL* done) = 0;
    /// When `other` is a rigidly moved copy of this body (same structure, every vertex and face moved
    /// alike within 1e-9 of the body size), the transform onto it and 1; otherwise null and 0.
    virtual HRESULT GetTransformTo(IBody2* other, IMathTransform** transform, VARIANT_BOOL* isCopy) = 0;
    /// Removes `count` faces of this temporary body and heals the gap; 1 when done, 0 when the
    /// faces cannot be removed or the body is a model body (left unchanged).
    virtual HRESULT IDeleteFaces2(LONG count, IFace2** faces, LONG option, LONG heal, VARIANT_BOOL* done) = 0;
    /// Faults of an invalid body: their number and codes (19 bad result) as a SAFEARRAY of VT_I4;
    /// 0 and an empty VARIANT for a valid body.
    virtual HRESULT CheckFaults(LONG* count, VARIANT* codes) = 0;
    /// A temporary body from copies of `count` faces (a SAFEARRAY of faces of any bodies), sewn
    /// together: a solid when they close, else a sheet.
    virtual HRESULT ICreateBodyFromFaces(LONG count, VARIANT faces, IBody2** body) = 0;
    /// The same for fillet (blend) faces.
    virtual HRESULT IDeleteBlends(LONG count, IFace2** faces, VARIANT_BOOL* done) = 0;
};

KV_DECLARE_INTERFACE_ID(IBody, IID_IBody);

struct IBody2 : IBody {
    using ChainBase = IBody;
    /// Boolean with every body of `tools` (a SAFEARRAY of bodies) with fuzzy value `tolerance`;
    /// this body is unchanged, the pieces are new temporary bodies. `error` one of
    /// kv::host::body_operation (host/api/IModeler.h): kStopped when IModeler::LimitOperations
    /// ended it.
    /// Subtracting sheets only from a solid cuts the solid along them: the pieces are the result.
    virtual HRESULT Operations(LONG code, VARIANT tools, LONG reserved1, LONG reserved2, LONG reserved3,
                               double tolerance, LONG* error, IEnumBodies** bodies) = 0;
    /// Unbounded plane through `point` with `normal` (the body is not changed).
    virtual HRESULT CreatePlanarSurface(const double* point, const double* normal, ISurface** surface) = 0;
    /// Unbounded line, parameter 0 at `point`.
    virtual HRESULT CreateLine(const double* point, const double* direction, ICurve** line) = 0;
    /// Arc counter-clockwise about `axis` from `start` to `end`; start = end gives the full circle.
    virtual HRESULT CreateArc(const double* centre, const double* axis, double radius, const double* start,
                              const double* end, ICurve** arc) = 0;
    /// The surface at signed `distance` along the normal of `surface`.
    virtual HRESULT CreateOffsetSurface(ISurface* surface, double distance, ISurface** offset) = 0;
    /// B-spline from the packed record layout (see IModeler::CreateBsplineCurve).
    virtual HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                                       ICurve** curve) = 0;
    /// 0: usable (fixtures may mark bodies otherwise).
    virtual HRESULT GetStatus(LONG* status) = 0;
    /// 0 unless a fixture marks the body.
    virtual HRESULT IsLocked(VARIANT_BOOL* locked) = 0;
    /// 1 for mesh-like imported bodies a fixture marks, else 0.
    virtual HRESULT get_IsGraphicsOnly(VARIANT_BOOL* graphicsOnly) = 0;
    /// Interpolating B-spline through `count` points (3 values each).
    virtual HRESULT CreateSplineThroughPoints(LONG count, const double* points, ICurve** spline) = 0;
    /// One of kv::host::BodyType. One function with IEntity::GetType in C++, so a body answers
    /// these codes to both.
    virtual HRESULT GetType(LONG* type) = 0;
    /// The edges in body order: a SAFEARRAY of VT_DISPATCH in a VARIANT.
    virtual HRESULT GetEdges(VARIANT* edges) = 0;
    virtual HRESULT GetMassPropertiesWithAccuracy(double accuracy, double* values) = 0;
    /// A tessellation of the given faces (a SAFEARRAY of faces) or, with VT_EMPTY, of every face.
    virtual HRESULT GetTessellation(VARIANT faces, ITessellation** tessellation) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// -1 when marked, 0 otherwise.
    virtual HRESULT get_Marked(VARIANT_BOOL* marked) = 0;
    virtual HRESULT put_Marked(VARIANT_BOOL marked) = 0;
    /// The entity's own nine appearance values (VT_ARRAY | VT_R8); S_FALSE and nothing written
    /// when it has none.
    virtual HRESULT GetMaterialPropertyValues(VARIANT* values) = 0;
    /// Nine values, each within 0–1; E_INVALIDARG otherwise.
    virtual HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) = 0;
    /// Drops the entity's own appearance: the level above shows through.
    virtual HRESULT RemoveMaterialProperty(VARIANT_BOOL* done) = 0;
    /// The number of edge pairs along the curves where this body's faces meet the tool's.
    virtual HRESULT IGetIntersectionEdgeCount(IBody2* tool, LONG* count) = 0;
    /// Up to `pairs` pairs (2 × pairs pointers, one reference each): an edge for this body, then
    /// one for the tool, along each intersection curve. The edges belong to temporary wire bodies
    /// that report this body's and the tool's owners.
    virtual HRESULT IGetIntersectionEdges(IBody2* tool, LONG pairs, IEdge** edges) = 0;
    /// The body's collection (IEntityCollection.h); recorded: always an empty one.
    virtual HRESULT GetCollection(IDispatch** collection) = 0;
    /// The list of the body's origins: empty unless a fixture marks the body as made from a mesh
    /// or from graphics (kv::host::BodySourceType).
    virtual HRESULT GetSourceList(IBodySourceList** list) = 0;
    /// 1 when the body shows in the document's active configuration, else 0; temporary bodies
    /// answer 1.
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
    /// Hides (`hide` non-zero) or shows a model body in the active configuration only; a change
    /// fires part event 29; views do not draw a hidden body. `done` 1 when the body is a model body
    /// (the state may be unchanged).
    virtual HRESULT HideBody(VARIANT_BOOL hide, VARIANT_BOOL* done) = 0;
    /// Shows the body in the views of `partDocument` (a part or an assembly) in `colour`
    /// (0x00BBGGRR) until Hide, without making it a feature: meant for temporary bodies, which
    /// the document holds while shown. Showing it again changes its colour. `option` is recorded.
    /// `done` 0 for a document of another kind or a body with no geometry.
    virtual HRESULT Display(IDispatch* partDocument, LONG colour, LONG option, VARIANT_BOOL* done) = 0;
    /// Takes the body out of the views of `partDocument`; nothing when it was not shown there.
    virtual HRESULT Hide(IDispatch* partDocument) = 0;
    /// Hands the part document to a temporary body before a check drops it; recorded only.
    virtual HRESULT PreparePartCopy(IDispatch* partDocument) = 0;
    /// The number of features that built or changed the body, in tree order (sub-features
    /// included); 0 for a temporary body. The caller presets -1.
    virtual HRESULT GetFeatureCount(LONG* count) = 0;
    /// Those features: a SAFEARRAY of VT_DISPATCH (IFeature) in a VARIANT, VT_EMPTY when none.
    virtual HRESULT GetFeatures(VARIANT* features) = 0;
};

KV_DECLARE_INTERFACE_ID(IBody2, IID_IBody2);

/// The origins of a body, one typed entry each (IBody2::GetSourceList).
struct IBodySourceList : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetCount(LONG* count) = 0;
    /// The type of entry `index` (from 0), a kv::host::BodySourceType; E_INVALIDARG out of range.
    virtual HRESULT GetEntryType(LONG index, LONG* type) = 0;
};

KV_DECLARE_INTERFACE_ID(IBodySourceList, IID_IBodySourceList);
