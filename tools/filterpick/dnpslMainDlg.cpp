/*
 * Runs the Power Select dialog, from ticking filters to listing hits and selecting them in the
 * model. Each filter row pairs a filter of the document with a panel; panel values go into the
 * filters, the enabled filters and the entity kinds go to the engine, and its hits come back as
 * list rows that own their result nodes. One button serves as both run and clear, switched by
 * m_resultsListed, and a new run starts only once the old results are cleared. Closing stores the
 * choices on Done but not on Cancel, and both ways write the journal before the panels are torn
 * down.
 */
#include "tools/filterpick/dnpslMainDlg.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IDocExtension.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/Menu.h"
#include "platform/mfc/window/MessageMap.h"
#include "platform/mfc/window/Scrolling.h"
#include "tools/filterpick/CMyDialog.h"
#include "tools/filterpick/dnKvAnnotMgr.h"
#include "tools/filterpick/dnPslKvJournalManager.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslDiagnosticLog.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFaceColorStore.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslPanels.h"
#include "tools/filterpick/dnpslResourceIds.h"
#include "tools/filterpick/dnpslResultNode.h"

#include <algorithm>
#include <cmath>

dnpslMainDlg* g_pPSLMainDialog = nullptr;
// Row of the filter panel shown last. Being global it outlives the dialog; the constructor reads
// it from the settings and SaveFilterStates writes it back, so it holds a dnpslFilterRow value and
// not a list index.
int g_pslLastShownRow = 0;

namespace {

// The admin calls come in pairs on this number: SetToolRunning with ReSetToolRunning, ModifyBlock
// with ModifyUnBlock. Both halves must pass the same id.
constexpr long kToolId = 4;
constexpr COLORREF kResultListColour = RGB(207, 228, 247);

// Resource strings.
constexpr UINT IDS_EDGE_WORD = 2773;
constexpr UINT IDS_LOOP_WORD = 2774;
constexpr UINT IDS_FACE_WORD = 2775;
constexpr UINT IDS_CLEAR = 2778;
constexpr UINT IDS_RUN = 2809;
constexpr UINT IDS_NO_FILTER = 2807;
constexpr UINT IDS_NO_KIND = 2810;
constexpr UINT IDS_NOTHING_CHOSEN = 32779;
constexpr UINT IDS_NO_FEATURE_TYPE = 2808;
constexpr UINT IDS_CLEAR_QUESTION = 2813;
// This text and the next one are format strings filled with one integer, so a translation must
// keep exactly one integer placeholder.
constexpr UINT IDS_FOUND = 2788;
constexpr UINT IDS_TYPES_TICKED = 2812;
constexpr int kHelpTopic = 1044;

constexpr UINT IDR_RESULT_MENU = 333;
constexpr int kScrollStep = 2;
// Both command ids must match the entries of the result menu: the list box maps them to its
// handlers, and OnContextMenu deletes the remove entry by its id.
constexpr UINT kClearAllCommand = 32772;
constexpr UINT kRemoveSelectedCommand = 32773;

// Settings names of the tick states, indexed by dnpslFilterRow. The order has to follow that enum,
// or a tick would be stored under another filter's name.
const wchar_t* const kFilterStateNames[PSL_FILTER_COUNT] = {
    L"EdgeConvexityFilter", L"EdgeAngleFilter",   L"FaceColorFilter",  L"FeatureColorFilter",
    L"FeatureTypeFilter",   L"FeatureNameFilter", L"SurfaceTypeFilter"};

// The loader object stays alive until the text has been loaded. An id that cannot be loaded gives
// an empty string.
CString ToolString(UINT id) {
    dnResLoader resources;
    CString text;
    text.LoadString(id);
    return text;
}

dnkvAdminInterface* Admin() {
    return g_pPSLApp ? g_pPSLApp->GetAdminInterface() : nullptr;
}

IKelvane* Host() {
    return g_pPSLApp ? g_pPSLApp->GetHostApp() : nullptr;
}

/// The status texts of the progress events that set one.
UINT StatusOfEvent(int event) {
    switch (event) {
    case 0:
        return 32776;
    case 1:
        return 2780;
    case 2:
        return 2787;
    case 3:
        return 2784;
    case 4:
        return 2783;
    case 5:
        return 2782;
    case 6:
        return 2785;
    case 8:
        return 2792;
    case 9:
        return 2786;
    case 10:
        return 2789;
    case 11:
        return 2790;
    case 12:
        return 2791;
    default:
        return 0;
    }
}

} // namespace

// ---- the filter list item ----

void dnpslUiFilterItem::ShowSubDialog() {
    dnpslMainDlg* dialog = g_pPSLMainDialog;
    CMyDialog* previous = dialog ? dialog->m_currentPanel : nullptr;
    if (previous && previous != m_panel && previous->m_hWnd) {
        // What the user typed in the panel being left goes into its filter before the panel is
        // hidden; showing it again later reloads it from that filter.
        previous->StoreToFilter();
        previous->ShowWindow(SW_HIDE);
    }
    if (!m_panel || !m_panel->m_hWnd)
        return;
    m_panel->ShowWindow(SW_SHOW);
    // The cast relies on the feature type row having been given a SubDlgFeatureType panel. The
    // number of ticked types is shown only while the row itself is ticked; in other cases the
    // status line is emptied.
    if (m_row == PSL_ROW_FEATURE_TYPE && dialog && dialog->IsFilterRowTicked(m_row)) {
        auto* types = static_cast<SubDlgFeatureType*>(m_panel);
        types->ShowFirstTicked();
        CString status;
        status.Format(static_cast<const wchar_t*>(ToolString(IDS_TYPES_TICKED)), types->CountTickedTypes());
        dialog->SetStatus(status);
    } else if (dialog) {
        dialog->SetStatus(CString());
    }
    if ((m_row == PSL_ROW_FACE_COLOR || m_row == PSL_ROW_FEATURE_COLOR) && previous != m_panel) {
        // A colour panel shown anew starts out of pick mode.
        auto* colour = static_cast<dnpslColorPanel*>(m_panel);
        colour->m_pick = 0;
    }
    m_panel->LoadFromFilter();
    if (dialog)
        dialog->m_currentPanel = m_panel;
    // Set only after the panel has really been shown. A row without a live panel returns earlier
    // and leaves the remembered row alone.
    g_pslLastShownRow = m_row;
}

