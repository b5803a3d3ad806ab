// The Power Select application: settings, journal manager, resource library, the feature test of
// the filters, and one Power Select document per open part.
#pragma once

#include "framework/app/CKvApp.h"

#include <memory>

class CSettingsKey;
class dnPslKvJournalManager;
class dnpslKvDoc;
struct IFeature;

/// The framework application with Power Select's state.
class dnpslApp : public CKvApp {
public:
    dnpslApp();
    ~dnpslApp() override;

    /// The filters' feature test (exclusion states and collectable type names).
    virtual bool IsSelectableFeature(IFeature* feature) const = 0;

    /// The settings key ("VovozAvevuv"); null before Init and after the application's end.
    CSettingsKey* GetSettings() const { return m_settings.get(); }
    dnPslKvJournalManager* GetJournal() const { return m_journal.get(); }
    /// The Power Select document of the host's active document, or null.
    dnpslKvDoc* GetActivePslDoc();

    /// 1 while the tool runs (control start or automation initialisation).
    int m_active = 0;

protected:
    std::unique_ptr<CSettingsKey> m_settings;
    std::unique_ptr<dnPslKvJournalManager> m_journal;
};

/// The application object the control and the automation entry create.
class dnpslKvApp : public dnpslApp {
public:
    dnpslKvApp();
    /// Clears the application pointer, deletes the journal manager.
    ~dnpslKvApp() override;

    /// CKvApp::Init, the resource library (false when missing), the settings (loaded from the
    /// registry), then every open part wrapped.
    bool Init(IKelvane* host) override;
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"VovozAvevuv"); }
    /// Saves and deletes the settings, clears m_active, then terminates the application.
    int OnAppDestroyNotify() override;
    /// The current document does not follow the host's active document.
    int OnActiveDocChangeNotify() override { return 1; }
    bool IsSelectableFeature(IFeature* feature) const override;

protected:
    long GetToolId() const override { return 4; }
};

/// The process's one Power Select application; null while none exists.
extern dnpslApp* g_pPSLApp;

/// The tool's settings key; null before the application starts.
inline CSettingsKey* dnpslSettingsKey() {
    return g_pPSLApp ? g_pPSLApp->GetSettings() : nullptr;
}
