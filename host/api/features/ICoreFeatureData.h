// Definitions of the body-making kinds: extrusion, revolve, loft, sweep, rib and holes. Lengths in
// metres, angles in radians.
#pragma once

#include "host/api/IFeatureData.h"

// End conditions: 0 blind, 1 through all, 2 up to next, 3 up to vertex, 4 up to surface, 5 offset
// from surface, 6 mid plane, 7 up to body. Thin types: 0 one direction, 1 reverse, 2 mid plane,
// 3 two directions. GetEndReference(d) answers the entity an end condition 3, 4, 5 or 7 reaches
// to, with its end-reference code: 1 vertex, 2 edge, 3 face, 4 reference plane, 5 other surface,
// 6 point, 7 body; -1 when there is none. ThinFilletCorners rounds the corners of a thin wall's
// chains at ThinFilletRadius before the wall is grown from them.
#define KV_EXTRUDE_DATA(V, D, I, E, ED, L)                                                                   \
    D(EndCondition, Long, rw, 0, CLOSED(0, 7))                                                               \
    D(Depth, Double, rw, 0.01, NONNEG)                                                                       \
    D(DraftAngle, Double, rw, 0.0, OPEN(-1.5707963267948966, 1.5707963267948966))                            \
    D(DraftOn, Bool, rw, false, FLAG)                                                                        \
    D(DraftOutward, Bool, rw, false, FLAG)                                                                   \
    D(ReverseOffset, Bool, rw, false, FLAG)                                                                  \
    D(TranslateSurface, Bool, rw, false, FLAG)                                                               \
    V(BothDirections, Bool, rw, false, FLAG)                                                                 \
    V(FlipSideToCut, Bool, rw, false, FLAG)                                                                  \
    V(CapEnds, Bool, r, false, FLAG)                                                                         \
    V(IsBossFeature, Bool, r, true, FLAG)                                                                    \
    V(IsThin, Bool, r, false, FLAG)                                                                          \
    V(MergeResult, Bool, rw, true, FLAG)                                                                     \
    V(CapThicknessOn, Bool, rw, false, FLAG)                                                                 \
    V(CapThickness, Double, rw, 0.001, POS)                                                                  \
    V(AutoFillet, Bool, rw, false, FLAG)                                                                     \
    V(ThinType, Long, rw, 0, CLOSED(0, 3))                                                                   \
    D(ThinThickness, Double, rw, 0.001, POS)                                                                 \
    V(StartCondition, Long, r, 0, CLOSED(0, 3))                                                              \
    V(StartOffset, Double, r, 0.0, ANY)                                                                      \
    V(StartOffsetReverse, Bool, r, false, FLAG)                                                              \
    V(ScopeAllBodies, Bool, r, true, FLAG)                                                                   \
    V(ScopeBodyCount, Long, r, 0, NONNEG)                                                                    \
    V(ExtraNumber, Long, r, 0, ANY)                                                                          \
    V(ThinFilletCorners, Bool, r, false, FLAG)                                                               \
    V(ThinFilletRadius, Double, r, 0.001, POS)                                                               \
    ED(EndReference)                                                                                         \
    E(StartReference)

struct IExtrudeData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_EXTRUDE_DATA)
    /// The first two entities of the reference pair ("ReferencePair") with their kinds (-1 when
    /// absent) and the pair's entity count.
    virtual HRESULT GetReferencePair(IDispatch** first, LONG* firstKind, IDispatch** second, LONG* secondKind,
                                     LONG* count) = 0;
};
KV_DECLARE_INTERFACE_ID(IExtrudeData, IID_IExtrudeData);

/// Revolve types: 0 one direction, 1 mid plane, 2 two directions.
#define KV_REVOLVE_DATA(V, D, I, E, ED, L)                                                                   \
    V(RevolveType, Long, rw, 0, CLOSED(0, 2))                                                                \
    D(Angle, Double, rw, 6.283185307179586, OPEN(0.0, 6.2831853071795873))                                   \
    V(ReverseDirection, Bool, rw, false, FLAG)                                                               \
    V(MergeResult, Bool, rw, true, FLAG)                                                                     \
    V(AutoFillet, Bool, rw, false, FLAG)                                                                     \
    V(IsBossFeature, Bool, r, true, FLAG)                                                                    \
    V(IsThin, Bool, r, false, FLAG)                                                                          \
    V(ThinType, Long, rw, 0, CLOSED(0, 3))                                                                   \
    D(ThinThickness, Double, rw, 0.001, POS)                                                                 \
    V(ScopeAllBodies, Bool, r, true, FLAG)                                                                   \
    V(ScopeBodyCount, Long, r, 0, NONNEG)                                                                    \
    E(Axis)

struct IRevolveData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_REVOLVE_DATA)
};
KV_DECLARE_INTERFACE_ID(IRevolveData, IID_IRevolveData);