// ---- the small controls ----

BEGIN_MESSAGE_MAP(dnPslColorListBox, dnColorListBox)
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_COMMAND(kClearAllCommand, OnClearAll)
ON_COMMAND(kRemoveSelectedCommand, OnRemoveSelected)
END_MESSAGE_MAP()

dnPslColorListBox::dnPslColorListBox() {
    m_fieldColour = kResultListColour;
}

void dnPslColorListBox::OnKeyDown(UINT key, UINT, UINT) {
    // The list box handles the key first, so the selection is up to date when the Delete key
    // removes the selected rows.
    Default();
    if (key == VK_DELETE && g_pPSLMainDialog)
        g_pPSLMainDialog->RemoveSelectedResults();
}

void dnPslColorListBox::OnClearAll() {
    // The menu command counts only while this list has the focus, which is why OnContextMenu
    // focuses it before the menu opens.
    if (g_pPSLMainDialog && GetFocus() == this)
        g_pPSLMainDialog->ClearResults();
}

void dnPslColorListBox::OnRemoveSelected() {
    if (g_pPSLMainDialog && GetFocus() == this && GetCurSel() != LB_ERR)
        g_pPSLMainDialog->RemoveSelectedResults();
}

BEGIN_MESSAGE_MAP(dnFilterCheckListBox, CCheckListBox)
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void dnFilterCheckListBox::OnLButtonDown(UINT flags, CPoint point) {
    // The base class runs first, since it moves the selection and flips the tick that
    // OnFilterSelChange then reads.
    CCheckListBox::OnLButtonDown(flags, point);
    if (g_pPSLMainDialog)
        g_pPSLMainDialog->OnFilterSelChange();
}

void dnFilterCheckListBox::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key != VK_SPACE || !g_pPSLMainDialog) {
        // Other keys take the normal path. For the space key CCheckListBox would flip the tick
        // itself, and OnFilterSpace would flip it straight back: 0 to 1 to 0.
        CCheckListBox::OnKeyDown(key, repeat, flags);
        return;
    }
    // The dialog decides which row the space ticks: only the one whose panel is shown.
    Default();
    g_pPSLMainDialog->OnFilterSpace();
    g_pPSLMainDialog->OnFilterSelChange();
}

BEGIN_MESSAGE_MAP(dnBrowseButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void dnBrowseButton::OnLButtonUp(UINT, CPoint) {
    CWnd* parent = GetParent();
    // The high word of the WPARAM is 0, so the panel sees a BN_CLICKED from control 1001.
    // SendMessage returns when the panel has finished, and only then does the button get its own
    // mouse-up.
    if (parent && dynamic_cast<dnpslColorPanel*>(parent))
        parent->SendMessage(WM_COMMAND, 1001, 0);
    Default();
}

BEGIN_EVENTSINK_MAP(kvxViewEventsPS, CControlItem)
ON_EVENT(kvxViewEventsPS, -1, 1, OnRepaintPre, VTS_I4)
END_EVENTSINK_MAP()

BOOL kvxViewEventsPS::OnRepaintPre(LONG) {
    // OnDone sets m_active just for the time in which it selects the results and stores the
    // choices.
    return m_active ? TRUE : FALSE;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(dnpslMainDlg, CDialog)
ON_COMMAND(IDC_DONE, OnDone)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_CONTEXTMENU()
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorMessage)
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColorMessage)
END_MESSAGE_MAP()

dnpslMainDlg::dnpslMainDlg(dnpslKvDoc* doc, CWnd* parent) : CDialog(IDD, parent), m_doc(doc) {
    // These members reach the check boxes through DoDataExchange when the dialog window is
    // initialised, so they have to be read before that.
    if (CSettingsKey* settings = dnpslSettingsKey()) {
        settings->GetIntValue(L"Edges", m_edges);
        settings->GetIntValue(L"Loops", m_loops);
        settings->GetIntValue(L"Faces", m_faces);
        settings->GetIntValue(L"Features", m_features);
        settings->GetIntValue(L"Most Recently Selected Filter-Dialog Box", g_pslLastShownRow);
    }
    if (dnkvAdminInterface* admin = Admin())
        admin->SetToolRunning(kToolId);
}

dnpslMainDlg::~dnpslMainDlg() {
    if (g_pPSLMainDlg == this)
        g_pPSLMainDlg = nullptr;
    // The items hold plain pointers to their panels, so this frees the row records but no panel.
    m_items.clear();
    m_doc = nullptr;
    m_brush.reset();
    if (dnkvAdminInterface* admin = Admin())
        admin->ReSetToolRunning(kToolId);
}

void dnpslMainDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, m_runButton);
    DDX_Control(dx, IDC_RESULT_LIST, m_results);
    DDX_Control(dx, IDC_FILTER_LIST, m_filterList);
    DDX_Check(dx, IDC_EDGES, m_edges);
    DDX_Check(dx, IDC_FACES, m_faces);
    DDX_Check(dx, IDC_FEATURES, m_features);
    DDX_Check(dx, IDC_LOOPS, m_loops);
    DDX_Check(dx, IDC_SHOW_HIDDEN, m_showHidden);
}

