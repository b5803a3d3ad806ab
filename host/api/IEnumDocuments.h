// Enumerates the open documents in opening order.
#pragma once

#include "host/api/iids.h"

struct IModelDoc2;

struct IEnumDocuments : IDispatch {
    using ChainBase = IDispatch;
    /// S_OK while `count` documents are handed out (one reference each), S_FALSE at the end.
    virtual HRESULT Next(ULONG count, IModelDoc2** documents, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumDocuments** copy) = 0;
};

KV_DECLARE_INTERFACE_ID(IEnumDocuments, IID_IEnumDocuments);
