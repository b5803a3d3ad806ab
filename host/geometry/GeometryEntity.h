// The IEntity half every geometry object shares: type codes, text attributes, owner, selection.
#pragma once

#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/geometry/EntitySelection.h"
#include "host/model/AttributeDefinitions.h"
#include "host/model/EntityAttributes.h"
#include "host/model/HostObject.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <string>

namespace kv::host {

/// The values of one entity's text attributes by attribute id; they travel with copies.
using AttributeValues = std::map<LONG, std::wstring>;

/// Entity type codes of the objects that have none among the selectable ones.
enum GeometryEntityType : LONG {
    kEntityEdge = 1,
    kEntityFace = 2,
    kEntityVertex = 3,
    kEntityBody = 76,
    // GetSelectionType answers 0 for the codes from here on.
    kEntityLoop = 201,
    kEntityCoEdge = 202,
    kEntityCurve = 203,
    kEntitySurface = 204,
};

// Implements the entity calls once for the classes that derive from it with their own interface
// chain. A derived class supplies the attribute storage through Attributes and may override Alive,
// Owner, OwnerTitle and OwningComponent; the calls here combine those answers with the installed
// hooks. Wherever the entity is passed on, `this` is cast to Chain and then to IDispatch, so that
// the same object is known by the same pointer in the display table and the hooks.
template <class Chain> class GeometryEntity : public HostObject<Chain> {
public:
    HRESULT GetType(LONG* type) override {
        if (!type)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        *type = entityType_;
        return S_OK;
    }
    // Codes outside the four selectable kinds are reported as 0: a face answers 2 here and in
    // GetType, while a loop answers 201 there and 0 here.
    HRESULT GetSelectionType(LONG* type) override {
        if (!type)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        *type = entityType_ == kEntityEdge || entityType_ == kEntityFace || entityType_ == kEntityVertex ||
                        entityType_ == kEntityBody
                    ? entityType_
                    : 0;
        return S_OK;
    }
    HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) override {
        return Selection(true, append, mark, nullptr, selected);
    }
    HRESULT SelectWithData(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override {
        // The mark is passed as 0 on this path; whatever `data` carries is left to the hook to
        // read.
        return Selection(true, append, 0, data, selected);
    }
    HRESULT DeSelect(VARIANT_BOOL* done) override { return Selection(false, 0, 0, nullptr, done); }
    HRESULT AttachTextItem(LONG, LONG, IDispatch* item, LONG* index) override {
        if (!index)
            return E_POINTER;
        // An entity without an owner has no document to file the item under. These checks also
        // rule out the null arguments for which the free function would answer -1.
        if (!Alive() || !item || !Owner())
            return E_FAIL;
        *index = kv::host::AttachTextItem(Owner(), static_cast<IDispatch*>(static_cast<Chain*>(this)), item);
        return S_OK;
    }
    HRESULT GetComponent(IDispatch** component) override {
        if (!component)
            return E_POINTER;
        *component = nullptr;
        if (!Alive())
            return E_FAIL;
        return HandOut(OwningComponent(), component);
    }
    // S_OK with a null feature is the normal answer for an entity that is not a face, when no hook
    // is installed, or when the hook finds no feature.
    HRESULT GetFeature(IFeature** feature) override {
        if (!feature)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        *feature = nullptr;
        const OwningFeatureHook& hook = GetOwningFeatureHook();
        if (hook && entityType_ == kEntityFace) {
            kv::ComPtr<IDispatch> owning;
            // The hook's result comes with one reference, which Attach takes over without adding
            // another. QueryInterface gives the caller a reference of its own, and the hook's is
            // released at the end of this block.
            owning.Attach(hook(Owner(), static_cast<IDispatch*>(static_cast<Chain*>(this))));
            if (owning)
                owning->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature));
        }
        return S_OK;
    }
    // Names are defined apart from this entity's values, so the call does not ask whether the
    // entity is alive. A null name is treated as an empty one.
    HRESULT DefineAttribute(BSTR name, LONG* id) override {
        if (!id)
            return E_POINTER;
        *id = DefineAttributeName(name ? std::wstring(name) : std::wstring());
        return S_OK;
    }
    HRESULT SetAttributeText(LONG id, BSTR text) override {
        return Guarded([&]() -> HRESULT {
            if (!IsAttributeId(id))
                return E_INVALIDARG;
            // Passing true asks the derived class to create the storage if there is none yet; null
            // then means that the entity cannot take attributes.
            AttributeValues* values = Attributes(true);
            if (!values)
                return E_FAIL;
            (*values)[id] = text ? std::wstring(text) : std::wstring();
            return S_OK;
        });
    }
    HRESULT GetAttributeText(LONG id, BSTR* text) override {
        if (!text)
            return E_POINTER;
        AttributeValues* values = Attributes(false);
        if (!Alive())
            return E_FAIL;
        // S_FALSE tells a value that was not set from one set to an empty text, which
        // SetAttributeText also stores for a null argument. `text` is not written in that case.
        if (!values || !values->count(id))
            return S_FALSE;
        *text = SysAllocString(values->at(id).c_str());
        return S_OK;
    }
    HRESULT RemoveAttribute(LONG id, VARIANT_BOOL* removed) override {
        if (!removed)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        // Passing false avoids creating storage merely to find nothing in it. Removing an id that
        // has no value succeeds and reports 0.
        AttributeValues* values = Attributes(false);
        *removed = values && values->erase(id) ? 1 : 0;
        return S_OK;
    }
    HRESULT FindAttribute(IAttributeDef* definition, LONG index, IAttribute** instance) override {
        return FindAttributeInstance(static_cast<Chain*>(this), definition, index, instance);
    }
    HRESULT GetOwner(IDispatch** owner) override { return HandOut(Owner(), owner); }
    HRESULT GetOwnerText(BSTR* text) override {
        if (!text)
            return E_POINTER;
        *text = SysAllocString(OwnerTitle().c_str());
        return S_OK;
    }

