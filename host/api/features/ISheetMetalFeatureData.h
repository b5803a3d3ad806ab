// Definitions of the sheet-metal kinds and the bend allowance they share. Lengths in metres,
// angles in radians.
#pragma once

#include "host/api/IFeatureData.h"

/// Types: 1 bend table, 2 K-factor, 3 bend allowance, 4 bend deduction.
#define KV_BEND_ALLOWANCE_DATA(V, D, I, E, ED, L)                                                            \
    V(Type, Long, rw, 2, CLOSED(1, 4))                                                                       \
    V(TableName, Text, rw, L"", ANY)                                                                         \
    V(KFactor, Double, rw, 0.5, CLOSED(0.0, 1.0))                                                            \
    V(Allowance, Double, rw, 0.0, NONNEG)                                                                    \
    V(Deduction, Double, rw, 0.0, NONNEG)

/// How a bend is made; read and written through its definition's CustomBendAllowance.
struct IBendAllowance : IDispatch {
    using ChainBase = IDispatch;
    KV_FD_DECLARE(KV_BEND_ALLOWANCE_DATA)
};
KV_DECLARE_INTERFACE_ID(IBendAllowance, IID_IBendAllowance);

/// The definition's bend allowance: the getter answers an object over this definition, the
/// setter copies the values of the one given.
#define KV_BEND_ALLOWANCE_MEMBERS                                                                            \
    virtual HRESULT get_CustomBendAllowance(IBendAllowance** allowance) = 0;                                 \
    virtual HRESULT put_CustomBendAllowance(IBendAllowance* allowance) = 0;

#define KV_SHEET_METAL_DATA(V, D, I, E, ED, L)                                                               \
    V(BendRadius, Double, rw, 0.001, POS)                                                                    \
    V(Thickness, Double, r, 0.001, POS)                                                                      \
    V(AutoRelief, Bool, rw, true, FLAG)                                                                      \
    V(ReliefType, Long, rw, 1, ANY)                                                                          \
    V(ReliefRatio, Double, rw, 0.5, POS)                                                                     \
    E(FixedEntity)

struct ISheetMetalData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SHEET_METAL_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
};
KV_DECLARE_INTERFACE_ID(ISheetMetalData, IID_ISheetMetalData);

/// ReferenceKind(d) and GetReference(d) answer the end-reference code (1 vertex, 2 edge, 3 face,
/// 4 reference plane, 5 other surface, 6 point, 7 body) of the entity Reference(d) names; without
/// one, ReferenceKind(d) answers the value stored.
#define KV_BASE_FLANGE_DATA(V, D, I, E, ED, L)                                                               \
    V(Thickness, Double, rw, 0.001, POS)                                                                     \
    V(BendRadius, Double, rw, 0.001, POS)                                                                    \
    V(ReverseThickness, Bool, rw, false, FLAG)                                                               \
    V(DirectionCount, Long, rw, 1, CLOSED(1, 2))                                                             \
    D(EndCondition, Long, rw, 0, CLOSED(0, 7))                                                               \
    D(Depth, Double, rw, 0.01, NONNEG)                                                                       \
    V(Dir1Flag, Bool, rw, false, FLAG)                                                                       \
    V(UpToFlagA, Bool, rw, false, FLAG)                                                                      \
    V(UpToFlagB, Bool, rw, false, FLAG)                                                                      \
    D(ReferenceKind, Long, rw, 0, ANY)                                                                       \
    ED(Reference)

struct IBaseFlangeData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_BASE_FLANGE_DATA)
};
KV_DECLARE_INTERFACE_ID(IBaseFlangeData, IID_IBaseFlangeData);

#define KV_MITER_FLANGE_DATA(V, D, I, E, ED, L)                                                              \
    V(GapDistance, Double, rw, 0.0001, NONNEG)                                                               \
    V(BendRadius, Double, rw, 0.001, POS)                                                                    \
    V(StartOffset, Double, rw, 0.0, ANY)                                                                     \
    V(EndOffset, Double, rw, 0.0, ANY)                                                                       \
    V(ReliefWidth, Double, rw, 0.0005, NONNEG)                                                               \
    V(ReliefDepth, Double, rw, 0.0005, NONNEG)                                                               \
    V(TrimSideBends, Bool, rw, false, FLAG)                                                                  \
    V(UseDefaultRadius, Bool, rw, true, FLAG)                                                                \
    V(UseDefaultRelief, Bool, rw, true, FLAG)                                                                \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)                                                         \
    V(PositionCode, Long, rw, 0, ANY)                                                                        \
    V(ReliefType, Long, rw, 0, ANY)                                                                          \
    V(ReliefRatioOn, Bool, rw, false, FLAG)                                                                  \
    V(ReliefRatio, Double, rw, 0.5, POS)                                                                     \
    L(Edges, EdgeCount)

