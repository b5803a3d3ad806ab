// A document's options object, view settings, body state and finalizer: one of each per document, held by
// it (header only: the host library's sources are compiled in fixed batches).
#pragma once

#include "host/api/HostEvents.h"
#include "host/api/IDocOptions.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "host/builder/Builder.h"
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace kv::host {

class DocOptions final : public HostObject<IDocOptions> {
public:
    explicit DocOptions(IModelDoc2* document) : HostObject("document options"), document_(document) {}
    void Detach() { document_ = nullptr; }

    HRESULT GetAppearance(LONG which, LONG configuration, LONG option, double* values) override {
        if (!values)
            return E_POINTER;
        if (!document_)
            return Log("GetAppearance", E_FAIL, which, configuration, option);
        if (appearance_)
            std::copy(appearance_->begin(), appearance_->end(), values);
        return Log("GetAppearance", S_OK, which, configuration, option);
    }
    HRESULT SetAppearance(const double* values, LONG which, LONG configuration, LONG option) override {
        if (!values)
            return E_POINTER;
        if (!document_)
            return Log("SetAppearance", E_FAIL, which, configuration, option);
        appearance_.emplace();
        std::copy(values, values + 9, appearance_->begin());
        return Log("SetAppearance", S_OK, which, configuration, option);
    }
    HRESULT GetAppearanceState(LONG which, LONG configuration, LONG option, VARIANT_BOOL* own) override {
        if (!own)
            return E_POINTER;
        if (!document_)
            return Log("GetAppearanceState", E_FAIL, which, configuration, option);
        *own = appearance_ ? VARIANT_TRUE : VARIANT_FALSE;
        return Log("GetAppearanceState", S_OK, which, configuration, option);
    }
    HRESULT SelectMany(LONG count, IDispatch** entities, LONG first, LONG second, LONG* selected) override {
        if (!document_)
            return Log("SelectMany", E_FAIL, count, first, second);
        LONG done = 0;
        const HRESULT hr = document_->MultiSelect(count, entities, VARIANT_FALSE, nullptr, &done);
        if (selected && SUCCEEDED(hr))
            *selected = done;
        return Log("SelectMany", hr, count, first, second);
    }
    HRESULT SelectByIDWithLabel(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append,
                                LONG mark, IDispatch* label, LONG option, VARIANT_BOOL* selected) override {
        if (!document_)
            return Log("SelectByIDWithLabel", E_FAIL, name, typeText);
        return Log("SelectByIDWithLabel",
                   document_->SelectByID(name, typeText, x, y, z, append, mark, label, option, selected),
                   name, typeText, LONG(append), mark, LONG(label != nullptr));
    }
    HRESULT get_Flag(LONG* flag) override {
        if (!flag)
            return E_POINTER;
        if (!document_)
            return E_FAIL;
        *flag = flag_;
        return S_OK;
    }
    HRESULT put_Flag(LONG flag) override {
        if (!document_)
            return Log("put_Flag", E_FAIL, flag);
        flag_ = flag;
        return Log("put_Flag", S_OK, flag);
    }

private:
    ~DocOptions() override = default;
    IModelDoc2* document_; ///< not counted: the document owns its options object
    std::optional<std::array<double, 9>> appearance_;
    LONG flag_ = 0;
};

class ViewSettings final : public HostObject<IViewSettings> {
public:
    ViewSettings() : HostObject("view settings") {}
    void Detach() { open_ = false; }

    HRESULT GetFlag(LONG index, VARIANT_BOOL* on) override {
        if (!on)
            return E_POINTER;
        if (!open_)
            return E_FAIL;
        auto found = flags_.find(index);
        *on = found != flags_.end() && found->second ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT SetFlag(LONG index, VARIANT_BOOL on) override {
        if (!open_)
            return Log("SetFlag", E_FAIL, index, LONG(on));
        flags_[index] = on != 0;
        return Log("SetFlag", S_OK, index, LONG(on));
    }
    HRESULT get_ViewMode(LONG* mode) override {
        if (!mode)
            return E_POINTER;
        if (!open_)
            return E_FAIL;
        *mode = mode_;
        return S_OK;
    }
    HRESULT put_ViewMode(LONG mode) override {
        if (!open_)
            return Log("put_ViewMode", E_FAIL, mode);
        mode_ = mode;
        return Log("put_ViewMode", S_OK, mode);
    }

private:
    ~ViewSettings() override = default;
    bool open_ = true;
    std::map<LONG, bool> flags_;
    LONG mode_ = 0;
};

class BodyState final : public HostObject<IBodyState> {
public:
    /// The operation code that removes the listed bodies.
    static constexpr LONG kRemoveBodies = -1;

    explicit BodyState(Document* document) : HostObject("body state"), document_(document) {}
    void Detach() { document_ = nullptr; }

    HRESULT GetBodies(VARIANT* bodies) override {
        if (!bodies)
            return E_POINTER;
        VariantInit(bodies);
        if (!document_)
            return E_FAIL;
        kv::ComPtr<IPartDoc> part;
        if (FAILED(document_->Interface()->QueryInterface(IID_IPartDoc,
                                                          reinterpret_cast<void**>(part.GetAddressOf()))) ||
            !part)
            return S_OK;
        return part->GetBodies(0, VARIANT_FALSE, bodies);
    }
    HRESULT ApplyBodyOperation(VARIANT bodies, LONG code, VARIANT, VARIANT, IDispatch** result) override {
        if (!result)
            return E_POINTER;
        *result = nullptr;
        SAFEARRAY* list = (V_VT(&bodies) & VT_ARRAY) ? V_ARRAY(&bodies) : nullptr;
        const LONG count = list ? LONG(kv::com::SafeArrayCount(list)) : 0;
        if (!document_)
            return Log("ApplyBodyOperation", E_FAIL, count, code);
        if (code != kRemoveBodies || count == 0)
            return Log("ApplyBodyOperation", S_OK, count, code);
        return Log("ApplyBodyOperation", RemoveBodies(list, count, result), count, code);
    }
    HRESULT NameState(LONG code, BSTR name) override {
        return Log("NameState", document_ ? S_OK : E_FAIL, code, name ? name : L"");
    }
    HRESULT RefreshStateNames() override { return Log("RefreshStateNames", document_ ? S_OK : E_FAIL); }
    HRESULT get_CurrentStateName(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (!document_)
            return E_FAIL;
        *name = SysAllocString(L"Default");
        return S_OK;
    }

private:
    ~BodyState() override = default;

    /// A "DeleteBody" feature at the end of the tree naming the listed bodies, so that the removal
    /// is saved, can be suppressed and goes with the feature. Every listed object must be a solid
    /// body of this part: otherwise nothing changes (E_INVALIDARG). A part whose tree builds no
    /// body has no history to add the removal to (E_FAIL).
    HRESULT RemoveBodies(SAFEARRAY* list, LONG count, IDispatch** result) {
        if (document_->Kind() != DocumentKind::Part)
            return E_FAIL;
        FeatureData data;
        data.typeName = L"DeleteBody";
        for (LONG i = 0; i < count; ++i) {
            VARIANT element;
            VariantInit(&element);
            kv::com::SafeArrayGetAs(list, i, VT_DISPATCH, &element);
            IDispatch* object = V_VT(&element) == VT_DISPATCH ? V_DISPATCH(&element) : nullptr;
            const EntityRef reference = document_->ReferenceTo(object);
            VariantClear(&element);
            if (reference.kind != 76)
                return E_INVALIDARG;
            data.references[L"Bodies"].push_back(reference);
        }
        std::vector<FeatureData> tree;
        for (const Feature* feature : document_->Features(true))
            tree.push_back(feature->Data());
        if (!builder::HasGeometry(tree))
            return E_FAIL;
        for (int number = 1; data.name.empty(); ++number)
            if (document_->IsFeatureNameFree(L"Body-Delete" + std::to_wstring(number), nullptr))
                data.name = L"Body-Delete" + std::to_wstring(number);
        Feature* made = document_->AppendFeature(data);
        if (!made)
            return E_FAIL;
        kv::ComPtr<Feature> keep(made);
        document_->Regenerate();
        if (document_->BuildError(made) != 0) {
            document_->RemoveFeature(made);
            document_->Regenerate();
            return E_FAIL;
        }
        document_->FireDocumentEvent(event::kFeatureEdited);
        *result = static_cast<IFeature*>(made);
        (*result)->AddRef();
        return S_OK;
    }

    Document* document_; ///< not counted: the document owns its state object
};

class DocFinalizer final : public HostObject<IDocFinalizer> {
public:
    DocFinalizer() : HostObject("finalizer") {}
    HRESULT Finish() override { return Log("Finish", S_OK); }
    HRESULT SetName(BSTR name) override { return Log("SetName", S_OK, name); }

private:
    ~DocFinalizer() override = default;
};

} // namespace kv::host
