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
    HRESULT GetItemCountOfType(BSTR typeName, LONG* count) override {
        return document_ ? document_->GetItemCountOfType(typeName, count) : E_FAIL;
    }
    HRESULT GetItemAt(BSTR typeName, LONG index, IFeature** feature, BSTR* type, BSTR* name) override {
        return document_ ? document_->GetItemAt(typeName, index, feature, type, name) : E_FAIL;
    }
    HRESULT GetFeatureAt(LONG index, IFeature** feature) override {
        return document_ ? document_->GetFeatureAt(index, feature) : E_FAIL;
    }
    HRESULT InsertPlanarSurfaceFromSketch(VARIANT_BOOL* done) override {
        return document_ ? document_->InsertPlanarSurfaceFromSketch(done) : E_FAIL;
    }
    HRESULT GetOptionsObject(IDocOptions** options) override {
        return document_ ? document_->GetOptionsObject(options) : E_FAIL;
    }
    HRESULT GetViewSettings(IViewSettings** settings) override {
        return document_ ? document_->GetViewSettings(settings) : E_FAIL;
    }
    HRESULT GetDisplayOptions(IDocOptions** options) override {
        return document_ ? document_->GetDisplayOptions(options) : E_FAIL;
    }
    HRESULT GetFinalizer(IDocFinalizer** finalizer) override {
        return document_ ? document_->GetFinalizer(finalizer) : E_FAIL;
    }
    HRESULT GetCellSelection(ICellSelection** selection) override;
    HRESULT GetStateObject(IBodyState** state) override {
        return document_ ? document_->GetStateObject(state) : E_FAIL;
    }
    HRESULT GetEditLock(BSTR* holder, LONG* kind, VARIANT_BOOL* locked) override {
        return document_ ? document_->GetEditLock(holder, kind, locked) : E_FAIL;
    }

private:
    ~DocExtension() override = default;
    IModelDoc2* document_; ///< not counted: the document owns its extension
};

} // namespace kv::host
