/*
 * Runs the Symmetry Check tool's life inside the host: start-up loads the resource library, reads
 * the stored check values into m_values and attaches the open documents. After that the command
 * finds the active document and starts its check, while the enable query only probes that
 * document. Both reach the application through g_pSCKApp and do nothing, or answer 0, while it is
 * null. When the host shuts down, m_values goes back into the settings and is stored.
 */
#include "tools/mirroraudit/dnsckApp.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnToolModule.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/mirroraudit/dnsckKvAsmDoc.h"
#include "tools/mirroraudit/dnsckKvPrtDoc.h"

dnsckApp* g_pSCKApp = nullptr;

namespace {

dnsckDoc* AsCheckDoc(CKvModelDoc* doc) {
    return dynamic_cast<dnsckDoc*>(doc);
}

} // namespace

dnsckApp::dnsckApp() : m_values(std::make_unique<dnsckSettingValues>()) {}

dnsckApp::~dnsckApp() {
    // The pointer is cleared only when it names this object, so destroying another instance leaves
    // the running one reachable.
    if (g_pSCKApp == this)
        g_pSCKApp = nullptr;
}

CString dnsckApp::GetResourceLibraryFileName() const {
    return CString(L"MirrorAuditRes") + CKvResourceLocator(this).GetBuildSuffix() + L".dll";
}

CString dnsckApp::GetMissingResourceFormat() const {
    return CString(L"%s : Resource dll could not be loaded");
}

bool dnsckApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    // The library comes before m_settings: a start that fails here leaves m_settings null, and
    // OnAppDestroyNotify then stores nothing over the saved values.
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dnsckSettings>();
    m_settings->LoadValues();
    m_settings->CopyTo(*m_values);
    {
        dnResLoader scope;
        m_views.LoadStandardViewNames();
    }
    AttachOpenDocs();
    return true;
}

CKvModelDoc* dnsckApp::CreateNewDoc(IModelDoc* doc) const {
    return doc ? new dnsckKvPrtDoc(doc) : nullptr;
}

CKvModelDoc* dnsckApp::CreateNewAssemblyDoc(IModelDoc* doc) const {
    return doc ? new dnsckKvAsmDoc(doc) : nullptr;
}

int dnsckApp::OnAppDestroyNotify() {
    FreeResourceLibrary();
    if (m_settings) {
        m_settings->CopyFrom(*m_values);
        m_settings->SaveValues();
        m_settings.reset();
    }
    Terminate();
    return 1;
}

dnsckDoc* dnsckApp::GetActiveCheckDoc() {
    if (dnsckDoc* doc = AsCheckDoc(GetActiveDoc()))
        return doc;
    IKelvane* host = GetHostApp();
    if (!host)
        return nullptr;
    IModelDoc2* active = nullptr;
    host->GetActiveDocument(&active);
    if (!active)
        return nullptr;
    // SetCurrentDoc takes over the reference.
    return AsCheckDoc(SetCurrentDoc(active));
}

// Probes the document through temporary wrappers, so asking for the enable state does not make a
// tool document. A part with an entity count of 0 or an assembly without component bodies answers
// 0, as does having no document.
int dnsckApp::IsCommandAvailable() {
    const long type = GetActiveDocType();
    kv::ComPtr<IModelDoc2> active;
    if (IKelvane* host = GetHostApp())
        host->GetActiveDocument(&active);
    bool checkable = false;
    if (active && type == kv::host::doc_type::kPart) {
        CKvPartDoc probe(active);
        checkable = probe.GetEntityArrayCount() > 0;
    } else if (active && type == kv::host::doc_type::kAssembly) {
        CKvAssemblyDoc probe(active, false);
        checkable = probe.HasComponentBodies();
    }
    active = nullptr;
    if (RefusesToolCommand())
        return 0;
    if (ActiveAssemblyCheck() == 1)
        return 0;
    return checkable ? 1 : 0;
}

int dnsckInitUserDLL3(IDispatch* host) {
    return dnStartToolApp<dnsckApp>(g_pSCKApp, host, L"Could not initialize Symmetry Check application.");
}

void dnsckOnMirrorAudit() {
    dnsckApp* app = g_pSCKApp;
    if (!app)
        return;
    if (dnsckDoc* doc = app->GetActiveCheckDoc())
        doc->StartCheck();
}

int dnsckOnUpdateMirrorAudit() {
    dnsckApp* app = g_pSCKApp;
    return app ? app->IsCommandAvailable() : 0;
}

HRESULT dnsckRegisterServer() {
    dnsckInstallSettings install;
    install.SaveValues();
    return S_OK;
}
