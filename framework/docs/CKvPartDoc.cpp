#include "framework/docs/CKvPartDoc.h"

#include "framework/app/kvxEvents.h"
#include "host/api/IPartDoc.h"

CKvPartDoc::CKvPartDoc(IModelDoc* doc) : CKvModelDoc(doc) {}

CKvPartDoc::~CKvPartDoc() {
    delete m_sink;
}

void CKvPartDoc::AttachToApp(CKvApp* app) {
    if (!m_sink) {
        m_sink = new kvxPartEvents(this);
        m_sink->Connect(GetModelDoc());
    }
    CKvModelDoc::AttachToApp(app);
}

int CKvPartDoc::OnPartEvent11() {
    return 1;
}
int CKvPartDoc::OnPartEvent12() {
    return 1;
}
int CKvPartDoc::OnPartEvent13() {
    return 1;
}
int CKvPartDoc::OnPartEvent14() {
    return 1;
}
int CKvPartDoc::OnPartEvent15() {
    return 1;
}

IFeature* CKvPartDoc::FindByName(CString name) const {
    IPartDoc* part = nullptr;
    if (!GetModelDoc() ||
        FAILED(GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(&part))) || !part)
        return nullptr;
    IFeature* feature = nullptr;
    BSTR text = SysAllocString(name.GetString());
    if (FAILED(part->FeatureByName(text, &feature)))
        feature = nullptr;
    SysFreeString(text);
    part->Release();
    return feature;
}
