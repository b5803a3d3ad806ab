/*
 * Shows the results of a document comparison as a tabbed dialog, one tab for each result the run
 * holds, and writes its report and journal statement. Initialisation attaches the controls, builds
 * the toolbars, adds the pages and then records the journal objects, each step relying on the ones
 * before. The property page is the dialog's own, while the other panes are borrowed from sibling
 * tools, moved under the tab control and subclassed so that their messages run in their tool's
 * context. Closing first asks the pages for consent and only then takes the tabs down, gives the
 * panes back and removes the message hook.
 */
#include "tools/docsdiff/dncodResultDlg.h"

#include "adminlink/dnkvAdminInterface.h"
#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnCompareGeometryTool.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "journal/JournalManager.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/DataExchange.h"
#include "platform/mfc/window/Hooks.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodReport.h"
#include "tools/docsdiff/dncodResultDlgPage.h"
#include "tools/docsdiff/dncodkvCmdCompareDocument.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/docsdiff/ui/dncodToolTips.h"
#include "tools/docsdiff/ui/dncodUiIds.h"

namespace {

constexpr UINT kDialogResizeFlags = 193;
// The order matters: images are added to the list from first to last, and a tab item's image
// number also picks its text in kTabTips.
constexpr int kTabImages[] = {376, 377, 378, 379};
/// The tab tips' texts, by page kind (tab image).
constexpr UINT kTabTips[] = {2990, 2991, 2992, 2993};
// Used for both the width and the height of a tab item, which carries an image and no text.
constexpr int kTabItemSize = 18;

/// The results' message hook, one for the module, and the dialog that installed it: from that
/// dialog's initialisation until its pages close or it goes.
HHOOK g_resultsHook = nullptr;
// Compared by address only, never dereferenced, so that a dialog can tell whether the current hook
// is its own.
const dncodResultDlg* g_resultsHookOwner = nullptr;

/// The host's loop does not pre-translate the tool's messages: each mouse move in the tool's
/// control reaches its windows' pre-translation here, so the tab tips follow the mouse.
LRESULT CALLBACK RelayMouseMoves(int code, WPARAM wParam, LPARAM lParam) {
    // Windows calls the hook with whatever MFC module state is current. This switches to the
    // module's own state until the function returns, so the MFC calls below use the right handle
    // maps and resources.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto* msg = reinterpret_cast<MSG*>(lParam);
    CWnd* control = g_pCODApp ? g_pCODApp->GetCtrlWnd() : nullptr;
    // A WH_GETMESSAGE hook also runs when a message is only peeked at and left in the queue.
    // Asking for PM_REMOVE keeps one mouse move from being relayed twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == WM_MOUSEMOVE && control)
        dncodPreTranslateWithin(control->GetSafeHwnd(), msg);
    // The message is passed on in every case, handled here or not, so that other hooks on the
    // thread still see it.
    return ::CallNextHookEx(g_resultsHook, code, wParam, lParam);
}

/// Removes the hook when `owner` installed it: a dialog going late takes no newer dialog's hook.
void RemoveResultsHook(const dncodResultDlg* owner) {
    // Also ends the call when no hook is installed, so closing the pages and then destroying the
    // dialog may both come here.
    if (!g_resultsHook || owner != g_resultsHookOwner)
        return;
    ::UnhookWindowsHookEx(g_resultsHook);
    g_resultsHook = nullptr;
    g_resultsHookOwner = nullptr;
}

// Null without an application object or a running comparison; callers test for it before reading
// any result flag.
dncodComparison* DialogRun() {
    return g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
}

/// Runs `call` in a sibling tool's context when the application knows it.
template <typename Call> void InContext(dncodToolContext dncodApp::*context, Call call) {
    // Without the application object there is no context to switch to, so the call still runs, in
    // the current one.
    if (!g_pCODApp) {
        call();
        return;
    }
    // The scope lives until the function returns and so covers the whole call. The member pointer
    // is resolved here, which lets callers name a context before knowing that the application
    // exists.
    dncodContextScope scope(g_pCODApp->*context);
    call();
}

/// The sibling tools whose panes the dialog shows as tabs, by their subclass ids.
constexpr dncodToolContext dncodApp::*kPaneContexts[] = {
    &dncodApp::m_featureContext, &dncodApp::m_geometryContext, &dncodApp::m_bomContext};

/// A sibling tool's pane hears its messages (its own buttons, its lists' notices) in its tool's
/// context, as in the tool's own window: its dialogs and texts come from the tool's resources.
/// Escape in a tab ends the results (`results`) as a whole, as it does on the results
/// themselves: the pane's own Cancel would close that tool's results alone, under Compare
/// Documents' skipped block, and leave the tab without its pane.
LRESULT CALLBACK PaneInContext(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR tool,
                               DWORD_PTR results) {
    // `results` is the dialog's window handle, passed as the subclass reference data. The command
    // goes there as IDCANCEL and reaches OnCancel through the dialog's default command handling.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && results) {
        ::SendMessageW(reinterpret_cast<HWND>(results), WM_COMMAND, IDCANCEL, 0);
        // Returning without DefSubclassProc keeps the cancel from the pane itself.
        return 0;
    }
    LRESULT result = 0;
    // `tool` is both the subclass id and the index into kPaneContexts, so AdoptPane must be given
    // 0, 1 or 2. The pane's own procedure runs inside the lambda, hence anything it opens modally
    // stays in that context too.
    InContext(kPaneContexts[tool], [&] { result = DefSubclassProc(hwnd, message, wParam, lParam); });
    return result;
}

