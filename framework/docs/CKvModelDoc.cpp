#include "framework/docs/CKvModelDoc.h"

#include <algorithm>

#include "framework/docs/CKvGraphicsView.h"
#include "host/api/IDocExtension.h"
#include "host/api/IModelView.h"
#include "host/api/iids.h"

namespace {

CString TakeText(BSTR text) {
    CString copy(text ? text : L"");
    SysFreeString(text);
    return copy;
}

} // namespace

CKvModelDoc::CKvModelDoc(IModelDoc* doc) : m_doc(doc) {
    if (!m_doc)
        return;
    m_doc->AddRef();
    if (FAILED(m_doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&m_doc2))))
        m_doc2 = nullptr;
    if (m_doc2 && FAILED(m_doc2->GetExtension(&m_extension)))
        m_extension = nullptr;
}

CKvModelDoc::~CKvModelDoc() {
    // Each view's sink may run a handler that reaches back here, so the list shrinks as we go.
    while (!m_views.empty()) {
        CKvGraphicsView* view = m_views.back();
        m_views.pop_back();
        delete view;
    }
    if (m_extension)
        m_extension->Release();
    if (m_doc2)
        m_doc2->Release();
    if (m_doc)
        m_doc->Release();
}

void CKvModelDoc::AttachToApp(CKvApp* app) {
    m_app = app;
}

CKvGraphicsView* CKvModelDoc::CreateView() {
    return new CKvGraphicsView;
}

void CKvModelDoc::AddView(IModelView* view) {
    if (!view)
        return;
    if (FindChild(view)) {
        view->Release();
        return;
    }
    CKvGraphicsView* wrapper = CreateView();
    if (!wrapper) {
        view->Release();
        return;
    }
    wrapper->SetDocument(this);
    wrapper->AttachView(view);
    // AttachView took its own reference; the caller's is ours to drop.
    view->Release();
    m_views.push_back(wrapper);
}

void CKvModelDoc::RemoveView(CKvGraphicsView* view) {
    auto found = std::find(m_views.begin(), m_views.end(), view);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    delete view;
}

CKvGraphicsView* CKvModelDoc::FindChild(IModelView* view) const {
    for (CKvGraphicsView* wrapper : m_views)
        if (wrapper->GetModelView() == view)
            return wrapper;
    return nullptr;
}

CKvGraphicsView* CKvModelDoc::GetView(int index) const {
    if (index < 0 || index >= GetViewCount())
        return nullptr;
    return m_views[index];
}

long CKvModelDoc::GetType() const {
    LONG type = -1;
    if (m_doc)
        m_doc->GetType(&type);
    return type;
}

CString CKvModelDoc::GetTitle() const {
    BSTR title = nullptr;
    if (!m_doc || FAILED(m_doc->GetTitle(&title)))
        return CString();
    return TakeText(title);
}

CString CKvModelDoc::GetPathName() const {
    BSTR path = nullptr;
    if (!m_doc || FAILED(m_doc->GetPathName(&path)))
        return CString();
    return TakeText(path);
}
