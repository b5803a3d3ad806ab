/*
 * Picks two part documents, from the open ones or from files, compares their features and puts the
 * result in a pane. m_bSilent splits the two uses: with a parent window the dialog's handlers
 * drive the work, and without one RunSilent uses the names and paths given to the constructor.
 * Both routes fill m_pDoc1 and m_pDoc2 and end in RunFDF, which checks the pair again before
 * comparing. m_pUnusedDocs feeds the combo boxes, so it has to be refilled before they are. The
 * listed documents are blocked when the dialog opens and unblocked before a comparison or on
 * cancel.
 */
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"

#include "comparebase/dnOptSheet.h"
#include "comparebase/dnfdfValueText.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/CComboBox.h"
#include "tools/featurecompare/CFeatureCompareCtlCtrl.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr COLORREF kBackground = RGB(227, 230, 234);
constexpr UINT kWarningCaption = 1236;
constexpr UINT kFileFilterText = 348;
constexpr UINT kSameFileOpenMessage = 665;
constexpr unsigned kHelpTopic = 1001;
constexpr int kHtmlHelpContext = 15;
constexpr int kScrollStep = 2;
constexpr int kHostOpenCopyError = 0x10000;
constexpr int kOptionsPageUnits = 0;
/// Posted to the dialog that ran an interactive comparison: it destroys itself.
constexpr UINT kMsgRetire = WM_APP + 0x26;

/// The message of each refusal code.
UINT MessageOfCode(int code) {
    switch (code) {
    case dnErrNameEmpty:
        return 152;
    case dnErrOpenCopy:
    case dnErrSameFileAndConfig:
        return kSameFileOpenMessage;
    case dnErrOpenFailed:
        return 974;
    case dnErrAlreadyCompared:
        return 183;
    case dnErrRefused:
        return 1100;
    default:
        // Codes without a case here use the shared table. A result of 0 means there is no text,
        // and ShowCodeMessage then shows nothing.
        return dnPartPairMessageOf(code);
    }
}

/// The part test: a part whose entity lists are not both empty.
bool IsComparablePart(dnfdfDoc* doc) {
    return doc && doc->GetType() == kv::host::doc_type::kPart && !doc->IsEmpty();
}

// Accepts null, which OnBrowse relies on: it passes the side's document even when browsing left
// none.
void BlockIfFree(CKvModelDoc* doc) {
    dnBlockFreeHostDocument(doc ? doc->GetModelDoc2() : nullptr);
}

/// The file's size in whole kilobytes, as the usage record gives it.
CString SizeText(const CString& path) {
    CString text;
    text.Format(L"%lldkb", CKvApp::GetFileSizeKB(path));
    return text;
}

// The document must not be null; RunFDF calls this only after its checks have ruled that out.
CString PathOf(dnfdfDoc* doc) {
    return doc->HasPathName() ? doc->GetPathText() : doc->GetPathName();
}

} // namespace

BEGIN_MESSAGE_MAP(CFDFOpenPartFilesDlg, CDialog)
ON_CBN_SELCHANGE(CFDFOpenPartFilesDlg::kComboPart1, OnSelchangeComboPart1)
ON_CBN_SELCHANGE(CFDFOpenPartFilesDlg::kComboPart2, OnSelchangeComboPart2)
ON_CBN_EDITCHANGE(CFDFOpenPartFilesDlg::kComboPart1, OnEditchangeComboPart1)
ON_CBN_EDITCHANGE(CFDFOpenPartFilesDlg::kComboPart2, OnEditchangeComboPart2)
ON_CBN_SELCHANGE(CFDFOpenPartFilesDlg::kComboRecent, OnSelchangeComboMru)
ON_BN_CLICKED(CFDFOpenPartFilesDlg::kBrowsePart1, OnBrowsePart1)
ON_BN_CLICKED(CFDFOpenPartFilesDlg::kBrowsePart2, OnBrowsePart2)
ON_BN_CLICKED(CFDFOpenPartFilesDlg::kOptionsButton, OnButtonOptionInfiledlg)
ON_COMMAND(CFDFOpenPartFilesDlg::kHelpButton, OnHelp)
ON_WM_HELPINFO()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColor)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColor)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_MESSAGE(kMsgRetire, OnRetire)
END_MESSAGE_MAP()

