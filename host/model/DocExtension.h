// The document extension: every call is its document's own.
#pragma once

#include "host/api/IDocExtension.h"
#include "host/api/IModelDoc.h"
#include "host/model/HostObject.h"

namespace kv::host {

class DocExtension final : public HostObject<IDocExtension> {
public:
    explicit DocExtension(IModelDoc2* document) : HostObject("extension"), document_(document) {}
    void Detach() { document_ = nullptr; }

    HRESULT GetItemCount(LONG* count) override;
    HRESULT GetItemPaths(VARIANT* paths) override;
    HRESULT AddItem(BSTR path, LONG option, VARIANT_BOOL* added) override;
    HRESULT RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) override;
    HRESULT GetPathName(BSTR* path) override;
    HRESULT GetLengthUnitCode(LONG* code) override;
    HRESULT GetPropertyRecord(LONG option, LONG* status, double* values) override {
        return document_ ? document_->GetPropertyRecord(option, status, values) : E_FAIL;
    }
    HRESULT SelectByID(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append, LONG mark,
                       IDispatch* callout, LONG option, VARIANT_BOOL* selected) override;
    HRESULT ClearAllHighlights(LONG option) override;
    HRESULT MultiSelect(LONG count, IDispatch** entities, VARIANT_BOOL append, IDispatch* data,
                        LONG* selected) override;
    HRESULT GetSketchManager(ISketchManager** manager) override {
        return document_ ? document_->GetSketchManager(manager) : E_FAIL;
    }
    HRESULT SaveAs(BSTR path, LONG version, LONG options, VARIANT exportData, LONG* errors, LONG* warnings,
                   VARIANT_BOOL* saved) override;
    HRESULT GetFeatureManager(IFeatureManager** manager) override;
    HRESULT GetMassProperties(LONG option, LONG* status, VARIANT* values) override {
        return document_ ? document_->GetMassProperties(option, status, values) : E_FAIL;
    }
    HRESULT CreateMeasure(IMeasure** measure) override {
        return document_ ? document_->CreateMeasure(measure) : E_FAIL;
    }
    HRESULT CreateMassProperty(IMassProperty** properties) override {
        return document_ ? document_->CreateMassProperty(properties) : E_FAIL;
    }
    HRESULT get_EnableGraphicsUpdate(VARIANT_BOOL* enabled) override {
        return document_ ? document_->get_EnableGraphicsUpdate(enabled) : E_FAIL;
    }
    HRESULT put_EnableGraphicsUpdate(VARIANT_BOOL enabled) override {
        return document_ ? document_->put_EnableGraphicsUpdate(enabled) : E_FAIL;
    }
    HRESULT GetUserOption(LONG id, IDocOption** option) override {
        return document_ ? document_->GetUserOption(id, option) : E_FAIL;
    }
    HRESULT GetSelectionSnapshot(IDispatch** snapshot) override {
        return document_ ? document_->GetSelectionSnapshot(snapshot) : E_FAIL;
    }

private:
    ~DocExtension() override = default;
    IModelDoc2* document_; ///< not counted: the document owns its extension
};

} // namespace kv::host
