// The modeler: temporary bodies, surfaces and curves made from numbers. Every result is a new
// temporary object owned by the caller.
#pragma once

#include "host/api/iids.h"

struct IBody2;
struct ICurve;
struct IEnumBodies;
struct IFace2;
struct IModelDoc2;
struct ISurface;

namespace kv::host {

/// Entity types of CreateBodyFromTopology's tables.
enum TopologyType : LONG {
    kTopologyVertex = 1,
    kTopologyEdge = 2,
    kTopologyFace = 3,
    kTopologyShell = 4,
    kTopologyBody = 5,
};

/// Senses of CreateBodyFromTopology's relations: a face's edge runs with or against its curve in
/// the face's boundary; every other relation has none.
enum TopologySense : LONG {
    kTopologyAgainstCurve = -1,
    kTopologyNoSense = 0,
    kTopologyWithCurve = 1,
};

/// The body type CreateBodyFromTopology builds, a sheet: it refuses every other.
inline constexpr LONG kTopologySheetBody = 2;

/// The option of CreatePlanarSheet. The host does not read it: every sheet is the rectangle asked for.
inline constexpr LONG kPlanarSheetRectangle = 0;

/// The kinds of the curves GetOutline answers.
enum OutlineCurveKind : LONG {
    kOutlineSharpEdge = 1,  ///< a sharp edge of a body seen on the outline
    kOutlineSilhouette = 2, ///< where a smooth face turns away from the view
};

/// How ApplyBodyOperation thickens a sheet; any other value thickens as kThickenAlongNormals.
enum ThickenOption : LONG {
    kThickenAlongNormals = 0, ///< by the value along the face normals
    kThickenBothSides = 1,    ///< half the value to each side
};

/// The kind of a FireRays hit that met a face, the only kind it answers.
inline constexpr LONG kRayHitFace = 1;

/// What CombineBodies does with its bodies.
enum CombineKind : LONG {
    kCombineUnite = 1,
    kCombineSubtract = 2, ///< the others from the first
    kCombineIntersect = 3,
    kCombineImprint = 4, ///< the first split by the others
    kCombineSew = 255,   ///< a solid when the sheets close
};

/// The operations ApplyFaceOperation tests on a copy of a face.
enum FaceOperationKind : LONG {
    kFaceOffset = 1, ///< the face offset by the value
    kFaceMove = 2,   ///< the face moved by the value along its normal
};

/// ApplyFaceOperation's answers: whether the copy stayed valid.
inline constexpr LONG kFaceOperationValid = 0;
inline constexpr LONG kFaceOperationInvalid = -1;

} // namespace kv::host

/// How far a kernel Boolean the caller runs through the host has gone (IModeler::ReportOperations):
/// implemented by the caller.
struct IOperationProgress : IUnknown {
    /// The Boolean has gone `fraction` (0 to 1) of its way. Called on the thread that runs it, while
    /// it runs, each time it moved on by body_operation::kProgressStep or more; the call must not
    /// start host Booleans. An answer other than S_OK ends the Boolean inside the kernel as the
    /// user's stop does (LimitOperations with `stoppable`), whatever its bounds.
    virtual HRESULT Advanced(double fraction) = 0;
};

