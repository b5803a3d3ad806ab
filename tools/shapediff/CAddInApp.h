// The Compare Geometry application: one per process, reached through m_pTheApp. It holds the
// wrappers of the host's open documents, the comparisons and the current one, the settings
// keys, unit options, journal, view names and the task pane of results shown from automation
// runs; it finds, opens, copies and closes the compared documents.
#pragma once

#include "framework/app/CKvApp.h"
#include "framework/app/dnResultTaskPane.h"
#include "framework/app/dnViewNameMap.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/controls/dnUnits.h"
#include "platform/base/Export.h"
#include "platform/com/ComPtr.h"

#include <list>
#include <memory>

class CAddInDoc;
class CDiffSet;
class CDialog;
class CGDFDialogOpenPartFiles;
class CSettingsKey;
class CWnd;
class CBodyDiffSettings;
class dngdfKvCommonSettings;
class dngdfEntitySelectionMgr;
class dnfckvFrame;
class JournalManager;
struct IFrame;

/// The tool id of Compare Geometry in the admin interface.
inline constexpr long kGdfToolId = 2;

class KV_EXPORT_CLASS CAddInApp : public CKvApp {
public:
    /// Holds `host` (the caller's reference is taken over); Start does the rest.
    explicit CAddInApp(IKelvane* host);
    ~CAddInApp() override;
    /// Makes the application on `host` (the caller's reference is taken over), publishes it as
    /// m_pTheApp and starts it: Start's answer. One that did not start stays published, for the
    /// caller to terminate or keep.
    static bool Make(IKelvane* host);