/// `pane`, adopted as a tab of `results`, runs its messages in the context of `tool` (0 features,
/// 1 geometry, 2 BOMs) until it is given back.
void AdoptPane(CDialog* pane, UINT_PTR tool, HWND results) {
    ::SetWindowSubclass(pane->GetSafeHwnd(), &PaneInContext, tool, reinterpret_cast<DWORD_PTR>(results));
}

void GiveBackPane(CDialog* pane) {
    // Which id the pane was adopted under is not kept, so all are tried; removing a subclass that
    // is not installed merely fails. Afterwards the pane's messages no longer switch context, and
    // callers must do so themselves.
    for (UINT_PTR tool = 0; tool < std::size(kPaneContexts); ++tool)
        ::RemoveWindowSubclass(pane->GetSafeHwnd(), &PaneInContext, tool);
}

/// Runs `call` with the skipped block Compare Documents holds closed, and opens it again after:
/// a sibling tool's journal statements written meanwhile play back.
template <typename Call> void OutsideSkippedBlock(Call call) {
    // Both pointers are fetched once, before the call, so that the closing and reopening below are
    // decided by the same values and stay paired.
    dnkvAdminInterface* admin = g_pCODApp ? g_pCODApp->GetAdminInterface() : nullptr;
    IKelvane* host = g_pCODApp ? g_pCODApp->GetHostApp() : nullptr;
    if (admin && host)
        admin->UnSkipPlayBack(dncod::kToolId, host);
    call();
    if (admin && host)
        admin->SkipPlayBack(dncod::kToolId, host);
}

} // namespace

BEGIN_MESSAGE_MAP(dncodResultDlg, CResizeDialog)
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dncodResultDlg::dncodResultDlg(CWnd* parent) : CResizeDialog(kTemplateId, parent, kDialogResizeFlags) {}

dncodResultDlg::~dncodResultDlg() {
    RemoveResultsHook(this);
    // The macro file was given raw pointers to journal objects this dialog owns. It is emptied
    // here because the members are destroyed after this body, which would leave those pointers
    // dangling.
    if (g_pMacroFile)
        g_pMacroFile->RemoveAll();
    m_pPropPage.reset();
}

void dncodResultDlg::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    // Attaches m_wndTab to the control of the template. Until this has run the member has no
    // window, which is why OnSize tests its handle.
    DDX_Control(dx, kTab, m_wndTab);
}

