// The Simplify tool's main window: one page below a toolbar (the find page in the find, replace
// and suppress modes, the simplify page in the simplify mode), the result tree, the run and stop
// buttons, the status text and the progress bar. It runs the search of its mode through the
// feature-type handlers, records one usage line per run, keeps the tool's busy state, blocks the
// host document while it is open and ends the tool. One per process, reached through g_pFRSSheet.
#pragma once

#include <memory>

#include "framework/controls/CResizeDialog.h"
#include "platform/base/Export.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CProgressCtrl.h"
#include "platform/mfc/window/CStatic.h"
#include "platform/mfc/window/ImageList.h"

class CFindPage;
class CSimplifyPage;
class CKvModelDoc;
class MyTreeCtrl;
class dnFeatureList;
class dnfrsPartDoc;
class dnfrsKvAssemblyDoc;
class CAlphaToolBar;
struct IFeature;

class KV_EXPORT_CLASS CMyPropertySheet : public CResizeDialog {
public:
    /// The window's dialog template, and its pages'.
    static constexpr UINT kTemplate = 483;
    static constexpr UINT kFindPageTemplate = 156;
    static constexpr UINT kSimplifyPageTemplate = 380;
    /// The progress bar the window makes itself when no page has bound one to its own control.
    static constexpr UINT kOwnProgressId = 8909;

    explicit CMyPropertySheet(CWnd* parent);
    ~CMyPropertySheet() override;

    /// Stores the mode and the assembly flag and takes the host's active document as the
    /// window's part (or, in the simplify mode on an assembly, assembly) document.
    void SetModeAndDocument(unsigned mode, bool assembly);

    int GetMode() const { return m_mode; }
    bool IsAssemblyMode() const { return m_assemblyMode; }
    bool IsBusy() const { return m_busy; }
    bool IsRunning() const { return m_running; }
    bool IsRunSimplify() const { return m_runIsSimplify; }
    dnfrsPartDoc* GetPartDoc() const { return m_partDoc; }
    dnfrsKvAssemblyDoc* GetAssemblyDoc() const { return m_assemblyDoc; }
    /// The window's document: the assembly document in assembly mode, else the part document.
    CKvModelDoc* GetWindowDoc() const;
    /// The handler the window works with: the assembly document's in assembly mode, else the part
    /// document's current one (null without a document).
    dnFeatureList* GetCurrentHandler() const;

    /// The find page's type and category selections (settings "Feature to find", "Category to
    /// find"), and the ones of the last run (-1 after the criteria dialog re-chose the handler).
    int GetFeatureIndex() const { return m_featureIndex; }
    void SetFeatureIndex(int index) { m_featureIndex = index; }
    int GetCategoryIndex() const { return m_categoryIndex; }
    void SetCategoryIndex(int index) { m_categoryIndex = index; }
    int GetPrevFeatureIndex() const { return m_prevFeatureIndex; }
    int GetPrevCategoryIndex() const { return m_prevCategoryIndex; }
    void SetPrevIndexes(int feature, int category) {
        m_prevFeatureIndex = feature;
        m_prevCategoryIndex = category;
    }
    const CString& GetCategoryText() const { return m_categoryText; }
    void SetCategoryText(const CString& text) { m_categoryText = text; }
    const CString& GetFeatureText() const { return m_featureText; }
    void SetFeatureText(const CString& text) { m_featureText = text; }

    /// The find page's check boxes (include suppressed, include unsuppressed) and the
    /// unsuppress-children option of both pages.
    int m_includeSuppressed = 0;
    int m_includeUnsuppressed = 1;
    int m_unsuppressChildren = 0;

