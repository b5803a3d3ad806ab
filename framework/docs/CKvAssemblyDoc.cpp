#include "framework/docs/CKvAssemblyDoc.h"

#include "framework/app/kvxEvents.h"

CKvAssemblyDoc::CKvAssemblyDoc(IModelDoc* doc, bool collectBodies)
    : CKvModelDoc(doc), m_collectBodies(collectBodies) {}

CKvAssemblyDoc::~CKvAssemblyDoc() {
    delete m_sink;
}

void CKvAssemblyDoc::AttachToApp(CKvApp* app) {
    if (!m_sink) {
        m_sink = new kvxAssemblyEvents(this);
        m_sink->Connect(GetModelDoc());
    }
    CKvModelDoc::AttachToApp(app);
}

int CKvAssemblyDoc::OnAssemblyEvent11() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent12() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent13(long, const CString&) {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent14(long, const CString&) {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent15() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent16() {
    return 1;
}
int CKvAssemblyDoc::OnAssemblyEvent17() {
    return 1;
}