// Makes the panel of a row, hidden and placed under the filter list. Returns null, after a
// message, for a row out of range or a window that cannot be created; the caller then leaves that
// row out.
CMyDialog* dnpslMainDlg::CreateFilterPanel(int row, dnpslFilter* filter) {
    static const UINT templates[PSL_FILTER_COUNT] = {
        IDD_PSL_EDGE_CONVEXITY, IDD_PSL_EDGE_ANGLE,   IDD_PSL_FACE_COLOR,  IDD_PSL_FEATURE_COLOR,
        IDD_PSL_FEATURE_TYPE,   IDD_PSL_FEATURE_NAME, IDD_PSL_SURFACE_TYPE};
    std::unique_ptr<CMyDialog> made =
        row >= 0 && row < PSL_FILTER_COUNT ? dnpslCreatePanel(row, filter) : nullptr;
    // The template is looked up only when a panel was made, and that needs a valid row, so the
    // index stays within the table.
    if (!made || !made->Create(templates[row], this)) {
        AfxMessageBox(L"Error creating Dialog", MB_OK | MB_ICONERROR);
        return nullptr;
    }
    // The panel's window deletes the panel when it is destroyed.
    CMyDialog* panel = made.release();
    CRect client, list, own;
    GetClientRect(&client);
    m_filterList.GetWindowRect(&list);
    ScreenToClient(&list);
    panel->GetClientRect(&own);
    // The left margin is about 2.59 percent of the client width, rounded up: a width of 400 gives
    // 10.34 and so 11 pixels.
    const int x = int(std::ceil(client.Width() * 2.58620689 / 100));
    panel->SetWindowPos(nullptr, x, list.bottom + 10, own.Width(), own.Height(), SWP_NOZORDER);
    panel->ShowWindow(SW_HIDE);
    return panel;
}

// Gets the number by difference, since the document can collect all bodies or just the visible
// ones: 5 in all and 3 visible leaves 2 hidden. Both arrays hold references that must be released
// here.
int dnpslMainDlg::CountHiddenBodies() {
    if (!m_doc)
        return 0;
    DNFpArray<IBody2*> all, visible;
    m_doc->CollectPartObjects(all, -1, false);
    m_doc->CollectPartObjects(visible, -1, true);
    const int hidden = all.GetSize() - visible.GetSize();
    dnReleaseReferences(all);
    dnReleaseReferences(visible);
    return hidden;
}

BOOL dnpslMainDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the list and button members. Nothing below
    // may use them before it.
    CDialog::OnInitDialog();
    GetWindowRect(&m_initialRect);
    g_pPSLMainDlg = this;
    if (m_doc)
        if (dnkvAdminInterface* admin = Admin())
            admin->ModifyBlock(kToolId, Host());
    m_filterList.SetCheckStyle(BS_AUTOCHECKBOX);
    ClearResultList();
    for (int row = 0; m_doc && row < static_cast<int>(m_doc->m_filterSet.size()); ++row) {
        dnpslFilter* filter = m_doc->m_filterSet[row].get();
        CMyDialog* panel = CreateFilterPanel(row, filter);
        if (!panel)
            continue;
        // The list row keeps a plain pointer to the item while m_items owns it. The items are
        // allocated one by one, so the pointers stay valid when the vector grows.
        m_items.push_back(std::make_unique<dnpslUiFilterItem>(filter, panel, row));
        dnpslUiFilterItem* item = m_items.back().get();
        const int at = m_filterList.InsertString(row, filter->m_displayName);
        m_filterList.SetItemDataPtr(at, item);
        m_filterList.SetCheck(at, filter->m_enabled ? 1 : 0);
        // Reopens on the panel used last. Its row becomes the current selection, which the
        // OnFilterSelChange call after the loop needs; without a selected row that call does
        // nothing.
        if (row == g_pslLastShownRow) {
            panel->ShowWindow(SW_SHOW);
            panel->EnableControls(filter->m_enabled ? TRUE : FALSE);
            m_filterList.SetCurSel(at);
            m_currentPanel = panel;
        }
    }
    OnFilterSelChange();
    // Decided once, when the dialog opens. EnableChoiceControls relies on it later so that the box
    // does not come alive in a part without hidden bodies.
    m_hiddenBodies = CountHiddenBodies() > 0;
    if (!m_hiddenBodies)
        if (CWnd* box = GetDlgItem(IDC_SHOW_HIDDEN))
            box->EnableWindow(FALSE);
    m_filterList.SetFocus();
    m_progress.SubclassDlgItem(IDC_PROGRESS, this);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    m_progress.ShowWindow(SW_HIDE);
    m_status.SubclassDlgItem(IDC_STATUS, this);
    SetStatus(CString());
    GetWindowRect(&m_lastRect);
    // Used when there is no settings key: the left edge, 38 pixels down.
    POINT position{0, 38};
    if (CSettingsKey* settings = dnpslSettingsKey())
        settings->GetPointValue(L"LastDialogPosition", position);
    SetWindowPos(nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (g_pPSLApp && g_pPSLApp->GetJournal())
        g_pPSLApp->GetJournal()->BeginDialog();
    m_runButton.SetWindowText(ToolString(IDS_RUN));
    return TRUE;
}

int dnpslMainDlg::CurrentFilterRow() const {
    return g_pslLastShownRow;
}

// Finds the list entry through its item data instead of taking the row as a list index. A row that
// is not listed counts as not ticked, as do all rows once CloseFilterPanels has emptied the list.
bool dnpslMainDlg::IsFilterRowTicked(int row) const {
    for (int i = 0; i < m_filterList.GetCount(); ++i)
        if (auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(i));
            item && item->m_row == row)
            return m_filterList.GetCheck(i) != 0;
    return false;
}

CMyDialog* dnpslMainDlg::PanelOfRow(int row) const {
    for (const std::unique_ptr<dnpslUiFilterItem>& item : m_items)
        if (item->m_row == row)
            return item->m_panel;
    return nullptr;
}

// Reads the boxes directly, so the members match the screen without a full UpdateData. A box that
// does not exist counts as unticked.
void dnpslMainDlg::TakeKinds() {
    auto checked = [this](UINT id) {
        CButton* box = static_cast<CButton*>(GetDlgItem(id));
        return box && box->GetCheck() == BST_CHECKED ? 1 : 0;
    };
    m_edges = checked(IDC_EDGES);
    m_loops = checked(IDC_LOOPS);
    m_faces = checked(IDC_FACES);
    m_features = checked(IDC_FEATURES);
    m_showHidden = checked(IDC_SHOW_HIDDEN);
}