CFDFOpenPartFilesDlg::CFDFOpenPartFilesDlg(CWnd* parent, const CString& name1, const CString& name2,
                                           const CString& path1, const CString& path2, const CString& config1,
                                           const CString& config2)
    : dnPartPairDialog(kTemplateId, parent), m_bSilent(parent == nullptr ? 1 : 0) {
    // Created before the silent test so that both modes have it. OnCtlColor hands this brush to
    // the system for painting, so it must live as long as the window does.
    m_background.CreateSolidBrush(kBackground);
    // An interactive dialog ignores the name, path and configuration arguments and starts blank;
    // its document list is filled in OnInitDialog.
    if (!m_bSilent)
        return;
    m_strName1 = name1;
    m_strName2 = name2;
    m_strPath1 = path1;
    m_strPath2 = path2;
    m_strConfig1 = config1;
    m_strConfig2 = config2;
    RefillUnusedDocs();
}

CFDFOpenPartFilesDlg::~CFDFOpenPartFilesDlg() {
    m_RecentPairs.RemoveAll();
}

// Empties the list first, so without the application object it ends up empty rather than holding
// pointers from an earlier fill. The combo boxes are not touched: a caller that wants them current
// must run iPopulateComboBox afterwards.
void CFDFOpenPartFilesDlg::RefillUnusedDocs() {
    m_pUnusedDocs.RemoveAll();
    if (g_pFDFApp)
        g_pFDFApp->GetUnUsedPartDocs(m_pUnusedDocs);
}

void CFDFOpenPartFilesDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_CBString(dx, kComboPart1, m_strName1);
    DDX_CBString(dx, kComboPart2, m_strName2);
}

BOOL CFDFOpenPartFilesDlg::OnInitDialog() {
    const dnResLoader scope;
    CDialog::OnInitDialog();
    // The interactive constructor returns before filling the list, so it has to happen here, ahead
    // of the combo boxes and the blocking that read it.
    RefillUnusedDocs();
    for (int combo : {kComboPart1, kComboPart2}) {
        iPopulateComboBox(combo);
        ResizeComboDropDown(combo);
    }
    BlockAllOpenDocuments();
    // The size at opening becomes the scroll extent: OnSize and the scroll handlers measure
    // against this rectangle however the window is resized later.
    GetWindowRect(&m_rcInitial);
    return TRUE;
}

void CFDFOpenPartFilesDlg::iPopulateComboBox(int comboId) {
    FillPartCombo<dnfdfDoc>(comboId, m_pUnusedDocs, dnPartNameMatch::Exact);
}

dnfdfDoc* CFDFOpenPartFilesDlg::iOnSelChangeComboBox(int comboId) {
    return ChosenDoc<dnfdfDoc>(comboId);
}

void CFDFOpenPartFilesDlg::OnSelchangeComboPart1() {
    // The pointer is overwritten even when the choice has no document, so an older document cannot
    // stay behind a new selection. The name changes only when a document was found.
    m_pDoc1 = iOnSelChangeComboBox(kComboPart1);
    if (!m_pDoc1)
        return;
    BlockIfFree(m_pDoc1);
    m_strName1 = m_pDoc1->GetTitle();
}

void CFDFOpenPartFilesDlg::OnSelchangeComboPart2() {
    m_pDoc2 = iOnSelChangeComboBox(kComboPart2);
    if (!m_pDoc2)
        return;
    BlockIfFree(m_pDoc2);
    m_strName2 = m_pDoc2->GetTitle();
}

// Typed text no longer stands for the document chosen earlier, so the pointer is dropped. The
// interactive route does not look names up, so RunFDF refuses with dnErrNoDocument until a
// document is selected or browsed for.
void CFDFOpenPartFilesDlg::OnEditchangeComboPart1() {
    m_pDoc1 = nullptr;
}

