#include "host/model/DocExtension.h"

#include "host/model/annotations/TableObjects.h"

namespace kv::host {

HRESULT DocExtension::GetItemCount(LONG* count) {
    return document_ ? document_->GetItemCount(count) : E_FAIL;
}
HRESULT DocExtension::GetItemPaths(VARIANT* paths) {
    return document_ ? document_->GetItemPaths(paths) : E_FAIL;
}
HRESULT DocExtension::AddItem(BSTR path, LONG option, VARIANT_BOOL* added) {
    return document_ ? document_->AddItem(path, option, added) : E_FAIL;
}
HRESULT DocExtension::RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) {
    return document_ ? document_->RemoveItem(pathOrName, removed) : E_FAIL;
}
HRESULT DocExtension::GetPathName(BSTR* path) {
    return document_ ? document_->GetPathName(path) : E_FAIL;
}
HRESULT DocExtension::GetFeatureManager(IFeatureManager** manager) {
    return document_ ? document_->GetFeatureManager(manager) : E_FAIL;
}
HRESULT DocExtension::GetLengthUnitCode(LONG* code) {
    return document_ ? document_->GetLengthUnitCode(code) : E_FAIL;
}
HRESULT DocExtension::SelectByID(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append,
                                 LONG mark, IDispatch* callout, LONG option, VARIANT_BOOL* selected) {
    return document_ ? document_->SelectByID(name, typeText, x, y, z, append, mark, callout, option, selected)
                     : E_FAIL;
}
HRESULT DocExtension::GetCellSelection(ICellSelection** selection) {
    if (!selection)
        return E_POINTER;
    if (!document_)
        return Log("GetCellSelection", E_FAIL);
    *selection = new CellSelection();
    return Log("GetCellSelection", S_OK);
}

HRESULT DocExtension::ClearAllHighlights(LONG option) {
    return document_ ? document_->ClearAllHighlights(option) : E_FAIL;
}
HRESULT DocExtension::MultiSelect(LONG count, IDispatch** entities, VARIANT_BOOL append, IDispatch* data,
                                  LONG* selected) {
    return document_ ? document_->MultiSelect(count, entities, append, data, selected) : E_FAIL;
}
HRESULT DocExtension::SaveAs(BSTR path, LONG version, LONG options, VARIANT, LONG* errors, LONG* warnings,
                             VARIANT_BOOL* saved) {
    return document_ ? document_->SaveAs(path, version, options, errors, warnings, saved) : E_FAIL;
}

} // namespace kv::host
