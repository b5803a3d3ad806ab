// A loop of a face: a closed chain of coedges, or a cone apex's vertex loop without coedges.
#pragma once

#include "host/api/IEntity.h"

struct IBody2;
struct ICoEdge;
struct IEnumEdges;
struct IFace2;

struct ILoop : IEntity {
    using ChainBase = IEntity;
    /// 0 for a vertex loop.
    virtual HRESULT GetEdgeCount(LONG* count) = 0;
    virtual HRESULT IGetFace(IFace2** face) = 0;
    /// Null (S_OK) for a vertex loop.
    virtual HRESULT IGetFirstCoEdge(ICoEdge** coedge) = 0;
    /// The next loop of the face; null (S_OK) after the last.
    virtual HRESULT IGetNext(ILoop** next) = 0;
    /// 1 for the outer loop and for vertex loops.
    virtual HRESULT IsOuter(VARIANT_BOOL* outer) = 0;
    virtual HRESULT EnumEdges(IEnumEdges** edges) = 0;
    /// A temporary prism of the planar region this loop bounds, swept along `direction` by
    /// `distance` (0: the direction's length), with its start and end caps.
    virtual HRESULT IExtrudePlanarLoop(const double* direction, double distance, IBody2** body,
                                       IFace2** startFace, IFace2** endFace) = 0;
    /// A temporary solid of revolution of the planar region this loop bounds, about the axis
    /// through `point` along `direction`, by `angle` radians (2π or more: a full turn).
    virtual HRESULT IRevolvePlanarLoop(const double* point, const double* direction, double angle,
                                       IBody2** body) = 0;
};

KV_DECLARE_INTERFACE_ID(ILoop, IID_ILoop);

struct ILoop2 : ILoop {
    using ChainBase = ILoop;
};

KV_DECLARE_INTERFACE_ID(ILoop2, IID_ILoop2);
