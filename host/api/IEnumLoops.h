// Enumerates loops in the host's topology order.
#pragma once

#include "host/api/iids.h"

struct ILoop2;

struct IEnumLoops : IDispatch {
    using ChainBase = IDispatch;
    /// S_OK while `count` items are handed out (one reference each), S_FALSE (with fewer fetched)
    /// at the end.
    virtual HRESULT Next(ULONG count, ILoop2** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumLoops** copy) = 0;
};

KV_DECLARE_INTERFACE_ID(IEnumLoops, IID_IEnumLoops);
