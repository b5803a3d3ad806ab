// Feature definition objects: a snapshot of one feature's definition that the kind interfaces
// read and write. Setters change only the snapshot; the feature takes it in ModifyDefinition.
#pragma once

#include "host/api/IFeatureData.h"
#include "host/api/IModelDoc.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "host/model/features/FeatureSchema.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace kv::host {
class Document;
} // namespace kv::host

namespace kv::host::features {

/// What every definition holds, whatever its interface: the kind, the feature's type name and
/// the snapshot of its values and entity references.
class DefinitionCore {
public:
    DefinitionCore(Document* document, const KindSchema& kind, const FeatureData& feature);
    virtual ~DefinitionCore();

    const KindSchema& Kind() const { return kind_; }
    const std::wstring& TypeName() const { return typeName_; }
    /// The snapshot's values and references, as the definition now holds them.
    const std::map<std::wstring, FeatureValue>& Values() const { return values_; }
    const std::map<std::wstring, std::vector<EntityRef>>& References() const { return references_; }
    /// AccessSelections calls not yet balanced by ReleaseSelectionAccess.
    LONG AccessCount() const { return access_; }

    // ---- used by the generated members ----
    HRESULT ReadBool(const std::wstring& key, VARIANT_BOOL* out) const;
    HRESULT ReadShort(const std::wstring& key, short* out) const;
    HRESULT ReadInt(const std::wstring& key, int* out) const;
    HRESULT ReadLong(const std::wstring& key, LONG* out) const;
    HRESULT ReadDouble(const std::wstring& key, double* out) const;
    HRESULT ReadText(const std::wstring& key, BSTR* out) const;
    HRESULT WriteBool(const std::wstring& key, VARIANT_BOOL value);
    HRESULT WriteShort(const std::wstring& key, short value);
    HRESULT WriteInt(const std::wstring& key, int value);
    HRESULT WriteLong(const std::wstring& key, LONG value);
    HRESULT WriteDouble(const std::wstring& key, double value);
    HRESULT WriteText(const std::wstring& key, BSTR value);
    /// The first entity of reference list `key` with its kind (null and -1 when none): its
    /// selection type unless the kind answers another code for that list (EntityKindOf).
    HRESULT ReadEntity(const std::wstring& key, IDispatch** entity, LONG* kind) const;
    /// The code a single-entity getter of list `key` answers for an entity of `selectionType`;
    /// the selection type itself unless a kind says otherwise.
    virtual LONG EntityKindOf(const std::wstring& key, LONG selectionType) const;
    /// Entry `index` of reference list `key`; E_INVALIDARG past its end.
    HRESULT ReadEntityAt(const std::wstring& key, LONG index, IDispatch** entity, LONG* kind) const;
    /// Replaces reference list `key` by the one entity (none for null).
    HRESULT WriteEntity(const std::wstring& key, IDispatch* entity);
    HRESULT ReadEntityCount(const std::wstring& key, LONG* count) const;
    /// The entities of list `key` as an array of IDispatch (VT_EMPTY when none).
    HRESULT ReadEntities(const std::wstring& key, VARIANT* entities) const;
    /// Replaces list `key` by the entities of an array (or one object); E_INVALIDARG when an
    /// element is not an entity of the document.
    HRESULT WriteEntities(const std::wstring& key, const VARIANT& entities);
    /// The selection types of list `key`, as an array of longs.
    HRESULT ReadEntityKinds(const std::wstring& key, VARIANT* kinds) const;
    /// A number array value ("SkippedInstances"); empty when absent.
    std::vector<double> Numbers(const std::wstring& key) const;
    void SetNumbers(const std::wstring& key, std::vector<double> numbers);
    /// A value stored under a name outside the schema (hole dimensions); null when absent.
    const FeatureValue* Stored(const std::wstring& key) const;
    void Store(const std::wstring& key, FeatureValue value) { values_[key] = std::move(value); }
    std::vector<EntityRef> ReferencesOf(const std::wstring& key) const;
    void SetReferences(const std::wstring& key, std::vector<EntityRef> refs);
    /// The reference naming `entity`; false when it is no entity of the document.
    bool Refer(IDispatch* entity, EntityRef* ref) const;
    /// The entity `ref` names in the model now (one reference), or null.
    IDispatch* Live(const EntityRef& ref) const;

protected:
    /// The document the definition's feature lives in, as the automation sees it; null for a
    /// definition without one.
    IModelDoc2* DocumentInterface() const { return documentReference_.Get(); }
    /// The first access rolls the model back to before the feature, so that the entities it was
    /// made from exist; the last release rolls it forward again.
    HRESULT Access(IDispatch* document, VARIANT_BOOL* granted);
    HRESULT Release();

private:
    /// The stored value or the default of its row; false for a name the kind does not have.
    bool Lookup(const std::wstring& key, FeatureValue* value) const;
    /// True when the kind lets callers write `key`.
    bool Writable(const std::wstring& key) const;
    HRESULT Write(const std::wstring& key, FeatureValue value);
    /// The live entities of a reference list (unresolvable entries are left out), one reference each.
    std::vector<std::pair<IDispatch*, LONG>> Resolve(const std::wstring& key) const;

