// A configuration of a part or assembly.
#pragma once

#include "host/api/iids.h"

struct IConfiguration : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// Renames; an empty name, one already used or one with "@" or "/" answers E_INVALIDARG.
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_AlternateName(BSTR* name) = 0;
    virtual HRESULT get_Comment(BSTR* comment) = 0;
    virtual HRESULT get_Description(BSTR* description) = 0;
    /// The configurations derived from this one (VT_ARRAY | VT_DISPATCH; VT_EMPTY when none).
    virtual HRESULT GetChildren(VARIANT* children) = 0;
    /// The configuration this one derives from (null for a top-level one).
    virtual HRESULT GetParent(IConfiguration** parent) = 0;
    /// The root component of an assembly configuration; null for parts.
    virtual HRESULT GetRootComponent(IDispatch** component) = 0;
    /// The model configuration the component `name` (its instance name, its instance path
    /// "Sub-1/Part-2" or its select name "Part-2@Sub-1") shows in this assembly configuration;
    /// "" when it names none of its own. E_INVALIDARG for an unknown component or a part.
    virtual HRESULT GetComponentConfiguration(BSTR name, BSTR* configuration) = 0;
};

KV_DECLARE_INTERFACE_ID(IConfiguration, IID_IConfiguration);
