#include "tools/bendorder/dnBendSeqApp.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnToolModule.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"
#include "tools/bendorder/dnbsdKvInterface.h"

dnBendSeqApp* g_pBendSeqApp = nullptr;

namespace {

/// The host the loader started the library with: a command finding no application (a script's
/// last release ended it) makes a new one on it.
kv::ComPtr<IKelvane> g_host;

/// A new application on `host` (the caller's reference is taken over); null when its start threw.
dnBendSeqApp* CreateApplication(IKelvane* host, bool& initialised) {
    auto* app = new dnBendSeqApp;
    g_pBendSeqApp = app;
    initialised = app->Init(host);
    return app;
}

} // namespace

dnBendSeqApp::dnBendSeqApp() : m_record(std::make_unique<dnBendSeqSettingsRecord>()) {}

dnBendSeqApp::~dnBendSeqApp() {
    if (g_pBendSeqApp == this)
        g_pBendSeqApp = nullptr;
    m_partWrapper.reset();
}

CString dnBendSeqApp::GetResourceLibraryFileName() const {
    return CString(L"BendOrderRes") + CKvResourceLocator(this).GetBuildSuffix() + L".dll";
}

CString dnBendSeqApp::GetMissingResourceFormat() const {
    return CString(L"%s : Resource dll could not be loaded");
}

bool dnBendSeqApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dnBendSeqSettings>();
    m_settings->LoadValues();
    m_settings->CopyTo(*m_record);
    m_journal = std::make_unique<JournalManager>(this);
    m_initialised = true;
    return true;
}

CKvModelDoc* dnBendSeqApp::CreateNewDoc(IModelDoc* doc) const {
    return doc ? new dnBendSeqKvDoc(doc) : nullptr;
}

int dnBendSeqApp::OnAppDestroyNotify() {
    FreeResourceLibrary();
    if (m_settings) {
        m_settings->CopyFrom(*m_record);
        m_settings->SaveValues();
        m_settings.reset();
    }
    m_initialised = false;
    m_journal.reset();
    Terminate();
    return 1;
}

int dnBendSeqApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    // The part wrapper's own document went (its event is still being delivered): the wrapper
    // goes with the run, not inside its own notification.
    if (doc && doc == m_partWrapper.get())
        return 1;
    m_partWrapper.reset();
    return CKvApp::OnDocDestroyNotify(doc);
}

dnBendSeqKvDoc* dnBendSeqApp::GetActiveRunDoc() {
    return dynamic_cast<dnBendSeqKvDoc*>(GetActiveDoc());
}

void dnBendSeqApp::StartCommand() {
    SetAutomationRun(false);
    if (CKvModelDoc* earlier = GetActiveDoc()) {
        SetAutomationRunOpen(false);
        OnDocDestroyNotify(earlier);
    }
    IKelvane* host = GetHostApp();
    IModelDoc2* active = nullptr;
    if (host)
        host->GetActiveDocument(&active);
    if (!active)
        return;
    LONG type = -1;
    active->GetType(&type);
    if (type == kv::host::doc_type::kPart) {
        m_partWrapper = std::make_unique<dnBendSeqKvPartDoc>(active);
        m_partWrapper->AttachToApp(this);
    }
    // SetCurrentDoc takes over the reference.
    auto* run = dynamic_cast<dnBendSeqKvDoc*>(SetCurrentDoc(active));
    if (run)
        run->Start(0);
}

int dnBendSeqApp::IsCommandAvailable() {
    if (!m_initialised)
        return 0;
    const long type = GetActiveDocType();
    if (RefusesToolCommand())
        return 0;
    return type == kv::host::doc_type::kPart ? 1 : 0;
}

int dnBendSeqGetAutomationRunOpen() {
    return g_pBendSeqApp && g_pBendSeqApp->IsAutomationRunOpen() ? 1 : 0;
}

void dnBendSeqSetAutomationRunOpen(int open) {
    if (g_pBendSeqApp)
        g_pBendSeqApp->SetAutomationRunOpen(open != 0);
}

int dnBendSeqInitUserDLL3(IDispatch* host) {
    try {
        IKelvane* hostApp = dnToolHostOf(host);
        g_host = hostApp;
        bool initialised = false;
        CreateApplication(hostApp, initialised);
        return 0;
    } catch (...) {
        AfxMessageBox(L"Could not initialize Bend Sequence Drawing application.", MB_OK, 0);
        return -1;
    }
}

namespace {

/// The application, made again on the loader's host when a script's last release ended it.
dnBendSeqApp* EnsureApplication() {
    if (!g_pBendSeqApp && g_host) {
        g_host->AddRef();
        bool initialised = false;
        CreateApplication(g_host.Get(), initialised);
    }
    return g_pBendSeqApp;
}

} // namespace

void dnBendSeqOnBendSequence() {
    dnBendSeqApp* app = EnsureApplication();
    if (!app || !app->IsInitialised())
        return;
    app->StartCommand();
}

int dnBendSeqOnUpdateBendSequence() {
    dnBendSeqApp* app = EnsureApplication();
    return app ? app->IsCommandAvailable() : 0;
}

HRESULT dnBendSeqGetToolObject(IDispatch* host, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!g_pBendSeqApp) {
        IKelvane* hostApp = dnToolHostOf(host);
        if (!g_host)
            g_host = hostApp;
        bool initialised = false;
        dnBendSeqApp* app = CreateApplication(hostApp, initialised);
        if (!initialised) {
            app->Terminate();
            g_pBendSeqApp = nullptr;
            return E_FAIL;
        }
    }
    *object = dnbsdDispatchForClient();
    return *object ? S_OK : E_FAIL;
}

int dnBendSeqHasAutomationObject() {
    return dnbsdHasClient();
}

void dnBendSeqDetach() {
    if (g_pBendSeqApp)
        g_pBendSeqApp->OnAppDestroyNotify();
    g_host = nullptr;
}