    /// Loads the resource library, listens to the host, loads the settings, wraps the open
    /// documents; false (after a message) without the resource library or without m_pTheApp.
    bool Start();
    /// Deletes the comparisons, writes the tool settings, drops both keys, frees the resource
    /// library, then lets the documents go and deletes this object (m_pTheApp becomes null).
    void Terminate() override;
    /// Terminate; the host's exit event does the same.
    void OnAppExitNotify() { Terminate(); }
    int OnAppDestroyNotify() override;

    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"GeomDiff"); }
    int OnDocOpenNotify(const CString& path) override;
    int OnDocNewNotify(IDispatch* doc, long type) override;
    int OnActiveDocChangeNotify() override { return 1; }
    /// Drops the first comparison holding `doc`, then the wrapper.
    int OnDocDestroyNotify(CKvModelDoc* doc) override;

    // ---- comparisons ----
    /// Keeps `set` (nothing for null) and makes it the current comparison.
    void AddDiffSet(std::unique_ptr<CDiffSet> set);
    /// Removes and deletes `set` when listed and nulls the caller's pointer; else nothing.
    void DeleteDiffSet(CDiffSet*& set);
    CDiffSet* FindDiffSetContaining(const CAddInDoc* doc) const;
    void DeleteAllDiffSets();
    /// Takes the current comparison out of the list without deleting it: the caller's from here.
    [[nodiscard]] std::unique_ptr<CDiffSet> CloseCurrentDiffSet();
    CDiffSet* GetCurrentDiffSet() const { return m_currentDiffSet; }
    int GetDiffSetCount() const { return int(m_diffSets.size()); }
    /// Comparison `index` in list order, or null.
    CDiffSet* GetDiffSet(int index) const;
    /// The current comparison's result window, or null.
    CWnd* GetResultDialog() const;
    /// Every comparison redraws its results / takes the colours from the settings again.
    void Redraw();
    void ApplyColorChanges();

    // ---- accessors ----
    /// The host application (also before Start).
    IKelvane* GetKVptr() const { return GetHostApp() ? GetHostApp() : m_pendingHost.Get(); }
    dngdfEntitySelectionMgr* GetSelMgr() const { return m_selMgr.get(); }
    dnfckvFrame* GetFrame() const { return m_frame.get(); }
    void SetFrame(dnfckvFrame* frame) { m_frame.reset(frame); }
    void DeleteFrame();
    /// The host's frame object (a new reference), or null.
    IFrame* GetFramePtr() const { return GetHostFrame(); }
    CSettingsKey* GetAppSettings() const;
    CBodyDiffSettings* GetBodyDiffSettings() const { return m_settings.get(); }
    dngdfKvCommonSettings* GetCommonSettings() const { return m_commonSettings.get(); }
    JournalManager* GetJournalMgr() const { return m_journal.get(); }
    dnkvAdminInterface* GetDNAdmin() const { return GetAdminInterface(); }
    void PopulateDNAdminInterface() { AcquireAdminInterface(); }
    CWnd* GetCtrlWnd() const { return m_ctrlWnd; }
    void SetCtrlWnd(CWnd* control) { m_ctrlWnd = control; }
    CWnd* GetParentWnd() const { return m_parentWnd; }
    void SetParentWnd(CWnd* parent) { m_parentWnd = parent; }
    HMODULE GetResourceHandle() const { return GetResourceLibrary(); }
    /// The wrappers in list order.
    int GetDocumentCount() const { return GetDocCount(); }
    CAddInDoc* GetDocument(int index) const;
    /// The part-selection dialog while it is shown (not owned), else null.
    CGDFDialogOpenPartFiles* GetOpenDialog() const { return m_openDialog; }
    void SetOpenDialog(CGDFDialogOpenPartFiles* dialog) { m_openDialog = dialog; }
    /// Open result windows of the module.
    int& ResultDialogCount() { return m_resultDialogs; }
    /// The face-id attribute definition of the comparison (one reference, released here).
    IUnknown* GetFaceIdAttributeDef() const { return m_faceIdAttribute.Get(); }
    void SetFaceIdAttributeDef(IUnknown* definition);

    // ---- host user preferences ----
    long GetUserPreferenceIntegerValue(long id) const;
    void SetUserPreferenceIntegerValue(long id, long value);
    void GetKVUserPreferenceDoubleValue(long id, double& value) const;
    int GetUserPreferenceToggle(long toggle) const;
    void SetUserPreferenceToggle(long toggle, int value);

    // ---- units and view names ----
    /// The application's records, refreshed from the common key at each call; null before Start.
    dnLengthUnitOpt* GetLengthUnitOpt();
    dnAngleUnitOpt* GetAngleUnitOpt();
    void SetupViewNamesMaps();
    const dnViewNameMap& GetViewMaps() const { return m_views; }
    void SetViewMaps(const CString& name, const CString& viewId) { m_views.SetViewMaps(name, viewId); }
    void GetViewNameFromViewID(const CString& viewId, CString& name) const {
        m_views.GetViewNameFromViewID(viewId, name);
    }
    void GetViewIDFromViewName(const CString& name, CString& viewId) const {
        m_views.GetViewIDFromViewName(name, viewId);
    }

    // ---- document state through the host ----
    bool IsAnyDocActive();
    bool IsActiveDocMenuLocked();
    void BlockAllOpenDocuments();
    void UnBlockAllOpenDocuments();

    // ---- result pane of automation runs ----
    void CreateTaskPaneViewForResultDlg();
    void DeleteTaskPaneViewForResultDlg();
    /// Ends the session of the application's own result pane (the one a script's run opened) as
    /// its Close button does: the comparison it shows ends and its statements are journalled, the
    /// pane closes and the one-tool lock is freed. False when no such pane is open.
    bool EndResultPaneSession();
    bool HasResultTaskPane() const { return m_resultPane.IsOpen(); }

    // ---- language and usage ----
    CString GetCurrentLanguage() const;
    /// The tool's language folder (help files): the installation folder, "lang\", the language.
    CString GetGeomDiffLanguageFolder() const;
    void LogEventData(const CString& text);
    /// String `id` of the current resource module; empty when missing.
    static CString LoadResourceText(UINT id);

    // ---- compared documents (finding, opening, copies, closing, windows) ----
    CAddInDoc* GetOpenDocument(const CString& path, IModelDoc2* doc);
    /// Opens `path` (or takes the document it becomes) and wraps it; null when the host failed.
    /// `error` becomes 8 when the opened document refuses changes; else it is left alone.
    CAddInDoc* OpenDoc(const CString& path, long& status, int& error, const CString& configuration,
                       bool noActivate);
    /// A new part document for the volume results, or null.
    CAddInDoc* OpenNewDoc();
    CAddInDoc* CreateDoc(IModelDoc* doc);
    CAddInDoc* iCreateDoc(IModelDoc* doc, const CString& name);
    void iCreateOpenDocs();
    void OnDocumentOpenNotify(const CString& path);
    void OnDocumentNewNotify(const CString& path) { OnDocumentOpenNotify(path); }
    void OnFileClosePreNotify(CAddInDoc* doc);
    CAddInDoc* FindDoc(IModelDoc* doc) const;
    /// The first wrapper titled as the path's file title or file name.
    CAddInDoc* FindDoc(const CString& path) const;
    CAddInDoc* iFindDoc(const CString& path, const CString& configuration) const;
    bool isDocTitleExists(const CString& title) const;
    CAddInDoc* FindPartDocCorrespondingToAssemblyDoc(const CAddInDoc* doc) const;
    CAddInDoc* GetActiveDoc();
    int GetUnUsedPartDocs(CObList& list) const;
    void CloseDoc(CAddInDoc* doc);
    void CloseAllDocs();
    void ActivateDoc(CAddInDoc* doc);
    void ClosePartFile(CAddInDoc* assembly);
    void ClosePartDocsCorrespondingToAssemblies();
    /// 0, 4 (other configuration), 7 (same file name elsewhere) or 28 (same document).
    int iCheckIfDocWithSameNameExists(const CString& path, const CString& configuration) const;
    /// Copies `path` into the private temporary folder as "<title>_<configuration>[_n]<ext>";
    /// nonzero when made, `path` then names the copy. The configuration is not changed: the
    /// cleaned text only names the copy.
    int CopyRenameFile(CString& path, const CString& configuration);
    int DeleteTempCopiedFiles();
    void SetCurrentWorkingDirectory(const CString& path) { SetHostFolder(path); }
    static int GetFileSize(const CString& path) { return static_cast<int>(GetFileSizeKB(path)); }
    void MinOtherThanDiffWindows(bool showResult);

