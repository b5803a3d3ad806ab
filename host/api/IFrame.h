// The application's main frame.
#pragma once

#include "host/api/IFrameElement.h"

struct IFrame : IDispatch {
    using ChainBase = IDispatch;
    /// The frame's status element; the same object on every call.
    virtual HRESULT GetStatusElement(IFrameElement** element) = 0;
};

KV_DECLARE_INTERFACE_ID(IFrame, IID_IFrame);