// Edges alone, or no kind at all, answers false; one tick at loops, faces or features is enough
// for true. The boxes are read afresh, so the answer also fits a click that has just happened.
bool dnpslMainDlg::KindsAllowMixedLoops() {
    TakeKinds();
    return m_loops || m_faces || m_features;
}

void dnpslMainDlg::SetStatus(const CString& text) {
    m_statusText = text;
    // OnInitDialog gets here through OnFilterSelChange before the status control is attached, so
    // the text is kept and the window is written only if it exists.
    if (m_status.m_hWnd)
        m_status.SetWindowText(text);
}

// Handles both a new selection and a changed tick: it shows the panel of the current row and greys
// its controls when the row is unticked. It may run more than once for one click, and repeating it
// on the same row does not switch panels.
void dnpslMainDlg::OnFilterSelChange() {
    const int current = m_filterList.GetCurSel();
    if (current == LB_ERR || m_filterList.GetCount() == 0)
        return;
    auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(current));
    if (!item)
        return;
    item->ShowSubDialog();
    if (item->m_panel && item->m_panel->m_hWnd) {
        item->m_panel->EnableControls(m_filterList.GetCheck(current) ? TRUE : FALSE);
        item->m_panel->ShowWindow(SW_SHOW);
    }
}

void dnpslMainDlg::OnFilterSpace() {
    const int current = m_filterList.GetCurSel();
    if (current == LB_ERR)
        return;
    auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(current));
    // The space key ticks a row only if its panel is already showing. When the selection is on
    // another row, the key leaves the tick alone and the OnFilterSelChange that follows brings up
    // that row's panel.
    if (item && item->m_row == g_pslLastShownRow)
        m_filterList.SetCheck(current, m_filterList.GetCheck(current) ? 0 : 1);
}

// A change of the kinds reloads the edge convexity panel, provided it is the one showing and its
// filter is ticked. Other panels are left as they are.
void dnpslMainDlg::OnSelectWhat() {
    if (m_currentPanel && g_pslLastShownRow == PSL_ROW_EDGE_CONVEXITY &&
        IsFilterRowTicked(PSL_ROW_EDGE_CONVEXITY))
        m_currentPanel->LoadFromFilter();
}

// Locks the choices while results are listed, so that the ticks on screen remain those of the run.
// Enabling is not blind: the hidden bodies box also needs hidden bodies, and the current panel
// also needs its row to be ticked.
void dnpslMainDlg::EnableChoiceControls(bool enable) {
    for (UINT id : {IDC_EDGES, IDC_LOOPS, IDC_FACES, IDC_FEATURES, IDC_FILTER_LIST})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
    if (CWnd* box = GetDlgItem(IDC_SHOW_HIDDEN))
        box->EnableWindow(enable && m_hiddenBodies);
    if (m_currentPanel && m_currentPanel->m_hWnd)
        m_currentPanel->EnableControls(enable && IsFilterRowTicked(g_pslLastShownRow) ? TRUE : FALSE);
}

BOOL dnpslMainDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Taken here and not passed on, because the default handling of IDOK in CDialog would end the
    // dialog. This also catches the Enter key when it arrives as IDOK.
    if (id == IDOK && code == BN_CLICKED) {
        OnRunOrClear();
        return TRUE;
    }
    if (id == IDC_HELP_BUTTON && code == BN_CLICKED) {
        CString path = CKvResourceLocator(g_pPSLApp).GetLanguageFolder() + L"ZEDudavarad.chm";
        if (dnContextHelp* help = GetHelpInstance())
            help->ShowContextHelp(kHelpTopic, path, 15);
        return TRUE;
    }
    if ((id == IDC_EDGES || id == IDC_LOOPS || id == IDC_FACES || id == IDC_FEATURES) && code == BN_CLICKED) {
        OnSelectWhat();
        return TRUE;
    }
    if (id == IDC_FILTER_LIST && (code == LBN_SELCHANGE || code == CLBN_CHKCHANGE)) {
        OnFilterSelChange();
        return TRUE;
    }
    if (id == IDC_RESULT_LIST && code == LBN_SELCHANGE) {
        OnResultSelChange();
        return TRUE;
    }
    // Everything else goes to the base class, which looks in the message map; the Done button gets
    // to OnDone this way.
    return CDialog::OnCommand(wParam, lParam);
}

HBRUSH dnpslMainDlg::OnCtlColor(CDC* dc, CWnd*, UINT type) {
    return dnpslBackgroundColour(m_brush, dc, type);
}

LRESULT dnpslMainDlg::OnCtlColorMessage(WPARAM wParam, LPARAM lParam) {
    // Both colour messages share this handler, and their parameters do not tell them apart, so the
    // kind is taken from the message being processed.
    const UINT type = GetCurrentMessage()->message == WM_CTLCOLORDLG ? CTLCOLOR_DLG : CTLCOLOR_STATIC;
    return reinterpret_cast<LRESULT>(OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), type));
}

void dnpslMainDlg::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // Size messages also arrive while the window is being created, before the filter list is
    // attached, and when it is minimised. Neither may lay out the panels.
    if ((type != SIZE_RESTORED && type != SIZE_MAXIMIZED) || !m_filterList.m_hWnd)
        return;
    CRect list;
    m_filterList.GetWindowRect(&list);
    for (const std::unique_ptr<dnpslUiFilterItem>& item : m_items) {
        if (!item->m_panel || !item->m_panel->m_hWnd)
            continue;
        CRect panel;
        item->m_panel->GetWindowRect(&panel);
        ScreenToClient(&panel);
        item->m_panel->SetWindowPos(nullptr, panel.left, panel.top, list.Width() + 3, panel.Height(),
                                    SWP_NOZORDER | SWP_NOACTIVATE);
    }
    GetWindowRect(&m_lastRect);
    // Both arrays are indexed by the scroll bar constants: SB_HORZ is 0 and SB_VERT is 1.
    const int extents[2] = {m_initialRect.Width(), m_initialRect.Height()};
    const int pages[2] = {cx, cy};
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // A range of 0 switches the bar off when the content fits. With an initial width of 600, a
        // client width of 500 gives the range 0 to 600, while 700 gives 0 to 0.
        info.nMax = extents[bar] - pages[bar] > 0 ? extents[bar] : 0;
        info.nPage = UINT(std::max(pages[bar], 0));
        SetScrollInfo(bar, &info);
        // The content follows the clamped position, so nothing stays scrolled out of reach.
        int& position = bar == SB_HORZ ? m_hScroll : m_vScroll;
        if (position > info.nMax)
            dnScrollWithin(this, bar, SB_THUMBTRACK, UINT(info.nMax), kScrollStep, extents[bar], position);
    }
    OnHScroll(SB_THUMBTRACK, 0, nullptr);
}

