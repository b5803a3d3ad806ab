#include "host/model/FeatureManager.h"

#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/VariantArrays.h"

namespace kv::host {

HRESULT FeatureManager::GetFeatureCount(VARIANT_BOOL topLevelOnly, LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *count = LONG(document_->Features(topLevelOnly != 0).size());
    return S_OK;
}

HRESULT FeatureManager::GetFeatures(VARIANT_BOOL topLevelOnly, VARIANT* features) {
    if (!features)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::vector<IDispatch*> objects;
    for (Feature* feature : document_->Features(topLevelOnly != 0))
        objects.push_back(static_cast<IFeature*>(feature));
    VariantClear(features);
    ObjectsToVariant(objects, features);
    return S_OK;
}

HRESULT FeatureManager::EditRollback(LONG code, BSTR featureName, VARIANT_BOOL* done) {
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return Log("EditRollback", E_FAIL, code, featureName);
        bool moved = document_->EditRollback(code, InText(featureName));
        if (done)
            *done = moved ? 1 : 0;
        return Log("EditRollback", S_OK, code, featureName);
    });
}

HRESULT FeatureManager::get_EnableFeatureTreeUpdate(VARIANT_BOOL* enabled) {
    if (!enabled)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *enabled = treeUpdate_ ? 1 : 0;
    return S_OK;
}

HRESULT FeatureManager::put_EnableFeatureTreeUpdate(VARIANT_BOOL enabled) {
    if (!document_)
        return Log("put_EnableFeatureTreeUpdate", E_FAIL, LONG(enabled));
    treeUpdate_ = enabled != 0;
    return Log("put_EnableFeatureTreeUpdate", S_OK, LONG(enabled));
}

HRESULT FeatureManager::InsertFolderFromSelection(LONG option, IFeature** folder) {
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return Log("InsertFolderFromSelection", E_FAIL, option);
        Feature* made = document_->InsertFolderFromSelection();
        Log("InsertFolderFromSelection", S_OK, option);
        return folder ? HandOut(static_cast<IFeature*>(made), folder) : S_OK;
    });
}

} // namespace kv::host