BOOL dncodResultDlg::OnInitDialog() {
    const dnResLoader scope;
    CWaitCursor wait;
    CResizeDialog::OnInitDialog();
    // Passing the current owner makes the ownership test succeed whoever it is, so an older
    // dialog's hook is replaced and there is one hook at most.
    RemoveResultsHook(g_resultsHookOwner);
    g_resultsHook = ::SetWindowsHookEx(WH_GETMESSAGE, RelayMouseMoves, nullptr, ::GetCurrentThreadId());
    g_resultsHookOwner = this;
    // Lets keyboard navigation descend into child windows. The tab control gets the same style
    // below, since the pages are its children and not the dialog's.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // Must exist before AddPages, because AddTab registers a tip for each tab only when this
    // window is there.
    m_wndToolTip.Create(this);
    m_ImageList.Create(16, 16, ILC_COLOR32, 4, 4);
    for (int image : kTabImages)
        AddToolImage(m_ImageList, image);
    if (!CreateToolBars())
        return TRUE;
    m_wndTab.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // The tab control only refers to the list, so m_ImageList has to live as long as the control
    // does.
    m_wndTab.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_ImageList.GetSafeHandle()));
    m_wndTab.SetItemSize(CSize(kTabItemSize, kTabItemSize));
    m_wndTab.SetPadding(CSize(2, 4));
    AddPages();
    // AddTab leaves every page hidden and disabled, so the first one is turned on here. A run
    // without pages leaves the tab control empty.
    if (!m_arrPages.empty()) {
        m_wndTab.SetCurSel(0);
        m_nCurTab = 0;
        m_arrPages[0]->EnableWindow(TRUE);
        m_arrPages[0]->ShowWindow(SW_SHOW);
    }
    m_wndToolTip.Activate(TRUE);
    // Comes after AddPages, since it hands the compare command to the property page if one was
    // made.
    BuildJournal();
    return FALSE;
}

bool dncodResultDlg::CreateToolBars() {
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
    // The tests stop at the first failure, so a toolbar is loaded only after its window was
    // created.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, style) ||
        !m_wndToolBar.LoadAlphaToolBar(kLeftToolBar) ||
        !m_wndToolBar2.CreateEx(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, style) ||
        !m_wndToolBar2.LoadAlphaToolBar(kRightToolBar))
        return false;
    m_wndToolBar2.SendMessage(TB_HIDEBUTTON, kCmdOptions, TRUE);
    m_wndToolBar2.SendMessage(TB_HIDEBUTTON, kCmdReport, TRUE);
    // The button sends the user back to the selection dialog, so it is hidden when the application
    // has none open.
    if (!g_pCODApp || !g_pCODApp->GetOpenDlg())
        m_wndToolBar2.SendMessage(TB_HIDEBUTTON, kCmdShowSelection, TRUE);
    dncodComparison* run = DialogRun();
    // One of the three results is enough to keep the options button. A run with only m_bBomDone
    // set hides it, as does a missing run.
    if (!run || !(run->m_bPropDiffs || run->m_bVoziRados || run->m_bGeomDone))
        m_wndToolBar.SendMessage(TB_HIDEBUTTON, kCmdOptions, TRUE);
    LOGFONTW description{};
    // Starts from the toolbar's current font and changes only face and weight, so the height is
    // kept. If any step fails the toolbar stays with the font it had.
    if (CFont* font = m_wndToolBar2.GetFont(); font && font->GetLogFont(&description)) {
        wcscpy(description.lfFaceName, L"Tahoma");
        description.lfWeight = FW_NORMAL;
        // The font is a member because a window does not copy the font it is given; the object
        // must outlast the toolbar's use of it.
        if (m_fontToolBar.CreateFontIndirect(&description))
            m_wndToolBar2.SetFont(&m_fontToolBar);
    }
    return true;
}

