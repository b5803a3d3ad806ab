// The configuration manager of a document.
#pragma once

#include "host/api/IConfiguration.h"

struct IConfigurationManager : IDispatch {
    using ChainBase = IDispatch;
    /// Adds a configuration (options 64: derived from `parent`, or from the active one when
    /// `parent` is empty) and makes it active.
    virtual HRESULT AddConfiguration(BSTR name, BSTR comment, BSTR alternateName, LONG options, BSTR parent,
                                     BSTR description, IConfiguration** configuration) = 0;
    /// Null (S_OK) for an unknown name.
    virtual HRESULT GetConfigurationByName(BSTR name, IConfiguration** configuration) = 0;
    virtual HRESULT get_ActiveConfiguration(IConfiguration** configuration) = 0;
};

KV_DECLARE_INTERFACE_ID(IConfigurationManager, IID_IConfigurationManager);