void CFDFOpenPartFilesDlg::OnEditchangeComboPart2() {
    m_pDoc2 = nullptr;
}

void CFDFOpenPartFilesDlg::OnBrowsePart1() {
    OnBrowse(1);
}

void CFDFOpenPartFilesDlg::OnBrowsePart2() {
    OnBrowse(2);
}

// Runs one side's Browse button: asks for a file, lets BrowsePart open and check it, then
// refreshes the dialog. BrowsePart reports its own refusals, so the code only decides whether the
// lists are refilled.
void CFDFOpenPartFilesDlg::OnBrowse(int side) {
    const dnResLoader scope;
    {
        CWaitCursor wait;
        // The controls stay disabled while the file is chosen and opened, so neither a second
        // browse nor OK can start from them in the middle of this one.
        EnableControls(FALSE);
        CString& path = side == 1 ? m_strPath1 : m_strPath2;
        CString& configuration = side == 1 ? m_strConfig1 : m_strConfig2;
        path = iGetFileName(path, configuration);
        if (BrowsePart(side) == dnErrNone)
            for (int combo : {kComboPart1, kComboPart2}) {
                iPopulateComboBox(combo);
                ResizeComboDropDown(combo);
            }
    }
    // Refilling changes the combo boxes, so the names are written back from the members
    // afterwards. The controls are enabled before the focus calls because a disabled window cannot
    // take the focus.
    UpdateData(FALSE);
    EnableControls(TRUE);
    SetFocus();
    ShowWindow(SW_SHOW);
    if (CWnd* button = GetDlgItem(side == 1 ? kBrowsePart1 : kBrowsePart2))
        button->SetFocus();
    BlockIfFree(side == 1 ? m_pDoc1 : m_pDoc2);
}

// Returns an empty path when there is no host or no file was picked; BrowsePart then leaves the
// side's document and name as they were. The host folder follows only a real choice.
CString CFDFOpenPartFilesDlg::iGetFileName(const CString& initialPath, CString& configuration) {
    IKelvane* host = g_pFDFApp ? g_pFDFApp->GetHostApp() : nullptr;
    if (!host)
        return CString();
    LONG options = 0;
    const CString path =
        AskPartFile(host, LoadResString(kFileFilterText), initialPath, configuration, options);
    if (!path.IsEmpty())
        g_pFDFApp->SetHostFolder(path);
    return path;
}

int CFDFOpenPartFilesDlg::BrowsePart1() {
    return BrowsePart(1);
}

int CFDFOpenPartFilesDlg::BrowsePart2() {
    return BrowsePart(2);
}

