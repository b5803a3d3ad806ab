/*
 * Keeps a copy of one feature's values and entity references and serves typed reads and writes of
 * it by key. Scalar reads go through Lookup, which falls back from the stored value to the
 * schema's default, and then convert the result; scalar writes pass the schema's read-only check
 * and change the copy, not the feature. Entities are stored as references and turned into live
 * objects through the document on each read, so every pointer from Resolve has to be released.
 * Access and Release form a counted pair that keeps the model rolled back to the feature between
 * the outermost calls.
 */
#include "host/model/features/Definition.h"

#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/model/features/EntityReferences.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cmath>

namespace kv::host::features {

namespace {

// Follows one level of VT_BYREF | VT_VARIANT, the form in which some clients pass a VARIANT. With
// a null pointer inside, the outer value is returned and VariantToObjects then rejects it by its
// type.
const VARIANT& Deref(const VARIANT& value) {
    return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal ? *value.pvarVal : value;
}

/// The objects of an array of VT_DISPATCH, VT_UNKNOWN or VT_VARIANT elements, or of one object
/// (borrowed); an empty or null VARIANT gives none. False for anything else.
bool VariantToObjects(const VARIANT& given, std::vector<kv::ComPtr<IDispatch>>* objects) {
    const VARIANT& value = Deref(given);
    objects->clear();
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return true;
    // Stores a reference of its own, so the loop below can release or clear each element straight
    // away. A null object counts as a failure, not as an empty entry.
    auto take = [&](IUnknown* object) {
        if (!object)
            return false;
        kv::ComPtr<IDispatch> dispatch;
        if (FAILED(object->QueryInterface(IID_IDispatch,
                                          reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf()))))
            return false;
        objects->push_back(dispatch);
        return true;
    };
    if (value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN)
        return take(value.punkVal);
    if (!(value.vt & VT_ARRAY))
        return false;
    // The array may come directly or by reference; a missing one at either level counts as an
    // empty list.
    SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    if (!array)
        return true;
    VARTYPE type = VT_EMPTY;
    SafeArrayGetVartype(array, &type);
    // These starting bounds make the loop run zero times if the calls below do not set them. An
    // empty array therefore succeeds whatever its element type.
    LONG lower = 0;
    LONG upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        if (type == VT_VARIANT) {
            VARIANT element;
            VariantInit(&element);
            SafeArrayGetElement(array, &i, &element);
            // The element is a counted copy and must be cleared on failure too, so the result is
            // kept in `ok` and tested only after the clear. On a false return `objects` may
            // already hold earlier elements; callers discard it.
            bool ok = (element.vt == VT_DISPATCH || element.vt == VT_UNKNOWN) && take(element.punkVal);
            VariantClear(&element);
            if (!ok)
                return false;
        } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
            IUnknown* element = nullptr;
            SafeArrayGetElement(array, &i, &element);
            bool ok = take(element);
            if (element)
                element->Release();
            if (!ok)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

/// A stored value read as a number (bool, integer or real); false for a text or an array.
bool AsNumber(const FeatureValue& value, double* number) {
    if (const bool* flag = std::get_if<bool>(&value))
        *number = *flag ? 1.0 : 0.0;
    else if (const LONG* integer = std::get_if<LONG>(&value))
        *number = double(*integer);
    else if (const double* real = std::get_if<double>(&value))
        *number = *real;
    else
        return false;
    return true;
}

// Rounds to the nearest integer with halves away from zero: 2.5 gives 3 and -2.5 gives -3. A text
// or an array gives E_FAIL and leaves `out` alone.
template <class T> HRESULT ReadNumber(const FeatureValue& value, T* out) {
    double number = 0;
    if (!AsNumber(value, &number))
        return E_FAIL;
    *out = T(std::llround(number));
    return S_OK;
}

} // namespace

DefinitionCore::DefinitionCore(Document* document, const KindSchema& kind, const FeatureData& feature)
    : document_(document), kind_(kind), typeName_(feature.typeName), featureName_(feature.name),
      values_(feature.values), references_(feature.references) {
    if (document_)
        documentReference_ = document_->Interface();
    // The snapshot shows what the active configuration builds: its own values win.
    if (document_) {
        // If the feature stores 5 under a key and the active configuration stores 8, the copy
        // holds 8; keys that the configuration lacks keep the feature's value. The merge happens
        // once, so activating another configuration later does not change this object.
        auto own = feature.configurationValues.find(document_->ActiveConfigurationName());
        if (own != feature.configurationValues.end())
            for (const auto& [key, value] : own->second)
                values_[key] = value;
    }
}

// Ends a rollback that is still open when the object goes away without its last Release.
// `rolledBack_` is set only where `document_` is not null, so the flag alone is a sufficient test.
DefinitionCore::~DefinitionCore() {
    if (rolledBack_)
        document_->EditRollback(2, L"");
}

// The schema decides which keys exist: a key without a row fails even when `values_` holds it. A
// known key always yields a value, the stored one or the default, which can depend on the
// feature's type name.
bool DefinitionCore::Lookup(const std::wstring& key, FeatureValue* value) const {
    const ValueSchema* row = FindValue(kind_, key);
    if (!row)
        return false;
    auto found = values_.find(key);
    *value = found != values_.end() ? found->second : DefaultValue(*row, typeName_);
    return true;
}

bool DefinitionCore::Writable(const std::wstring& key) const {
    const ValueSchema* row = FindValue(kind_, key);
    return row && !row->readOnly;
}

// Unknown and read-only keys give the same E_INVALIDARG. Only the key is checked here, so the
// caller has to choose the Write method that matches the value's type.
HRESULT DefinitionCore::Write(const std::wstring& key, FeatureValue value) {
    if (!Writable(key))
        return E_INVALIDARG;
    values_[key] = std::move(value);
    return S_OK;
}

// The scalar reads share their answers: E_POINTER for a null `out`, E_INVALIDARG for an unknown
// key, E_FAIL for a value of another type. Truth is tested before any rounding, so a stored 0.4 is
// true here but 0 through ReadLong. True is given as 1.
HRESULT DefinitionCore::ReadBool(const std::wstring& key, VARIANT_BOOL* out) const {
    if (!out)
        return E_POINTER;
    FeatureValue value;
    double number = 0;
    if (!Lookup(key, &value))
        return E_INVALIDARG;
    if (!AsNumber(value, &number))
        return E_FAIL;
    *out = number != 0 ? 1 : 0;
    return S_OK;
}

HRESULT DefinitionCore::ReadShort(const std::wstring& key, short* out) const {
    if (!out)
        return E_POINTER;
    FeatureValue value;
    return Lookup(key, &value) ? ReadNumber(value, out) : E_INVALIDARG;
}

HRESULT DefinitionCore::ReadInt(const std::wstring& key, int* out) const {
    if (!out)
        return E_POINTER;
    FeatureValue value;
    return Lookup(key, &value) ? ReadNumber(value, out) : E_INVALIDARG;
}

HRESULT DefinitionCore::ReadLong(const std::wstring& key, LONG* out) const {
    if (!out)
        return E_POINTER;
    FeatureValue value;
    return Lookup(key, &value) ? ReadNumber(value, out) : E_INVALIDARG;
}

HRESULT DefinitionCore::ReadDouble(const std::wstring& key, double* out) const {
    if (!out)
        return E_POINTER;
    FeatureValue value;
    double number = 0;
    if (!Lookup(key, &value))
        return E_INVALIDARG;
    if (!AsNumber(value, &number))
        return E_FAIL;
    *out = number;
    return S_OK;
}

// Gives stored texts only; a number is not formatted and returns E_FAIL.
HRESULT DefinitionCore::ReadText(const std::wstring& key, BSTR* out) const {
    if (!out)
        return E_POINTER;
    FeatureValue value;
    if (!Lookup(key, &value))
        return E_INVALIDARG;
    const std::wstring* text = std::get_if<std::wstring>(&value);
    return text ? TextOut(*text, out) : E_FAIL;
}

// The comparison makes this a bool in the stored variant, so 1 and -1 are both kept as the same
// true.
HRESULT DefinitionCore::WriteBool(const std::wstring& key, VARIANT_BOOL value) {
    return Write(key, value != 0);
}
// Widened to LONG because that is the one integer type AsNumber looks for in a stored value.
HRESULT DefinitionCore::WriteShort(const std::wstring& key, short value) {
    return Write(key, LONG(value));
}
HRESULT DefinitionCore::WriteInt(const std::wstring& key, int value) {
    return Write(key, LONG(value));
}
HRESULT DefinitionCore::WriteLong(const std::wstring& key, LONG value) {
    return Write(key, value);
}
HRESULT DefinitionCore::WriteDouble(const std::wstring& key, double value) {
    return Write(key, value);
}
HRESULT DefinitionCore::WriteText(const std::wstring& key, BSTR value) {
    return Write(key, InText(value));
}

// Each pointer returned carries a reference the caller must release. References that no longer
// resolve are left out, so positions count live entities only: with three stored and the second
// gone, index 1 is the third.
std::vector<std::pair<IDispatch*, LONG>> DefinitionCore::Resolve(const std::wstring& key) const {
    std::vector<std::pair<IDispatch*, LONG>> live;
    auto found = references_.find(key);
    if (found == references_.end() || !document_)
        return live;
    for (const EntityRef& ref : found->second)
        if (IDispatch* entity = ResolveEntity(document_, ref))
            live.emplace_back(entity, ref.kind);
    return live;
}

HRESULT DefinitionCore::ReadEntity(const std::wstring& key, IDispatch** entity, LONG* kind) const {
    LONG selectionType = -1;
    const HRESULT hr = ReadEntityAt(key, 0, entity, &selectionType);
    // -1 means that the key has no live entity; it is passed on as it is and never mapped by
    // EntityKindOf.
    if (hr == S_OK && kind)
        *kind = selectionType == -1 ? -1 : EntityKindOf(key, selectionType);
    return hr;
}

LONG DefinitionCore::EntityKindOf(const std::wstring&, LONG selectionType) const {
    return selectionType;
}

// Index 0 is always allowed: with no live entity it gives S_OK, a null entity and kind -1. A
// negative index, or a higher one past the end, gives E_INVALIDARG and leaves both outputs
// untouched.
HRESULT DefinitionCore::ReadEntityAt(const std::wstring& key, LONG index, IDispatch** entity,
                                     LONG* kind) const {
    if (!entity)
        return E_POINTER;
    std::vector<std::pair<IDispatch*, LONG>> live = Resolve(key);
    HRESULT answer = S_OK;
    if (index < 0 || (index > 0 && std::size_t(index) >= live.size()))
        answer = E_INVALIDARG;
    else if (std::size_t(index) < live.size()) {
        *entity = live[std::size_t(index)].first;
        (*entity)->AddRef();
        if (kind)
            *kind = live[std::size_t(index)].second;
    } else {
        *entity = nullptr;
        if (kind)
            *kind = -1;
    }
    // Drops the reference Resolve took on every entity, on the error path as well; the one handed
    // out survives through its extra AddRef.
    for (auto& [object, type] : live)
        object->Release();
    return answer;
}

// Replaces the key's whole list by this one entity, and null removes the key. An entity the
// document cannot refer to is refused before the old list is touched.
HRESULT DefinitionCore::WriteEntity(const std::wstring& key, IDispatch* entity) {
    if (!entity) {
        references_.erase(key);
        return S_OK;
    }
    EntityRef ref;
    if (!document_ || !ReferEntity(document_, entity, &ref))
        return E_INVALIDARG;
    references_[key] = {ref};
    return S_OK;
}

HRESULT DefinitionCore::ReadEntityCount(const std::wstring& key, LONG* count) const {
    if (!count)
        return E_POINTER;
    std::vector<std::pair<IDispatch*, LONG>> live = Resolve(key);
    *count = LONG(live.size());
    for (auto& [object, type] : live)
        object->Release();
    return S_OK;
}

HRESULT DefinitionCore::ReadEntities(const std::wstring& key, VARIANT* entities) const {
    if (!entities)
        return E_POINTER;
    std::vector<std::pair<IDispatch*, LONG>> live = Resolve(key);
    std::vector<IDispatch*> objects;
    for (auto& [object, type] : live)
        objects.push_back(object);
    // VariantClear reads the old contents, so the caller must pass an initialised VARIANT. The
    // entities are released only after the array has been built from them.
    VariantClear(entities);
    ObjectsToVariant(objects, entities);
    for (IDispatch* object : objects)
        object->Release();
    return S_OK;
}

HRESULT DefinitionCore::WriteEntities(const std::wstring& key, const VARIANT& entities) {
    std::vector<kv::ComPtr<IDispatch>> objects;
    if (!VariantToObjects(entities, &objects))
        return E_INVALIDARG;
    // Collected apart from `references_`, so one entity that cannot be referred to refuses the
    // whole call and the old list stays. An empty list removes the key, as a null does in
    // WriteEntity.
    std::vector<EntityRef> refs;
    for (const kv::ComPtr<IDispatch>& object : objects) {
        EntityRef ref;
        if (!document_ || !ReferEntity(document_, object.Get(), &ref))
            return E_INVALIDARG;
        refs.push_back(ref);
    }
    if (refs.empty())
        references_.erase(key);
    else
        references_[key] = std::move(refs);
    return S_OK;
}

// Lists the stored kinds in the order in which ReadEntities lists the entities, so the two arrays
// match by index. Unlike ReadEntity, it does not pass them through EntityKindOf.
HRESULT DefinitionCore::ReadEntityKinds(const std::wstring& key, VARIANT* kinds) const {
    if (!kinds)
        return E_POINTER;
    std::vector<std::pair<IDispatch*, LONG>> live = Resolve(key);
    std::vector<LONG> types;
    for (auto& [object, type] : live) {
        types.push_back(type);
        object->Release();
    }
    VariantClear(kinds);
    LongsToVariant(types, kinds);
    return S_OK;
}

// Reads the copy directly, without the schema's default. A missing key and a value that is not an
// array both give an empty vector, which is why SetNumbers can erase the key for an empty one.
std::vector<double> DefinitionCore::Numbers(const std::wstring& key) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return {};
    const std::vector<double>* numbers = std::get_if<std::vector<double>>(&found->second);
    return numbers ? *numbers : std::vector<double>();
}

