// The collection a body or face hands out (IBody2::GetCollection, IFace2::GetCollection).
#pragma once

#include "host/api/iids_geometry.h"

struct IEntityCollection : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetCount(LONG* count) = 0;
};

KV_DECLARE_INTERFACE_ID(IEntityCollection, IID_IEntityCollection);
