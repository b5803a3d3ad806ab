// Feature definitions: the common protocol of every kind and the schema vocabulary the kind
// interfaces (host/api/features/) are written in. A kind is one list of schema rows; the same list
// declares the interface members here and gives the host their implementation, defaults, valid
// ranges and late-bound names.
#pragma once

#include "host/api/iids.h"
#include "host/api/iids_features.h"
#include "platform/com/Unknown.h"

/// What every feature definition answers, whatever its kind.
struct IFeatureData : IDispatch {
    using ChainBase = IDispatch;
    /// Grants access to the definition's entities for `document` (its IModelDoc2 or extension):
    /// the first call rolls the part back to before the feature, so that the entities it was made
    /// from exist, until the last ReleaseSelectionAccess. The entity getters answer without it too
    /// (from the finished part). 1 when granted. Each call is counted.
    virtual HRESULT AccessSelections(IDispatch* document, IDispatch* component, VARIANT_BOOL* granted) = 0;
    /// Ends one AccessSelections.
    virtual HRESULT ReleaseSelectionAccess() = 0;
};

KV_DECLARE_INTERFACE_ID(IFeatureData, IID_IFeatureData);

// ---- schema rows ----
//
// A kind list is a macro taking the six row macros below, in this order:
//   V(Name, Type, Access, Default, Range)               one value: get_Name(T*) and, when rw, put_Name(T)
//   D(Name, Type, Access, Default, Range)               per direction or side: get_Name(VARIANT_BOOL first,
//   T*);
//                                                       first is -1 or 1 for the first, 0 for the second
//   I(Name, Type, Access, Default, Range, First, Count) by index First … First+Count-1: get_Name(LONG, T*)
//   E(Name)                                             one entity: GetName(IDispatch**, LONG* kind),
//   SetName(IDispatch*) ED(Name)                                            one entity per direction:
//   GetName(VARIANT_BOOL, IDispatch**, LONG*) L(Name, CountName)                                  entity
//   list: GetCountName(LONG*), GetName(VARIANT*), SetName(VARIANT)
// Type is Bool (VARIANT_BOOL), Short, Int, Long, Double or Text (BSTR); Access is r or rw. Range is
// ANY, FLAG, NONNEG (>= 0), POS (> 0), COUNT (an instance count, >= 1), CLOSED(a, b) or OPEN(a, b).

#define KV_FD_TYPE_Bool VARIANT_BOOL
#define KV_FD_TYPE_Short short
#define KV_FD_TYPE_Int int
#define KV_FD_TYPE_Long LONG
#define KV_FD_TYPE_Double double
#define KV_FD_TYPE_Text BSTR

#define KV_FD_DECLARE_V(Name, Type, Access, Default, Range) KV_FD_DECLARE_V_##Access(Name, KV_FD_TYPE_##Type)
#define KV_FD_DECLARE_V_r(Name, T) virtual HRESULT get_##Name(T* value) = 0;
#define KV_FD_DECLARE_V_rw(Name, T) KV_FD_DECLARE_V_r(Name, T) virtual HRESULT put_##Name(T value) = 0;

#define KV_FD_DECLARE_D(Name, Type, Access, Default, Range) KV_FD_DECLARE_D_##Access(Name, KV_FD_TYPE_##Type)
#define KV_FD_DECLARE_D_r(Name, T) virtual HRESULT get_##Name(VARIANT_BOOL first, T* value) = 0;
#define KV_FD_DECLARE_D_rw(Name, T)                                                                          \
    KV_FD_DECLARE_D_r(Name, T) virtual HRESULT put_##Name(VARIANT_BOOL first, T value) = 0;

#define KV_FD_DECLARE_I(Name, Type, Access, Default, Range, First, Count)                                    \
    KV_FD_DECLARE_I_##Access(Name, KV_FD_TYPE_##Type)
#define KV_FD_DECLARE_I_r(Name, T) virtual HRESULT get_##Name(LONG index, T* value) = 0;
#define KV_FD_DECLARE_I_rw(Name, T)                                                                          \
    KV_FD_DECLARE_I_r(Name, T) virtual HRESULT put_##Name(LONG index, T value) = 0;

#define KV_FD_DECLARE_E(Name)                                                                                \
    virtual HRESULT Get##Name(IDispatch** entity, LONG* kind) = 0;                                           \
    virtual HRESULT Set##Name(IDispatch* entity) = 0;
#define KV_FD_DECLARE_ED(Name)                                                                               \
    virtual HRESULT Get##Name(VARIANT_BOOL first, IDispatch** entity, LONG* kind) = 0;                       \
    virtual HRESULT Set##Name(VARIANT_BOOL first, IDispatch* entity) = 0;
#define KV_FD_DECLARE_L(Name, CountName)                                                                     \
    virtual HRESULT Get##CountName(LONG* count) = 0;                                                         \
    virtual HRESULT Get##Name(VARIANT* entities) = 0;                                                        \
    virtual HRESULT Set##Name(VARIANT entities) = 0;

/// Declares the members of a kind list inside its interface.
#define KV_FD_DECLARE(LIST)                                                                                  \
    LIST(KV_FD_DECLARE_V, KV_FD_DECLARE_D, KV_FD_DECLARE_I, KV_FD_DECLARE_E, KV_FD_DECLARE_ED,               \
         KV_FD_DECLARE_L)
