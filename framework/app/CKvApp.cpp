#include "framework/app/CKvApp.h"

#include <algorithm>

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/kvxEvents.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/DocumentCodes.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IFrame.h"
#include "host/api/IFrameElement.h"
#include "host/api/IUsageSink.h"
#include "platform/com/ComPtr.h"

namespace {

bool AdminIsValid() {
    return dnkvAdminInterface::IsValid() == 1;
}

/// A 16-bit host answer read as a flag: set only when the host answered 1.
template <typename Query> bool Flag(Query query) {
    VARIANT_BOOL value = 0;
    return SUCCEEDED(query(&value)) && value == 1;
}

/// Holds a reference the caller already owns.
template <class T> kv::ComPtr<T> Adopted(T* object) {
    kv::ComPtr<T> held;
    held.Attach(object);
    return held;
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
    m_host.Attach(host);
    m_sink = std::make_unique<kvxAppEvents>(this);
    m_sink->Connect(m_host);
    AcquireAdminInterface();
    return true;
}

void CKvApp::Terminate() {
    while (!m_docs.empty()) {
        CKvModelDoc* head = m_docs.front().get();
        OnDocDestroyNotify(head);
        // A derived notification that keeps the wrapper must not stall the loop.
        if (!m_docs.empty() && m_docs.front().get() == head) {
            std::unique_ptr<CKvModelDoc> removed = std::move(m_docs.front());
            m_docs.erase(m_docs.begin());
        }
    }
    m_currentDoc = nullptr;
    m_sink.reset();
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
    kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return 1;
    if (CKvModelDoc* listed = FindDoc(active))
        m_currentDoc = listed;
    else
        m_currentDoc = FindOrCreateDoc(active.Detach());
    return 1;
}

int CKvApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    if (doc == m_currentDoc)
        m_currentDoc = nullptr;
    auto found = std::find_if(m_docs.begin(), m_docs.end(),
                              [doc](const std::unique_ptr<CKvModelDoc>& held) { return held.get() == doc; });
    if (found == m_docs.end())
        return 1;
    // Out of the list before it goes.
    std::unique_ptr<CKvModelDoc> removed = std::move(*found);
    m_docs.erase(found);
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
    for (const std::unique_ptr<CKvModelDoc>& wrapper : m_docs)
        if (wrapper->GetModelDoc() == doc)
            return wrapper.get();
    return nullptr;
}

CKvModelDoc* CKvApp::FindOrCreateDoc(IModelDoc* handed) {
    kv::ComPtr<IModelDoc> doc = Adopted(handed);
    if (!doc)
        return nullptr;
    const bool admitted = Flag([&doc](VARIANT_BOOL* v) { return doc->get_Visible(v); });
    const bool readOnly = Flag([&doc](VARIANT_BOOL* v) { return doc->IsOpenedReadOnly(v); });
    if (!admitted || readOnly)
        return nullptr;
    if (CKvModelDoc* listed = FindDoc(doc))
        return listed;
    LONG type = -1;
    doc->GetType(&type);
    std::unique_ptr<CKvModelDoc> wrapper;
    if (type == kv::host::doc_type::kPart)
        wrapper.reset(CreateNewDoc(doc));
    else if (type == kv::host::doc_type::kAssembly)
        wrapper.reset(CreateNewAssemblyDoc(doc));
    else if (type == kv::host::doc_type::kDrawing)
        wrapper.reset(CreateNewDrawingDoc(doc));
    // The wrapper holds its own reference; the caller's ends here in every case.
    doc = nullptr;
    if (!wrapper)
        return nullptr;
    wrapper->AttachToApp(this);
    m_docs.push_back(std::move(wrapper));
    return m_docs.back().get();
}

CKvModelDoc* CKvApp::SetCurrentDoc(IModelDoc* doc) {
    m_currentDoc = FindOrCreateDoc(doc);
    return m_currentDoc;
}

