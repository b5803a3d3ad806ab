// What the feature-wrapper tests share: a message map whose texts are "m<id>" and parts made
// from document data.
#pragma once

#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvPartDoc.h"
#include "framework/docs/dnMessageMap.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/model/DocumentObject.h"
#include "platform/com/ComError.h"

/// Installs a message map answering "m<id>" for ids 0 to 2000 while it lives.
class ScopedTestMessages : public dnMessageMap {
public:
    ScopedTestMessages() {
        for (int id = 0; id <= 2000; ++id) {
            CString text;
            text.Format(L"m%d", id);
            SetText(id, text);
        }
        SetText(1, L"Yes");
        SetText(2, L"No");
        SetText(203, L"%d faces");
        dnfrskvMsgMap = this;
    }
    ~ScopedTestMessages() override { dnfrskvMsgMap = nullptr; }
    bool Fill() override { return true; }
};

/// A part document made from `data`, not saved.
inline kv::ComPtr<IModelDoc2> OpenTestPart(kv::host::DocumentData data, const wchar_t* title) {
    kv::ComPtr<IModelDoc2> part;
    part.Attach(kv::host::CreateDocument(nullptr, std::move(data), L"", title, false, true)->Interface());
    return part;
}

/// The feature of `part` named `name`, or null.
inline kv::ComPtr<IFeature> FeatureNamed(IModelDoc2* part, const wchar_t* name) {
    kv::ComPtr<IFeature> feature;
    dynamic_cast<IPartDoc*>(part)->FeatureByName(_bstr_t(name), feature.GetAddressOf());
    return feature;
}

/// The volume of a part's solid bodies (cubic metres).
inline double SolidVolume(IModelDoc2* part) {
    CKvPartDoc doc(part);
    DNFpArray<IBody2*> bodies;
    doc.CollectPartEntities(bodies);
    double volume = 0;
    for (const kv::ComPtr<IBody2>& body : dnTakeReferences(bodies))
        volume += CKvPartDoc::GetBodyVolume(body.Get());
    return volume;
}