void dnpslMainDlg::OnHScroll(UINT code, UINT pos, CScrollBar*) {
    dnScrollWithin(this, SB_HORZ, code, pos, kScrollStep, m_initialRect.Width(), m_hScroll);
}

void dnpslMainDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    dnScrollWithin(this, SB_VERT, code, pos, kScrollStep, m_initialRect.Height(), m_vScroll);
}

void dnpslMainDlg::OnContextMenu(CWnd* wnd, CPoint point) {
    if (!m_results.m_hWnd || m_results.GetCount() == 0)
        return;
    // Windows passes the point (-1, -1) when the menu is asked for from the keyboard. There is no
    // position to test then, so the window that sent the message must be the result list itself.
    const bool keyboard = point.x == -1 && point.y == -1;
    CRect list;
    m_results.GetWindowRect(&list);
    if (keyboard ? !wnd || wnd->m_hWnd != m_results.m_hWnd : !list.PtInRect(point))
        return;
    m_results.SetFocus();
    if (keyboard) {
        CRect client;
        GetClientRect(&client);
        ClientToScreen(&client);
        point = CPoint(client.left + 5, client.top + 5);
    }
    CMenu menu;
    {
        // The loader is confined to this block, so it is gone before the menu is tracked.
        dnResLoader resources;
        if (!menu.LoadMenu(IDR_RESULT_MENU))
            return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    if (m_results.GetSelCount() <= 0)
        popup->DeleteMenu(kRemoveSelectedCommand, MF_BYCOMMAND);
    // The result list is the owner of the menu, so the chosen command goes to the handlers of
    // dnPslColorListBox and not to the dialog.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, &m_results);
    m_results.Invalidate();
    m_results.UpdateWindow();
    m_results.RedrawWindow();
}

// ---- run ----

int dnpslMainDlg::ValidateChoices() {
    TakeKinds();
    bool anyTicked = false;
    for (int i = 0; i < m_filterList.GetCount(); ++i)
        anyTicked = anyTicked || m_filterList.GetCheck(i) != 0;
    const bool anyKind = m_edges || m_loops || m_faces || m_features;
    if (!anyTicked && !anyKind)
        return IDS_NOTHING_CHOSEN;
    if (!anyTicked)
        return IDS_NO_FILTER;
    if (!anyKind)
        return IDS_NO_KIND;
    if (IsFilterRowTicked(PSL_ROW_FEATURE_TYPE))
        if (auto* types = static_cast<SubDlgFeatureType*>(PanelOfRow(PSL_ROW_FEATURE_TYPE));
            types && types->SelectionFromTree().IsEmpty())
            return IDS_NO_FEATURE_TYPE;
    return 0;
}

void dnpslMainDlg::OnRunOrClear() {
    if (g_pPSLApp)
        g_pPSLApp->SendUsageRecord(L"CMD:VovozAvevuv");
    if (!m_doc || !m_doc->GetEngine())
        return;
    // RunSelection adds the enabled filters to this chain, so it is emptied first; otherwise a
    // filter from the last run could be in it twice.
    m_doc->GetEngine()->m_filters.RemoveAll();
    if (!m_resultsListed)
        m_progress.ShowWindow(SW_SHOW);
    dnpslRunCounts counts{0, 0, 0, 0};
    RunSelection(true, &counts);
    m_progress.ShowWindow(SW_HIDE);
    m_status.ShowWindow(SW_SHOW);
}

// With takeChoices the engine gets its filters and kinds from the dialog. Without it they are left
// to the engine, as RefreshFromEngine wants. In both cases listed results lead to the clear
// question and no run, whatever the answer, and ValidateChoices can still stop it.
void dnpslMainDlg::RunSelection(bool takeChoices, dnpslRunCounts* counts) {
    if (m_resultsListed) {
        if (AfxMessageBox(ToolString(IDS_CLEAR_QUESTION), MB_YESNO | MB_ICONWARNING) == IDYES)
            ClearResults();
        m_runButton.SetFocus();
        return;
    }
    if (const int message = ValidateChoices()) {
        AfxMessageBox(ToolString(UINT(message)), MB_OK);
        return;
    }
    ClearResultList();
    TakeKinds();
    for (int i = 0; i < m_filterList.GetCount(); ++i) {
        auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(i));
        if (!item)
            continue;
        // Panels are stored for unticked rows too, so their values are kept although the filter
        // takes no part in the run.
        if (item->m_panel && item->m_panel->m_hWnd)
            item->m_panel->StoreToFilter();
        item->m_filter->m_enabled = m_filterList.GetCheck(i) ? 1 : 0;
    }
    m_doc->ReadDisplaySettings();
    dnpslEngine* engine = m_doc->GetEngine();
    engine->Reset();
    if (takeChoices) {
        for (const auto& filter : m_doc->m_filterSet)
            if (filter && filter->m_enabled == 1)
                engine->m_filters.Add(filter.get());
        engine->m_selectEdges = m_edges;
        engine->m_selectLoops = m_loops;
        engine->m_selectFaces = m_faces;
        engine->m_selectFeatures = m_features;
    }
    engine->m_showHidden = m_showHidden;
    engine->Run(counts);
    FillResultList();
    m_runButton.SetFocus();

    if (dnPslKvJournalManager* journal = g_pPSLApp ? g_pPSLApp->GetJournal() : nullptr) {
        // A session still open here belongs to an earlier run whose results were not accepted, so
        // it is finished with false before the new one replaces it.
        if (m_session)
            m_session->Finish(false);
        m_session = journal->NewSession();
        // The kinds are packed as bits: edges 1, loops 2, faces 4, features 8. Edges and faces
        // together give 5.
        m_session->AddStartCommands((m_edges ? 1 : 0) | (m_loops ? 2 : 0) | (m_faces ? 4 : 0) |
                                        (m_features ? 8 : 0),
                                    m_showHidden != 0);
        m_session->AddFilterCommands(engine->m_filters);
    }
    WriteDiagnosticLog();
}