struct IMiterFlangeData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_MITER_FLANGE_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
};
KV_DECLARE_INTERFACE_ID(IMiterFlangeData, IID_IMiterFlangeData);

/// FlagA, FlagB and FlagC are the flags the comparison labels 479, 481 and 485; SecondCondition
/// (482) turns the second end condition on; ReliefRatioOn (487) gives the relief as a ratio.
/// ReliefGroup is the relief type, ReliefWidth and ReliefDepth its two lengths.
#define KV_EDGE_FLANGE_DATA(V, D, I, E, ED, L)                                                               \
    V(FlagA, Bool, rw, false, FLAG)                                                                          \
    V(FlagB, Bool, rw, false, FLAG)                                                                          \
    V(FlagC, Bool, rw, false, FLAG)                                                                          \
    V(UseDefaultRadius, Bool, rw, true, FLAG)                                                                \
    V(UseDefaultRelief, Bool, rw, true, FLAG)                                                                \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)                                                         \
    V(UseDefaultGap, Bool, rw, true, FLAG)                                                                   \
    V(Length, Double, rw, 0.01, POS)                                                                         \
    V(Angle, Double, rw, 1.5707963267948966, OPEN(0.0, 3.141592653589793))                                   \
    V(Radius, Double, rw, 0.001, POS)                                                                        \
    V(Gap, Double, rw, 0.0001, NONNEG)                                                                       \
    I(Distance, Double, rw, 0.0, NONNEG, 0, 2)                                                               \
    I(EndCondition, Long, rw, 0, CLOSED(0, 7), 0, 2)                                                         \
    V(DistanceMode, Long, rw, 0, ANY)                                                                        \
    V(PositionCode, Long, rw, 0, ANY)                                                                        \
    V(ReliefGroup, Long, rw, 0, ANY)                                                                         \
    V(ReliefSubtype, Long, rw, 0, ANY)                                                                       \
    V(ReliefRatio, Double, rw, 0.5, POS)                                                                     \
    V(ReliefWidth, Double, rw, 0.0005, NONNEG)                                                               \
    V(ReliefDepth, Double, rw, 0.0005, NONNEG)                                                               \
    E(FlangeEdge)                                                                                            \
    ED(Reference)                                                                                            \
    V(SecondCondition, Bool, rw, false, FLAG)                                                                \
    V(ReliefRatioOn, Bool, rw, false, FLAG)

struct IEdgeFlangeData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_EDGE_FLANGE_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
    /// The end-reference code (1 vertex, 2 edge, 3 face, 4 reference plane, 5 other surface,
    /// 6 point, 7 body) of the second end's reference, as GetReference(0) answers it; -1 without one.
    virtual HRESULT GetSecondReferenceKind(LONG* kind) = 0;
};
KV_DECLARE_INTERFACE_ID(IEdgeFlangeData, IID_IEdgeFlangeData);

#define KV_HEM_DATA(V, D, I, E, ED, L)                                                                       \
    V(MiterGap, Double, rw, 0.0001, NONNEG)                                                                  \
    V(Reverse, Bool, rw, false, FLAG)                                                                        \
    V(PositionCode, Long, rw, 0, ANY)                                                                        \
    V(HemType, Long, rw, 0, ANY)                                                                             \
    V(Length, Double, rw, 0.005, POS)                                                                        \
    V(Angle, Double, rw, 0.0, ANY)                                                                           \
    V(Radius, Double, rw, 0.001, POS)                                                                        \
    V(Gap, Double, rw, 0.0001, NONNEG)                                                                       \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)                                                         \
    L(Edges, EdgeCount)

struct IHemData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_HEM_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
};
KV_DECLARE_INTERFACE_ID(IHemData, IID_IHemData);

