// The usage sink the application answers beside its own chain.
#pragma once

#include "host/api/iids.h"

/// Receives usage records; the host appends each text to its usage log.
struct IUsageSink : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT RecordUsage(BSTR record) = 0;
};

KV_DECLARE_INTERFACE_ID(IUsageSink, IID_IUsageSink);