void CKvApp::AttachOpenDocs() {
    kv::ComPtr<IEnumDocuments> documents;
    if (!m_host || FAILED(m_host->EnumDocuments(&documents)) || !documents)
        return;
    documents->Reset();
    IModelDoc2* next = nullptr;
    ULONG fetched = 0;
    while (documents->Next(1, &next, &fetched) == S_OK && fetched == 1 && next) {
        SetCurrentDoc(next);
        next = nullptr;
    }
}

CKvModelDoc* CKvApp::GetActiveDoc() {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    const kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    return active ? FindDoc(active) : nullptr;
}

CKvModelDoc* CKvApp::GetDoc(int index) const {
    if (index < 0 || index >= GetDocCount())
        return nullptr;
    return m_docs[index].get();
}

IModelDoc2* CKvApp::QueryActiveDoc() const {
    IModelDoc2* active = nullptr;
    if (!m_host || FAILED(m_host->GetActiveDocument(&active)))
        return nullptr;
    return active;
}

int CKvApp::HasActiveDoc() {
    return Adopted(QueryActiveDoc()) ? 1 : 0;
}

long CKvApp::GetActiveDocType() {
    const kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return -1;
    LONG type = -1;
    active->GetType(&type);
    return type;
}

CString CKvApp::GetActiveDocName(bool fullPath) {
    kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return CString();
    _bstr_t name;
    const HRESULT hr =
        fullPath ? active->GetPathName(name.GetAddress()) : active->GetTitle(name.GetAddress());
    active = nullptr;
    return CString(SUCCEEDED(hr) && !!name ? name.GetBSTR() : L"");
}

int CKvApp::ActiveDocHasObject() {
    kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return 0;
    kv::ComPtr<IDispatch> object;
    active->GetActiveEditObject(&object);
    active = nullptr;
    return object ? 1 : 0;
}

int CKvApp::IsActiveDocUnavailable() {
    const kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return 1;
    const bool flagB = Flag([&active](VARIANT_BOOL* v) { return active->IsOpenedReadOnly(v); });
    const bool flagC = Flag([&active](VARIANT_BOOL* v) { return active->IsOpenedViewOnly(v); });
    return flagB || flagC ? 1 : 0;
}

int CKvApp::ActiveAssemblyCheck() {
    const kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return 0;
    LONG type = 0;
    VARIANT_BOOL shown = 0;
    const bool assembly = SUCCEEDED(active->GetType(&type)) && type == kv::host::doc_type::kAssembly;
    active->get_Visible(&shown);
    return assembly && shown == 0 ? 1 : 0;
}

int CKvApp::IsActiveDocFlagged() {
    const kv::ComPtr<IModelDoc2> active = Adopted(QueryActiveDoc());
    if (!active)
        return 1;
    const bool flagB = Flag([&active](VARIANT_BOOL* v) { return active->IsOpenedReadOnly(v); });
    return flagB ? 1 : 0;
}

IFrame* CKvApp::GetHostFrame() const {
    IFrame* frame = nullptr;
    if (!m_host || FAILED(m_host->GetFrame(&frame)))
        return nullptr;
    return frame;
}

int CKvApp::SetFrameElementText(IFrameElement** element, const CString& text) {
    const kv::ComPtr<IFrame> frame = Adopted(GetHostFrame());
    if (!frame || !element)
        return 1;
    const HRESULT hr = frame->GetStatusElement(element);
    if (SUCCEEDED(hr) && *element) {
        (*element)->put_Text(_bstr_t(text.GetString()));
    }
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

bool CKvApp::AnyToolRunning() const {
    dnkvAdminInterface* admin = GetAdminInterface();
    return admin && admin->GetToolRunning(dnAnyTool);
}

bool CKvApp::RefusesToolCommand() {
    return IsActiveDocUnavailable() == 1 || AnyToolRunning() || ActiveDocHasObject() == 1;
}

void CKvApp::SendUsageRecord(const CString& text) {
    if (!m_host)
        return;
    kv::ComPtr<IUsageSink> usage;
    if (FAILED(m_host->QueryInterface(IID_IUsageSink, reinterpret_cast<void**>(&usage))) || !usage)
        return;
    CString record = CString(L"<ZEDUDAVARAD>") + text + L"</ZEDUDAVARAD>";
    usage->RecordUsage(_bstr_t(record.GetString()));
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