/// End constraints 0–4; guide constraints are indexed from 1.
#define KV_LOFT_DATA(V, D, I, E, ED, L)                                                                      \
    V(IsBossFeature, Bool, r, true, FLAG)                                                                    \
    V(IsThin, Bool, r, false, FLAG)                                                                          \
    V(Closed, Bool, rw, false, FLAG)                                                                         \
    V(MergeTangentFaces, Bool, rw, false, FLAG)                                                              \
    V(MergeResult, Bool, rw, true, FLAG)                                                                     \
    V(ThinType, Short, rw, 0, CLOSED(0, 3))                                                                  \
    D(ThinThickness, Double, rw, 0.001, POS)                                                                 \
    V(StartConstraint, Short, rw, 0, CLOSED(0, 4))                                                           \
    V(EndConstraint, Short, rw, 0, CLOSED(0, 4))                                                             \
    V(StartTangentLength, Double, rw, 1.0, NONNEG)                                                           \
    V(EndTangentLength, Double, rw, 1.0, NONNEG)                                                             \
    V(StartTangentApply, Bool, rw, true, FLAG)                                                               \
    V(EndTangentApply, Bool, rw, true, FLAG)                                                                 \
    V(StartAngle, Double, rw, 0.0, ANY)                                                                      \
    V(EndAngle, Double, rw, 0.0, ANY)                                                                        \
    V(StartAngleOn, Bool, r, false, FLAG)                                                                    \
    V(EndAngleOn, Bool, r, false, FLAG)                                                                      \
    V(StartExtra, Bool, r, false, FLAG)                                                                      \
    V(EndExtra, Bool, r, false, FLAG)                                                                        \
    I(GuideConstraint, Short, rw, 0, CLOSED(0, 4), 1, 64)                                                    \
    V(GuideOption, Long, rw, 0, ANY)                                                                         \
    V(DirectionValue, Double, rw, 0.0, ANY)                                                                  \
    V(DirectionReversed, Bool, rw, false, FLAG)                                                              \
    V(ScopeAllBodies, Bool, r, true, FLAG)                                                                   \
    V(ScopeBodyCount, Long, r, 0, NONNEG)                                                                    \
    L(Profiles, ProfileCount)                                                                                \
    L(GuideCurves, GuideCurveCount)                                                                          \
    E(StartReference)                                                                                        \
    E(EndReference)                                                                                          \
    E(SingleReference)

struct ILoftData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_LOFT_DATA)
    /// The selection types of the guide curves, as an array of longs.
    virtual HRESULT GetGuideTypes(VARIANT* types) = 0;
};
KV_DECLARE_INTERFACE_ID(ILoftData, IID_ILoftData);

/// Orientation types 0, 1, 2, 3, 8, 9; ReadState 1 when the definition can be read.
#define KV_SWEEP_DATA(V, D, I, E, ED, L)                                                                     \
    V(ReadState, Long, r, 1, ANY)                                                                            \
    V(OrientationType, Short, rw, 0, CLOSED(0, 9))                                                           \
    V(TwistAngle, Double, rw, 0.0, ANY)                                                                      \
    V(StartTangency, Short, rw, 0, CLOSED(0, 3))                                                             \
    V(EndTangency, Short, rw, 0, CLOSED(0, 3))                                                               \
    V(MergeTangentFaces, Bool, rw, false, FLAG)                                                              \
    V(AdvancedSmoothing, Bool, rw, false, FLAG)                                                              \
    V(AlignWithEndFaces, Bool, rw, false, FLAG)                                                              \
    V(Guideless, Bool, rw, true, FLAG)                                                                       \
    V(TangentPropagation, Bool, rw, false, FLAG)                                                             \
    V(GuideOption, Long, rw, 0, ANY)                                                                         \
    V(ThirdConstraint, Long, rw, 0, ANY)                                                                     \
    V(PathType, Long, r, 0, ANY)                                                                             \
    V(IsThin, Bool, r, false, FLAG)                                                                          \
    V(IsBossFeature, Bool, r, true, FLAG)                                                                    \
    V(MergeResult, Bool, rw, true, FLAG)                                                                     \
    V(ThinType, Short, rw, 0, CLOSED(0, 3))                                                                  \
    D(ThinThickness, Double, rw, 0.001, POS)                                                                 \
    V(ScopeAllBodies, Bool, r, true, FLAG)                                                                   \
    V(ScopeBodyCount, Long, r, 0, NONNEG)                                                                    \
    E(Profile)                                                                                               \
    E(Path)                                                                                                  \
    L(GuideCurves, GuideCurveCount)                                                                          \
    E(StartReference)                                                                                        \
    E(EndReference)                                                                                          \
    E(ThirdReference)

struct ISweepData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SWEEP_DATA)
    /// The selection types of the guide curves, as an array of longs.
    virtual HRESULT GetGuideTypes(VARIANT* types) = 0;
};
KV_DECLARE_INTERFACE_ID(ISweepData, IID_ISweepData);

