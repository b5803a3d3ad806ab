#include "tools/simplify/ui/MyTreeCtrl.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/dnUserToggleScope.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/ui/CFindPage.h"
#include "tools/simplify/ui/CMyPropertySheet.h"
#include "tools/simplify/ui/CSimplifyPage.h"

namespace {

constexpr UINT kIdsRoot = 106;
constexpr UINT kIdsSuppress = 3068;
constexpr UINT kIdsUnsuppress = 3069;
constexpr UINT kIdsDocumentChanged = 105;
/// The host settings the tree holds and the actions switch off.
constexpr long kTreeHostSetting = 64;
constexpr long kActionHostSetting = 77;

/// True when the application's current document is the window's (question 105 otherwise: OK
/// resets the results).
bool CurrentDocIsWindows(CMyPropertySheet* sheet) {
    dnfrsApp* app = g_pFRSApp;
    if (app && sheet && app->GetCurrentDoc() == sheet->GetWindowDoc())
        return true;
    if (sheet && AfxMessageBox(dnfrsText(kIdsDocumentChanged), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        sheet->ResetResults();
    return false;
}

} // namespace

MyTreeCtrl::MyTreeCtrl() {
    if (dnfrsApp* app = g_pFRSApp)
        m_hostSetting = std::make_unique<dnUserToggleScope>(app->GetHostApp(), kTreeHostSetting, 1);
}

MyTreeCtrl::~MyTreeCtrl() {
    if (m_hostSetting)
        m_hostSetting->Restore();
}

void MyTreeCtrl::ResetResultTree() {
    if (!GetSafeHwnd())
        return;
    DeleteAllItems();
    HTREEITEM root = InsertItem(dnfrsText(kIdsRoot), TVI_ROOT, TVI_LAST);
    SetItemState(root, 0, TVIS_SELECTED);
}

bool MyTreeCtrl::CollectSelectionIntoHandler(dnFeatureList* handler) {
    if (!handler)
        return false;
    handler->ClearSelection();
    bool any = false;
    HTREEITEM root = GetSafeHwnd() ? GetRootItem() : nullptr;
    for (HTREEITEM item = root ? GetChildItem(root) : nullptr; item; item = GetNextSiblingItem(item)) {
        if (!(GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED))
            continue;
        const int index = static_cast<int>(GetItemData(item));
        if (index < 0 || index >= handler->Found().GetSize())
            continue;
        handler->Selected().Add(*handler->Found().ElementAt(index));
        handler->RowIndexes().Add(index);
        any = true;
    }
    return any;
}

int MyTreeCtrl::CountSelectedChildren() const {
    int count = 0;
    HTREEITEM root = GetSafeHwnd() ? GetRootItem() : nullptr;
    for (HTREEITEM item = root ? GetChildItem(root) : nullptr; item; item = GetNextSiblingItem(item))
        if (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)
            ++count;
    return count;
}

void MyTreeCtrl::SelectRow(int row, bool selected) {
    HTREEITEM root = GetRootItem();
    HTREEITEM item = root ? GetChildItem(root) : nullptr;
    for (int i = 0; item && i < row; ++i)
        item = GetNextSiblingItem(item);
    if (item)
        SetItemState(item, selected ? TVIS_SELECTED : 0, TVIS_SELECTED);
}

void MyTreeCtrl::DeselectAllExcept(HTREEITEM keep) {
    HTREEITEM root = GetRootItem();
    if (!root)
        return;
    SetItemState(root, 0, TVIS_SELECTED);
    for (HTREEITEM item = GetChildItem(root); item; item = GetNextSiblingItem(item))
        if (item != keep)
            SetItemState(item, 0, TVIS_SELECTED);
}

void MyTreeCtrl::SyncSelectionToHost(bool reportProgress) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    if (!sheet)
        return;
    if (!CurrentDocIsWindows(sheet)) {
        DeselectAllExcept(nullptr);
        return;
    }
    const int count = CountSelectedChildren();
    dnFeatureList* handler = sheet->GetCurrentHandler();
    if (handler) {
        CollectSelectionIntoHandler(handler);
        if (reportProgress)
            ReportSearchProgress(4, count);
    }
    sheet->UpdateActionStates(1);
}

int MyTreeCtrl::MenuAction(dnFeatureList* handler) {
    if (!handler || handler->RowIndexes().GetSize() == 0)
        return -1;
    int marked = 0, unmarked = 0;
    for (int i = 0; i < handler->RowIndexes().GetSize(); ++i) {
        // The row of a found feature is its position in the found list.
        if (IsNthRootItemMarked(*handler->RowIndexes().ElementAt(i)))
            ++marked;
        else
            ++unmarked;
    }
    if (marked == 0)
        return 1;
    if (unmarked == 0)
        return 0;
    return -1;
}

void MyTreeCtrl::ShowContextMenu(CPoint point) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    dnFeatureList* handler = sheet ? sheet->GetCurrentHandler() : nullptr;
    if (handler)
        CollectSelectionIntoHandler(handler);
    const int action = CountSelectedChildren() > 0 ? MenuAction(handler) : -1;
    m_menu.DestroyMenu();
    m_menu.m_hMenu = ::CreatePopupMenu();
    const CString text = dnfrsText(action == 0 ? kIdsUnsuppress : kIdsSuppress);
    ::AppendMenuW(m_menu.m_hMenu, action < 0 ? (MF_GRAYED | MF_DISABLED) : MF_STRING, kSuppressCommand, text);
    if (action >= 0)
        m_menuAction = action;
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
    SetFocus();
}

