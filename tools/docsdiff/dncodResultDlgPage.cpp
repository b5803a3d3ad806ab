/*
 * Shows the property differences of two documents as rows of a detail list, using a hidden tree as
 * the model behind them. Each tree item carries a number that leads to its node in a table kept
 * outside the page object. The functions that add results insert items and nodes first, then walk
 * the new branch to append its rows to the list. Initialisation fills the shared journal list with
 * this page's statements; closing rebuilds that list, writes it, and then drops the nodes. Showing
 * or hiding the page switches the synchronisation of the document views on or off.
 */
#include "tools/docsdiff/dncodResultDlgPage.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnMessageMap.h"
#include "journal/JournalManager.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/window/DataExchange.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodkvCmdCompareDocument.h"
#include "tools/docsdiff/ui/dncodResultNodes.h"
#include "tools/docsdiff/ui/dncodUiIds.h"

namespace {

constexpr UINT kPageResizeFlags = 201;
// Also the divisor for the column widths, so the columns share the list's width equally.
constexpr int kColumnCount = 3;
constexpr long kToolId = 0;

// Gives an empty caption while no message map exists, so callers can insert items without
// checking.
CString CaptionText(int captionId) {
    return dnfrskvMsgMap ? dnfrskvMsgMap->GetText(captionId) : CString();
}

/// The nodes of the page's tree: the item data is the node's place in this table plus 1.
std::vector<std::unique_ptr<dnBaseNode>>& NodeTable(const CTreeCtrl* tree) {
    // Keyed by the address of the tree control. The first access for a tree creates an empty
    // table, so a lookup before any insert finds no node instead of failing.
    static std::map<const CTreeCtrl*, std::vector<std::unique_ptr<dnBaseNode>>> tables;
    return tables[tree];
}

dnBaseNode* NodeOf(const CTreeCtrl& tree, HTREEITEM item) {
    if (!item)
        return nullptr;
    const DWORD_PTR tag = tree.GetItemData(item);
    auto& table = NodeTable(&tree);
    // With three nodes the valid tags are 1 to 3: tag 3 reads table[2], while 0 and 4 give null.
    // Tag 0 therefore marks an item without a node.
    return tag >= 1 && tag <= table.size() ? table[tag - 1].get() : nullptr;
}

CString DocumentPath(dncodDoc* doc) {
    return doc && doc->GetModelDoc() ? doc->GetModelDoc()->GetPathName() : CString();
}

dncodComparison* PageRun() {
    return g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(dncodResultDlgPage, CResizeDialog)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_CONTEXTMENU()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dncodResultDlgPage::dncodResultDlgPage() : CResizeDialog(kTemplateId, nullptr, kPageResizeFlags) {}

// The table is static and outlives the page. Without this, a later page whose tree lands at the
// same address would start with these old nodes, and new tags would continue after them.
dncodResultDlgPage::~dncodResultDlgPage() {
    NodeTable(&m_wndTree).clear();
}

void dncodResultDlgPage::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_Control(dx, kTree, m_wndTree);
    DDX_Control(dx, kList, m_wndList);
}

BOOL dncodResultDlgPage::OnInitDialog() {
    const dnResLoader scope;
    CResizeDialog::OnInitDialog();
    const float follow[4] = {0, 0, 1, 1};
    SetControl(kList, follow);
    SetupColumns();
    m_wndList.SetExtendedStyle(LVS_EX_SUBITEMIMAGES);

    m_pDimObject = std::make_unique<dnMacrokvDimObject>(dnkvMacroVarType_e(3), CString(L"kvUtilCompdoc"));
    m_pGetToolCmd =
        std::make_unique<dnMacrokvCmdGetToolInterface>(m_pDimObject.get(), g_pUtilVar, kDncodJournalTool);
    m_pCompareCmd = std::make_unique<dncodkvCmdCompareDocument>(m_pDimObject.get());
    m_pCommentObject = std::make_unique<dnMacrokvCommentObject>(dnLoadToolText(kDncodToolNameText), 0);
    m_pCloseCmd = std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_pDimObject.get(), CString(L"Close"));
    // The list receives raw pointers to statements this page owns, so they must be taken out
    // before the page is destroyed. The closing statement is created above but joins the list only
    // in OnClose.
    if (g_pMacroFile) {
        g_pMacroFile->RemoveAll();
        g_pMacroFile->AddObject(m_pCommentObject.get());
        g_pMacroFile->AddObject(g_pGetAddInCmd);
        g_pMacroFile->AddObject(m_pGetToolCmd.get());
        g_pMacroFile->AddObject(m_pCompareCmd.get());
    }
    // Hidden, yet still needed: the list's captions and rows are produced by walking this tree.
    m_wndTree.ShowWindow(SW_HIDE);
    if (CWnd* hidden = GetDlgItem(kHiddenControl))
        hidden->ShowWindow(SW_HIDE);
    return FALSE;
}