#define KV_RIB_DATA(V, D, I, E, ED, L)                                                                       \
    V(Thickness, Double, rw, 0.002, POS)                                                                     \
    V(DraftAngle, Double, rw, 0.0, OPEN(-1.5707963267948966, 1.5707963267948966))                            \
    V(DraftOn, Bool, rw, false, FLAG)                                                                        \
    V(DraftOutward, Bool, rw, false, FLAG)                                                                   \
    V(FlipMaterialSide, Bool, rw, false, FLAG)                                                               \
    V(SideA, Bool, rw, true, FLAG)                                                                           \
    V(SideB, Bool, rw, false, FLAG)
#define KV_RIB_DATA2(V, D, I, E, ED, L)                                                                      \
    V(RibType, Long, rw, 0, ANY)                                                                             \
    V(RibSubType, Long, rw, 0, ANY)

struct IRibData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_RIB_DATA)
};
KV_DECLARE_INTERFACE_ID(IRibData, IID_IRibData);
struct IRibData2 : IRibData {
    using ChainBase = IRibData;
    KV_FD_DECLARE(KV_RIB_DATA2)
};
KV_DECLARE_INTERFACE_ID(IRibData2, IID_IRibData2);

/// End conditions 0–6 as for extrusions (2–5 reach "EndReference", 6 is centred on the sketch);
/// the offset flags count for condition 5 only.
#define KV_SIMPLE_HOLE_DATA(V, D, I, E, ED, L)                                                               \
    V(Depth, Double, rw, 0.01, NONNEG)                                                                       \
    V(Diameter, Double, rw, 0.005, POS)                                                                      \
    V(DraftAngle, Double, rw, 0.0, OPEN(-1.5707963267948966, 1.5707963267948966))                            \
    V(DraftOn, Bool, rw, false, FLAG)                                                                        \
    V(DraftOutward, Bool, rw, false, FLAG)                                                                   \
    V(EndCondition, Long, rw, 0, CLOSED(0, 6))                                                               \
    E(EndReference)
#define KV_SIMPLE_HOLE_DATA2(V, D, I, E, ED, L)                                                              \
    V(OffsetReverse, Bool, rw, false, FLAG)                                                                  \
    V(OffsetTranslate, Bool, rw, false, FLAG)

struct ISimpleHoleData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SIMPLE_HOLE_DATA)
};
KV_DECLARE_INTERFACE_ID(ISimpleHoleData, IID_ISimpleHoleData);
struct ISimpleHoleData2 : ISimpleHoleData {
    using ChainBase = ISimpleHoleData;
    KV_FD_DECLARE(KV_SIMPLE_HOLE_DATA2)
};
KV_DECLARE_INTERFACE_ID(ISimpleHoleData2, IID_ISimpleHoleData2);

/// Hole types 0–55; the texts name the standard, fastener and size of hole kinds 1–5. End
/// conditions as for simple holes (0–6; 2–5 reach "EndReference").
#define KV_WIZARD_HOLE_DATA(V, D, I, E, ED, L)                                                               \
    V(HoleType, Long, rw, 0, CLOSED(0, 55))                                                                  \
    V(EndCondition, Long, rw, 0, CLOSED(0, 7))                                                               \
    V(Standard, Text, rw, L"", ANY)                                                                          \
    V(FastenerType, Text, rw, L"", ANY)                                                                      \
    V(Size, Text, rw, L"", ANY)                                                                              \
    L(PlacementSketches, PlacementSketchCount)                                                               \
    E(EndReference)
#define KV_WIZARD_HOLE_DATA2(V, D, I, E, ED, L)                                                              \
    V(Kind2Option, Long, rw, 0, ANY)                                                                         \
    V(ThreadOption, Long, rw, 0, ANY)                                                                        \
    V(OffsetReverse, Bool, rw, false, FLAG)                                                                  \
    V(OffsetTranslate, Bool, rw, false, FLAG)

struct IWizardHoleData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_WIZARD_HOLE_DATA)
    /// A hole parameter by its table name ("Hole Dia.", "C'Bore Depth", …): status 0 with the
    /// value, or status 1 (value untouched) when the hole type has no such parameter.
    virtual HRESULT GetDimension(BSTR name, double* value, LONG* status) = 0;
    /// E_INVALIDARG for a name the hole type lacks or a negative value (zero for a diameter).
    virtual HRESULT SetDimension(BSTR name, double value) = 0;
};
KV_DECLARE_INTERFACE_ID(IWizardHoleData, IID_IWizardHoleData);
struct IWizardHoleData2 : IWizardHoleData {
    using ChainBase = IWizardHoleData;
    KV_FD_DECLARE(KV_WIZARD_HOLE_DATA2)
};
KV_DECLARE_INTERFACE_ID(IWizardHoleData2, IID_IWizardHoleData2);