struct IModeler : IDispatch {
    using ChainBase = IDispatch;
    /// Solid cylinder from 8 values: base point 3, axis 3, radius, height.
    virtual HRESULT CreateCylinderBody(const double* data, IBody2** body) = 0;
    /// Block from 9 values: top-face centre x, y, z; direction 3 (from the bottom to the top face);
    /// extents along x, y and the direction.
    virtual HRESULT CreateBlockBody(const double* data, IBody2** body) = 0;
    /// Unbounded plane through `point` with `normal`.
    virtual HRESULT CreatePlaneSurface(const double* point, const double* normal, ISurface** surface) = 0;
    /// Rectangular planar sheet centred on `centre`, `width` × `height` (option
    /// kv::host::kPlanarSheetRectangle).
    virtual HRESULT CreatePlanarSheet(const double* centre, const double* normal, double width, double height,
                                      LONG option, IBody2** sheet) = 0;
    /// Sheet of `surface` over [u0, u1] × [v0, v1].
    virtual HRESULT CreateSheetFromSurface(ISurface* surface, double u0, double v0, double u1, double v1,
                                           IBody2** sheet) = 0;
    /// B-spline from the packed layout of ICurve::IGetBCurveParams: 2 header values (dimension and
    /// order, count and periodic flag as int32 pairs), order + count knots, dimension × count
    /// control values.
    virtual HRESULT CreateBsplineCurve(const double* header, const double* knots, const double* controls,
                                       ICurve** curve) = 0;
    /// Combines `count` bodies into a new temporary body as `kind` (a kv::host::CombineKind) says;
    /// every kind but kCombineSew needs two bodies or more. The bodies are unchanged; faces keep the
    /// ids of the faces they come from. `done` 0 with a null body when the result is empty or the
    /// operation fails.
    virtual HRESULT CombineBodies(LONG count, IBody2** bodies, LONG kind, VARIANT_BOOL reserved,
                                  VARIANT_BOOL* done, IBody2** result) = 0;
    /// The projection of `curve` onto `surface`: along `direction` (an IMathVector, or an
    /// IMathPoint whose position is the direction) onto a plane,
    /// else along the surface normal.
    virtual HRESULT ProjectCurveOntoSurface(ICurve* curve, ISurface* surface, IDispatch* direction,
                                            ICurve** projected) = 0;
    /// The surface swept by a curve (an ICurve, or an IEdge's curve) along `vector` (3 values).
    virtual HRESULT CreateSurfaceFromObject(IDispatch* curve, const double* vector, ISurface** surface) = 0;
    /// A temporary wire body from `count` curves or edges (an array of ICurve or IEdge).
    virtual HRESULT CreateBodyFromCurves(LONG count, IDispatch** curves, LONG option, IBody2** body) = 0;
    /// Sews `count` sheet bodies with `tolerance` into new temporary bodies, one per connected
    /// shell (a solid when it closes): up to `capacity` in `results` (one reference each),
    /// `resultCount` may exceed it. `error` body_operation::kOk, or kEmptyResult when nothing sewed.
    virtual HRESULT ICreateBodiesFromSheets2(LONG count, IBody2** sheets, LONG option, double tolerance,
                                             LONG capacity, LONG* resultCount, IBody2** results,
                                             LONG* error) = 0;
    /// Fires `count` rays from `origins` (3 values each) along `direction` at `body`, hitting faces
    /// within `radius`. Per hit, in ray order then along the ray: 6 doubles in `hits` (ray index,
    /// distance along the ray, kind kv::host::kRayHitFace, point 3) and the face in `entities` (SAFEARRAYs of
    /// VT_R8 and VT_DISPATCH; empty VARIANTs when nothing is hit).
    virtual HRESULT FireRays(LONG count, const double* origins, const double* direction, IBody2* body,
                             double radius, LONG* hitCount, VARIANT* hits, VARIANT* entities) = 0;
    /// The second solid construction: the same 8 values and the same cylinder as
    /// CreateCylinderBody.
    virtual HRESULT CreateSecondSolid(const double* data, IBody2** body) = 0;
    /// A body from topology tables. `count` entities with type codes (kv::host::TopologyType),
    /// and two tolerance arrays of `count` values (-1 for none, not used); the
    /// geometry in entity order: one point (3 values) per vertex, one curve per edge, one surface
    /// per face. `relationCount` relations (parent, child, sense): body to shell, shell to face,
    /// face to edge (the edge runs with or against its curve in the face's boundary) and
    /// edge to its start then end vertex (an edge without vertices is a closed curve), senses a
    /// kv::host::TopologySense. Each face is bounded by its edges in relation order. `bodyType`
    /// kv::host::kTopologySheetBody makes a sheet: its shells together,
    /// faces that share edges sharing them. E_INVALIDARG for tables that do not describe that.
    virtual HRESULT CreateBodyFromTopology(LONG bodyType, LONG count, const LONG* types,
                                           const double* tolerances, const double* vertexTolerances,
                                           const double* points, ICurve** curves, ISurface** surfaces,
                                           LONG relationCount, const LONG* parents, const LONG* children,
                                           const LONG* senses, IBody2** body) = 0;
    /// The one-argument body operation: answers S_OK and no body for every value (recorded).
    virtual HRESULT CreateBodyFromValue(LONG_PTR value, IBody2** body) = 0;
    /// 1 in `answer` when each of the `count` faces lies on its surface within `tolerance`, else 0.
    /// `flags` (one per pair) are recorded, not read.
    virtual HRESULT CheckFaceSurfacePairs(LONG count, IFace2** faces, ISurface** surfaces, const LONG* flags,
                                          double tolerance, LONG* answer) = 0;
    /// Classifies two face sets against each other (`option` 3): the numbers of faces of the
    /// first set that lie on a face of the second, of the first set that do not, of the second
    /// that lie on a face of the first and of the second that do not, in `counts` (4 values);
    /// `done` 1 when the sets could be compared.
    virtual HRESULT ClassifyFaceSets(LONG firstCount, IFace2** first, LONG secondCount, IFace2** second,
                                     LONG option, LONG* counts, VARIANT_BOOL* done) = 0;
    /// The faces of the four classes of ClassifyFaceSets, in set order, one reference each; the
    /// caller sizes each array from the counts.
    virtual HRESULT ClassifyFaceSetsFill(LONG firstCount, IFace2** first, LONG secondCount, IFace2** second,
                                         LONG option, IFace2** firstOn, IFace2** firstOff, IFace2** secondOn,
                                         IFace2** secondOff) = 0;
    /// Modeler settings by id: recorded, `answer` 1.
    virtual HRESULT SetModelerValue(LONG count, const LONG* ids, const double* values, BYTE* answer) = 0;
    virtual HRESULT ResetModelerValue(LONG count, const LONG* ids, BYTE* answer) = 0;
    /// The outline (silhouette) of the bodies in `bodies` (a SAFEARRAY of VT_DISPATCH) seen along
    /// `direction` (an IMathVector or IMathPoint whose values are the direction): the outline
    /// curves, lying on the plane through the origin perpendicular to the direction, in `curves` (VT_DISPATCH
    /// array of ICurve), the edges the curves come from (null entries for silhouettes of smooth faces) in
    /// `edges`, the kind of each curve in `kinds` (VT_I4 array of kv::host::OutlineCurveKind) and their
    /// number in `count`. `tolerance` and `option` are recorded. Nothing seen: count 0 and empty VARIANTs.
    virtual HRESULT GetOutline(VARIANT bodies, IDispatch* direction, double tolerance, LONG option,
                               VARIANT* curves, VARIANT* edges, VARIANT* kinds, LONG* count) = 0;
    /// Sews `count` sheet bodies (any interface of a body) into new temporary bodies, one per
    /// connected shell (a solid when it closes), as ICreateBodiesFromSheets2 with the modeler's
    /// tolerance; `option` is recorded. Up to `capacity` in `results`, `resultCount` may exceed it;
    /// `error` body_operation::kOk, or kEmptyResult when nothing sewed.
    virtual HRESULT ICreateBodiesFromSheets(LONG count, IUnknown** sheets, LONG option, LONG capacity,
                                            LONG* resultCount, IBody2** results, LONG* error) = 0;
    /// One new temporary body from copies of `count` faces sewn together (a solid when they
    /// close), answered as its IDispatch.
    virtual HRESULT CreateBodyFromSheetFaces(LONG count, IFace2** faces, IDispatch** body) = 0;
    /// A new temporary solid made by thickening a sheet body by `value` as `option` (a
    /// kv::host::ThickenOption) says, answered as its IDispatch.
    virtual HRESULT ApplyBodyOperation(IBody2* body, double value, LONG option, IDispatch** result) = 0;
    /// Tests an operation (a kv::host::FaceOperationKind) with `value` on a temporary copy of the
    /// face: `answer` kFaceOperationValid when the copy stays valid, kFaceOperationInvalid otherwise.
    virtual HRESULT ApplyFaceOperation(IFace2* face, LONG kind, double value, LONG* answer) = 0;
    /// A new temporary solid from the document's selection: the closed sketches selected with
    /// mark 1 swept along the sketch selected with mark 2 (the profiles lofted along it when there
    /// are several). The further values (0, 0, 0, 1, 1.0, 0, 0) are recorded.
    virtual HRESULT CreateBodyFromSelection(IModelDoc2* document, LONG option1, LONG option2, LONG option3,
                                            LONG option4, double value, LONG option5, LONG option6,
                                            IBody2** body) = 0;
    /// The three volume Booleans of two lists of solid bodies from one shared intersection of all
    /// of them: each body of `first` minus every body of `second`, each body of `second` minus every
    /// body of `first`, and each body of `first` intersected with the bodies of `second`, as new
    /// temporary bodies (each piece takes the face ids of the body it comes from: the body of
    /// `first` for the first and third, of `second` for the second). `errors` receives three codes
    /// as IBody2::Operations answers them (0 ok, 6 empty result, ...); `tolerance` is the fuzzy
    /// value (0 the kernel's own precision). No body changes. The results hold what one Operations
    /// call per body (with the other list's bodies as its tools) gives; where bodies of one list
    /// overlap, a body's pieces are also cut where another body of its list passes through it.
    /// E_INVALIDARG for an empty list or a body without a solid.
    virtual HRESULT IVolumeOperations(LONG firstCount, IBody2** first, LONG secondCount, IBody2** second,
                                      double tolerance, LONG* errors, IEnumBodies** firstOnly,
                                      IEnumBodies** secondOnly, IEnumBodies** common) = 0;
    /// Bounds the kernel Booleans the calling thread runs through the host from this call until
    /// the next (IBody2::Operations and IOperations, CombineBodies, IVolumeOperations): one still
    /// running `seconds` after this call (0 for no time limit) or, with `stoppable`, once the user
    /// asked to stop (Ctrl-C) ends inside the kernel. Operations and IVolumeOperations then answer
    /// body_operation::kStopped, IOperations E_FAIL and CombineBodies `done` 0. (0, 0) lifts the
    /// bounds; E_INVALIDARG for a negative or undefined time.
    virtual HRESULT LimitOperations(double seconds, VARIANT_BOOL stoppable) = 0;
    /// Shows `progress` how far each of those kernel Booleans the calling thread runs from this call
    /// until the next has gone (IOperationProgress), holding a reference to it meanwhile; null
    /// ends the reports.
    virtual HRESULT ReportOperations(IOperationProgress* progress) = 0;
};

/// The errors body operations answer (IBody2::Operations, IVolumeOperations, the sewing calls).
namespace kv::host::body_operation {
inline constexpr LONG kOk = 0;
inline constexpr LONG kTooFewArguments = 1;
inline constexpr LONG kBuilderFailed = 2;
inline constexpr LONG kIntersectionFailed = 3;
inline constexpr LONG kSolidBuilderFailed = 4;
inline constexpr LONG kNotAllowed = 5;
/// Nothing came of it: an empty Boolean, or sheets that did not sew.
inline constexpr LONG kEmptyResult = 6;
inline constexpr LONG kUnsupportedShape = 7;
/// The error of a Boolean that LimitOperations or IOperationProgress ended before it finished.
inline constexpr LONG kStopped = 8;
inline constexpr LONG kSelfInterfering = 543;
inline constexpr LONG kOther = -1;
/// How far a Boolean moves on between two IOperationProgress::Advanced calls, at least.
inline constexpr double kProgressStep = 1e-3;
} // namespace kv::host::body_operation

KV_DECLARE_INTERFACE_ID(IOperationProgress, IID_IOperationProgress);
KV_DECLARE_INTERFACE_ID(IModeler, IID_IModeler);