void dncodResultDlgPage::SetupColumns() {
    m_wndList.DeleteAllRows();
    // Deleting column 0 moves the others down, so the loop runs until no column is left.
    while (m_wndList.DeleteColumn(0)) {
    }
    CRect client;
    m_wndList.GetClientRect(&client);
    const int width = client.Width() / kColumnCount;
    dncodComparison* run = PageRun();
    // Without a run the two path headings stay empty, but all three columns are still created.
    const CString headings[kColumnCount] = {dnLoadToolText(kDncodItemColumnText),
                                            run ? DocumentPath(run->GetDoc1()) : CString(),
                                            run ? DocumentPath(run->GetDoc2()) : CString()};
    for (int column = 0; column < kColumnCount; ++column)
        m_wndList.InsertColumn(column, headings[column], LVCFMT_LEFT, width);
}

void dncodResultDlgPage::OnSize(UINT type, int cx, int cy) {
    CResizeDialog::OnSize(type, cx, cy);
    // A size message can arrive before the data exchange has attached the list control, when there
    // is no window to measure.
    if (!m_wndList.GetSafeHwnd())
        return;
    CRect client;
    m_wndList.GetClientRect(&client);
    CHeaderCtrl* header = m_wndList.GetHeaderCtrl();
    for (int column = 0; header && column < header->GetItemCount(); ++column)
        m_wndList.SetColumnWidth(column, client.Width() / kColumnCount);
}

dnBaseNode* dncodResultDlgPage::GetNode(HTREEITEM item) const {
    return NodeOf(m_wndTree, item);
}

HTREEITEM dncodResultDlgPage::InsertNode(const CString& text, HTREEITEM parent,
                                         std::unique_ptr<dnBaseNode> node) {
    const HTREEITEM item = m_wndTree.InsertItem(text, parent);
    auto& table = NodeTable(&m_wndTree);
    node->m_hItem = item;
    table.push_back(std::move(node));
    // Set after the push, so the size is the new node's index plus 1: the first node gets tag 1.
    m_wndTree.SetItemData(item, table.size());
    return item;
}

void dncodResultDlgPage::AddPropertySet(const modPropertySetDiff* record) {
    if (!record || !record->m_first || record->m_groups.empty())
        return;
    const HTREEITEM root =
        InsertNode(CaptionText(record->m_first->GetCaptionId()), TVI_ROOT, std::make_unique<dnNode>());
    for (const auto& owned : record->m_groups) {
        const modPropertyDiff* group = owned.get();
        // The node is given the address of the group's rows, so the record must stay alive at
        // least until they have been listed.
        if (group && group->m_first)
            InsertNode(CaptionText(group->m_first->GetCaptionId()), root,
                       std::make_unique<dnPropNode>(nullptr, &group->m_rows));
    }
    // The new root is the last one in the tree, so walking on from it lists this set alone and
    // does not repeat earlier ones. The root's own node is not a property node and gets no caption
    // row.
    ListPropertyRows(root);
    SelectFirstRoot();
}