protected:
    GeometryEntity(const char* kind, LONG entityType) : HostObject<Chain>(kind), entityType_(entityType) {}

    /// False once the entity no longer exists in its body (its calls then answer E_FAIL).
    virtual bool Alive() const { return true; }
    /// The entity's attribute values; null when it has none and `create` is false.
    virtual AttributeValues* Attributes(bool create) = 0;
    // With the default null owner, AttachTextItem and StoreDisplayOverride answer E_FAIL, and the
    // selection and feature hooks receive null as the document.
    virtual IDispatch* Owner() const { return nullptr; }
    virtual std::wstring OwnerTitle() const { return std::wstring(); }
    /// The assembly component whose instance the entity shows (not counted); null elsewhere.
    virtual IDispatch* OwningComponent() const { return nullptr; }

    /// The IEdge and IFace2 display override: kept for the views until cleared.
    HRESULT StoreDisplayOverride(LONG mode, double red, double green, double blue, VARIANT_BOOL on) {
        // The override is filed under the owner, so an entity without one cannot keep it.
        if (!Alive() || !Owner())
            return E_FAIL;
        DisplayOverride colour{mode, red, green, blue};
        // Any nonzero `on` stores the colour; 0 removes the entity's entry, and the colour values
        // then play no part.
        SetDisplayOverride(Owner(), static_cast<IDispatch*>(static_cast<Chain*>(this)), colour, on != 0);
        return S_OK;
    }

private:
    // Common path of Select, SelectWithData and DeSelect. The pointer is checked first, then the
    // entity, then the hook, so a dead entity answers E_FAIL even when no hook is installed. On
    // these early returns `done` is not written; otherwise writing it is the hook's task.
    HRESULT Selection(bool select, VARIANT_BOOL append, LONG mark, IDispatch* data, VARIANT_BOOL* done) {
        if (!done)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        const EntitySelectionHook& hook = GetEntitySelectionHook();
        if (!hook)
            return E_NOTIMPL;
        return this->Log(select ? "Select" : "DeSelect",
                         hook(Owner(), static_cast<IDispatch*>(static_cast<Chain*>(this)), select,
                              append != 0, mark, data, done),
                         LONG(append), mark);
    }

    LONG entityType_;
};

} // namespace kv::host