    CFindPage* GetFindPage() const;
    CSimplifyPage* GetSimplifyPage() const;
    MyTreeCtrl& GetResultTree() { return *m_tree; }
    CButton& GetRunButton() { return m_runButton; }
    CButton& GetStopButton() { return m_stopButton; }
    CStatic& GetStatusText() { return m_statusText; }
    /// The toolbar with the close (8) and help (9) buttons; null before the window exists.
    CAlphaToolBar* GetToolBar() const { return m_toolbar.get(); }
    CProgressCtrl& GetProgressBar() { return *m_progress; }
    /// The result tree's images: image 2i is the colour and 2i + 1 the grey form of picture i.
    const CImageList& GetTreeImages() const { return m_treeImages; }
    /// The menu-check bitmaps of the result tree's popup menu (suppress, unsuppress).
    CBitmap& GetMenuBitmap(int index) { return index ? m_menuBitmap2 : m_menuBitmap1; }

    /// One complete search of the current mode (the run buttons of both pages).
    void RunCurrentMode();
    void RunOnPart();
    void RunOnAssembly();
    /// Empties the results and restores the idle controls.
    void ResetResults();
    /// Enables the modify and apply buttons by the selection; `scope` 1 the selected features, 2
    /// all found features by row position.
    void UpdateActionStates(int scope);
    void DisableModifyIfCandidates();
    void PlaceActivePage();
    /// Command 8 and OnCancel: saves the settings and ends the tool (later when busy).
    void OnCloseCommand();
    /// Command 9 and WM_HELP: the context help of the mode.
    void OnHelpCommand();
    /// The stop button: asks the running search to stop.
    void OnStop();

    /// The usage line of a run in `mode`, with the category and feature texts.
    static CString BuildUsageRecord(int mode, const CString& category, const CString& feature);

    /// Busy guard bookkeeping (dnfrsBusyScope).
    void EnterBusy();
    void LeaveBusy();
    bool IsClosePending() const { return m_closePending; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy();
    /// The resize base first, then the toolbar at the top right and the page below it.
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    /// Escape pressed anywhere in the host closes the idle, visible window and goes no further.
    static LRESULT CALLBACK EscapeKeyHookProc(int code, WPARAM key, LPARAM flags);
    void RemoveEscapeHook();
    void BuildTreeImages();
    void SetUpMenuBitmaps();
    void SaveSettings();

    std::unique_ptr<CFindPage> m_findPage;
    std::unique_ptr<CSimplifyPage> m_simplifyPage;
    int m_mode = 0;
    bool m_runIsSimplify = false;
    bool m_assemblyMode = false;
    int m_featureIndex = 0;
    int m_categoryIndex = 0;
    int m_prevFeatureIndex = 0;
    int m_prevCategoryIndex = 0;
    std::unique_ptr<MyTreeCtrl> m_tree;
    CBitmap m_menuBitmap1;
    CBitmap m_menuBitmap2;
    bool m_running = false;
    dnfrsKvAssemblyDoc* m_assemblyDoc = nullptr;
    dnfrsPartDoc* m_partDoc = nullptr;
    CButton m_runButton;
    CButton m_stopButton;
    CStatic m_statusText;
    std::unique_ptr<CProgressCtrl> m_progress;
    std::unique_ptr<CAlphaToolBar> m_toolbar;
    bool m_busy = false;
    bool m_closePending = false;
    CString m_categoryText;
    CString m_featureText;
    CImageList m_treeImages;
    HHOOK m_hook = nullptr;
};

/// The busy guard: the window is busy from construction to destruction; a close asked for
/// meanwhile runs when the outermost guard goes.
class dnfrsBusyScope {
public:
    dnfrsBusyScope();
    ~dnfrsBusyScope() { CloseMainSheet(); }
    dnfrsBusyScope(const dnfrsBusyScope&) = delete;
    dnfrsBusyScope& operator=(const dnfrsBusyScope&) = delete;
    void CloseMainSheet();

private:
    bool m_left = false;
};

/// The main window while it exists (not owning).
extern KV_EXPORT_CLASS CMyPropertySheet* g_pFRSSheet;