// Opens the file in one side's path and makes it that side's document. The steps are a conflict
// check (interactive only), an optional temporary copy, opening, then validation. The name changes
// only on success. Apart from the same-file-and-configuration refusal, a failure does not bring
// the earlier document back.
int CFDFOpenPartFilesDlg::BrowsePart(int side) {
    dnfdfDoc*& doc = side == 1 ? m_pDoc1 : m_pDoc2;
    CString& path = side == 1 ? m_strPath1 : m_strPath2;
    CString& name = side == 1 ? m_strName1 : m_strName2;
    const CString& configuration = side == 1 ? m_strConfig1 : m_strConfig2;
    dnfdfDoc* const remembered = doc;
    if (!path.IsEmpty())
        doc = nullptr;
    const CString fileTitle = dnSplitPath(path).GetFileTitle();
    if (path.IsEmpty() || !g_pFDFApp)
        return dnErrNone;
    int code = m_bSilent ? dnErrNone : g_pFDFApp->CheckDocumentConflict(path, configuration);
    if (code == dnErrSameFileAndConfig) {
        // The chosen file is refused before anything is opened, so the side keeps the document it
        // had.
        doc = remembered;
        if (!m_bSilent)
            ShowCodeMessage(code, fileTitle, configuration);
        return code;
    }
    // A separate variable, because the copy step works on openPath while the member must keep the
    // path the user chose.
    CString openPath = path;
    bool copied = false;
    if (code == dnErrSameFileNoConfig || code == dnErrOpenCopy) {
        // The same file in another configuration (or another file of that name) opens as a copy.
        copied = g_pFDFApp->CopyToTempFolder(openPath, configuration) == 1;
        if (!copied) {
            ShowCodeMessage(code, fileTitle);
            return code;
        }
        // The conflict is settled by the copy. The code must be cleared because iGetDoc and
        // ValidateDocForDiff write it only on failure, so an old value would look like a new
        // refusal.
        code = dnErrNone;
    }
    doc = iGetDoc(openPath, configuration, nullptr, code);
    if (copied && doc) {
        // The document was opened from the copy, so it is given the chosen path as its path text.
        doc->SetPathText(path);
        g_pFDFApp->SetHostFolder(path);
    }
    // Validation turns a null document without a code into dnErrNoDocument, so the success branch
    // below can use doc without testing it.
    if (code != dnErrOpenFailed)
        ValidateDocForDiff(doc, code);
    if (code == dnErrNone) {
        name = doc->GetTitle();
        RefillUnusedDocs();
    } else {
        ShowCodeMessage(code, fileTitle);
    }
    return code;
}

// Writes error only on failure, so the caller must set it beforehand. The current document is
// returned only when there is no application object; otherwise the result is the newly opened one
// or null.
dnfdfDoc* CFDFOpenPartFilesDlg::iGetDoc(const CString& path, const CString& configuration, dnfdfDoc* current,
                                        int& error) {
    if (!g_pFDFApp)
        return current;
    CWaitCursor wait;
    int hostErrors = -1, status = 0;
    CKvModelDoc* opened = g_pFDFApp->OpenDocument(path, hostErrors, status, configuration);
    if (!opened)
        error = dnErrOpenFailed;
    // Tested after the null check, so this host error replaces dnErrOpenFailed when both apply,
    // and the user gets the more specific message.
    if (hostErrors == kHostOpenCopyError)
        error = dnErrOpenCopy;
    auto* doc = dynamic_cast<dnfdfDoc*>(opened);
    if (opened && !doc)
        error = dnErrNotPart; // a document of another kind: no compared part wraps it
    if (doc && !configuration.IsEmpty())
        doc->ShowConfiguration(configuration);
    return doc;
}

// An error that is already set survives a null document, so the reason for the failed open is not
// replaced by dnErrNoDocument. For a document that exists, the part test comes before the test for
// an existing comparison.
void CFDFOpenPartFilesDlg::ValidateDocForDiff(dnfdfDoc* doc, int& error) const {
    if (!doc) {
        if (error == dnErrNone)
            error = dnErrNoDocument;
        return;
    }
    if (!IsComparablePart(doc))
        error = dnErrNotPart;
    else if (g_pFDFApp && g_pFDFApp->FindDiffSetContaining(doc))
        error = dnErrAlreadyCompared;
}

void CFDFOpenPartFilesDlg::EnableControls(BOOL enable) {
    EnableControlsOf({kBrowsePart1, kBrowsePart2, kOptionsButton, static_cast<int>(IDOK),
                      static_cast<int>(IDCANCEL), kHelpButton, kComboPart2, kComboPart1, kLabelPart2,
                      kLabelPart1},
                     enable);
}

void CFDFOpenPartFilesDlg::BlockAllOpenDocuments() {
    // GetNext returns the current entry and advances the position. The cast is unchecked, so the
    // list may hold nothing but dnfdfDoc pointers.
    for (POSITION at = m_pUnusedDocs.GetHeadPosition(); at;)
        BlockIfFree(static_cast<dnfdfDoc*>(m_pUnusedDocs.GetNext(at)));
}

void CFDFOpenPartFilesDlg::UnBlockAllOpenDocuments() {
    dnUnblockAllHostDocuments(g_pFDFApp ? g_pFDFApp->GetHostApp() : nullptr);
}

