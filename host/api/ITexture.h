// A texture a feature wears: its image name, scale, angle and option.
#pragma once

#include "host/api/iids.h"
#include "platform/com/Unknown.h"

struct ITexture : IDispatch {
    using ChainBase = IDispatch;
    /// The image's name as given to SetTexture.
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// The image the texture comes from: `found` 1 and its name.
    virtual HRESULT GetSource(BSTR* name, VARIANT_BOOL* found) = 0;
    virtual HRESULT get_Scale(double* scale) = 0;
    /// Degrees.
    virtual HRESULT get_Angle(double* angle) = 0;
    virtual HRESULT get_Option(VARIANT_BOOL* option) = 0;
};

KV_DECLARE_INTERFACE_ID(ITexture, IID_ITexture);
