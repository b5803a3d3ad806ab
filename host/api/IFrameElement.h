// A text element of the main frame (the status element carries loader notifications).
#pragma once

#include "host/api/iids.h"

struct IFrameElement : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_Text(BSTR* text) = 0;
    virtual HRESULT put_Text(BSTR text) = 0;
};

KV_DECLARE_INTERFACE_ID(IFrameElement, IID_IFrameElement);
