#include "framework/app/CKvApp.h"

#include <algorithm>

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/kvxEvents.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IFrame.h"
#include "host/api/IFrameElement.h"
#include "host/api/IUsageSink.h"

namespace {

bool AdminIsValid() {
    return dnkvAdminInterface::IsValid() == 1;
}

/// A 16-bit host answer read as a flag: set only when the host answered 1.
template <typename Query> bool Flag(Query query) {
    VARIANT_BOOL value = 0;
    return SUCCEEDED(query(&value)) && value == 1;
}

} // namespace

CKvApp::CKvApp() = default;

CKvApp::~CKvApp() {
    if (dnkvAdminInterface* admin = GetAdminInterface())
        admin->ExternalRelease();
    m_admin = nullptr;
    FreeResourceLibrary();
    // A resource scope opened later must not reach a library that is gone.
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

bool CKvApp::Init(IKelvane* host) {
    m_host = host;
    m_sink = new kvxAppEvents(this);
    m_sink->Connect(m_host);
    AcquireAdminInterface();
    return true;
}

void CKvApp::Terminate() {
    while (!m_docs.empty()) {
        CKvModelDoc* head = m_docs.front();
        OnDocDestroyNotify(head);
        // A derived notification that keeps the wrapper must not stall the loop.
        if (!m_docs.empty() && m_docs.front() == head) {
            m_docs.erase(m_docs.begin());
            delete head;
        }
    }
    m_currentDoc = nullptr;
    delete m_sink;
    m_sink = nullptr;
    if (m_host)
        m_host->Release();
    m_host = nullptr;
    if (dnkvAdminInterface* admin = GetAdminInterface())
        admin->ReSetToolRunning(GetToolId());
    delete this;
}

CString CKvApp::GetModuleBaseName() const {
    return CString();
}

CString CKvApp::GetResourceLibraryFileName() const {
    return CKvResourceLocator(this).GetResourceLibraryName();
}

int CKvApp::OnDocOpenNotify(const CString&) {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    m_currentDoc = FindOrCreateDoc(QueryActiveDoc());
    return 1;
}

int CKvApp::OnDocNewNotify(IDispatch*, long) {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    m_currentDoc = FindOrCreateDoc(QueryActiveDoc());
    return 1;
}

int CKvApp::OnAppDestroyNotify() {
    Terminate();
    return 1;
}

int CKvApp::OnActiveDocChangeNotify() {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return 1;
    if (CKvModelDoc* listed = FindDoc(active)) {
        active->Release();
        m_currentDoc = listed;
    } else {
        m_currentDoc = FindOrCreateDoc(active);
    }
    return 1;
}

int CKvApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    if (doc == m_currentDoc)
        m_currentDoc = nullptr;
    auto found = std::find(m_docs.begin(), m_docs.end(), doc);
    if (found == m_docs.end())
        return 1;
    m_docs.erase(found);
    delete doc;
    return 1;
}

CKvModelDoc* CKvApp::NewPartDoc(IModelDoc* doc) const {
    return new CKvPartDoc(doc);
}
CKvModelDoc* CKvApp::NewAssemblyDoc(IModelDoc* doc) const {
    return new CKvAssemblyDoc(doc, false);
}
CKvModelDoc* CKvApp::NewDrawingDoc(IModelDoc* doc) const {
    return new CKvDrawingDoc(doc);
}

CKvModelDoc* CKvApp::FindDoc(IModelDoc* doc) const {
    for (CKvModelDoc* wrapper : m_docs)
        if (wrapper->GetModelDoc() == doc)
            return wrapper;
    return nullptr;
}

CKvModelDoc* CKvApp::FindOrCreateDoc(IModelDoc* doc) {
    if (!doc)
        return nullptr;
    const bool admitted = Flag([doc](VARIANT_BOOL* v) { return doc->get_Visible(v); });
    const bool readOnly = Flag([doc](VARIANT_BOOL* v) { return doc->IsOpenedReadOnly(v); });
    if (!admitted || readOnly) {
        doc->Release();
        return nullptr;
    }
    if (CKvModelDoc* listed = FindDoc(doc)) {
        doc->Release();
        return listed;
    }
    LONG type = -1;
    doc->GetType(&type);
    CKvModelDoc* wrapper = nullptr;
    if (type == 1)
        wrapper = CreateNewDoc(doc);
    else if (type == 2)
        wrapper = CreateNewAssemblyDoc(doc);
    else if (type == 3)
        wrapper = CreateNewDrawingDoc(doc);
    // The wrapper holds its own reference; the caller's ends here in every case.
    doc->Release();
    if (!wrapper)
        return nullptr;
    wrapper->AttachToApp(this);
    m_docs.push_back(wrapper);
    return wrapper;
}

CKvModelDoc* CKvApp::SetCurrentDoc(IModelDoc* doc) {
    m_currentDoc = FindOrCreateDoc(doc);
    return m_currentDoc;
}

void CKvApp::AttachOpenDocs() {
    IEnumDocuments* documents = nullptr;
    if (!m_host || FAILED(m_host->EnumDocuments(&documents)) || !documents)
        return;
    documents->Reset();
    IModelDoc2* next = nullptr;
    ULONG fetched = 0;
    while (documents->Next(1, &next, &fetched) == S_OK && fetched == 1 && next) {
        SetCurrentDoc(next);
        next = nullptr;
    }
    documents->Release();
}