// Turns the engine's hits into rows in the order features, faces, loops, edges, then sets the
// button and the choice controls according to whether there are any. An empty result leaves the
// dialog ready for another run.
void dnpslMainDlg::FillResultList() {
    dnpslEngine* engine = m_doc->GetEngine();
    dnpslFaceColorStore* store = m_doc->GetColorStore();
    // The result faces are saved before the rows are built and before ResetDisplay is called on
    // their nodes.
    if (store)
        store->SaveResultFaces(*engine);
    // A row's item data is its entry's owner until the row goes (TakeNodeOfRow).
    auto add = [this](std::unique_ptr<dnpslResultNode> node) {
        const int at = m_results.AddString(node->Label());
        m_results.SetItemDataPtr(at, node.release());
    };
    if (m_features)
        for (int i = 0; i < engine->m_features.GetSize(); ++i) {
            IFeature* feature = *engine->m_features.ElementAt(i);
            const CString label =
                dnpslFeatureLabel(feature, m_doc->m_showFeatureNames, m_doc->m_showFeatureDescriptions);
            add(std::make_unique<dnpslFeatNode>(label, m_doc, feature));
        }
    // Numbers start at 1 within each kind, so the first face and the first edge both end in <1>.
    auto numbered = [](UINT word, int n) {
        CString label;
        label.Format(L"%s <%d>", static_cast<const wchar_t*>(ToolString(word)), n);
        return label;
    };
    if (m_faces)
        for (int i = 0; i < engine->m_faces.GetSize(); ++i)
            add(std::make_unique<dnpslFaceNode>(numbered(IDS_FACE_WORD, i + 1), m_doc,
                                                *engine->m_faces.ElementAt(i)));
    if (m_loops)
        for (int i = 0; i < engine->m_loops.GetSize(); ++i)
            add(std::make_unique<dnpslLoopNode>(numbered(IDS_LOOP_WORD, i + 1), m_doc,
                                                *engine->m_loops.ElementAt(i)));
    if (m_edges)
        for (int i = 0; i < engine->m_edges.GetSize(); ++i)
            add(std::make_unique<dnpslEdgeNode>(numbered(IDS_EDGE_WORD, i + 1), m_doc,
                                                *engine->m_edges.ElementAt(i)));
    dnColorListBox::FitListBoxHorizontalExtent(&m_results);
    if (store)
        store->InitColours();
    for (int i = 0; i < m_results.GetCount(); ++i)
        if (dnpslResultNode* node = NodeOfRow(i))
            node->ResetDisplay();
    UpdateResultHighlight();
    if (IModelDoc2* host = m_doc->GetModelDoc2())
        host->RefreshGraphics();
    const bool any = m_results.GetCount() > 0;
    m_resultsListed = any ? 1 : 0;
    m_runButton.SetWindowText(ToolString(any ? IDS_CLEAR : IDS_RUN));
    EnableChoiceControls(!any);
}

dnpslResultNode* dnpslMainDlg::NodeOfRow(int row) const {
    return static_cast<dnpslResultNode*>(m_results.GetItemDataPtr(row));
}

// Hands the node to the caller and clears the item data, so the row no longer points to it and it
// cannot be freed twice.
std::unique_ptr<dnpslResultNode> dnpslMainDlg::TakeNodeOfRow(int row) {
    std::unique_ptr<dnpslResultNode> node(NodeOfRow(row));
    if (node)
        m_results.SetItemDataPtr(row, nullptr);
    return node;
}

// The list box does not free item data, so each node is taken out, its display removed and the
// node deleted before the rows go. The old selection is dropped as well, since its row numbers
// mean nothing in a new list.
void dnpslMainDlg::ClearResultList() {
    for (int i = 0; i < m_results.GetCount(); ++i)
        if (const std::unique_ptr<dnpslResultNode> node = TakeNodeOfRow(i))
            node->RemoveDisplay();
    m_results.ResetContent();
    dnColorListBox::FitListBoxHorizontalExtent(&m_results);
    m_resultsListed = 0;
    m_previousSelection.clear();
}

// The full clear behind the button and the menu: besides emptying the list it redraws the model,
// unlocks the choices and sends event 16, which empties the status text.
void dnpslMainDlg::ClearResults() {
    m_runButton.SetWindowText(ToolString(IDS_RUN));
    ClearResultList();
    if (m_doc && m_doc->GetModelDoc2())
        m_doc->GetModelDoc2()->RefreshGraphics();
    EnableChoiceControls(true);
    ReportProgress(16, 0);
}

void dnpslMainDlg::OnResultSelChange() {
    std::vector<int> selected(std::size_t(std::max(0, m_results.GetSelCount())));
    if (!selected.empty())
        m_results.GetSelItems(int(selected.size()), selected.data());
    // The list can notify without a real change of selection; leaving here saves a redraw of the
    // model.
    if (selected == m_previousSelection)
        return;
    UpdateResultHighlight();
}