// A silent run shows its refusals too, but with no owner window, since it has no dialog on screen
// to own the box.
void CFDFOpenPartFilesDlg::ShowCodeMessage(int code, const CString& fileTitle, const CString& configuration) {
    const UINT message = MessageOfCode(code);
    if (!message)
        return;
    const dnResLoader scope;
    const CString text = fdf::FormatTexts(LoadResString(message), {fileTitle, configuration});
    const CString caption = LoadResString(kWarningCaption);
    MessageBoxW(m_bSilent ? nullptr : GetSafeHwnd(), text, caption, MB_OK | MB_ICONWARNING);
}

// The return value and status answer different questions. The return value says why the pair was
// refused; status says how the comparison went. A comparison that ran and failed therefore returns
// dnErrNone with dnfdfStatusFailed, and callers must look at both.
int CFDFOpenPartFilesDlg::RunFDF(int& status) {
    status = dnfdfStatusNotRun;
    int code = dnErrNone;
    // The first failing test decides the code, and the order matters: the null test has to precede
    // the ones that use the documents.
    if (m_strName1.IsEmpty() || m_strName2.IsEmpty())
        code = dnErrNameEmpty;
    else if (!m_pDoc1 || !m_pDoc2)
        code = dnErrNoDocument;
    else if (!IsComparablePart(m_pDoc1) || !IsComparablePart(m_pDoc2))
        code = dnErrNotPart;
    else if (m_pDoc1 == m_pDoc2)
        code = dnErrSameFileNoConfig;
    else if (g_pFDFApp &&
             (g_pFDFApp->FindDiffSetContaining(m_pDoc1) || g_pFDFApp->FindDiffSetContaining(m_pDoc2)))
        code = dnErrAlreadyCompared;
    else if (m_pDoc1->HasActiveObject() == 1 || m_pDoc2->HasActiveObject() == 1)
        code = dnErrRefused;
    if (code != dnErrNone || !g_pFDFApp) {
        ShowCodeMessage(code, CString());
        return code;
    }
    UnblockDocument(m_pDoc1);
    UnblockDocument(m_pDoc2);
    UnBlockAllOpenDocuments();
    // Files of 120 and 95 kilobytes give "120kb-95kb", first side first.
    const CString sizes = SizeText(PathOf(m_pDoc1)) + L"-" + SizeText(PathOf(m_pDoc2));
    if (!m_bSilent) {
        // The dialog leaves the screen before the long comparison starts. The object must stay
        // alive, because the rest of this method still reads its members and posts to its window.
        EndDialog(IDOK);
        ShowWindow(SW_HIDE);
        if (IModelDoc2* host = m_pDoc2->GetModelDoc2())
            host->RedrawDocument();
    }
    const dnResLoader scope;
    dnMultiProgressIndicator progress(3, std::initializer_list<int>{5, 5, 90}.begin());
    const auto started = std::chrono::steady_clock::now();
    // Held by the unique_ptr until AddDiffSet takes it, so the failed and identical returns below
    // destroy the set and leave nothing registered.
    auto owned = std::make_unique<dnfdfDiffSet>(m_pDoc1, m_pDoc2);
    dnfdfDiffSet* set = owned.get();
    if (!set->PerformFeatureDiff()) {
        status = dnfdfStatusFailed;
        return dnErrNone;
    }
    // The time covers building the set and running the comparison. A failed comparison has already
    // returned, so it sends no usage record.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    CString usage;
    usage.Format(L"CMD:CompareFeat OPTION:CompareTime=%0.3fsec OPTION:FileSizes=%s", seconds,
                 static_cast<LPCWSTR>(sizes));
    g_pFDFApp->SendUsageRecord(usage);

    const dnFeatureList all1 = m_pDoc1->GetAllFeatures(), all2 = m_pDoc2->GetAllFeatures();
    const dnFeatureList same1 = m_pDoc1->GetSameFeatures(), same2 = m_pDoc2->GetSameFeatures();
    // Identical means that all four counts agree. With 12 features on each side and 12 matched on
    // each, the parts are identical; with 11 matched, or with 12 against 13 features, they differ.
    // Identical parts get no pane.
    if (all1.GetSize() == all2.GetSize() && all1.GetSize() == same1.GetSize() &&
        same1.GetSize() == same2.GetSize()) {
        status = dnfdfStatusIdentical;
        return dnErrNone;
    }
    status = dnfdfStatusDifferent;
    set->SaveOrigColors();
    if (!m_bSilent) {
        if (IModelDoc2* host = m_pDoc1->GetModelDoc2())
            host->NotifyDocument();
        if (CKvGraphicsView* view = m_pDoc1->FindChildByHostObject())
            set->SyncroniseViews(view);
        m_pDoc1->FindChildAndCheck();
        if (m_pDoc2)
            m_pDoc2->FindChildAndCheck();
    }
    // Ownership moves to the application here. The raw pointer is still used below for the pane,
    // so the application must keep the set alive.
    g_pFDFApp->AddDiffSet(std::move(owned));
    if (!m_bSilent)
        g_pFDFApp->MinOtherThanDiffWindows();
    auto pane = std::make_unique<dnVoziRadoResultDlg>(set, nullptr);
    set->SetResultDlg(pane.get());
    CWnd* parent = m_bSilent ? g_pFDFApp->GetParentWnd() : static_cast<CWnd*>(g_pFDFApp->GetCtrlWnd());
    const BOOL created = pane->CreatePane(parent);
    if (m_bSilent) {
        // The caller shows the pane among its own windows and ends them as a whole: the pane
        // goes with its window. One that could not be made has none to go with.
        if (created)
            pane.release()->DeleteWithWindow();
        return dnErrNone;
    }
    pane->ShowWindow(SW_SHOW);
    CFeatureCompareCtlCtrl* control = g_pFDFApp->GetCtrlWnd();
    if (!control) {
        // No control holds the pane: it goes with its window, as a silent run's does.
        if (created)
            pane.release()->DeleteWithWindow();
        return dnErrNone;
    }
    control->SetDialog(std::move(pane));
    // This dialog is inside its own OK handler: it goes once the handler has returned.
    m_bRetired = true;
    PostMessage(kMsgRetire);
    return dnErrNone;
}

