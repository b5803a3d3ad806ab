// Definitions of the pattern and mirror kinds. Lengths in metres, angles in radians; skipped
// instances are 0-based instance numbers.
#pragma once

#include "host/api/IFeatureData.h"

/// The seeds every pattern copies.
#define KV_PATTERN_SEEDS(L)                                                                                  \
    L(SeedFeatures, SeedFeatureCount)                                                                        \
    L(SeedFaces, SeedFaceCount)                                                                              \
    L(SeedBodies, SeedBodyCount)

/// Skipped instances: the count and a 0-based array of longs, and its setter.
#define KV_PATTERN_SKIPPED_MEMBERS                                                                           \
    virtual HRESULT GetSkippedInstances(LONG* count, VARIANT* instances) = 0;                                \
    virtual HRESULT SetSkippedInstances(VARIANT instances) = 0;

/// Axis types: 0 reference axis, 1 edge, 2 named entity.
#define KV_CIRCULAR_PATTERN_DATA(V, D, I, E, ED, L)                                                          \
    V(EqualSpacing, Bool, rw, true, FLAG)                                                                    \
    V(ReverseDirection, Bool, rw, false, FLAG)                                                               \
    V(GeometryPattern, Bool, rw, false, FLAG)                                                                \
    V(VaryInstance, Bool, rw, false, FLAG)                                                                   \
    V(AxisType, Long, rw, 0, CLOSED(0, 2))                                                                   \
    V(InstanceCount, Long, rw, 2, COUNT)                                                                     \
    V(Spacing, Double, rw, 6.283185307179586, OPEN(0.0, 6.2831853071795873))                                 \
    KV_PATTERN_SEEDS(L)                                                                                      \
    E(Axis)

struct ICircularPatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_CIRCULAR_PATTERN_DATA)
    KV_PATTERN_SKIPPED_MEMBERS
};
KV_DECLARE_INTERFACE_ID(ICircularPatternData, IID_ICircularPatternData);

/// Direction types 0–3.
#define KV_LINEAR_PATTERN_DATA(V, D, I, E, ED, L)                                                            \
    V(GeometryPattern, Bool, rw, false, FLAG)                                                                \
    V(VaryInstance, Bool, rw, false, FLAG)                                                                   \
    D(DirectionType, Long, rw, 0, CLOSED(0, 3))                                                              \
    D(InstanceCount, Long, rw, 1, COUNT)                                                                     \
    D(Reverse, Bool, rw, false, FLAG)                                                                        \
    D(Spacing, Double, rw, 0.01, POS)                                                                        \
    V(HasDirection2, Bool, r, false, FLAG)                                                                   \
    V(SeedOnlyInDirection2, Bool, rw, false, FLAG)                                                           \
    KV_PATTERN_SEEDS(L)                                                                                      \
    ED(Direction)

struct ILinearPatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_LINEAR_PATTERN_DATA)
    KV_PATTERN_SKIPPED_MEMBERS
};
KV_DECLARE_INTERFACE_ID(ILinearPatternData, IID_ILinearPatternData);

#define KV_CURVE_PATTERN_DATA(V, D, I, E, ED, L)                                                             \
    V(OptionA, Bool, rw, false, FLAG)                                                                        \
    V(OptionB, Bool, rw, false, FLAG)                                                                        \
    D(Reverse, Bool, rw, false, FLAG)                                                                        \
    D(InstanceCount, Long, rw, 2, COUNT)                                                                     \
    D(EqualSpacing, Bool, rw, true, FLAG)                                                                    \
    D(Spacing, Double, rw, 0.01, POS)                                                                        \
    V(CurveMethod, Long, rw, 0, ANY)                                                                         \
    V(AlignmentMethod, Long, rw, 0, ANY)                                                                     \
    V(HasDirection2, Bool, r, false, FLAG)                                                                   \
    V(Direction2Extra, Bool, rw, false, FLAG)                                                                \
    KV_PATTERN_SEEDS(L)                                                                                      \
    ED(Path)

struct ICurvePatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_CURVE_PATTERN_DATA)
    KV_PATTERN_SKIPPED_MEMBERS
};
KV_DECLARE_INTERFACE_ID(ICurvePatternData, IID_ICurvePatternData);

/// Mirror entity kinds: 0 face, 1 plane.
#define KV_MIRROR_PATTERN_DATA(V, D, I, E, ED, L)                                                            \
    V(GeometryPattern, Bool, rw, false, FLAG)                                                                \
    V(MirrorEntityKind, Long, rw, 1, CLOSED(0, 1))                                                           \
    L(SeedFeatures, SeedFeatureCount)                                                                        \
    L(SeedFaces, SeedFaceCount)                                                                              \
    E(MirrorEntity)

struct IMirrorPatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_MIRROR_PATTERN_DATA)
};
KV_DECLARE_INTERFACE_ID(IMirrorPatternData, IID_IMirrorPatternData);

#define KV_MIRROR_SOLID_DATA(V, D, I, E, ED, L)                                                              \
    V(Merge, Bool, rw, true, FLAG)                                                                           \
    V(KnitSurfaces, Bool, rw, false, FLAG)                                                                   \
    L(Bodies, BodyCount)                                                                                     \
    E(MirrorEntity)

struct IMirrorSolidData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_MIRROR_SOLID_DATA)
};
KV_DECLARE_INTERFACE_ID(IMirrorSolidData, IID_IMirrorSolidData);

/// The instances sit on the driving sketch's points (the first parent sketch).
#define KV_SKETCH_PATTERN_DATA(V, D, I, E, ED, L)                                                            \
    V(GeometryPattern, Bool, rw, false, FLAG)                                                                \
    V(UseCentroid, Bool, rw, true, FLAG)                                                                     \
    V(ReferenceKind, Long, rw, 0, ANY)                                                                       \
    KV_PATTERN_SEEDS(L)                                                                                      \
    E(Reference)

struct ISketchPatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_SKETCH_PATTERN_DATA)
    /// The reference point, model coordinates; E_FAIL when none is set (the seed's centre counts).
    virtual HRESULT GetReferencePoint(double* x, double* y, double* z) = 0;
    virtual HRESULT SetReferencePoint(double x, double y, double z) = 0;
};
KV_DECLARE_INTERFACE_ID(ISketchPatternData, IID_ISketchPatternData);

/// The instances sit at the table's points, given relative to the base point.
#define KV_TABLE_PATTERN_DATA(V, D, I, E, ED, L)                                                             \
    V(GeometryPattern, Bool, rw, false, FLAG)                                                                \
    V(UseCentroid, Bool, rw, true, FLAG)                                                                     \
    V(ReferenceKind, Long, rw, 0, ANY)                                                                       \
    KV_PATTERN_SEEDS(L)                                                                                      \
    E(Reference)                                                                                             \
    E(ReferencePoint)

struct ITablePatternData : IFeatureData {
    using ChainBase = IFeatureData;
    KV_FD_DECLARE(KV_TABLE_PATTERN_DATA)
    /// The table: the count of numbers and the numbers, three per instance after the seed.
    virtual HRESULT GetCoordinates(LONG* count, VARIANT* coordinates) = 0;
    /// E_INVALIDARG unless the numbers come in threes.
    virtual HRESULT SetCoordinates(VARIANT coordinates) = 0;
    /// E_FAIL when the table has no base point.
    virtual HRESULT GetBasePoint(double* x, double* y, double* z) = 0;
    virtual HRESULT SetBasePoint(double x, double y, double z) = 0;
};
KV_DECLARE_INTERFACE_ID(ITablePatternData, IID_ITablePatternData);
