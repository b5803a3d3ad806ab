// Attribute definitions and their instances: a named set of typed parameters that an entity
// carries, kept with its document and carried by copies of its body.
#pragma once

#include "host/api/IEntity.h"

/// Parameter types of AddParameter.
namespace kv::host::parameter_type {
inline constexpr LONG kInteger = 2001;
inline constexpr LONG kText = 2002;
inline constexpr LONG kDouble = 2003;
} // namespace kv::host::parameter_type

/// One parameter of an attribute instance.
struct IParameter : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_DoubleValue(double* value) = 0;
    /// 1 when stored (a text parameter refuses with 0).
    virtual HRESULT put_DoubleValue(double value, VARIANT_BOOL* done) = 0;
    /// The value as text: a number in its shortest exact form, or the text itself.
    virtual HRESULT get_Text(BSTR* text) = 0;
};

KV_DECLARE_INTERFACE_ID(IParameter, IID_IParameter);

/// An instance of a definition on one entity.
struct IAttribute : IDispatch {
    using ChainBase = IDispatch;
    /// The definition's name.
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// Null (S_FALSE) for a name the definition does not have.
    virtual HRESULT GetParameter(BSTR name, IParameter** parameter) = 0;
    /// Takes the instance off its entity; 1 when it was there.
    virtual HRESULT Delete(VARIANT_BOOL option, VARIANT_BOOL* done) = 0;
};

KV_DECLARE_INTERFACE_ID(IAttribute, IID_IAttribute);

/// A definition made through IKelvane::DefineAttribute: parameters are added, then it is
/// registered, then instances can be put on entities. Definitions are application-wide by name.
struct IAttributeDef : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// Adds a parameter (type 2001 integer, 2002 text, 2003 double) before Register; 0 after it
    /// or for a name already added.
    virtual HRESULT AddParameter(BSTR name, LONG reserved, LONG type, LONG option, VARIANT_BOOL* done) = 0;
    /// 1 the first time; the parameters are fixed from then on.
    virtual HRESULT Register(VARIANT_BOOL* done) = 0;
    /// Puts an instance on `entity` (one per entity and definition: an existing one is replaced),
    /// its numbers 0 and texts empty; null before Register or for an entity that keeps no
    /// attributes.
    virtual HRESULT CreateInstance(IDispatch* document, IDispatch* entity, BSTR name, LONG options,
                                   IAttribute** instance) = 0;
};

KV_DECLARE_INTERFACE_ID(IAttributeDef, IID_IAttributeDef);