CKvModelDoc* CKvApp::GetActiveDoc() {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return nullptr;
    CKvModelDoc* listed = FindDoc(active);
    active->Release();
    return listed;
}

CKvModelDoc* CKvApp::GetDoc(int index) const {
    if (index < 0 || index >= GetDocCount())
        return nullptr;
    return m_docs[index];
}

IModelDoc2* CKvApp::QueryActiveDoc() const {
    IModelDoc2* active = nullptr;
    if (!m_host || FAILED(m_host->GetActiveDocument(&active)))
        return nullptr;
    return active;
}

int CKvApp::HasActiveDoc() {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return 0;
    active->Release();
    return 1;
}

long CKvApp::GetActiveDocType() {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return -1;
    LONG type = -1;
    active->GetType(&type);
    active->Release();
    return type;
}

CString CKvApp::GetActiveDocName(bool fullPath) {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return CString();
    BSTR name = nullptr;
    const HRESULT hr = fullPath ? active->GetPathName(&name) : active->GetTitle(&name);
    active->Release();
    CString result(SUCCEEDED(hr) && name ? name : L"");
    SysFreeString(name);
    return result;
}

int CKvApp::ActiveDocHasObject() {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return 0;
    IDispatch* object = nullptr;
    active->GetActiveEditObject(&object);
    active->Release();
    if (!object)
        return 0;
    object->Release();
    return 1;
}

int CKvApp::IsActiveDocUnavailable() {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return 1;
    const bool flagB = Flag([active](VARIANT_BOOL* v) { return active->IsOpenedReadOnly(v); });
    const bool flagC = Flag([active](VARIANT_BOOL* v) { return active->IsOpenedViewOnly(v); });
    active->Release();
    return flagB || flagC ? 1 : 0;
}

int CKvApp::ActiveAssemblyCheck() {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return 0;
    LONG type = 0;
    VARIANT_BOOL shown = 0;
    const bool assembly = SUCCEEDED(active->GetType(&type)) && type == 2;
    active->get_Visible(&shown);
    active->Release();
    return assembly && shown == 0 ? 1 : 0;
}

int CKvApp::IsActiveDocFlagged() {
    IModelDoc2* active = QueryActiveDoc();
    if (!active)
        return 1;
    const bool flagB = Flag([active](VARIANT_BOOL* v) { return active->IsOpenedReadOnly(v); });
    active->Release();
    return flagB ? 1 : 0;
}

IFrame* CKvApp::GetHostFrame() const {
    IFrame* frame = nullptr;
    if (!m_host || FAILED(m_host->GetFrame(&frame)))
        return nullptr;
    return frame;
}

int CKvApp::SetFrameElementText(IFrameElement** element, const CString& text) {
    IFrame* frame = GetHostFrame();
    if (!frame || !element)
        return 1;
    const HRESULT hr = frame->GetStatusElement(element);
    if (SUCCEEDED(hr) && *element) {
        BSTR value = SysAllocString(text.GetString());
        (*element)->put_Text(value);
        SysFreeString(value);
    }
    frame->Release();
    return FAILED(hr) ? 0 : 1;
}

int CKvApp::CreatePageTextObject(IFrameElement** element, const CString& text) {
    if (!element)
        return 0;
    *element = nullptr;
    return SetFrameElementText(element, text) == 1 && *element ? 1 : 0;
}

HRESULT CKvApp::GetHostDoubleSetting(long id, double* value) const {
    if (!m_host)
        return E_FAIL;
    return m_host->GetUserPreferenceDoubleValue(id, value);
}

void CKvApp::AcquireAdminInterface() {
    m_admin = GetAdmin();
}

dnkvAdminInterface* CKvApp::GetAdminInterface() const {
    // A pointer from before the object's last release must not reach its successor.
    return m_admin && AdminIsValid() && dnkvAdminInterface::Create() == m_admin ? m_admin : nullptr;
}

void CKvApp::SendUsageRecord(const CString& text) {
    if (!m_host)
        return;
    IUsageSink* usage = nullptr;
    if (FAILED(m_host->QueryInterface(IID_IUsageSink, reinterpret_cast<void**>(&usage))) || !usage)
        return;
    CString record = CString(L"<ZEDUDAVARAD>") + text + L"</ZEDUDAVARAD>";
    BSTR value = SysAllocString(record.GetString());
    usage->RecordUsage(value);
    SysFreeString(value);
    usage->Release();
}

bool CKvApp::LoadResourceLibrary() {
    CKvResourceLocator locator(this);
    const CString path = locator.GetResourceLibraryPath();
    m_resources = LoadLibraryW(path.GetString());
    if (m_resources)
        return true;
    CString message;
    message.Format(GetMissingResourceFormat().GetString(), path.GetString());
    AfxMessageBox(message.GetString(), MB_OK, 0);
    return false;
}

bool CKvApp::FreeResourceLibrary() {
    if (m_resources)
        FreeLibrary(m_resources);
    m_resources = nullptr;
    return true;
}
