// A mate of an assembly (the object behind a mate feature below the "MateGroup" feature) and the
// entities it holds together.
#pragma once

#include "host/api/iids_assembly.h"
#include "platform/com/Unknown.h"

struct IMateEntity;

struct IMate : IDispatch {
    using ChainBase = IDispatch;

    /// The number of entities the mate holds (usually two).
    virtual HRESULT GetEntityCount(LONG* count) = 0;
    /// The entity at `index` (from 0); E_INVALIDARG outside the count.
    virtual HRESULT GetEntity(LONG index, IMateEntity** entity) = 0;
};

struct IMateEntity : IDispatch {
    using ChainBase = IDispatch;

    /// The referenced entity as the assembly sees it (an IEntity whose GetComponent answers the
    /// component); null when the entity no longer exists in its model (its feature suppressed).
    virtual HRESULT get_Reference(IDispatch** reference) = 0;
    /// 1 edge, 2 face, 3 vertex, 5 feature.
    virtual HRESULT get_ReferenceType(LONG* type) = 0;
};

KV_DECLARE_INTERFACE_ID(IMate, IID_IMate);
KV_DECLARE_INTERFACE_ID(IMateEntity, IID_IMateEntity);