protected:
    long GetToolId() const override { return kGdfToolId; }

private:
    /// Minimises every visible host document that is neither a part nor an assembly.
    void MinimiseOtherKinds();
    /// The list position of `set`, or the end.
    std::list<std::unique_ptr<CDiffSet>>::iterator FindListed(const CDiffSet* set);
    std::unique_ptr<CBodyDiffSettings> m_settings;
    std::unique_ptr<dngdfKvCommonSettings> m_commonSettings;
    std::unique_ptr<dngdfEntitySelectionMgr> m_selMgr;
    std::unique_ptr<dnfckvFrame> m_frame;
    std::list<std::unique_ptr<CDiffSet>> m_diffSets;
    CDiffSet* m_currentDiffSet = nullptr;
    std::unique_ptr<dnLengthUnitOpt> m_lengthUnits;
    std::unique_ptr<dnAngleUnitOpt> m_angleUnits;
    std::unique_ptr<JournalManager> m_journal;
    CWnd* m_ctrlWnd = nullptr;
    CWnd* m_parentWnd = nullptr;
    dnResultTaskPane m_resultPane;
    dnViewNameMap m_views;
    CGDFDialogOpenPartFiles* m_openDialog = nullptr;
    int m_resultDialogs = 0;
    kv::ComPtr<IUnknown> m_faceIdAttribute;
    kv::ComPtr<IKelvane> m_pendingHost;
};

/// The process's Compare Geometry application; null while none exists.
extern KV_EXPORT_CLASS CAddInApp* m_pTheApp;