// A tab needs both its result flag in the run and an existing pane. Skipped kinds leave no gap: a
// run with geometry alone has it at tab 0, still with the geometry image. Position therefore does
// not tell the kind of a page.
void dncodResultDlg::AddPages() {
    dncodComparison* run = DialogRun();
    if (!run)
        return;
    if (run->m_bPropDiffs) {
        m_pPropPage = std::make_unique<dncodResultDlgPage>();
        AddTab(m_pPropPage.get(), kImageProperties, dncodResultDlgPage::kTemplateId);
    }
    dnCompareFeaturesTool* featureTool = dnGetCompareFeaturesTool();
    CDialog* features = featureTool ? featureTool->ResultPane() : nullptr;
    if (run->m_bVoziRados && features) {
        m_pFeatPane = features;
        // The pane's window already exists, so it is moved under the tab control, and -1 tells
        // AddPage not to create it from a template.
        m_pFeatPane->SetParent(&m_wndTab);
        AdoptPane(m_pFeatPane, 0, GetSafeHwnd());
        AddTab(m_pFeatPane, kImageFeatures, -1);
    }
    dnCompareGeometryTool* geometryTool = dnGetCompareGeometryTool();
    CWnd* geometry = geometryTool ? geometryTool->ResultPane() : nullptr;
    // The tool answers a CWnd, while the page list holds dialogs. The cast yields null for a
    // missing pane as well as for another kind of window, and either way there is no tab.
    if (run->m_bGeomDone && dynamic_cast<CDialog*>(geometry)) {
        m_pGeomPane = static_cast<CDialog*>(geometry);
        m_pGeomPane->SetParent(&m_wndTab);
        AdoptPane(m_pGeomPane, 1, GetSafeHwnd());
        AddTab(m_pGeomPane, kImageGeometry, -1);
    }
    if (run->m_bBomDone && dncod::BomResultPane()) {
        m_pBomPane = dncod::BomResultPane();
        m_pBomPane->SetParent(&m_wndTab);
        AdoptPane(m_pBomPane, 2, GetSafeHwnd());
        AddTab(m_pBomPane, kImageBoms, -1);
    }
}

void dncodResultDlg::AddTab(CDialog* page, int image, int templateId) {
    // The new tab's index is the next free place in m_arrPages. OnSelChangeTab and OnSize rely on
    // tab n always belonging to m_arrPages[n].
    const int index = static_cast<int>(m_arrPages.size());
    TCITEMW item{};
    item.mask = TCIF_IMAGE | TCIF_PARAM;
    item.iImage = image;
    item.lParam = image;
    m_wndTab.InsertItem(index, &item);
    if (!AddPage(page, templateId)) {
        // Takes the item out again when its page could not be created, or later tabs would be one
        // off from their pages.
        m_wndTab.DeleteItem(index);
        return;
    }
    CRect itemRect;
    // MFC requires a nonzero id for a tool with a rectangle, so tab 0 gets id 1, tab 1 gets id 2.
    // ClosePages deletes the tips by the same numbers.
    if (m_wndToolTip.GetSafeHwnd() && m_wndTab.GetItemRect(index, &itemRect))
        m_wndToolTip.AddTool(&m_wndTab, TabToolTip(image).GetString(), &itemRect, index + 1);
    page->ShowWindow(SW_HIDE);
    page->EnableWindow(FALSE);
}

int dncodResultDlg::AddPage(CDialog* page, int templateId) {
    // Only a page with a template is created here. On failure nothing is stored, and the 0 makes
    // AddTab withdraw the tab.
    if (templateId != -1 && !page->Create(static_cast<UINT>(templateId), &m_wndTab))
        return 0;
    // A plain pointer that carries no ownership: m_pPropPage owns its page and the other panes
    // come from their tools.
    m_arrPages.push_back(page);
    CRect rect;
    page->GetWindowRect(&rect);
    // Width and height are tracked apart, so the result may match no single page: 300 by 200 and
    // 250 by 400 give 300 by 400.
    m_largestPage.cx = std::max(m_largestPage.cx, rect.Width());
    m_largestPage.cy = std::max(m_largestPage.cy, rect.Height());
    return 1;
}

int dncodResultDlg::GetTabImage(int tab) const {
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    // A negative index, or one past the last tab, for which GetItem fails, answers -1.
    if (tab < 0 || !m_wndTab.GetItem(tab, &item))
        return -1;
    return item.iImage;
}