// Opens the sides that were given a path, then looks up by name those still without a document.
// BrowsePart has already shown its message when it fails, so its code is returned as it is. A name
// that matches no part reaches RunFDF as a null document and is refused there.
int CFDFOpenPartFilesDlg::RunSilent(int& status) {
    status = dnfdfStatusNotRun;
    if (!m_strPath1.IsEmpty())
        if (const int code = BrowsePart1(); code != dnErrNone)
            return code;
    if (!m_strPath2.IsEmpty())
        if (const int code = BrowsePart2(); code != dnErrNone)
            return code;
    if (g_pFDFApp) {
        if (!m_pDoc1)
            m_pDoc1 = dynamic_cast<dnfdfDoc*>(g_pFDFApp->FindDocByFileName(m_strName1));
        if (!m_pDoc2)
            m_pDoc2 = dynamic_cast<dnfdfDoc*>(g_pFDFApp->FindDocByFileName(m_strName2));
    }
    return RunFDF(status);
}

// DestroyWindow leads to PostNcDestroy, which deletes this object, so no member may be used after
// the call.
LRESULT CFDFOpenPartFilesDlg::OnRetire(WPARAM, LPARAM) {
    DestroyWindow();
    return 0;
}

// Only a dialog that handed its pane to the control deletes itself, so an interactive dialog must
// be allocated with new. In the other cases the object remains the creator's to free.
void CFDFOpenPartFilesDlg::PostNcDestroy() {
    CDialog::PostNcDestroy();
    if (m_bRetired)
        delete this;
}