bool MyTreeCtrl::OnPageNotify(const NMHDR* header, LRESULT* result) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    if (!sheet || !header || header->idFrom != static_cast<UINT_PTR>(GetDlgCtrlID()))
        return false;
    if (header->code == TVN_SELCHANGEDW) {
        SyncSelectionToHost(true);
        return true;
    }
    if (header->code == NM_KILLFOCUS) {
        dnfrsApp* app = g_pFRSApp;
        if (app && app->GetCurrentDoc() == sheet->GetWindowDoc())
            sheet->UpdateActionStates(1);
        if (result)
            *result = 0;
        return true;
    }
    return false;
}

void MyTreeCtrl::OnPageContextMenu(CPoint point) {
    if (!GetSafeHwnd() || !IsWindowEnabled())
        return;
    CRect bounds;
    GetWindowRect(&bounds);
    if (bounds.PtInRect(point))
        ShowContextMenu(point);
}

BOOL MyTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSuppressCommand) {
        OnSuppressCommand();
        return TRUE;
    }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

void MyTreeCtrl::OnSuppressCommand() {
    CMyPropertySheet* sheet = g_pFRSSheet;
    if (!sheet)
        return;
    if (sheet->GetFindPage())
        SuppressSelectedFeatures(this, 0, m_menuAction != 0);
    else if (CSimplifyPage* page = sheet->GetSimplifyPage())
        page->ApplySuppression(sheet->IsAssemblyMode(), m_menuAction == 0, false);
    SyncSelectionToHost(false);
}

void SuppressSelectedFeatures(MyTreeCtrl* tree, int, bool suppress) {
    CMyPropertySheet* sheet = g_pFRSSheet;
    dnfrsApp* app = g_pFRSApp;
    if (!sheet || !tree || !app)
        return;
    dnfrsBusyScope busy;
    dnfrsRun().runStopped = false;
    dnUserToggleScope toggle(app->GetHostApp(), kActionHostSetting, 0);
    if (!CurrentDocIsWindows(sheet)) {
        toggle.Restore();
        return;
    }
    CFindPage* page = sheet->GetFindPage();
    if (page)
        page->EnableSearchControls(false);
    tree->EnableWindow(FALSE);
    sheet->GetStopButton().EnableWindow(TRUE);
    sheet->GetRunButton().EnableWindow(FALSE);
    if (dnFeatureList* handler = sheet->GetCurrentHandler()) {
        tree->CollectSelectionIntoHandler(handler);
        handler->ClearMarks();
        if (sheet->IsAssemblyMode())
            handler->PrepareComponentConfigurations(suppress, false);
        else
            handler->SelectFeaturesInModel(false, suppress);
        sheet->GetStopButton().EnableWindow(FALSE);
        sheet->GetRunButton().EnableWindow(TRUE);
        handler->SetCheckedSuppression(suppress, false);
    }
    if (page) {
        page->EnableSearchControls(true);
        page->UpdateModifyButtons();
    }
    tree->EnableWindow(TRUE);
    tree->SetFocus();
    toggle.Restore();
}