// Builds the objects even when there is no macro file, because OnReport writes the report path
// into m_pCompareCmd. The two commands both take the variable object, so it is made first and must
// outlive them.
void dncodResultDlg::BuildJournal() {
    m_pDimObject = std::make_unique<dnMacrokvDimObject>(dnkvMacroVarType_e(3), CString(L"kvUtilCompdoc"));
    m_pGetToolCmd =
        std::make_unique<dnMacrokvCmdGetToolInterface>(m_pDimObject.get(), g_pUtilVar, kDncodJournalTool);
    m_pCompareCmd = std::make_unique<dncodkvCmdCompareDocument>(m_pDimObject.get());
    m_pCommentObject = std::make_unique<dnMacrokvCommentObject>(dnLoadToolText(kDncodToolNameText), 0);
    if (m_pPropPage)
        m_pPropPage->SetRecordedCompare(m_pCompareCmd.get());
    if (!g_pMacroFile)
        return;
    // Clears whatever was recorded before, then adds in replay order: the comment, the add-in, the
    // tool fetched from it, and the comparison made with that tool.
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(m_pCommentObject.get());
    g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_pGetToolCmd.get());
    g_pMacroFile->AddObject(m_pCompareCmd.get());
}

CString dncodResultDlg::TabToolTip(int image) {
    // Valid images are 0 to 3; any other number, such as the -1 of GetTabImage, gives an empty
    // text instead of reading past the table.
    if (image < 0 || image >= static_cast<int>(std::size(kTabTips)))
        return CString();
    const dnResLoader scope;
    return dnLoadToolText(kTabTips[image]);
}

BOOL dncodResultDlg::PreTranslateMessage(MSG* msg) {
    // A tooltip control sees the mouse only through messages relayed to it. The message still goes
    // on to the base class afterwards.
    if (m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.RelayEvent(msg);
    return CResizeDialog::PreTranslateMessage(msg);
}

CString dncodResultDlg::ToolTipText(UINT id) {
    constexpr UINT kCloseText = 8;
    const dnResLoader scope;
    switch (id) {
    // IDCANCEL is a standard Windows id, so its text has a number of its own. For the commands
    // below, the command id is also the text id.
    case IDCANCEL:
        return dnLoadToolText(kCloseText);
    case kDncodHelpCommand:
    case kCmdShowSelection:
    case kCmdReport:
    case kCmdOptions:
        return dnLoadToolText(id);
    default:
        return CString();
    }
}

BOOL dncodResultDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Tooltip requests are answered first, with ToolTipText supplying the text for a command id.
    if (dncodAnswerToolTip(lParam, &ToolTipText, result))
        return TRUE;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The control id is checked along with the code, since a notification code alone does not say
    // which control sent it.
    if (header && header->idFrom == static_cast<UINT_PTR>(kTab) && header->code == TCN_SELCHANGE) {
        OnSelChangeTab();
        *result = 0;
        return TRUE;
    }
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

void dncodResultDlg::OnSelChangeTab() {
    const int selected = m_wndTab.GetCurSel();
    // Ends early when the tab is already shown, when nothing is selected (-1), or when no page
    // stands behind the index.
    if (selected == m_nCurTab || selected < 0 || selected >= static_cast<int>(m_arrPages.size()))
        return;
    CWaitCursor wait;
    // Keeps OnSize from laying out the pages while one is hidden and the other not yet shown.
    m_bSwitching = true;
    if (m_nCurTab >= 0 && m_nCurTab < static_cast<int>(m_arrPages.size())) {
        m_arrPages[m_nCurTab]->EnableWindow(FALSE);
        m_arrPages[m_nCurTab]->ShowWindow(SW_HIDE);
    }
    m_nCurTab = selected;
    m_arrPages[selected]->EnableWindow(TRUE);
    m_arrPages[selected]->ShowWindow(SW_SHOW);
    m_bSwitching = false;
    // Runs the layout that was held back, using the last real size. The flag must be cleared
    // before this, or OnSize would return at once.
    OnSize(static_cast<UINT>(-1), 0, 0);
}

void dncodResultDlg::OnSize(UINT type, int cx, int cy) {
    static UINT lastType = 0;
    static int lastWidth = 0, lastHeight = 0;
    // -1 is no size type of Windows; it asks for the layout again with the values of the last real
    // message.
    if (type == static_cast<UINT>(-1)) {
        type = lastType;
        cx = lastWidth;
        cy = lastHeight;
    } else {
        // Stored ahead of the early return below, so a size that arrives during a switch or before
        // the tab control is attached is still known to the next replay.
        lastType = type;
        lastWidth = cx;
        lastHeight = cy;
    }
    if (m_bSwitching || !m_wndTab.GetSafeHwnd())
        return;
    CResizeDialog::OnSize(type, cx, cy);
    CRect client;
    GetClientRect(&client);
    // Turns the client rectangle into the smaller display area of the tab control, which makes
    // room for the toolbars above it.
    m_wndTab.AdjustRect(FALSE, &client);
    client.top += 4;
    m_wndTab.MoveWindow(&client, TRUE);
    CRect area;
    m_wndTab.GetClientRect(&area);
    for (size_t i = 0; i < m_arrPages.size(); ++i) {
        CRect item;
        m_wndTab.GetItemRect(static_cast<int>(i), &item);
        // Pages start below the row of tabs. With items 18 high and a client area 300 high, top is
        // 21 and the page height 300 - 21 - 2 = 277.
        const int top = area.top + 3 + item.Height();
        m_arrPages[i]->MoveWindow(area.left + 1, top, area.Width() - 3, area.bottom - top - 2, FALSE);
        // Only the current page is shown again here; the others are moved but stay hidden.
        if (static_cast<int>(i) == m_nCurTab && !m_arrPages[i]->IsWindowVisible())
            m_arrPages[i]->ShowWindow(SW_SHOW);
    }
    for (CAlphaToolBar* bar : {&m_wndToolBar, &m_wndToolBar2}) {
        if (!bar->GetSafeHwnd())
            continue;
        SIZE size{};
        bar->SendMessage(TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size));
        CRect dialog;
        GetClientRect(&dialog);
        // The left bar starts at 0 and the right one ends at the dialog's edge: in a dialog 500
        // wide, a bar of 60 is placed at 440.
        const int left = bar == &m_wndToolBar ? 0 : dialog.right - size.cx;
        bar->MoveWindow(left, 0, size.cx, size.cy, TRUE);
    }
}