void dncodResultDlgPage::AddFirstChangedGroup(const modPropertySetDiff* record) {
    if (!record)
        return;
    for (const auto& owned : record->m_groups) {
        const modPropertyDiff* group = owned.get();
        if (!group || !group->m_first || group->m_rows.GetSize() == 0)
            continue;
        // The group is itself a root item here, so its caption row carries no set name in front.
        ListPropertyRows(InsertNode(CaptionText(group->m_first->GetCaptionId()), TVI_ROOT,
                                    std::make_unique<dnPropNode>(nullptr, &group->m_rows)));
        SelectFirstRoot();
        return;
    }
}

void dncodResultDlgPage::AddGroupedPropertySet(int, const std::vector<int>& subGroups,
                                               const modPropertySetDiff* record) {
    if (!record || !record->m_first)
        return;
    const HTREEITEM root =
        InsertNode(CaptionText(record->m_first->GetCaptionId()), TVI_ROOT, std::make_unique<dnNode>());
    // Stays null until the container group or a sub-group turns up. With subGroups {7} and groups
    // 2024, 7, 9 in that order, 7 goes below 2024 and 9 directly below the root.
    HTREEITEM container = nullptr;
    for (const auto& owned : record->m_groups) {
        const modPropertyDiff* group = owned.get();
        if (!group || !group->m_first)
            continue;
        const int id = group->m_first->GetCaptionId();
        const CString name = CaptionText(id);
        if (id == static_cast<int>(kGroupContainerText)) {
            container = InsertNode(name, root, std::make_unique<dnPropNode>(nullptr, &group->m_rows));
        } else if (std::find(subGroups.begin(), subGroups.end(), id) != subGroups.end()) {
            if (!container)
                container = InsertNode(dnLoadToolText(kGroupContainerText), root, std::make_unique<dnNode>());
            InsertNode(name, container, std::make_unique<dnPropNode>(nullptr, &group->m_rows));
        } else {
            InsertNode(name, root, std::make_unique<dnPropNode>(nullptr, &group->m_rows));
        }
    }
    ListPropertyRows(root);
}

// The loop covers the siblings and the recursion the children, so a group's rows come before those
// of its sub-groups. A null item ends either one.
void dncodResultDlgPage::ListPropertyRows(HTREEITEM item) {
    for (; item; item = m_wndTree.GetNextSiblingItem(item)) {
        if (auto* group = dynamic_cast<dnPropNode*>(NodeOf(m_wndTree, item))) {
            CString caption = m_wndTree.GetItemText(item);
            // Built from the inside out: for C below B below A the text grows from "C" to "B - C"
            // to "A - B - C".
            for (HTREEITEM up = m_wndTree.GetParentItem(item); up; up = m_wndTree.GetParentItem(up))
                caption = m_wndTree.GetItemText(up) + L" - " + caption;
            const int row = m_wndList.InsertItem(m_wndList.GetItemCount(), L" " + caption);
            m_wndList.SetItemData(row, kCaptionRowData);
            group->OnSelected(dnptrWrapper(PageRun() ? PageRun()->m_pVoziRadoSet : nullptr), &m_wndList);
        }
        ListPropertyRows(m_wndTree.GetChildItem(item));
    }
}

// A changed selection comes back through OnNotify, which updates m_pCurNode. An empty tree is left
// alone.
void dncodResultDlgPage::SelectFirstRoot() {
    if (const HTREEITEM root = m_wndTree.GetRootItem())
        m_wndTree.SelectItem(root);
}

BOOL dncodResultDlgPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kTree) && header->code == TVN_SELCHANGED) {
        UpdateSelection();
        *result = 0;
        return TRUE;
    }
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

void dncodResultDlgPage::UpdateSelection() {
    // The property nodes show every row at once; selecting one changes nothing in the list.
    m_pCurNode = NodeOf(m_wndTree, m_wndTree.GetSelectedItem());
}

