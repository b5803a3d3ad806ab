/*
 * Shows a finished comparison as a tree of result lists and fills the list control with the
 * entries of the node selected there. The results and the tree item handles live in the
 * application's CSelectionsDlg, which is looked up at each use; the pane itself keeps only the
 * criteria text, the list and the link flag. The comparison must be over before the window is
 * created, because the counts in the tree are read once, in OnInitDialog. A tree selection runs
 * through ShowNode to SpreadColumns, while showing or hiding the window switches the BOM views of
 * both documents.
 */
#include "tools/bomdiff/CBOMResultDlg.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/dnScopedValue.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomDefs.h"
#include "tools/bomdiff/dnbomDoc.h"
#include "tools/bomdiff/dnbomReport.h"

#include <stdexcept>

namespace {

constexpr UINT kLayoutFlags = 193;

// Re-entry guards while the host's own notifications run during a show.
bool g_showing = false;
bool g_aligning = false;

// Null without an application or without its selection dialog, so callers have to test the answer
// before using the results.
CSelectionsDlg* Selections() {
    return g_pBOMApp ? g_pBOMApp->GetSelectionsDlg() : nullptr;
}

/// Gives `view` the orientation of `reference`, keeping its own scale and translation.
void AlignOrientation(CKvGraphicsView* view, const CKvGraphicsView* reference) {
    // Both transforms are read before anything is set. Only the reference's orientation is used,
    // and only the scale and translation of `view`; if either read fails, `view` stays as it was.
    double orientation[16], own[16], scale = 1, translation[3];
    double ignoredScale = 1, ignoredTranslation[3];
    if (!reference->GetViewTransform(orientation, ignoredScale, ignoredTranslation) ||
        !view->GetViewTransform(own, scale, translation))
        return;
    view->SetViewTransform(orientation, scale, translation);
}

} // namespace

BEGIN_MESSAGE_MAP(CBOMResultDlg, CResizeDialog)
ON_NOTIFY(TVN_SELCHANGED, dnbom::kIdcTree, OnSelchangedTree)
ON_WM_CLOSE()
ON_WM_SHOWWINDOW()
ON_WM_SIZE()
END_MESSAGE_MAP()

CBOMResultDlg::CBOMResultDlg(CString criteria, CWnd* parent)
    : CResizeDialog(dnbom::kIddResult, parent, kLayoutFlags), m_Criteria(std::move(criteria)) {
    // Item handles belong to one tree control. Those of an earlier pane mean nothing in the new
    // tree, and ShowNode compares against them, so they are cleared until OnInitDialog stores new
    // ones.
    if (CSelectionsDlg* selections = Selections())
        selections->m_hRootItem = selections->m_hMissingColumnsItem = selections->m_hExtraColumnsItem =
            selections->m_hMissingRowsItem = selections->m_hExtraRowsItem = selections->m_hFailedRowsItem =
                nullptr;
}

CBOMResultDlg::~CBOMResultDlg() = default;

CTreeCtrl* CBOMResultDlg::GetTree() const {
    return GetSafeHwnd() ? static_cast<CTreeCtrl*>(GetDlgItem(dnbom::kIdcTree)) : nullptr;
}

void CBOMResultDlg::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    // This ties m_list to the control's window. Before it, m_list has no window handle, which is
    // what SpreadColumns, ShowNode and GetList test for.
    DDX_Control(dx, dnbom::kIdcList, m_list);
}