BOOL dncodResultDlg::ClosePages() {
    CDialog* const pages[] = {m_pPropPage.get(), m_pFeatPane, m_pGeomPane, m_pBomPane};
    // Every page is asked before anything is taken down, so one refusal (answer 0) leaves the
    // dialog whole. Pages without a window have no say.
    for (CDialog* page : pages)
        if (page && page->GetSafeHwnd() && page->SendMessage(WM_COMMAND, dncod::kCmdMayDiscard, 0) == 0)
            return FALSE;
    // The tabs go, and the tips of their items with them.
    for (size_t tab = 0; tab < m_arrPages.size(); ++tab)
        m_wndToolTip.DelTool(&m_wndTab, tab + 1);
    m_wndTab.DeleteAllItems();
    if (m_pPropPage) {
        m_pPropPage->SendMessage(WM_COMMAND, dncod::kCmdClosePane, 0);
        // The window is destroyed while its object still exists; only then is the object released.
        m_pPropPage->DestroyWindow();
        m_pPropPage.reset();
    }
    // The geometry and BOM panes belong to their tools, which delete them when they close; the
    // features pane of a run without its control goes with its window. Their journal statements
    // replay their comparisons: they are written with Compare Documents' skipped block closed,
    // which is opened again for what the run does after them.
    for (CDialog* pane : {m_pFeatPane, m_pGeomPane, m_pBomPane})
        if (pane)
            GiveBackPane(pane);
    // The panes were given back just above, so their messages no longer switch context, and each
    // close command is wrapped in its tool's context here.
    if (m_pFeatPane)
        InContext(&dncodApp::m_featureContext, [&] {
            OutsideSkippedBlock([&] { m_pFeatPane->SendMessage(WM_COMMAND, dncod::kCmdClosePane, 0); });
            m_pFeatPane->DestroyWindow();
        });
    if (m_pGeomPane)
        InContext(&dncodApp::m_geometryContext, [&] {
            OutsideSkippedBlock([&] { m_pGeomPane->SendMessage(WM_COMMAND, dncod::kCmdClosePane, 0); });
        });
    if (m_pBomPane)
        InContext(&dncodApp::m_bomContext,
                  [&] { m_pBomPane->SendMessage(WM_COMMAND, dncod::kCmdClosePane, 0); });
    // The pointers are dropped because the panes may be gone by now. A second call then finds no
    // pages and simply succeeds.
    m_pFeatPane = m_pGeomPane = m_pBomPane = nullptr;
    m_arrPages.clear();
    RemoveResultsHook(this);
    return TRUE;
}

