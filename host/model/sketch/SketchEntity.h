// The entity side every sketch and reference-geometry object shares: type codes, selection into
// the owning document, text attributes and the owner. Objects hold the shared context of their
// document's sketch editor; once the document closes (or the object's sketch is deleted) every
// call answers E_FAIL.
#pragma once

#include "host/model/Document.h"
#include "host/model/EntityAttributes.h"
#include "host/model/Feature.h"
#include "host/model/HostObject.h"
#include "host/model/VariantArrays.h"
#include "platform/com/ComPtr.h"

#include <memory>

namespace kv::host {

class SketchEditor;

/// What the sketch objects of one document share. `editor` is null once the document closed.
struct SketchContext {
    SketchEditor* editor = nullptr;
    Document* document = nullptr;
};
using SketchContextPtr = std::shared_ptr<SketchContext>;

/// The side of a sketch object its editor sees: it detaches the objects it handed out.
class SketchDetachable {
public:
    /// The object's feature went away: every call answers E_FAIL from now on.
    virtual void Detach() = 0;

protected:
    ~SketchDetachable() = default;
};

template <class Chain> class SketchEntity : public HostObject<Chain>, public SketchDetachable {
public:
    /// `code` is both the entity type and the selection type (4 plane, 9 sketch, 10 segment, …).
    SketchEntity(const char* kind, SketchContextPtr context, Feature* feature, LONG code)
        : HostObject<Chain>(kind), context_(std::move(context)), feature_(feature), code_(code) {}

    void Detach() override { detached_ = true; }
    /// False once detached or once the document closed.
    virtual bool Alive() const { return !detached_ && context_->editor; }
    Feature* OwnerFeature() const { return feature_.Get(); }

    HRESULT GetType(LONG* type) override { return Code(type); }
    HRESULT GetSelectionType(LONG* type) override { return Code(type); }
    HRESULT Select(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected) override {
        if (!Alive())
            return this->Log("Select", E_FAIL, LONG(append), mark);
        bool done = context_->document->SelectObject(static_cast<Chain*>(this), code_, append != 0, mark);
        if (selected)
            *selected = done ? 1 : 0;
        return this->Log("Select", S_OK, LONG(append), mark);
    }
    HRESULT SelectWithData(VARIANT_BOOL append, IDispatch*, VARIANT_BOOL* selected) override {
        return Select(append, 0, selected);
    }
    HRESULT DeSelect(VARIANT_BOOL* done) override {
        if (!Alive())
            return E_FAIL;
        bool removed = context_->document->DeselectObject(static_cast<Chain*>(this));
        if (done)
            *done = removed ? 1 : 0;
        return this->Log("DeSelect", S_OK);
    }
    HRESULT AttachTextItem(LONG, LONG, IDispatch*, LONG* index) override {
        if (!Alive())
            return E_FAIL;
        if (index)
            *index = 0;
        return this->Log("AttachTextItem", S_OK);
    }
    HRESULT GetComponent(IDispatch** component) override {
        if (!component)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        *component = nullptr;
        return S_OK;
    }
    HRESULT GetFeature(IFeature** feature) override {
        if (!Alive())
            return E_FAIL;
        return HandOut(static_cast<IFeature*>(feature_.Get()), feature);
    }
    HRESULT DefineAttribute(BSTR name, LONG* id) override {
        if (!id)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        *id = DefineAttributeName(InText(name));
        return this->Log("DefineAttribute", S_OK, name);
    }
    HRESULT SetAttributeText(LONG id, BSTR text) override {
        if (!Alive())
            return E_FAIL;
        return this->Log("SetAttributeText", attributes_.Set(id, InText(text)) ? S_OK : E_INVALIDARG, id,
                         text);
    }
    HRESULT GetAttributeText(LONG id, BSTR* text) override {
        if (!text)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        std::wstring value;
        if (!attributes_.Get(id, &value))
            return S_FALSE;
        return TextOut(value, text);
    }
    HRESULT RemoveAttribute(LONG id, VARIANT_BOOL* removed) override {
        if (!Alive())
            return E_FAIL;
        bool done = attributes_.Remove(id);
        if (removed)
            *removed = done ? 1 : 0;
        return this->Log("RemoveAttribute", S_OK, id);
    }
    HRESULT GetOwner(IDispatch** owner) override {
        if (!Alive())
            return E_FAIL;
        return HandOut(static_cast<IDispatch*>(context_->document->Interface()), owner);
    }
    HRESULT GetOwnerText(BSTR* text) override {
        if (!Alive())
            return E_FAIL;
        return TextOut(context_->document->Title(), text);
    }

protected:
    const SketchContextPtr& Context() const { return context_; }

private:
    HRESULT Code(LONG* out) const {
        if (!out)
            return E_POINTER;
        if (!Alive())
            return E_FAIL;
        *out = code_;
        return S_OK;
    }

    SketchContextPtr context_;
    kv::ComPtr<Feature> feature_;
    LONG code_;
    bool detached_ = false;
    EntityAttributes attributes_;
};

} // namespace kv::host
