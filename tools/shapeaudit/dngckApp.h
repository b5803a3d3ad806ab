// The Geometry Analysis application: the one object of the library, with the check options of
// the next run, the settings, the view-name maps and the journal manager.
#pragma once

#include "framework/app/CKvApp.h"
#include "framework/app/dnViewNameMap.h"
#include "tools/shapeaudit/checklib/dngckCheckOptions.h"

#include <memory>

class dngckKvSettings;
class dngckKvReportSettings;
class dngckKvJournalManager;
class dngckKvDoc;

/// The framework application with the tool's state; the host-facing parts are dngckKvApp's.
class dngckApp : public CKvApp {
public:
    dngckApp();
    ~dngckApp() override;

    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"ShapeAudit"); }

    /// Hands `text` to the host application; nothing here.
    virtual void PassTextToHost(const CString&) {}
    void SetBusy(int busy) { m_busy = busy; }
    unsigned char IsBusy() const { return static_cast<unsigned char>(m_busy != 0); }

    dngckCheckOptions* GetCheckOptions() const { return m_checkOptions.get(); }
    int GetCheckSmallEdge() const { return m_checkOptions->CheckSmallEdge; }
    int GetCheckSmallFace() const { return m_checkOptions->CheckSmallFace; }
    int GetCheckSliverFace() const { return m_checkOptions->CheckSliverFace; }
    int GetCheckKnifeEdge() const { return m_checkOptions->CheckKnifeEdge; }
    int GetCheckKnifeVertex() const { return m_checkOptions->CheckKnifeVertex; }
    int GetCheckDiscontEdge() const { return m_checkOptions->CheckDiscontEdge; }
    int GetCheckDiscontFace() const { return m_checkOptions->CheckDiscontFace; }
    double GetParamSmallEdge() const { return m_checkOptions->ParamSmallEdge; }
    double GetParamSmallFace() const { return m_checkOptions->ParamSmallFace; }
    double GetParamSliverFace() const { return m_checkOptions->ParamSliverFace; }
    double GetParamKnifeEdge() const { return m_checkOptions->ParamKnifeEdge; }
    double GetParamKnifeVertex() const { return m_checkOptions->ParamKnifeVertex; }
    /// 180 minus the knife angle: the form the check library takes.
    double GetKnifeEdgeSkewLimit() const { return m_checkOptions->GetKnifeEdgeSkewLimit(); }
    double GetKnifeVertexSkewLimit() const { return m_checkOptions->GetKnifeVertexSkewLimit(); }

    dngckKvSettings* GetSettingsKey() const { return m_settings.get(); }
    dngckKvReportSettings* GetReportSettingsKey() const { return m_reportSettings.get(); }
    /// The journal manager; null when the start failed.
    virtual dngckKvJournalManager* GetJournalManager() const { return nullptr; }

    /// Stores the options of an automation run in the check settings and writes the key: 0 and
    /// nothing written when no check is on, else the write's answer.
    int SaveCheckOptions();

    const dnViewNameMap& GetViewMaps() const { return m_views; }
    void GetViewIDFromViewName(const CString& name, CString& id) const {
        m_views.GetViewIDFromViewName(name, id);
    }
    void GetViewNameFromViewID(const CString& id, CString& name) const {
        m_views.GetViewNameFromViewID(id, name);
    }
    /// The language folder followed by the text of string `id`.
    CString GetHelpFilePath(UINT id) const;

    /// True once Init has built the settings, the view maps and the journal manager; a failed
    /// start leaves every command, page and automation entry refusing.
    bool IsInitialised() const { return m_initialised; }

    /// The wrapper of the host's active document when it is one of this tool's part wrappers.
    dngckKvDoc* GetActivePartDoc();

protected:
    /// Saves the check settings to the registry and deletes them.
    void SaveAndDeleteSettings();

    int m_busy = 0;
    std::unique_ptr<dngckKvSettings> m_settings;
    std::unique_ptr<dngckKvReportSettings> m_reportSettings;
    dnViewNameMap m_views;
    std::unique_ptr<dngckCheckOptions> m_checkOptions;
    bool m_initialised = false;
};

/// The application object the library creates: resources, settings, journal and the host.
class dngckKvApp : public dngckApp {
public:
    dngckKvApp();
    ~dngckKvApp() override;

    bool Init(IKelvane* host) override;
    void Terminate() override;
    int OnAppDestroyNotify() override;
    void PassTextToHost(const CString& text) override;
    dngckKvJournalManager* GetJournalManager() const override { return m_journal.get(); }
    /// The resource library's text `id` as a path in the language folder, else string 417.
    CString GetLanguageFilePath(UINT id) const;

private:
    std::unique_ptr<dngckKvJournalManager> m_journal;
};

/// True when no check of `options` is on.
bool dngckNoCheckEnabled(const dngckCheckOptions& options);

/// The library's one application object; null before InitUserDLL3 or GetToolObject.
extern dngckApp* g_pGCKApp;
