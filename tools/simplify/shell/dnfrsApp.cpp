#include "tools/simplify/shell/dnfrsApp.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvModelDoc.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsDefs.h"
#include "tools/simplify/shell/dnfrsKvAssemblyDoc.h"
#include "tools/simplify/shell/dnfrsKvPartDoc.h"
#include "tools/simplify/shell/dnfrsMsgMap.h"
#include "tools/simplify/shell/dnfrsSettings.h"
#include "tools/simplify/ui/CMyPropertySheet.h"

dnfrsApp* g_pFRSApp = nullptr;

dnfrsApp* GetFRSApp() {
    return g_pFRSApp;
}

dnfrsApp* dnfrsEnsureApp(IKelvane* host) {
    kv::ComPtr<IKelvane> reference;
    reference.Attach(host);
    if (g_pFRSApp)
        return g_pFRSApp->IsInitialised() ? g_pFRSApp : nullptr;
    if (!reference)
        return nullptr;
    auto* app = new dnfrsApp();
    g_pFRSApp = app;
    app->Init(reference.Detach());
    return app->IsInitialised() ? app : nullptr;
}

dnfrsApp::dnfrsApp() = default;

dnfrsApp::~dnfrsApp() {
    if (g_pFRSApp == this)
        g_pFRSApp = nullptr;
    if (dnfrskvMsgMap == m_msgMap.get())
        dnfrskvMsgMap = nullptr;
    m_msgMap.reset();
    m_settings.reset();
    dnfrsRunState& run = dnfrsRun();
    run.partDoc = nullptr;
    run.componentPartDoc = nullptr;
    run.assemblyMode = false;
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

bool dnfrsApp::Init(IKelvane* host) {
    if (!host)
        return false;
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    // Without its resource library the tool has no windows or texts: it stays connected but
    // refuses every command (the framework has told the user which library is missing).
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dnfrsSettings>();
    m_settings->LoadChecked();
    m_msgMap = std::make_unique<dnfrsMsgMap>();
    m_msgMap->Fill();
    InitParamLabelMaps();
    dnfrskvMsgMap = m_msgMap.get();
    m_initialised = true;
    return true;
}

CKvModelDoc* dnfrsApp::CreateNewDoc(IModelDoc* doc) const {
    return new dnfrsKvPartDoc(doc);
}

CKvModelDoc* dnfrsApp::CreateNewAssemblyDoc(IModelDoc* doc) const {
    return new dnfrsKvAssemblyDoc(doc);
}

long dnfrsApp::GetToolId() const {
    return kFrsToolId;
}

int dnfrsApp::OnAppDestroyNotify() {
    if (m_settings) {
        m_settings->SaveValues();
        m_settings.reset();
    }
    return CKvApp::OnAppDestroyNotify();
}

int dnfrsApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    if (CMyPropertySheet* sheet = g_pFRSSheet) {
        if (GetDocCount() < 2) {
            if (sheet->GetSafeHwnd())
                sheet->DestroyWindow();
        } else if (doc && doc == sheet->GetWindowDoc()) {
            sheet->ResetResults();
        }
    }
    dnfrsRunState& run = dnfrsRun();
    if (run.assembly && run.assembly == dynamic_cast<dnfrsAssemblyContext*>(doc))
        run.assembly = nullptr;
    if (run.partDoc == doc)
        run.partDoc = nullptr;
    if (run.componentPartDoc == doc)
        run.componentPartDoc = nullptr;
    if (m_workDoc == doc)
        m_workDoc = nullptr;
    return CKvApp::OnDocDestroyNotify(doc);
}

int dnfrsApp::OnActiveDocChangeNotify() {
    const int answer = CKvApp::OnActiveDocChangeNotify();
    MakeCurrent(GetCurrentDoc());
    return answer;
}

void dnfrsApp::SetAssemblyMode(int mode) {
    m_assemblyMode = mode ? 1 : 0;
    dnfrsRun().assemblyMode = m_assemblyMode != 0;
}

CKvModelDoc* dnfrsApp::GetWorkDoc() const {
    if (m_assemblyMode)
        return m_workDoc;
    return GetCurrentDoc();
}

void dnfrsApp::SetWorkDoc(dnfrsPartDoc* doc) {
    m_workDoc = doc;
    dnfrsRun().componentPartDoc = doc;
}

dnfrsPartDoc* dnfrsApp::GetCurrentPartDoc() const {
    return dynamic_cast<dnfrsPartDoc*>(GetCurrentDoc());
}

CKvModelDoc* dnfrsApp::SetCurrentDocToActive() {
    OnActiveDocChangeNotify();
    return GetCurrentDoc();
}

void dnfrsApp::MakeCurrent(CKvModelDoc* doc) {
    if (doc && doc != GetCurrentDoc()) {
        // SetCurrentDoc takes over a reference of its own.
        if (IModelDoc* model = doc->GetModelDoc())
            SetCurrentDoc(kv::ComPtr<IModelDoc>(model).Detach());
    }
    // The handlers search the tool's current part (an assembly has none of its own).
    if (auto* part = dynamic_cast<dnfrsPartDoc*>(GetCurrentDoc()))
        dnfrsRun().partDoc = part;
}
