// A part document.
#pragma once

#include "host/api/IModelDoc.h"

struct IPartDoc : IModelDoc2 {
    using ChainBase = IModelDoc2;
    /// Case-sensitive; null (S_OK) when no feature has that name.
    virtual HRESULT FeatureByName(BSTR name, IFeature** feature) = 0;
};

KV_DECLARE_INTERFACE_ID(IPartDoc, IID_IPartDoc);
