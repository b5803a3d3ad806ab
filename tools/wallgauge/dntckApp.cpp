/*
 * Starts and ends the tool's application object and keeps its current session in step with the
 * host's active document. Init builds the settings, view names and journal manager in order and
 * sets m_initialised last, so an early return leaves it false. Terminate closes the sessions, then
 * ExitTool frees that state, and the framework's own shutdown follows.
 */
#include "tools/wallgauge/dntckApp.h"

#include "framework/app/dnResLoader.h"
#include "platform/base/ModuleState.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckKvJournalManager.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckSettings.h"

dntckApp* g_pTCKApp = nullptr;

dntckApp::dntckApp() : m_parameters(std::make_unique<dntckParameters>()) {}

// Each global is cleared only if it still points here, so another registered application is left
// in place.
dntckApp::~dntckApp() {
    if (g_pTCKApp == this)
        g_pTCKApp = nullptr;
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

CKvModelDoc* dntckApp::CreateNewDoc(IModelDoc* doc) const {
    return new dntckKvDoc(doc);
}

int dntckApp::OnActiveDocChangeNotify() {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    kv::ComPtr<IModelDoc2> active;
    if (IKelvane* host = GetHostApp())
        host->GetActiveDocument(active.GetAddressOf());
    if (!active)
        return 1;
    // Only an existing session becomes current: switching documents opens no analysis.
    if (FindDoc(active.Get())) {
        SetCurrentDoc(active.Detach()); // takes over the reference
    } else {
        active = nullptr;
        SetCurrentDoc(nullptr);
    }
    return 1;
}

void dntckApp::LoadParameters() {
    if (m_settings && m_parameters)
        m_settings->CopyTo(*m_parameters);
}

int dntckApp::StoreParameters() {
    if (!m_parameters || !m_settings)
        return 0;
    m_settings->CopyFrom(*m_parameters);
    return m_settings->SaveValues();
}

// The cast also gives null when the active document's object is of another class.
dntckKvDoc* dntckApp::GetActiveSession() {
    return dynamic_cast<dntckKvDoc*>(GetActiveDoc());
}

// May be called twice: the second call finds no settings and saves nothing. OnAppDestroyNotify
// relies on this, since Terminate reaches it again through ExitTool.
void dntckApp::SaveAndDeleteSettings() {
    if (m_settings)
        m_settings->SaveValues();
    m_settings.reset();
}

dntckKvApp::dntckKvApp() = default;

dntckKvApp::~dntckKvApp() = default;

bool dntckKvApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dntckSettings>();
    m_settings->LoadChecked();
    m_reportSettings = std::make_unique<dntckKvReportSettings>();
    m_reportSettings->LoadValues();
    {
        // Built after LoadResourceLibrary has succeeded, with a resource scope open around it.
        dnResLoader scope;
        m_views.SetupViewNamesMaps();
    }
    m_journal = std::make_unique<dntckKvJournalManager>(this);
    m_initialised = true;
    return true;
}

bool dntckKvApp::ExitTool() {
    SaveAndDeleteSettings();
    m_reportSettings.reset();
    m_journal.reset();
    return true;
}

void dntckKvApp::Terminate() {
    // A session still open records its Close through the journal manager ExitTool frees, so the
    // sessions end first; one a notification keeps is left to CKvApp::Terminate.
    while (GetDocCount() > 0) {
        const int open = GetDocCount();
        OnDocDestroyNotify(GetDoc(0));
        // A count that did not drop means the session was kept; without this test the loop would
        // ask for the same one forever.
        if (GetDocCount() == open)
            break;
    }
    ExitTool();
    CKvApp::Terminate();
}

int dntckKvApp::OnAppDestroyNotify() {
    FreeResourceLibrary();
    SaveAndDeleteSettings();
    Terminate();
    return 1;
}