void DefinitionCore::SetNumbers(const std::wstring& key, std::vector<double> numbers) {
    if (numbers.empty())
        values_.erase(key);
    else
        values_[key] = std::move(numbers);
}

// Null tells a value that was never stored from one that equals the default, which Lookup cannot
// do. The pointer leads into the copy, so use it before that key is written or erased.
const FeatureValue* DefinitionCore::Stored(const std::wstring& key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

// Gives the references as stored, including those that Resolve would leave out because they no
// longer resolve.
std::vector<EntityRef> DefinitionCore::ReferencesOf(const std::wstring& key) const {
    auto found = references_.find(key);
    return found == references_.end() ? std::vector<EntityRef>() : found->second;
}

void DefinitionCore::SetReferences(const std::wstring& key, std::vector<EntityRef> refs) {
    if (refs.empty())
        references_.erase(key);
    else
        references_[key] = std::move(refs);
}

bool DefinitionCore::Refer(IDispatch* entity, EntityRef* ref) const {
    return entity && document_ && ReferEntity(document_, entity, ref);
}

// As with Resolve, the entity comes with a reference that the caller releases; null when it does
// not resolve or there is no document.
IDispatch* DefinitionCore::Live(const EntityRef& ref) const {
    return document_ ? ResolveEntity(document_, ref) : nullptr;
}

// Calls nest, and only the first one moves the rollback bar: after two calls the first Release
// changes nothing and the second restores the model. Access is granted even when no rollback took
// place.
HRESULT DefinitionCore::Access(IDispatch* document, VARIANT_BOOL* granted) {
    if (!document)
        return E_INVALIDARG;
    if (++access_ == 1 && document_) {
        // Only a top-level feature the bar is after can be rolled back to.
        std::vector<Feature*> topLevel = document_->Features(true);
        Feature* feature = document_->FeatureNamed(featureName_);
        bool topFeature = feature && std::find(topLevel.begin(), topLevel.end(), feature) != topLevel.end();
        // A feature that is already rolled back leaves `rolledBack_` false, so the matching
        // Release does not move a bar that this object did not set.
        if (topFeature && !document_->IsRolledBack(feature))
            rolledBack_ = document_->EditRollback(3, featureName_);
    }
    if (granted)
        *granted = 1;
    return S_OK;
}

HRESULT DefinitionCore::Release() {
    if (access_ == 0)
        return E_FAIL;
    if (--access_ == 0 && rolledBack_) {
        // Cleared before the call, so the destructor does not end the same rollback a second time.
        rolledBack_ = false;
        document_->EditRollback(2, L"");
    }
    return S_OK;
}

} // namespace kv::host::features
