/*
 * Holds, for the whole process, the callbacks through which geometry reaches its document, and a
 * table of display state per document. A setter replaces its callback and the matching getter
 * returns a reference to the same slot, so a caller tests it for emptiness before calling it.
 * Overrides and text items are filed under the document's pointer, read back as borrowed pointers
 * and dropped by ClearEntityDisplay. VariantToObjects stands apart: it unpacks an array argument
 * into plain interface pointers.
 */
#include "host/geometry/EntitySelection.h"

#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <map>

namespace kv::host {

namespace {

// A function-local static is built on first use, so a hook can be installed during static
// initialisation without depending on the order in which files are initialised.
EntitySelectionHook& Hook() {
    static EntitySelectionHook hook;
    return hook;
}

OwningFeatureHook& FeatureHook() {
    static OwningFeatureHook hook;
    return hook;
}

} // namespace

namespace {

/// One document's display state; the entries hold their entities and items alive until cleared.
struct EntityDisplay {
    std::vector<std::pair<kv::ComPtr<IDispatch>, DisplayOverride>> overrides;
    std::vector<std::pair<kv::ComPtr<IDispatch>, kv::ComPtr<IDispatch>>> textItems;
};

// The key is a bare pointer that holds no reference, so a document's entry has to be cleared
// before its address can belong to another document.
std::map<IDispatch*, EntityDisplay>& Displays() {
    static std::map<IDispatch*, EntityDisplay> displays;
    return displays;
}

} // namespace

void SetDisplayOverride(IDispatch* owner, IDispatch* entity, const DisplayOverride& colour, bool on) {
    if (!owner || !entity)
        return;
    auto& overrides = Displays()[owner].overrides;
    // Dropping the old entry first keeps one override per entity; setting an entity again
    // therefore moves it to the end of the list.
    std::erase_if(overrides, [entity](const auto& entry) { return entry.first.Get() == entity; });
    if (on)
        overrides.emplace_back(kv::ComPtr<IDispatch>(entity), colour);
}

std::vector<std::pair<IDispatch*, DisplayOverride>> DisplayOverridesOf(IDispatch* owner) {
    std::vector<std::pair<IDispatch*, DisplayOverride>> out;
    // find leaves the map alone, where operator[] would add an empty entry for a document that was
    // merely asked about.
    auto found = Displays().find(owner);
    if (found != Displays().end())
        for (const auto& [entity, colour] : found->second.overrides)
            out.emplace_back(entity.Get(), colour);
    return out;
}

LONG AttachTextItem(IDispatch* owner, IDispatch* entity, IDispatch* item) {
    if (!owner || !entity || !item)
        return -1;
    auto& items = Displays()[owner].textItems;
    // The match is on the item alone, whatever entity it was attached to. With A and B attached,
    // attaching A again leaves B, A and answers 1.
    std::erase_if(items, [item](const auto& entry) { return entry.second.Get() == item; });
    items.emplace_back(kv::ComPtr<IDispatch>(entity), kv::ComPtr<IDispatch>(item));
    return LONG(items.size()) - 1;
}

std::vector<std::pair<IDispatch*, IDispatch*>> TextItemsOf(IDispatch* owner) {
    std::vector<std::pair<IDispatch*, IDispatch*>> out;
    auto found = Displays().find(owner);
    if (found != Displays().end())
        for (const auto& [entity, item] : found->second.textItems)
            out.emplace_back(entity.Get(), item.Get());
    return out;
}

void ClearEntityDisplay(IDispatch* owner) {
    // The entries may hold the last references to objects whose release reaches back here.
    EntityDisplay gone;
    // `gone` is destroyed after the entry has left the map, so a call that comes back during those
    // releases finds no entry for this owner.
    auto found = Displays().find(owner);
    if (found == Displays().end())
        return;
    gone = std::move(found->second);
    Displays().erase(found);
}

void SetOwningFeatureHook(OwningFeatureHook hook) {
    FeatureHook() = std::move(hook);
}

const OwningFeatureHook& GetOwningFeatureHook() {
    return FeatureHook();
}

static BodyVisibilityHook& VisibilityHook() {
    static BodyVisibilityHook hook;
    return hook;
}

void SetBodyVisibilityHook(BodyVisibilityHook hook) {
    VisibilityHook() = std::move(hook);
}

const BodyVisibilityHook& GetBodyVisibilityHook() {
    return VisibilityHook();
}

static BodyFeaturesHook& FeaturesHook() {
    static BodyFeaturesHook hook;
    return hook;
}

void SetBodyFeaturesHook(BodyFeaturesHook hook) {
    FeaturesHook() = std::move(hook);
}

const BodyFeaturesHook& GetBodyFeaturesHook() {
    return FeaturesHook();
}

static BodyDisplayHook& DisplayHook() {
    static BodyDisplayHook hook;
    return hook;
}

void SetBodyDisplayHook(BodyDisplayHook hook) {
    DisplayHook() = std::move(hook);
}

const BodyDisplayHook& GetBodyDisplayHook() {
    return DisplayHook();
}

void SetEntitySelectionHook(EntitySelectionHook hook) {
    Hook() = std::move(hook);
}

const EntitySelectionHook& GetEntitySelectionHook() {
    return Hook();
}

bool VariantToObjects(const VARIANT& value, std::vector<IUnknown*>* out) {
    const VARIANT* v = &value;
    // The array may arrive inside a VARIANT passed by reference; one such level is followed.
    if (V_VT(v) == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    if (!(V_VT(v) & VT_ARRAY))
        return false;
    const VARTYPE type = V_VT(v) & ~(VT_ARRAY | VT_BYREF);
    SAFEARRAY* array = (V_VT(v) & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : V_ARRAY(v);
    if (!array || SafeArrayGetDim(array) != 1)
        return false;
    // The starting values describe an empty range, and an empty array answers true with an empty
    // list. The lower bound need not be 0: bounds 1 to 3 give three elements.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    // Collected apart from `out`, so that an element refused halfway leaves the caller's list as
    // it was. Null pointers in the array are passed on as null.
    std::vector<IUnknown*> result;
    for (LONG i = low; i <= high; ++i) {
        void* element = nullptr;
        if (FAILED(SafeArrayPtrOfIndex(array, &i, &element)))
            return false;
        if (type == VT_DISPATCH || type == VT_UNKNOWN) {
            result.push_back(*static_cast<IUnknown**>(element));
        } else if (type == VT_VARIANT) {
            const VARIANT* item = static_cast<VARIANT*>(element);
            if (V_VT(item) != VT_DISPATCH && V_VT(item) != VT_UNKNOWN)
                return false;
            // IDispatch derives from IUnknown, so both pointer kinds are read through the same
            // slot of the union.
            result.push_back(V_UNKNOWN(item));
        } else {
            return false;
        }
    }
    *out = std::move(result);
    return true;
}

} // namespace kv::host