BOOL dncodResultDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case dncod::kCmdMayDiscard:
        // Asked as a pane is asked, the dialog does not just answer but closes its pages at once.
        // 0 means that a page refused.
        return ClosePages();
    case kCmdReport:
        OnReport();
        return TRUE;
    case kCmdOptions:
        OnOptions();
        return TRUE;
    case kCmdShowSelection:
        OnShowSelection();
        return TRUE;
    case kDncodHelpCommand:
        OnHelpInfo(nullptr);
        return TRUE;
    default:
        return CResizeDialog::OnCommand(wParam, lParam);
    }
}

void dncodResultDlg::OnClose() {
    if (!IsWindowVisible())
        return;
    CWaitCursor wait;
    // The owner is told to end the tool only once the pages have closed; after a refusal the
    // dialog stays as it was.
    if (ClosePages())
        if (CWnd* owner = GetParent())
            owner->SendMessage(WM_COMMAND, dncod::kCmdEndTool, 0);
}

// Does not call the base class, which would end the dialog by itself. Cancel takes the same path
// as closing, with the pages' consent and the owner's end command.
void dncodResultDlg::OnCancel() {
    OnClose();
}

void dncodResultDlg::OnShowSelection() {
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
}

void dncodResultDlg::RepaintGeometryPane() {
    if (!m_pGeomPane || !m_pGeomPane->GetSafeHwnd())
        return;
    // Walks the direct children only and marks each for repainting, background included; windows
    // nested deeper are not visited.
    for (CWnd* child = m_pGeomPane->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        child->InvalidateRect(nullptr, TRUE);
}

void dncodResultDlg::OnReport() {
    dncodComparison* run = DialogRun();
    if (!run)
        return;
    const dnResLoader scope;
    CWaitCursor wait;
    dncodReportResult report;
    if (CreateCompareReport(run, m_pPropPage == nullptr, report)) {
        // The report is recorded in the journal statement only for a run with a property page. The
        // object is already in the macro file, so changing its fields here is enough.
        if (m_pPropPage && m_pCompareCmd) {
            m_pCompareCmd->m_strReportPath = report.path;
            m_pCompareCmd->m_bArg8 = run->m_nReportOption != 0;
        }
        // Ends the writer that CreateCompareReport left current, before the panes add their
        // sections under the same name, path and choices.
        RepEnd();
        // Each pane adds its own section through its typed report call, in its tool's context.
        if (dnCompareFeaturesTool* features = m_pFeatPane ? dnGetCompareFeaturesTool() : nullptr)
            InContext(&dncodApp::m_featureContext, [&] {
                features->WritePaneReport(m_pFeatPane, report.name, report.path, report.option1,
                                          report.option2);
            });
        if (dnCompareGeometryTool* geometry = m_pGeomPane ? dnGetCompareGeometryTool() : nullptr)
            InContext(&dncodApp::m_geometryContext, [&] {
                // The writer is ended here only when the geometry pane reports success.
                if (geometry->WritePaneReport(m_pGeomPane, report.name, report.path, report.option1,
                                              report.option2))
                    RepEnd();
            });
        if (m_pBomPane)
            InContext(&dncodApp::m_bomContext, [&] {
                dncod::WriteBomReport(report.name, report.path, report.option1, report.option2);
            });
    }
    RepaintGeometryPane();
    RepEnd();
}

void dncodResultDlg::OnOptions() {
    const dnResLoader scope;
    CompOptionsDlg options(this);
    // The geometry pane is told before the modal dialog opens, and is repainted once that closes,
    // whether or not the options were accepted.
    if (m_pGeomPane)
        m_pGeomPane->SendMessage(WM_COMMAND, dncod::kCmdOptionsShown, 0);
    options.DoModal();
    RepaintGeometryPane();
}

// The help details are ignored, so the toolbar command can pass null and gets the same topic as
// F1.
BOOL dncodResultDlg::OnHelpInfo(HELPINFO*) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(kTopicResults, ResourceFilePath(kDncodHelpFileText),
                                       kDncodHelpContext);
    return TRUE;
}
