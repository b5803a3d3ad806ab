// A document's feature manager: lists the tree, moves the rollback bar, makes folders.
#pragma once

#include "host/api/IFeatureManager.h"
#include "host/model/HostObject.h"

namespace kv::host {

class Document;

class FeatureManager final : public HostObject<IFeatureManager> {
public:
    explicit FeatureManager(Document* document) : HostObject("feature manager"), document_(document) {}
    /// The document closed: every call answers E_FAIL from now on.
    void Detach() { document_ = nullptr; }

    HRESULT GetFeatureCount(VARIANT_BOOL topLevelOnly, LONG* count) override;
    HRESULT GetFeatures(VARIANT_BOOL topLevelOnly, VARIANT* features) override;
    HRESULT EditRollback(LONG code, BSTR featureName, VARIANT_BOOL* done) override;
    HRESULT get_EnableFeatureTreeUpdate(VARIANT_BOOL* enabled) override;
    HRESULT put_EnableFeatureTreeUpdate(VARIANT_BOOL enabled) override;
    HRESULT InsertFolderFromSelection(LONG option, IFeature** folder) override;
    /// Answered by the document's sketch editor (host/model/sketch/SpecificFeature.cpp).
    HRESULT InsertRefPlane(LONG constraint1, double value1, LONG constraint2, double value2, LONG constraint3,
                           double value3, IRefPlane** plane) override;

private:
    ~FeatureManager() override = default;

    Document* document_;
    bool treeUpdate_ = true;
};

} // namespace kv::host
