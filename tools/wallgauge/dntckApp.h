// The Thickness Analysis application: the one object of the library, with the settings, the
// analysis parameters every session shares, the view-name maps and the journal manager.
#pragma once

#include "framework/app/CKvApp.h"
#include "framework/app/dnViewNameMap.h"
#include "tools/wallgauge/dntckDefs.h"

#include <memory>

class dntckSettings;
class dntckKvReportSettings;
class dntckKvJournalManager;
class dntckKvDoc;
struct dntckParameters;

/// The framework application with the tool's state; the host-facing parts are dntckKvApp's.
class dntckApp : public CKvApp {
public:
    dntckApp();
    ~dntckApp() override;

    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"WallGauge"); }
    int OnDocOpenNotify(const CString&) override { return 1; }
    int OnDocNewNotify(IDispatch*, long) override { return 1; }
    /// The active document's session becomes current; nothing is created.
    int OnActiveDocChangeNotify() override;

    void SetBusy(int busy) { m_busy = busy; }
    int IsBusy() const { return m_busy; }

    dntckSettings* GetSettings() const { return m_settings.get(); }
    dntckKvReportSettings* GetReportSettings() const { return m_reportSettings.get(); }
    /// The parameters of the next run, shared by every session.
    dntckParameters* GetParameters() const { return m_parameters.get(); }
    /// The journal manager; null when the start failed.
    virtual dntckKvJournalManager* GetJournalManager() const { return nullptr; }
    const dnViewNameMap& GetViewMaps() const { return m_views; }

    /// Copies the settings into the parameters and empties the face selection.
    void LoadParameters();
    /// Copies the parameters into the settings and saves the key; 0 (nothing written) without
    /// either, else the save's answer.
    int StoreParameters();

    /// True once Init has built the settings, the view maps and the journal manager; a failed
    /// start leaves every command, page and automation entry refusing.
    bool IsInitialised() const { return m_initialised; }
    /// The session of the host's active document, or null; creates nothing.
    dntckKvDoc* GetActiveSession();

protected:
    long GetToolId() const override { return dntck::kToolId; }
    /// Saves the analysis settings to the registry and deletes them.
    void SaveAndDeleteSettings();

    int m_busy = 0;
    std::unique_ptr<dntckSettings> m_settings;
    std::unique_ptr<dntckKvReportSettings> m_reportSettings;
    dnViewNameMap m_views;
    std::unique_ptr<dntckParameters> m_parameters;
    bool m_initialised = false;
};

/// The application object the library creates: resources, settings, journal and the host.
class dntckKvApp : public dntckApp {
public:
    dntckKvApp();
    ~dntckKvApp() override;

    bool Init(IKelvane* host) override;
    void Terminate() override;
    int OnAppDestroyNotify() override;
    dntckKvJournalManager* GetJournalManager() const override { return m_journal.get(); }
    /// Saves and frees the settings, frees the report settings and the journal manager; true.
    bool ExitTool();

private:
    std::unique_ptr<dntckKvJournalManager> m_journal;
};

/// The library's one application object; null before InitUserDLL3 or GetToolObject.
extern dntckApp* g_pTCKApp;
