// Definitions of the kinds applied to existing bodies: break corner, chamfer, dome, draft, scale,
// shell, fillet and variable fillet. Lengths in metres, angles in radians.
#pragma once

#include "host/api/IFeatureData.h"

/// Corner types: 1 chamfered (the corner edges cut by the size), 2 rounded (filleted with it).
#define KV_BREAK_CORNER_DATA(V, D, I, E, ED, L)                                                              \
    V(CornerType, Long, rw, 1, CLOSED(1, 2))                                                                 \
    V(CornerSize, Double, rw, 0.001, POS)                                                                    \
    L(Entities, EntityCount)

struct IBreakCornerData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_BREAK_CORNER_DATA)
};
KV_DECLARE_INTERFACE_ID(IBreakCornerData, IID_IBreakCornerData);

/// Types: 1 angle-distance, 2 distance-distance, 3 vertex, 17–19 the further kinds.
#define KV_CHAMFER_DATA(V, D, I, E, ED, L)                                                                   \
    V(Type, Int, rw, 1, CLOSED(1, 19))                                                                       \
    V(Angle, Double, rw, 0.7853981633974483, OPEN(0.0, 3.141592653589793))                                   \
    I(Distance, Double, rw, 0.001, POS, 0, 2)                                                                \
    I(VertexDistance, Double, rw, 0.001, POS, 0, 3)                                                          \
    V(EqualDistance, Bool, rw, false, FLAG)                                                                  \
    L(Edges, EdgeCount)                                                                                      \
    L(Faces, FaceCount)                                                                                      \
    L(Loops, LoopCount)                                                                                      \
    E(Vertex)
#define KV_CHAMFER_DATA2(V, D, I, E, ED, L)                                                                  \
    V(FlipDirection, Bool, rw, false, FLAG)                                                                  \
    V(KeepFeatures, Bool, rw, false, FLAG)

struct IChamferData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_CHAMFER_DATA)
    /// The count of reference list `list` (0 edges, 1 faces, 2 loops).
    virtual HRESULT GetRefCount(LONG list, LONG* count) = 0;
    /// The entities of reference list `list`.
    virtual HRESULT GetRefs(LONG list, VARIANT* entities) = 0;
    /// The side code of entry `index` of reference list `list` (0 unless set).
    virtual HRESULT GetRefSide(LONG list, LONG index, VARIANT_BOOL* side) = 0;
};
KV_DECLARE_INTERFACE_ID(IChamferData, IID_IChamferData);
struct IChamferData2 : IChamferData {
    using ChainBase = IChamferData;
    KV_FD_DECLARE(KV_CHAMFER_DATA2)
};
KV_DECLARE_INTERFACE_ID(IChamferData2, IID_IChamferData2);

#define KV_DOME_DATA(V, D, I, E, ED, L)                                                                      \
    V(Height, Double, rw, 0.005, POS)                                                                        \
    V(Reverse, Bool, rw, false, FLAG)                                                                        \
    V(Elliptical, Bool, rw, false, FLAG)                                                                     \
    L(Faces, FaceCount)                                                                                      \
    E(EdgeReference)                                                                                         \
    E(DirectionReference)
#define KV_DOME_DATA2(V, D, I, E, ED, L) V(ContinuousDome, Bool, rw, false, FLAG)

struct IDomeData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_DOME_DATA)
};
KV_DECLARE_INTERFACE_ID(IDomeData, IID_IDomeData);
struct IDomeData2 : IDomeData {
    using ChainBase = IDomeData;
    KV_FD_DECLARE(KV_DOME_DATA2)
};
KV_DECLARE_INTERFACE_ID(IDomeData2, IID_IDomeData2);

/// Types: 0 neutral plane, 1 parting line, 3 step. A parting-line or step draft tilts the faces
/// along its parting lines about "DirectionReference"; each parting line has a small integer, its
/// side ("PartingLineDirection", by the entry's 0-based index).
#define KV_DRAFT_DATA(V, D, I, E, ED, L)                                                                     \
    V(Type, Int, rw, 0, CLOSED(0, 3))                                                                        \
    V(StepType, Short, rw, 0, ANY)                                                                           \
    V(ReverseDirection, Bool, rw, false, FLAG)                                                               \
    V(Angle, Double, rw, 0.017453292519943295, OPEN(0.0, 1.5707963267948966))                                \
    V(PropagationType, Short, rw, 0, ANY)                                                                    \
    V(OtherFaceDraft, Bool, rw, false, FLAG)                                                                 \
    E(NeutralPlane)                                                                                          \
    E(DirectionReference)                                                                                    \
    L(Faces, FaceCount)                                                                                      \
    L(PartingLines, PartingLineCount)                                                                        \
    I(PartingLineDirection, Short, rw, 0, ANY, 0, 1024)

struct IDraftData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_DRAFT_DATA)
};
KV_DECLARE_INTERFACE_ID(IDraftData, IID_IDraftData);

/// Scale types: 0 about the centroid, 1 about the origin, 2 about a coordinate system.
#define KV_SCALE_DATA(V, D, I, E, ED, L)                                                                     \
    V(ScaleType, Long, rw, 0, CLOSED(0, 2))                                                                  \
    I(Factor, Double, rw, 1.0, POS, 0, 3)                                                                    \
    V(Uniform, Bool, rw, true, FLAG)                                                                         \
    E(Reference)

