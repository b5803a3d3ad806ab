#include "tools/filterpick/dnpslApp.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "tools/filterpick/dnPslKvJournalManager.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslSettings.h"

dnpslApp* g_pPSLApp = nullptr;

dnpslApp::dnpslApp() = default;

dnpslApp::~dnpslApp() = default;

dnpslKvDoc* dnpslApp::GetActivePslDoc() {
    return dynamic_cast<dnpslKvDoc*>(GetActiveDoc());
}

dnpslKvApp::dnpslKvApp() {
    m_journal = std::make_unique<dnPslKvJournalManager>(this);
}

dnpslKvApp::~dnpslKvApp() {
    if (g_pPSLApp == this)
        g_pPSLApp = nullptr;
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
    m_journal.reset();
}

bool dnpslKvApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dnpslSettings>();
    m_settings->LoadValues();
    AttachOpenDocs();
    return true;
}

CKvModelDoc* dnpslKvApp::CreateNewDoc(IModelDoc* doc) const {
    return new dnpslKvDoc(doc);
}

int dnpslKvApp::OnAppDestroyNotify() {
    if (m_settings) {
        m_settings->SaveValues();
        m_settings.reset();
    }
    m_active = 0;
    return CKvApp::OnAppDestroyNotify();
}

bool dnpslKvApp::IsSelectableFeature(IFeature* feature) const {
    return dnpslIsSelectableFeature(feature);
}