void dnpslMainDlg::UpdateResultHighlight() {
    std::vector<int> selected(std::size_t(std::max(0, m_results.GetSelCount())));
    if (!selected.empty())
        m_results.GetSelItems(int(selected.size()), selected.data());
    // Only rows that left the selection lose their highlight. Going from rows 1 and 3 to rows 3
    // and 5 unhighlights 1 and highlights 3 and 5.
    for (int row : m_previousSelection)
        if (std::find(selected.begin(), selected.end(), row) == selected.end() && row < m_results.GetCount())
            if (dnpslResultNode* node = NodeOfRow(row))
                node->Unhighlight(true);
    for (int row : selected)
        if (dnpslResultNode* node = NodeOfRow(row))
            node->Highlight(true);
    if (m_doc && m_doc->GetModelDoc2())
        m_doc->GetModelDoc2()->RefreshGraphics();
    if (!selected.empty())
        m_previousSelection = selected;
}

void dnpslMainDlg::RemoveSelectedResults() {
    int last = -1;
    // Removes one row per pass and asks for the selection again, because each deletion moves the
    // rows below it up. With rows 2 and 5 of 8 selected, row 2 goes first, the old row 5 is then
    // found as row 4, and last ends as 4.
    while (m_results.GetSelCount() > 0) {
        int row = -1;
        m_results.GetSelItems(1, &row);
        // Without this exit a failed query would loop for ever, as the selection count would not
        // fall.
        if (row < 0)
            break;
        if (const std::unique_ptr<dnpslResultNode> node = TakeNodeOfRow(row))
            node->RemoveDisplay();
        m_results.DeleteString(UINT(row));
        last = row;
        m_previousSelection.erase(std::remove(m_previousSelection.begin(), m_previousSelection.end(), row),
                                  m_previousSelection.end());
        // The remembered selection has to move with the rows: after row 2 is deleted, a remembered
        // 5 becomes 4.
        for (int& kept : m_previousSelection)
            if (kept > row)
                --kept;
    }
    dnColorListBox::FitListBoxHorizontalExtent(&m_results);
    if (m_results.GetCount() == 0) {
        m_resultsListed = 0;
        m_runButton.SetWindowText(ToolString(IDS_RUN));
        EnableChoiceControls(true);
        ReportProgress(16, 0);
        return;
    }
    if (last >= 0) {
        // Selects the row that moved into the gap, or the last one if the gap was at the end: last
        // 4 with 6 rows left gives 4, with 4 rows left gives 3.
        const int next = std::min(last, m_results.GetCount() - 1);
        m_results.SetSel(next, TRUE);
        for (int i = 0; i < m_results.GetCount(); ++i)
            if (dnpslResultNode* node = NodeOfRow(i))
                node->Unhighlight(true);
        // SetSel from code sends no change notice, so the handler is called by hand. The
        // remembered selection is emptied first, or an equal row number would make the handler
        // return without highlighting.
        m_previousSelection.clear();
        OnResultSelChange();
    }
}

// The reverse of a normal run: filters and kinds already set in the engine are brought to the
// panels, ticks and boxes, saved, and then run.
void dnpslMainDlg::RefreshFromEngine(dnpslRunCounts* counts) {
    if (!m_doc || !m_doc->GetEngine())
        return;
    dnpslEngine* engine = m_doc->GetEngine();
    int first = -1;
    for (int i = 0; i < m_filterList.GetCount(); ++i) {
        auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(i));
        if (!item)
            continue;
        if (item->m_panel)
            item->m_panel->LoadFromFilter();
        bool inChain = false;
        for (int f = 0; f < engine->m_filters.GetSize(); ++f)
            inChain = inChain || *engine->m_filters.ElementAt(f) == item->m_filter;
        // Being enabled is not enough; the filter must also be in the engine's chain. RunSelection
        // later copies the tick back to m_enabled, so a filter outside the chain ends up disabled.
        const bool ticked = inChain && item->m_filter->m_enabled == 1;
        m_filterList.SetCheck(i, ticked ? 1 : 0);
        if (ticked && first < 0)
            first = i;
    }
    if (first >= 0) {
        m_filterList.SetCurSel(first);
        OnFilterSelChange();
    }
    m_edges = engine->m_selectEdges;
    m_loops = engine->m_selectLoops;
    m_faces = engine->m_selectFaces;
    m_features = engine->m_selectFeatures;
    // The boxes must show the engine's kinds before the next calls, because SaveChoices reads the
    // kinds back from the boxes and would otherwise restore the old ones.
    UpdateData(FALSE);
    OnSelectWhat();
    SaveChoices();
    RunSelection(false, counts);
}

// ---- progress ----

void dnpslMainDlg::ReportProgress(int event, int value) {
    // The run state takes the event first, since the percentage set below is computed from it.
    m_run.Take(event, value);
    if (const UINT id = StatusOfEvent(event))
        m_statusText = ToolString(id);
    else if (event == 14 || event == 18) {
        CString text;
        text.Format(static_cast<const wchar_t*>(ToolString(event == 14 ? IDS_FOUND : IDS_TYPES_TICKED)),
                    value);
        m_statusText = text;
    } else if (event == 15 || event == 16)
        m_statusText.Empty();
    m_progressPosition = m_run.Percent();
    if (m_progress.m_hWnd)
        m_progress.SetPos(m_progressPosition);
    SetStatus(m_statusText);
}

// ---- end ----

void dnpslMainDlg::SaveChoices() {
    TakeKinds();
    if (CSettingsKey* settings = dnpslSettingsKey()) {
        settings->SetIntValue(L"Edges", m_edges);
        settings->SetIntValue(L"Loops", m_loops);
        settings->SetIntValue(L"Faces", m_faces);
        settings->SetIntValue(L"Features", m_features);
    }
    for (int i = 0; i < m_filterList.GetCount(); ++i) {
        auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(i));
        if (!item)
            continue;
        if (item->m_panel && item->m_panel->m_hWnd) {
            item->m_panel->StoreToFilter();
            item->m_panel->SaveSettings();
        }
        item->m_filter->m_enabled = m_filterList.GetCheck(i) ? 1 : 0;
    }
    SaveFilterStates();
}

void dnpslMainDlg::SaveFilterStates() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return;
    for (int row = 0; row < PSL_FILTER_COUNT; ++row)
        settings->SetIntValue(kFilterStateNames[row], IsFilterRowTicked(row) ? 1 : 0);
    settings->SetIntValue(L"Most Recently Selected Filter-Dialog Box", g_pslLastShownRow);
}