BOOL CBOMResultDlg::OnInitDialog() {
    CResizeDialog::OnInitDialog();
    // Read as left, top, right and bottom shares of the pane, the tree takes the upper 40 percent
    // and the list the rest; 0.4 must agree in both arrays or the two overlap or leave a gap.
    const float tree[4] = {0, 0, 1, 0.4f};
    const float list[4] = {0, 0.4f, 1, 1};
    SetControl(dnbom::kIdcTree, tree);
    SetControl(dnbom::kIdcList, list);
    // The rows are drawn by the list itself (framed cells, whole-row highlight, banner rows).
    m_list.ModifyStyle(0, LVS_OWNERDRAWFIXED);
    m_list.m_nHighlight = 1;
    CSelectionsDlg* selections = Selections();
    CTreeCtrl* treeCtrl = GetTree();
    if (selections && treeCtrl) {
        dnResLoader resources;
        // Makes a node text such as "Title (3)". The count is cast because %d reads an int from
        // the argument list, while INT_PTR is wider in a 64-bit build.
        auto counted = [](UINT id, INT_PTR count) {
            CString text;
            text.Format(L"%s (%d)", dnLoadText(id).GetString(), int(count));
            return text;
        };
        HTREEITEM root = treeCtrl->InsertItem(dnLoadText(dnbom::kIdsRoot), TVI_ROOT, TVI_LAST);
        // The handles are stored in the dialog because ShowNode finds the list to show by
        // comparing the selected item with them.
        selections->m_hRootItem = root;
        selections->m_hMissingColumnsItem = treeCtrl->InsertItem(
            counted(dnbom::kIdsMissingColumns, selections->m_MissingColumns.GetSize()), root);
        selections->m_hExtraColumnsItem = treeCtrl->InsertItem(
            counted(dnbom::kIdsExtraColumns, selections->m_ExtraColumns.GetSize()), root);
        selections->m_hMissingRowsItem =
            treeCtrl->InsertItem(counted(dnbom::kIdsMissingRows, selections->m_MissingRows.GetSize()), root);
        selections->m_hExtraRowsItem =
            treeCtrl->InsertItem(counted(dnbom::kIdsExtraRows, selections->m_ExtraRows.GetSize()), root);
        // Without criteria the node only says so. With them, the format text receives the count
        // first and the criteria second, so its placeholders must keep that order.
        CString failed;
        if (m_Criteria.IsEmpty())
            failed = dnLoadText(dnbom::kIdsNoCriteria);
        else
            failed.Format(dnLoadText(dnbom::kIdsFailedRowsNode).GetString(),
                          int(selections->m_FailedRows.size()), m_Criteria.GetString());
        selections->m_hFailedRowsItem = treeCtrl->InsertItem(failed, root);
        // Expanded only now, since expanding an item that has no children yet has no effect.
        treeCtrl->Expand(root, TVE_EXPAND);
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_LABELTIP);
    // FALSE tells the dialog manager not to move the focus to the first control.
    return FALSE;
}

void CBOMResultDlg::SpreadColumns() {
    if (!m_list.GetSafeHwnd())
        return;
    int columns = 0;
    LVCOLUMN column{};
    // Only the success of GetColumn matters here: it fails at the first index past the end, which
    // gives the column count.
    column.mask = LVCF_WIDTH;
    while (m_list.GetColumn(columns, &column))
        ++columns;
    if (columns == 0)
        return;
    CRect client;
    m_list.GetClientRect(&client);
    // The division drops the remainder: 403 pixels over 4 columns make 100 each and leave 3 unused
    // at the right.
    for (int i = 0; i < columns; ++i)
        m_list.SetColumnWidth(i, client.Width() / columns);
}

// Rebuilds the columns and rows for one node. The root matches none of the lists, so selecting it
// leaves the list without columns.
void CBOMResultDlg::ShowNode(HTREEITEM item) {
    CSelectionsDlg* selections = Selections();
    if (!selections || !m_list.GetSafeHwnd())
        return;
    dnResLoader resources;
    // Index 0 is deleted again and again because the remaining columns move down; the loop ends
    // when the call fails.
    while (m_list.DeleteColumn(0)) {
    }
    CRect client;
    m_list.GetClientRect(&client);
    // The widths given at insertion are provisional: SpreadColumns at the end shares the whole
    // client width out again.
    const int quarter = client.Width() / 4;
    const struct {
        HTREEITEM node;
        UINT title;
        const CStringArray* entries;
    } lists[] = {
        {selections->m_hMissingColumnsItem, dnbom::kIdsMissingColumns, &selections->m_MissingColumns},
        {selections->m_hExtraColumnsItem, dnbom::kIdsExtraColumns, &selections->m_ExtraColumns},
        {selections->m_hMissingRowsItem, dnbom::kIdsMissingRows, &selections->m_MissingRows},
        {selections->m_hExtraRowsItem, dnbom::kIdsExtraRows, &selections->m_ExtraRows}};
    for (const auto& one : lists) {
        if (item != one.node)
            continue;
        m_list.DeleteAllItems();
        m_list.InsertColumn(0, dnLoadText(one.title), LVCFMT_LEFT, 2 * quarter);
        for (int i = 0; i < one.entries->GetSize(); ++i)
            m_list.InsertItem(i, (*one.entries)[i]);
        m_list.RedrawWindow();
    }
    if (item == selections->m_hFailedRowsItem) {
        m_list.DeleteAllItems();
        // With no failed rows, a single column appears whose heading carries the message, and no
        // row is added.
        if (selections->m_FailedRows.empty()) {
            m_list.InsertColumn(0, dnLoadText(dnbom::kIdsNoFailedRows), LVCFMT_LEFT, quarter);
        } else {
            int column = 0;
            // The titles stand in the order of a record's fields: record[0] holds the criteria
            // value, then come the column name, the reference value and the compared value.
            for (const CString& title : {m_Criteria, dnLoadText(dnbom::kIdsColumnName),
                                         dnLoadText(dnbom::kIdsRefValue), dnLoadText(dnbom::kIdsModValue)})
                m_list.InsertColumn(column++, title, LVCFMT_LEFT, quarter);
            int row = 0;
            for (const dnbomFailedRow& record : selections->m_FailedRows) {
                m_list.InsertItem(row, record[0]);
                for (int sub = 1; sub < 4; ++sub)
                    m_list.SetItemText(row, sub, record[size_t(sub)]);
                ++row;
            }
        }
    }
    SpreadColumns();
}