    Document* document_;
    /// Keeps the document object alive while the definition is (a closed one resolves nothing).
    kv::ComPtr<IModelDoc2> documentReference_;
    const KindSchema& kind_;
    std::wstring typeName_;
    std::wstring featureName_;
    /// AccessSelections rolled the model back to before the feature.
    bool rolledBack_ = false;
    std::map<std::wstring, FeatureValue> values_;
    std::map<std::wstring, std::vector<EntityRef>> references_;
    LONG access_ = 0;
};

/// A definition object answering the chain of interface I.
template <class I> class DefinitionObject : public HostObject<I>, public DefinitionCore {
public:
    DefinitionObject(Document* document, const KindSchema& kind, const FeatureData& feature)
        : HostObject<I>("definition"), DefinitionCore(document, kind, feature) {}

    HRESULT AccessSelections(IDispatch* document, IDispatch*, VARIANT_BOOL* granted) override {
        return Guarded(
            [&] { return this->Log("AccessSelections", Access(document, granted), AccessCount()); });
    }
    HRESULT ReleaseSelectionAccess() override {
        return Guarded([&] { return this->Log("ReleaseSelectionAccess", Release(), AccessCount()); });
    }
};

} // namespace kv::host::features

// ---- implementation of the schema rows over DefinitionCore ----

#define KV_FD_IMPL_V(Name, Type, Access, Default, Range) KV_FD_IMPL_V_##Access(Name, Type)
#define KV_FD_IMPL_V_r(Name, Type)                                                                           \
    HRESULT get_##Name(KV_FD_TYPE_##Type* value) override {                                                  \
        return ::kv::host::Guarded([&] { return Read##Type(L## #Name, value); });                            \
    }
#define KV_FD_IMPL_V_rw(Name, Type)                                                                          \
    KV_FD_IMPL_V_r(Name, Type) HRESULT put_##Name(KV_FD_TYPE_##Type value) override {                        \
        return ::kv::host::Guarded([&] { return Write##Type(L## #Name, value); });                           \
    }

#define KV_FD_IMPL_D(Name, Type, Access, Default, Range) KV_FD_IMPL_D_##Access(Name, Type)
#define KV_FD_IMPL_D_r(Name, Type)                                                                           \
    HRESULT get_##Name(VARIANT_BOOL first, KV_FD_TYPE_##Type* value) override {                              \
        return ::kv::host::Guarded(                                                                          \
            [&] { return Read##Type(::kv::host::features::DirectionKey(L## #Name, first), value); });        \
    }
#define KV_FD_IMPL_D_rw(Name, Type)                                                                          \
    KV_FD_IMPL_D_r(Name, Type) HRESULT put_##Name(VARIANT_BOOL first, KV_FD_TYPE_##Type value) override {    \
        return ::kv::host::Guarded(                                                                          \
            [&] { return Write##Type(::kv::host::features::DirectionKey(L## #Name, first), value); });       \
    }

#define KV_FD_IMPL_I(Name, Type, Access, Default, Range, First, Count) KV_FD_IMPL_I_##Access(Name, Type)
#define KV_FD_IMPL_I_r(Name, Type)                                                                           \
    HRESULT get_##Name(LONG index, KV_FD_TYPE_##Type* value) override {                                      \
        return ::kv::host::Guarded(                                                                          \
            [&] { return Read##Type(::kv::host::features::IndexKey(L## #Name, index), value); });            \
    }
#define KV_FD_IMPL_I_rw(Name, Type)                                                                          \
    KV_FD_IMPL_I_r(Name, Type) HRESULT put_##Name(LONG index, KV_FD_TYPE_##Type value) override {            \
        return ::kv::host::Guarded(                                                                          \
            [&] { return Write##Type(::kv::host::features::IndexKey(L## #Name, index), value); });           \
    }

#define KV_FD_IMPL_E(Name)                                                                                   \
    HRESULT Get##Name(IDispatch** entity, LONG* kind) override {                                             \
        return ::kv::host::Guarded([&] { return ReadEntity(L## #Name, entity, kind); });                     \
    }                                                                                                        \
    HRESULT Set##Name(IDispatch* entity) override {                                                          \
        return ::kv::host::Guarded([&] { return WriteEntity(L## #Name, entity); });                          \
    }
#define KV_FD_IMPL_ED(Name)                                                                                  \
    HRESULT Get##Name(VARIANT_BOOL first, IDispatch** entity, LONG* kind) override {                         \
        return ::kv::host::Guarded(                                                                          \
            [&] { return ReadEntity(::kv::host::features::DirectionKey(L## #Name, first), entity, kind); }); \
    }                                                                                                        \
    HRESULT Set##Name(VARIANT_BOOL first, IDispatch* entity) override {                                      \
        return ::kv::host::Guarded(                                                                          \
            [&] { return WriteEntity(::kv::host::features::DirectionKey(L## #Name, first), entity); });      \
    }
#define KV_FD_IMPL_L(Name, CountName)                                                                        \
    HRESULT Get##CountName(LONG* count) override {                                                           \
        return ::kv::host::Guarded([&] { return ReadEntityCount(L## #Name, count); });                       \
    }                                                                                                        \
    HRESULT Get##Name(VARIANT* entities) override {                                                          \
        return ::kv::host::Guarded([&] { return ReadEntities(L## #Name, entities); });                       \
    }                                                                                                        \
    HRESULT Set##Name(VARIANT entities) override {                                                           \
        return ::kv::host::Guarded([&] { return WriteEntities(L## #Name, entities); });                      \
    }

/// Implements the members of a kind list inside a class derived from DefinitionCore.
#define KV_FD_IMPLEMENT(LIST)                                                                                \
    LIST(KV_FD_IMPL_V, KV_FD_IMPL_D, KV_FD_IMPL_I, KV_FD_IMPL_E, KV_FD_IMPL_ED, KV_FD_IMPL_L)