// Converts the window's corner to the parent's client area: a screen x of 300 with the parent's
// client area starting at 260 is stored as 40. The window has to exist still, so EndSession calls
// this early.
void dnpslMainDlg::SaveDialogPosition() {
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    if (CSettingsKey* settings = dnpslSettingsKey())
        settings->SetPointValue(L"LastDialogPosition", POINT{rect.left, rect.top});
}

void dnpslMainDlg::CloseFilterPanels() {
    for (int i = 0; i < m_filterList.GetCount(); ++i) {
        auto* item = static_cast<dnpslUiFilterItem*>(m_filterList.GetItemDataPtr(i));
        if (item && item->m_panel && item->m_panel->m_hWnd) {
            item->m_panel->ReleaseItems();
            // The panel deletes itself with its window.
            item->m_panel->DestroyWindow();
        }
        if (item)
            item->m_panel = nullptr;
    }
    m_currentPanel = nullptr;
    m_filterList.ResetContent();
    ClearResultList();
    if (m_doc && m_doc->GetColorStore())
        m_doc->GetColorStore()->Clear();
    if (g_pPSLApp && g_pPSLApp->GetJournal())
        g_pPSLApp->GetJournal()->Reset();
    // The session came from the journal that was just reset, so the pointer must not be used any
    // more.
    m_session = nullptr;
}

void dnpslMainDlg::EndSession() {
    if (dnkvAdminInterface* admin = Admin(); admin && Host())
        admin->UnSkipPlayBack(kToolId, Host());
    // The journal is written before CloseFilterPanels, which resets it.
    if (g_pPSLApp && g_pPSLApp->GetJournal())
        g_pPSLApp->GetJournal()->WriteJournal();
    SaveDialogPosition();
    CloseFilterPanels();
    if (g_pPSLApp)
        g_pPSLApp->m_active = 0;
    // The control's end event may destroy this dialog: nothing of it is touched afterwards.
    if (std::function<void()> end = m_onEnd)
        end();
}

// Leaves without selecting the results or saving the choices, and finishes the session with false.
// The dialog position is still stored, through EndSession.
void dnpslMainDlg::OnCancel() {
    if (m_doc)
        if (dnkvAdminInterface* admin = Admin())
            admin->ModifyUnBlock(kToolId, Host());
    if (m_session)
        m_session->Finish(false);
    m_session = nullptr;
    EndSession();
}

void dnpslMainDlg::OnDone() {
    dnCmdTargetPtr<kvxViewEventsPS> sink;
    if (m_doc && m_doc->GetModelDoc2()) {
        kv::ComPtr<IModelView> view;
        // The view events are only an addition: without a first view the sink stays empty and the
        // rest runs the same.
        if (SUCCEEDED(m_doc->GetModelDoc2()->GetFirstModelView(&view)) && view) {
            sink.reset(new kvxViewEventsPS);
            sink->Connect(view);
            sink->m_active = true;
        }
    }
    if (m_doc)
        if (dnkvAdminInterface* admin = Admin())
            admin->ModifyUnBlock(kToolId, Host());
    // The results must be selected now, since EndSession empties the result list.
    SelectResultsInModel();
    SaveChoices();
    if (m_session)
        m_session->Finish(true);
    m_session = nullptr;
    if (sink) {
        sink->m_active = false;
        sink->Disconnect();
    }
    // The sink goes after the end, which may destroy this dialog but not the sink.
    EndSession();
}

// Selects the results in the model only if at least one of them is not selected yet. The note
// manager collects the present selection, the rows are compared with it up to the first new
// entity, and the collected entities are dropped at the end.
void dnpslMainDlg::SelectResultsInModel() {
    if (!m_doc || !m_doc->GetEngine())
        return;
    dnKvAnnotMgr* notes = m_doc->GetNotes();
    if (notes)
        notes->CollectSelection();
    // With loops but neither faces nor features ticked, a row is compared through its edges;
    // otherwise through its single entity.
    const bool edgesForLoops = m_loops && !m_faces && !m_features;
    bool gathered = false;
    for (int row = 0; row < m_results.GetCount() && !gathered; ++row) {
        dnpslResultNode* node = NodeOfRow(row);
        if (!node)
            continue;
        std::vector<kv::ComPtr<IUnknown>> entities;
        if (edgesForLoops) {
            for (IEdge* edge : node->HighlightEdges())
                entities.emplace_back(edge);
        } else {
            entities.push_back(node->GetEntity());
        }
        for (const kv::ComPtr<IUnknown>& entity : entities) {
            bool known = false;
            // Entities are compared by interface pointer. Without a note manager nothing is known,
            // so the first entity found already counts as new.
            if (notes)
                for (int i = 0; i < notes->Entities().GetSize(); ++i)
                    known = known || static_cast<IUnknown*>(*notes->Entities().ElementAt(i)) == entity.Get();
            gathered = gathered || !known;
        }
    }
    if (gathered) {
        kv::ComPtr<IDocExtension> extension;
        if (m_doc->GetModelDoc2() && SUCCEEDED(m_doc->GetModelDoc2()->GetExtension(&extension)) &&
            extension) {
            kv::ComPtr<IDispatch> snapshot;
            extension->GetSelectionSnapshot(&snapshot);
        }
        m_doc->GetEngine()->SelectResults();
    }
    if (notes)
        notes->ClearEntities();
}

void dnpslMainDlg::WriteDiagnosticLog() {
    bool ticked[PSL_FILTER_COUNT];
    // The ticks are gathered by filter row, so the log gets them in dnpslFilterRow order whatever
    // the list holds.
    for (int row = 0; row < PSL_FILTER_COUNT; ++row)
        ticked[row] = IsFilterRowTicked(row);
    dnpslWriteDiagnosticLog(*m_doc, dnpslRunKinds{m_edges, m_loops, m_faces, m_features}, ticked);
}
