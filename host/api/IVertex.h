// A vertex of a body, and the positioned-entity interface it shares with points.
#pragma once

#include "host/api/IEntity.h"

struct IEnumEdges;

/// An entity with a position: its local point and the transform to model space.
struct IPositionedEntity : IEntity {
    using ChainBase = IEntity;
    virtual HRESULT GetLocalPoint(double* point) = 0;
    /// 16 values in the math utility's layout; the identity for part vertices.
    virtual HRESULT GetTransform(double* transform) = 0;
};

KV_DECLARE_INTERFACE_ID(IPositionedEntity, IID_IPositionedEntity);

struct IVertex : IPositionedEntity {
    using ChainBase = IPositionedEntity;
    virtual HRESULT IGetPoint(double* point) = 0;
    /// The shown edges that end here.
    virtual HRESULT EnumEdges(IEnumEdges** edges) = 0;
    virtual HRESULT GetFaceCount(LONG* count) = 0;
    /// The shown edges that end here, as a SAFEARRAY of VT_DISPATCH.
    virtual HRESULT GetEdges(VARIANT* edges) = 0;
    /// The faces of those edges, each once, in body order.
    virtual HRESULT GetFaces(VARIANT* faces) = 0;
    /// The vertex tolerance; flag -1 when it exceeds 1e-7.
    virtual HRESULT GetTolerance(double* tolerance, VARIANT_BOOL* tolerant) = 0;
};

KV_DECLARE_INTERFACE_ID(IVertex, IID_IVertex);
