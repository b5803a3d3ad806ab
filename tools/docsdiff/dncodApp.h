// The Compare Documents application: the host, its open documents wrapped as tool documents, the
// running comparison, the control window and the tool's own result pane.
#pragma once

#include <memory>
#include <vector>

#include "framework/app/CKvApp.h"
#include "framework/app/dnResultTaskPane.h"
#include "framework/app/dnViewNameMap.h"

class CDialogOpenPartFiles;
class CWnd;
class JournalManager;
class dncodComparison;
class dncodDoc;
class dncodKvMsgMap;
class dncodKvResMap;
class dnMessageMap;

/// What a tool's code loads its texts through: its application (for the resource scopes) and its
/// message map. The tools Compare Documents runs in-process share these module-wide slots, so
/// every call into one of them enters that tool's context first.
struct dncodToolContext {
    CKvApp* app = nullptr;
    dnMessageMap* messages = nullptr;
    /// The slots as they are now.
    static dncodToolContext Current();
};

/// Makes `context` current for one block and gives back the previous one.
class dncodContextScope {
public:
    explicit dncodContextScope(const dncodToolContext& context);
    ~dncodContextScope();
    dncodContextScope(const dncodContextScope&) = delete;
    dncodContextScope& operator=(const dncodContextScope&) = delete;

private:
    dncodToolContext m_previous;
};

/// One per module, reached through g_pCODApp (set by the constructor, cleared by the destructor).
class dncodApp : public CKvApp {
public:
    dncodApp();
    ~dncodApp() override;

    /// Takes the host, loads the resource library (a missing one is told and the start goes on),
    /// fills and publishes the message and picture maps, the parameter labels and the view names,
    /// makes the journal manager and wraps the open documents. False when the host is refused.
    bool Init(IKelvane* host) override;
    /// Each wraps the host document in a tool document of kind 0, 1, 2 and returns its wrapper.
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override;
    CString GetModuleBaseName() const override { return CString(L"CompDocs"); }
    /// The open-documents dialog refreshes its lists after the base's handling.
    int OnDocOpenNotify(const CString& path) override;
    /// Deletes the document's tool document; a running comparison stops using it first.
    int OnDocDestroyNotify(CKvModelDoc* doc) override;

    // ---- the run ----
    dncodComparison* GetComparison() const { return m_pComparison; }
    /// Makes the comparison of the two documents (ending one that still exists).
    dncodComparison* CreateComparison(dncodDoc* doc1, dncodDoc* doc2);
    /// Ends the comparison when there is one. `full` also closes the documents opened from
    /// temporary copies, closes and deletes the vault copies, and ends tool 0's playback skip and
    /// running mark.
    void EndRun(bool full);
    /// Called by the comparison's End: forgets it without deleting it.
    void ComparisonEnded(dncodComparison* comparison);

    /// Vault versions copied for the comparison (each a file this process made); closed in the
    /// host and deleted by the next full EndRun.
    void AddTempVersionFile(const CString& path) { m_TempVersionFiles.push_back(path); }
    const std::vector<CString>& GetTempVersionFiles() const { return m_TempVersionFiles; }
    /// Closes every vault copy in the host and deletes the ones this process recorded.
    void CloseTempVersionFiles();

    // ---- windows ----
    /// The control's window: parent of the tool's dialogs and target of its commands.
    CWnd* GetCtrlWnd() const { return m_pCtrlWnd; }
    void SetCtrlWnd(CWnd* window) { m_pCtrlWnd = window; }
    /// The open-documents dialog while the control shows one.
    CDialogOpenPartFiles* GetOpenDlg() const { return m_pOpenDlg; }
    void SetOpenDlg(CDialogOpenPartFiles* dialog) { m_pOpenDlg = dialog; }
    /// Shows the two compared documents' windows tiled and minimises the others.
    void ArrangeCompareWindows();
    /// Opens the tool's control in a task pane of its own (the automation object's run with user
    /// interface); false when the host refuses the pane.
    bool OpenCompareTaskPane();
    dnResultTaskPane& GetOwnPane() { return m_ownPane; }

    // ---- the tools run in-process ----
    /// This tool's own context and the ones the sibling tools left after their start.
    dncodToolContext GetContext() const;
    dncodToolContext m_featureContext, m_geometryContext, m_bomContext;

    // ---- shared tables ----
    const dnViewNameMap& GetViewNames() const { return m_views; }
    JournalManager* GetJournal() const { return m_journal.get(); }

protected:
    long GetToolId() const override { return 0; }

private:
    dncodComparison* m_pComparison = nullptr;
    CWnd* m_pCtrlWnd = nullptr;
    CDialogOpenPartFiles* m_pOpenDlg = nullptr;
    std::vector<CString> m_TempVersionFiles;
    dnViewNameMap m_views;
    std::unique_ptr<JournalManager> m_journal;
    std::unique_ptr<dncodKvMsgMap> m_messages;
    std::unique_ptr<dncodKvResMap> m_pictures;
    dnResultTaskPane m_ownPane;
};

extern dncodApp* g_pCODApp;