void CBOMResultDlg::OnSelchangedTree(NMHDR*, LRESULT* result) {
    if (CTreeCtrl* tree = GetTree())
        ShowNode(tree->GetSelectedItem());
    *result = 0;
}

void CBOMResultDlg::OnSize(UINT type, int cx, int cy) {
    // The base class goes first so that the list already has its new size when SpreadColumns reads
    // the client width.
    CResizeDialog::OnSize(type, cx, cy);
    SpreadColumns();
    UpdateWindow();
}

// Linking and aligning need both documents with their wrappers; switching the BOM view on is done
// for whichever side exists.
void CBOMResultDlg::ShowPane() {
    CSelectionsDlg* selections = Selections();
    dnbomDoc* ref = selections ? selections->GetRefDoc() : nullptr;
    dnbomDoc* mod = selections ? selections->GetModDoc() : nullptr;
    if (ref && mod && ref->GetDoc() && mod->GetDoc()) {
        for (dnbomDoc* doc : {ref, mod})
            if (IModelDoc2* host = doc->GetDoc()->GetModelDoc2())
                host->NotifyDocument();
        if (CKvGraphicsView* view = ref->GetDoc()->FindChildByHostObject()) {
            // Set as soon as the reference document has a view, even if the other one cannot be
            // aligned to it.
            m_bViewsLinked = true;
            if (!g_aligning) {
                // Changing a view may bring in another show while this one runs; the flag keeps
                // that one from aligning again. Views are aligned only between documents of the
                // same kind.
                const dnScopedValue<bool> aligning(g_aligning, true);
                CKvGraphicsView* other = mod->GetDoc()->FindChildByHostObject();
                if (other && mod->GetDoc()->GetDocKind() == ref->GetDoc()->GetDocKind())
                    AlignOrientation(other, view);
            }
        }
    }
    if (g_pBOMApp)
        g_pBOMApp->MinOtherThanDiffWindows();
    for (dnbomDoc* doc : {ref, mod})
        if (doc)
            doc->SetBomViewOn();
}

void CBOMResultDlg::OnShowWindow(BOOL show, UINT status) {
    CResizeDialog::OnShowWindow(show, status);
    // A status other than 0 means that Windows sends the message for another reason than a
    // ShowWindow call, such as the parent being minimised. The links and BOM views then stay as
    // they are.
    if (status != 0)
        return;
    if (!show) {
        m_bViewsLinked = false;
        if (CSelectionsDlg* selections = Selections())
            for (dnbomDoc* doc : {selections->GetRefDoc(), selections->GetModDoc()})
                if (doc)
                    doc->SetBomViewOff();
        return;
    }
    // A show that arrives while ShowPane is still working is dropped, or the two would nest.
    if (g_showing)
        return;
    const dnScopedValue<bool> showing(g_showing, true);
    ShowPane();
}

void CBOMResultDlg::OnClose() {
    CdnCompBOMsApp* app = g_pBOMApp;
    // The parent and the decision to tell it are read first: once the window is destroyed this
    // object may be gone, so only local variables are used after that.
    CWnd* parent = GetParent();
    const bool tellParent = app && app->GetCtrlWnd();
    // The application owns this pane: destroying it there deletes this object.
    if (app && app->GetResultDlg() == this)
        app->DestroyResultDlg();
    else
        DestroyWindow();
    if (tellParent && parent)
        parent->SendMessage(WM_COMMAND, dnbom::kCmdPaneClosed, 0);
}

BOOL CBOMResultDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case dnbom::kCmdPaneIgnored:
        return TRUE;
    case dnbom::kCmdPaneClose:
        OnClose();
        return TRUE;
    case dnbom::kCmdPaneReport: {
        // lParam carries a CPtrArray of four pointers in fixed order: two CStrings, the name and
        // the base, then two ints, attach and open. The values are copied out before the report is
        // written.
        const auto* entries = reinterpret_cast<const CPtrArray*>(lParam);
        // A request of fewer than four entries is refused; nothing is written.
        if (!entries || entries->GetSize() < 4)
            return TRUE;
        const CString name = *static_cast<const CString*>(entries->GetAt(0));
        const CString base = *static_cast<const CString*>(entries->GetAt(1));
        const int attach = *static_cast<const int*>(entries->GetAt(2));
        const int open = *static_cast<const int*>(entries->GetAt(3));
        dnbomWriteReport(name, base, attach, open);
        return TRUE;
    }
    default:
        return CResizeDialog::OnCommand(wParam, lParam);
    }
}