// The base handler is not called, because it would close the dialog at once. RunFDF ends it only
// after its checks pass, so after a refusal the dialog stays open for another choice.
void CFDFOpenPartFilesDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    int status = dnfdfStatusNotRun;
    RunFDF(status);
}

void CFDFOpenPartFilesDlg::OnCancel() {
    UnblockDocument(m_pDoc1);
    UnblockDocument(m_pDoc2);
    UnBlockAllOpenDocuments();
    // The parent is read before the dialog ends. The command is sent last, so no member is used
    // once the parent has started to handle it.
    CWnd* parent = m_pParentWnd;
    EndDialog(IDCANCEL);
    if (parent)
        parent->SendMessage(WM_COMMAND, kFdfCmdEndRun);
}

BOOL CFDFOpenPartFilesDlg::PreTranslateMessage(MSG* message) {
    const BOOL handled = CDialog::PreTranslateMessage(message);
    if (message && message->wParam == VK_ESCAPE)
        return TRUE;
    return handled;
}

void CFDFOpenPartFilesDlg::OnButtonOptionInfiledlg() {
    const dnResLoader scope;
    dnOptSheet sheet(nullptr, false);
    sheet.m_psh.nStartPage = kOptionsPageUnits;
    sheet.DoModal();
}

CPropertySheet* CFDFOpenPartFilesDlg::GetOptionsSheet(CWnd* parent) {
    const dnResLoader scope;
    return MakeChildSheet<dnOptSheet>(parent);
}

void CFDFOpenPartFilesDlg::OnSelchangeComboMru() {
    if (!ChosenRecentPair(kComboRecent, m_strPath1, m_strPath2))
        return;
    m_pDoc1 = m_pDoc2 = nullptr;
    UpdateData(FALSE);
}

bool CFDFOpenPartFilesDlg::iGetFileNames(const CString& pair, CString& path1, CString& path2) {
    return SplitRecentPair(pair, path1, path2);
}

LRESULT CFDFOpenPartFilesDlg::OnCtlColor(WPARAM wParam, LPARAM) {
    return BackgroundBrush(wParam, m_background);
}

void CFDFOpenPartFilesDlg::OnHelp() {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(kHelpTopic, ResourceFilePath(kFdfIdsHelpFile), kHtmlHelpContext);
}

BOOL CFDFOpenPartFilesDlg::OnHelpInfo(HELPINFO*) {
    OnHelp();
    return TRUE;
}

void CFDFOpenPartFilesDlg::OnHScroll(UINT code, UINT position, CScrollBar*) {
    dnScrollWithin(this, SB_HORZ, code, position, kScrollStep, m_rcInitial.Width(), m_nScrollX);
}

void CFDFOpenPartFilesDlg::OnVScroll(UINT code, UINT position, CScrollBar*) {
    dnScrollWithin(this, SB_VERT, code, position, kScrollStep, m_rcInitial.Height(), m_nScrollY);
}

void CFDFOpenPartFilesDlg::OnSize(UINT, int cx, int cy) {
    const struct {
        int bar;
        int extent;
        int page;
        // A reference to m_nScrollX or m_nScrollY, so the clamp below corrects the member itself.
        int& offset;
    } bars[] = {{SB_HORZ, m_rcInitial.Width(), cx, m_nScrollX},
                {SB_VERT, m_rcInitial.Height(), cy, m_nScrollY}};
    for (const auto& axis : bars) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // A window at least as large as its opening size needs no scrolling, so the range
        // collapses to 0. With an extent of 400 and an offset of 150, a page of 300 keeps the
        // range at 400 and the offset at 150; a page of 450 sets both to 0.
        info.nMax = axis.page >= axis.extent ? 0 : axis.extent;
        info.nPage = static_cast<UINT>(std::max(0, axis.page));
        axis.offset = std::clamp(axis.offset, 0, info.nMax);
        info.nPos = axis.offset;
        SetScrollInfo(axis.bar, &info, TRUE);
    }
    OnHScroll(SB_THUMBTRACK, 0, nullptr);
}