BOOL dncodResultDlgPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    // The result dialog's question whether the page's results may go; this page always agrees.
    case 32771:
        return 1;
    // The closing work runs first, and then the command still goes on to the base class, unlike
    // help, which ends here.
    case 16:
        OnClose();
        break;
    case kDncodHelpCommand:
        OnHelpInfo(nullptr);
        return TRUE;
    default:
        break;
    }
    return CResizeDialog::OnCommand(wParam, lParam);
}

void dncodResultDlgPage::OnClose() {
    // A page that was never initialised has no closing statement and so writes no journal; its
    // nodes are still dropped below.
    if (g_pMacroFile && m_pCloseCmd) {
        // The module's statement list is shared with the comparisons the run started, which
        // fill it when their panes open: the run's statements are collected again here.
        g_pMacroFile->RemoveAll();
        g_pMacroFile->AddObject(m_pCommentObject.get());
        g_pMacroFile->AddObject(g_pGetAddInCmd);
        g_pMacroFile->AddObject(m_pGetToolCmd.get());
        g_pMacroFile->AddObject(m_pRecordedCompare ? m_pRecordedCompare : m_pCompareCmd.get());
        g_pMacroFile->AddObject(m_pCloseCmd.get());
        g_pMacroFile->AddObject(m_pCommentObject.get());
        CKvApp* app = dnResLoader::GetApplication();
        dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr;
        IKelvane* host = app ? app->GetHostApp() : nullptr;
        // Playback skipping is lifted just for the write and restored afterwards, so the two calls
        // must stay paired around it. Without an admin interface the journal is written all the
        // same.
        if (admin)
            admin->UnSkipPlayBack(kToolId, host);
        g_pMacroFile->Write();
        // Recorded once; the list no longer refers to this page's statements, which go with it.
        g_pMacroFile->RemoveAll();
        if (admin)
            admin->SkipPlayBack(kToolId, host);
    }
    // Points into the node table without owning anything, so it is reset before the nodes are
    // destroyed.
    m_pCurNode = nullptr;
    for (HTREEITEM root = m_wndTree.GetRootItem(); root; root = m_wndTree.GetNextSiblingItem(root))
        DeleteNodes(root);
    NodeTable(&m_wndTree).clear();
}

// Only resets the tags, children first; the items stay in the tree. The nodes themselves are
// destroyed when OnClose clears the table, and by then no item refers to one.
void dncodResultDlgPage::DeleteNodes(HTREEITEM item) {
    for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
        DeleteNodes(child);
    m_wndTree.SetItemData(item, 0);
}

void dncodResultDlgPage::OnShowWindow(BOOL show, UINT status) {
    CResizeDialog::OnShowWindow(show, status);
    dncodComparison* run = PageRun();
    // Status is 0 when the message comes from a direct show or hide call; changes caused by the
    // parent window, such as minimising, leave the views as they are.
    if (status != 0 || !run)
        return;
    if (!show) {
        run->m_bViewSynch = false;
        return;
    }
    // Guards against re-entry: if arranging the windows shows a page again, the nested call
    // returns at once. Being static, the flag covers all pages.
    static bool arranging = false;
    if (arranging)
        return;
    arranging = true;
    CKvModelDoc* first = run->GetDoc1() ? run->GetDoc1()->GetModelDoc() : nullptr;
    if (CKvGraphicsView* view = first ? first->GetView(0) : nullptr) {
        run->m_bViewSynch = true;
        run->SynchronizeViews(view);
    }
    // Done even when the first document has no view to synchronise.
    if (g_pCODApp)
        g_pCODApp->ArrangeCompareWindows();
    arranging = false;
}

// Ignores its argument, which lets OnCommand call it with null for the help command.
BOOL dncodResultDlgPage::OnHelpInfo(HELPINFO*) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(kTopicResults, ResourceFilePath(kDncodHelpFileText),
                                       kDncodHelpContext);
    return TRUE;
}