/// GetOffsetReference answers the offset reference with its end-reference code (1 vertex, 2 edge,
/// 3 face, 4 reference plane, 5 other surface, 6 point, 7 body; -1 without one).
#define KV_JOG_DATA(V, D, I, E, ED, L)                                                                       \
    V(UseDefaultRadius, Bool, rw, true, FLAG)                                                                \
    V(Radius, Double, rw, 0.001, POS)                                                                        \
    V(OffsetEndCondition, Long, rw, 0, CLOSED(0, 7))                                                         \
    V(ReverseOffset, Bool, rw, false, FLAG)                                                                  \
    V(ReverseDirection, Bool, rw, false, FLAG)                                                               \
    V(OffsetDistance, Double, rw, 0.005, NONNEG)                                                             \
    V(DimensionPosition, Long, rw, 0, ANY)                                                                   \
    V(FixProjectedLength, Bool, rw, false, FLAG)                                                             \
    V(JogPosition, Long, rw, 0, ANY)                                                                         \
    V(JogAngle, Double, rw, 1.5707963267948966, OPEN(0.0, 3.141592653589793))                                \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)                                                         \
    I(SidePoint, Double, rw, 0.0, ANY, 0, 3)                                                                 \
    E(FixedFace)                                                                                             \
    E(OffsetReference)

struct IJogData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_JOG_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
    /// The point that tells the fixed side, model coordinates.
    virtual HRESULT GetSidePoint(double* x, double* y, double* z) = 0;
};
KV_DECLARE_INTERFACE_ID(IJogData, IID_IJogData);

/// Gap -1 means the default gap.
#define KV_RIP_DATA(V, D, I, E, ED, L)                                                                       \
    V(Gap, Double, rw, -1.0, ANY)                                                                            \
    I(RipDirection, Long, rw, 0, CLOSED(0, 2), 0, 1024)                                                      \
    L(Edges, EdgeCount)

struct IRipData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_RIP_DATA)
};
KV_DECLARE_INTERFACE_ID(IRipData, IID_IRipData);

#define KV_BENDS_DATA(V, D, I, E, ED, L)                                                                     \
    V(Radius, Double, rw, 0.001, POS)                                                                        \
    V(BendsFlag, Bool, rw, false, FLAG)                                                                      \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)

struct IBendsData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_BENDS_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
};
KV_DECLARE_INTERFACE_ID(IBendsData, IID_IBendsData);

/// Bend kinds: 0 sharp, 1 round.
#define KV_BEND_DATA(V, D, I, E, ED, L) V(BendKind, Long, rw, 1, CLOSED(0, 1))

/// What every bend sub-feature's definition answers.
struct IBendData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_BEND_DATA)
};
KV_DECLARE_INTERFACE_ID(IBendData, IID_IBendData);

/// ReliefGroup is the relief type (1 to 4), ReliefCode the bend code and FlipDirection the second
/// bend flag; UseReliefRatio gives the relief as ReliefRatio instead of ReliefWidth and ReliefDepth.
#define KV_ONE_BEND_DATA(V, D, I, E, ED, L)                                                                  \
    V(BendType, Long, rw, 0, ANY)                                                                            \
    V(Angle, Double, rw, 1.5707963267948966, OPEN(0.0, 6.2831853071795873))                                  \
    V(Radius, Double, rw, 0.001, POS)                                                                        \
    V(UseDefaultRadius, Bool, rw, true, FLAG)                                                                \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)                                                         \
    V(UseDefaultRelief, Bool, rw, true, FLAG)                                                                \
    V(ReliefCode, Long, rw, 0, ANY)                                                                          \
    V(ReliefGroup, Long, rw, 0, ANY)                                                                         \
    V(ReliefRatio, Double, rw, 0.5, POS)                                                                     \
    V(ReliefWidth, Double, rw, 0.0005, NONNEG)                                                               \
    V(ReliefDepth, Double, rw, 0.0005, NONNEG)                                                               \
    V(FlipDirection, Bool, rw, false, FLAG)                                                                  \
    V(Type2Flag, Bool, rw, false, FLAG)                                                                      \
    V(Position, Long, rw, 0, ANY)                                                                            \
    V(BendOrder, Long, rw, 0, ANY)                                                                           \
    V(UseReliefRatio, Bool, rw, false, FLAG)

