// One numbered setting of a document, read and changed as a unit: readied, set, then committed.
#pragma once

#include "host/api/iids.h"

struct IDocOption : IDispatch {
    using ChainBase = IDispatch;
    /// Readies the setting for a change (recorded).
    virtual HRESULT Prepare() = 0;
    /// The pending value when one was set, else the document's value (default off).
    virtual HRESULT get_On(VARIANT_BOOL* on) = 0;
    /// Holds the value until Commit.
    virtual HRESULT put_On(VARIANT_BOOL on) = 0;
    /// Writes a pending value into the document's settings; nothing when none is pending.
    virtual HRESULT Commit() = 0;
};

KV_DECLARE_INTERFACE_ID(IDocOption, IID_IDocOption);
