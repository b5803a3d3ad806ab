// A document's selection: an ordered list of (object, mark, selection type); indices from 1.
#pragma once

#include "host/api/iids.h"

struct ISelectionManager : IDispatch {
    using ChainBase = IDispatch;
    /// Mark -1: any mark.
    virtual HRESULT GetSelectedObjectCount(LONG mark, LONG* count) = 0;
    /// The entity object itself (the same pointer its owner hands out).
    virtual HRESULT GetSelectedObject(LONG index, LONG mark, IDispatch** object) = 0;
    virtual HRESULT GetSelectedObjectType(LONG index, LONG mark, LONG* type) = 0;
    virtual HRESULT GetSelectedObjectMark(LONG index, LONG* mark) = 0;
    virtual HRESULT SetSelectedObjectMark(LONG index, LONG mark, VARIANT_BOOL* done) = 0;
    /// Removes the items at the given 1-based indices (a long, or an array of them) in one call.
    virtual HRESULT DeSelect(VARIANT indices, LONG* removed) = 0;
};

KV_DECLARE_INTERFACE_ID(ISelectionManager, IID_ISelectionManager);