struct IOneBendData : IBendData {
    using ChainBase = IBendData;
    KV_FD_DECLARE(KV_ONE_BEND_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
};
KV_DECLARE_INTERFACE_ID(IOneBendData, IID_IOneBendData);

#define KV_CLOSED_CORNER_DATA(V, D, I, E, ED, L)                                                             \
    V(CornerType, Long, rw, 0, ANY)                                                                          \
    V(Gap, Double, rw, 0.0001, NONNEG)                                                                       \
    V(OverlapRatio, Double, rw, 0.5, CLOSED(0.0, 1.0))                                                       \
    V(Flag, Bool, rw, false, FLAG)                                                                           \
    L(Faces, FaceCount)

struct IClosedCornerData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_CLOSED_CORNER_DATA)
};
KV_DECLARE_INTERFACE_ID(IClosedCornerData, IID_IClosedCornerData);

#define KV_FOLD_DATA(V, D, I, E, ED, L)                                                                      \
    L(Bends, BendCount)                                                                                      \
    E(FixedEntity)

struct IFoldData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_FOLD_DATA)
};
KV_DECLARE_INTERFACE_ID(IFoldData, IID_IFoldData);

#define KV_SKETCHED_BEND_DATA(V, D, I, E, ED, L)                                                             \
    V(Position, Long, rw, 0, ANY)                                                                            \
    V(FlipSide, Bool, rw, false, FLAG)                                                                       \
    V(Angle, Double, rw, 1.5707963267948966, OPEN(0.0, 6.2831853071795873))                                  \
    V(UseDefaultRadius, Bool, rw, true, FLAG)                                                                \
    V(Radius, Double, rw, 0.001, POS)                                                                        \
    V(UseDefaultBendAllowance, Bool, rw, true, FLAG)                                                         \
    I(FixedPoint, Double, rw, 0.0, ANY, 0, 3)                                                                \
    E(FixedEntity)

struct ISketchedBendData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SKETCHED_BEND_DATA)
    KV_BEND_ALLOWANCE_MEMBERS
    /// The point on the fixed entity, model coordinates.
    virtual HRESULT GetFixedPoint(double* x, double* y, double* z) = 0;
};
KV_DECLARE_INTERFACE_ID(ISketchedBendData, IID_ISketchedBendData);

/// StateQuestion non-zero: the flat pattern refuses a bend sequence.
#define KV_FLAT_PATTERN_DATA(V, D, I, E, ED, L)                                                              \
    V(OptionA, Bool, rw, false, FLAG)                                                                        \
    V(OptionB, Bool, rw, false, FLAG)                                                                        \
    V(OptionC, Bool, rw, false, FLAG)                                                                        \
    V(CornerRelief, Bool, rw, false, FLAG)                                                                   \
    V(CornerTreatment, Bool, rw, false, FLAG)                                                                \
    V(ReliefType, Long, rw, 0, ANY)                                                                          \
    V(RatioInUse, Bool, rw, false, FLAG)                                                                     \
    V(Ratio, Double, rw, 0.5, POS)                                                                           \
    V(Size, Double, rw, 0.001, NONNEG)                                                                       \
    V(CornerType, Long, rw, 0, ANY)                                                                          \
    V(CornerSize, Double, rw, 0.001, NONNEG)                                                                 \
    V(StateQuestion, Bool, r, false, FLAG)                                                                   \
    E(FixedEntity)

struct IFlatPatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_FLAT_PATTERN_DATA)
    /// Two outputs; the second is the value (the first answers 1).
    virtual HRESULT GetCornerRelief(VARIANT_BOOL* answered, VARIANT_BOOL* value) = 0;
    /// Two outputs; the second is the value (the first answers 1).
    virtual HRESULT GetCornerTreatment(VARIANT_BOOL* answered, VARIANT_BOOL* value) = 0;
};
KV_DECLARE_INTERFACE_ID(IFlatPatternData, IID_IFlatPatternData);

#define KV_LOFTED_BEND_DATA(V, D, I, E, ED, L)                                                               \
    V(FlipSide, Bool, rw, false, FLAG)                                                                       \
    V(Thickness, Double, rw, 0.001, POS)                                                                     \
    V(Subdivide, Bool, r, false, FLAG)                                                                       \
    V(SubdivisionType, Long, rw, 0, ANY)                                                                     \
    V(SubdivisionCount, Int, rw, 4, COUNT)                                                                   \
    V(SubdivisionLength, Double, rw, 0.005, POS)                                                             \
    L(Profiles, ProfileCount)

struct ILoftedBendData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_LOFTED_BEND_DATA)
};
KV_DECLARE_INTERFACE_ID(ILoftedBendData, IID_ILoftedBendData);
