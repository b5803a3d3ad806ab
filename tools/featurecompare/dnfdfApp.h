// The Compare Features application: the host's part documents as compared documents, the
// settings, message map and journal, the list of comparisons and the current one, the view-name
// maps, the window layout around a comparison and the task pane of automation runs.
#pragma once

#include "comparebase/dnfdfDefs.h"
#include "framework/app/CKvApp.h"
#include "framework/app/dnResultTaskPane.h"
#include "framework/app/dnViewNameMap.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/controls/dnUnits.h"
#include "platform/base/Export.h"

#include <list>
#include <memory>

class CWnd;
class JournalManager;
class dnfdfDiffSet;
class dnfdfDoc;
class dnfdfKvSettings;
class dnfdfKvCommonSettings;
class dnfdfkvMsgMap;
class CFeatureCompareCtlCtrl;

/// The tool's host-menu frame.
class KV_EXPORT_CLASS dnfdfFrame : public dnfckvFrame {
public:
    explicit dnfdfFrame(CKvApp* app) : dnfckvFrame(app) {}
    bool AddDefaultMenus(bool flag) override;
};

class KV_EXPORT_CLASS dnfdfApp : public CKvApp {
public:
    dnfdfApp();
    ~dnfdfApp() override;

    bool Init(IKelvane* host) override;
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"VoziRado"); }
    /// Writes the tool settings, drops both keys, then ends the application.
    int OnAppDestroyNotify() override;
    /// Deletes the first comparison that uses the closing document before the wrapper goes.
    int OnDocDestroyNotify(CKvModelDoc* doc) override;

    dnfdfKvSettings* GetSettingsKey() const { return m_settings.get(); }
    dnfdfKvCommonSettings* GetCommonSettingsKey() const { return m_commonSettings.get(); }
    dnfdfDiffSet* GetCurrentDiffSet() const { return m_currentDiffSet; }
    JournalManager* GetJournalManager() const { return m_journal.get(); }
    dnfdfFrame* GetFrame() const { return m_frame.get(); }
    bool GetIfActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    CFeatureCompareCtlCtrl* GetCtrlWnd() const { return m_ctrlWnd; }
    void SetCtrlWnd(CFeatureCompareCtlCtrl* control) { m_ctrlWnd = control; }
    CWnd* GetParentWnd() const { return m_parentWnd; }
    void SetParentWnd(CWnd* parent) { m_parentWnd = parent; }
    dnfdfkvMsgMap* GetMessageMap() const { return m_msgMap.get(); }

    /// Appends `set` to the list, which owns it, and makes it current.
    void AddDiffSet(std::unique_ptr<dnfdfDiffSet> set);
    /// Removes and deletes `set` when listed; nothing otherwise.
    void DeleteDiffSet(dnfdfDiffSet* set);
    /// Deletes the current comparison (when listed) and clears the current pointer.
    void DeleteDiffSet();
    void DeleteAllDiffSets();
    dnfdfDiffSet* FindDiffSetContaining(const dnfdfDoc* doc) const;
    int GetDiffSetCount() const { return int(m_diffSets.size()); }
    /// Appends the wrappers used by no comparison, in document order; the new count.
    int GetUnUsedPartDocs(CObList& list) const;

    /// New records of the caller's own; null without common settings.
    std::unique_ptr<dnLengthUnitOpt> GetLengthUnitOpt() const;
    std::unique_ptr<dnAngleUnitOpt> GetAngleUnitOpt() const;

    void SetupViewNamesMaps() { m_views.SetupViewNamesMaps(); }
    const dnViewNameMap& GetViewMaps() const { return m_views; }
    void SetViewMaps(const CString& name, const CString& viewId) { m_views.SetViewMaps(name, viewId); }
    void GetViewNameFromViewID(const CString& viewId, CString& name) const {
        m_views.GetViewNameFromViewID(viewId, name);
    }
    void GetViewIDFromViewName(const CString& name, CString& viewId) const {
        m_views.GetViewIDFromViewName(name, viewId);
    }

    /// Shows the compared parts' windows side by side and minimises the others.
    void MinOtherThanDiffWindows();
    /// Shows a comparison's result in a task pane of the tool's own with a second control.
    void CreateTaskPaneViewForResultDlg();
    void DeleteTaskPaneViewForResultDlg();
    /// Ends the session of the application's own result pane (the one a script's run opened) as
    /// its Close button does: the comparison it shows ends and its statement is journalled, the
    /// pane closes and the one-tool lock is freed. False when no such pane is open.
    bool EndResultPaneSession();
    /// The end event of the own result pane's control.
    void OnResultPaneEnd();
    /// True while the application hosts its own pane.
    bool HasResultTaskPane() const { return m_resultPane.IsOpen(); }

protected:
    long GetToolId() const override { return kFdfToolId; }

private:
    /// Minimises every visible host document of another kind than a part (the tool wraps parts only).
    void MinimiseUnwrappedDocs();
    std::unique_ptr<dnfdfFrame> m_frame;
    std::unique_ptr<dnfdfKvSettings> m_settings;
    std::unique_ptr<dnfdfKvCommonSettings> m_commonSettings;
    /// In the order they were added.
    std::list<std::unique_ptr<dnfdfDiffSet>> m_diffSets;
    dnfdfDiffSet* m_currentDiffSet = nullptr;
    std::unique_ptr<dnfdfkvMsgMap> m_msgMap;
    std::unique_ptr<JournalManager> m_journal;
    bool m_active = false;
    CFeatureCompareCtlCtrl* m_ctrlWnd = nullptr;
    CWnd* m_parentWnd = nullptr;
    dnResultTaskPane m_resultPane;
    /// Set while the pane's end closes the comparison it shows.
    bool m_endingResultPane = false;
    dnViewNameMap m_views;
};

/// The module's one application object; null while none exists.
extern KV_EXPORT_CLASS dnfdfApp* g_pFDFApp;
