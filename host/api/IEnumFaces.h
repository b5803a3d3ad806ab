// Enumerates faces in the host's topology order.
#pragma once

#include "host/api/iids.h"

struct IFace2;

struct IEnumFaces : IDispatch {
    using ChainBase = IDispatch;
    /// S_OK while `count` items are handed out (one reference each), S_FALSE (with fewer fetched)
    /// at the end.
    virtual HRESULT Next(ULONG count, IFace2** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFaces** copy) = 0;
};

KV_DECLARE_INTERFACE_ID(IEnumFaces, IID_IEnumFaces);