struct IScaleData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SCALE_DATA)
    /// The three factors and whether the scale is uniform, in one call.
    virtual HRESULT GetFactors(double* x, double* y, double* z, VARIANT_BOOL* uniform) = 0;
    virtual HRESULT SetFactors(double x, double y, double z, VARIANT_BOOL uniform) = 0;
};
KV_DECLARE_INTERFACE_ID(IScaleData, IID_IScaleData);

#define KV_SHELL_DATA(V, D, I, E, ED, L)                                                                     \
    V(Thickness, Double, rw, 0.001, POS)                                                                     \
    V(Outward, Bool, rw, false, FLAG)                                                                        \
    V(Option, Int, rw, 0, ANY)                                                                               \
    I(FaceThickness, Double, rw, 0.001, POS, 0, 1024)                                                        \
    L(RemovedFaces, RemovedFaceCount)                                                                        \
    L(MultiThicknessFaces, MultiThicknessCount)

struct IShellData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SHELL_DATA)
    /// The body of `face` when the face is in the model now (one reference); S_FALSE and null for
    /// a face the model no longer holds, E_INVALIDARG for an object that is no face.
    virtual HRESULT GetFaceFilter(IDispatch* face, IDispatch** body) = 0;
};
KV_DECLARE_INTERFACE_ID(IShellData, IID_IShellData);

/// Types: 0 constant radius, 2 variable by face, 3 face fillet.
#define KV_FILLET_DATA(V, D, I, E, ED, L)                                                                    \
    V(Type, Int, rw, 0, CLOSED(0, 3))                                                                        \
    V(TangentPropagation, Bool, rw, true, FLAG)                                                              \
    V(KeepFeatures, Bool, rw, false, FLAG)                                                                   \
    V(Option, Int, rw, 0, ANY)                                                                               \
    V(MultipleRadius, Bool, rw, false, FLAG)                                                                 \
    V(DefaultRadius, Double, rw, 0.001, POS)                                                                 \
    I(ItemRadius, Double, rw, 0.001, POS, 0, 1024)                                                           \
    V(PerItemRadius, Bool, rw, false, FLAG)                                                                  \
    L(Edges, EdgeCount)                                                                                      \
    L(Faces, FaceCount)
// The second interface's flags by their labels: FlagA 774, FlagB 1115, FlagC 1155, FlagD 1212.
#define KV_FILLET_DATA2(V, D, I, E, ED, L)                                                                   \
    V(FlagA, Bool, rw, false, FLAG)                                                                          \
    V(FlagB, Bool, rw, false, FLAG)                                                                          \
    V(FlagC, Bool, rw, false, FLAG)                                                                          \
    V(FlagD, Bool, rw, false, FLAG)                                                                          \
    V(SetbackMode, Long, rw, 0, ANY)                                                                         \
    V(OverflowType, Long, rw, 0, ANY)                                                                        \
    V(ProfileType, Long, rw, 0, ANY)                                                                         \
    I(CornerValue, Long, rw, 0, ANY, 0, 6)                                                                   \
    I(ExtensionFlag, Bool, rw, false, FLAG, 0, 16)                                                           \
    E(HoldPoint)

struct IFilletData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_FILLET_DATA)
    /// The filleted items: the edges, then the faces.
    virtual HRESULT GetItemCount(LONG* count) = 0;
    /// Item `index` (0-based) of the filleted items, with its selection type.
    virtual HRESULT GetItem(LONG index, IDispatch** item, LONG* kind) = 0;
};
KV_DECLARE_INTERFACE_ID(IFilletData, IID_IFilletData);
struct IFilletData2 : IFilletData {
    using ChainBase = IFilletData;
    KV_FD_DECLARE(KV_FILLET_DATA2)
    /// 1 when `extension` (a document's extension, or the document itself) is that of the
    /// fillet's own document, else 0.
    virtual HRESULT GetExtensionFlag(IDispatch* extension, VARIANT_BOOL* flag) = 0;
};
KV_DECLARE_INTERFACE_ID(IFilletData2, IID_IFilletData2);

#define KV_VARIABLE_FILLET_DATA(V, D, I, E, ED, L)                                                           \
    V(Option, Int, rw, 0, ANY)                                                                               \
    V(SecondOption, Int, rw, 0, ANY)                                                                         \
    V(Flag, Bool, rw, false, FLAG)                                                                           \
    I(StartRadius, Double, rw, 0.001, POS, 0, 1024)                                                          \
    I(EndRadius, Double, rw, 0.001, POS, 0, 1024)                                                            \
    I(MiddleRadius, Double, rw, 0.001, POS, 0, 1024)                                                         \
    L(Edges, EdgeCount)                                                                                      \
    L(Points, PointCount)

struct IVariableFilletData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_VARIABLE_FILLET_DATA)
    /// Edge `index` (0-based) of the filleted edges.
    virtual HRESULT GetEdge(LONG index, IDispatch** edge) = 0;
    /// The radius at an end vertex of the filleted edges ("Vertices", "RadiusAtVertex[i]");
    /// E_INVALIDARG for a vertex that has none.
    virtual HRESULT get_RadiusAtVertex(IDispatch* vertex, double* radius) = 0;
    virtual HRESULT put_RadiusAtVertex(IDispatch* vertex, double radius) = 0;
    /// Entry `index` (0-based) of the point list ("Points"): its parameter along its edge
    /// ("PointParameter[i]", 0.5 when unset), its radius ("MiddleRadius[i]") and its entity
    /// (null when none); E_INVALIDARG past the list's end.
    virtual HRESULT GetPoint(LONG index, double* parameter, double* radius, IDispatch** entity) = 0;
};
KV_DECLARE_INTERFACE_ID(IVariableFilletData, IID_IVariableFilletData);
