// Reference geometry: planes, axes, points, reference curves and coordinate systems, the objects
// behind the "RefPlane", "RefAxis", "RefPoint", curve and "CoordSys" features.
#pragma once

#include "host/api/IVertex.h"
#include "host/api/iids_sketch.h"

struct IEdge;
struct IMathPoint;
struct IMathTransform;

struct IRefPlane : IEntity {
    using ChainBase = IEntity;
    /// 9 values: origin 3, normal 3, x axis 3 (model coordinates).
    virtual HRESULT GetRecord(double* record) = 0;
    /// Plane to model space (16 values in the math utility's layout): (0, 0, 1) maps to the normal.
    virtual HRESULT GetTransform(IMathTransform** transform) = 0;
};

KV_DECLARE_INTERFACE_ID(IRefPlane, IID_IRefPlane);

struct IRefAxis : IEntity {
    using ChainBase = IEntity;
    /// 6 values: a point 3, the unit direction 3.
    virtual HRESULT GetRecord(double* record) = 0;
};

KV_DECLARE_INTERFACE_ID(IRefAxis, IID_IRefAxis);

struct IRefPoint : IPositionedEntity {
    using ChainBase = IPositionedEntity;
    virtual HRESULT GetPoint(IMathPoint** point) = 0;
};

KV_DECLARE_INTERFACE_ID(IRefPoint, IID_IRefPoint);

/// A curve made of segments; each segment answers IEdge.
struct IReferenceCurve : IEntity {
    using ChainBase = IEntity;
    virtual HRESULT GetSegmentCount(LONG* count) = 0;
    /// Null (S_OK) when the curve has no segment.
    virtual HRESULT GetFirstSegment(IEdge** segment) = 0;
    /// The segment after the one last handed out; null (S_OK) after the last.
    virtual HRESULT GetNextSegment(IEdge** segment) = 0;
    /// 1 when the segments close on themselves.
    virtual HRESULT IsClosed(VARIANT_BOOL* closed) = 0;
};

KV_DECLARE_INTERFACE_ID(IReferenceCurve, IID_IReferenceCurve);

/// A coordinate system ("CoordSys").
struct ICoordinateSystem : IEntity {
    using ChainBase = IEntity;
    /// Its placement record in the layout of ISketch::GetPlacementRecord: origin 3, x axis 3,
    /// y axis 3, z axis 3 and the kind 3, into a caller's array of 13 or more.
    virtual HRESULT GetPlacementRecord(double* record) = 0;
};
KV_DECLARE_INTERFACE_ID(ICoordinateSystem, IID_ICoordinateSystem);
