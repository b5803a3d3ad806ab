/*
 * Fills the difference list with rows and walks the result tree for the node classes derived from
 * `dnBaseNode`. Each kind of row is inserted empty and then filled cell by cell at the index the
 * list returned. Difference records pass through `ValueTexts` on their way to `InsertTextRow`.
 * Counting children and highlighting use one tree pointer shared by the nodes, so `SetTreeCtrl`
 * has to come first, and again after a node has been destroyed.
 */
#include "comparebase/dnBaseNode.h"

#include "comparebase/dnfdfValueText.h"
#include "platform/mfc/window/CListCtrl.h"

namespace {

/// The module's shared tree: the one the result pane last pointed the nodes at.
CTreeCtrl* g_sharedTree = nullptr;

} // namespace

void dnSetListCellText(CListCtrl* list, int row, int column, const CString& text) {
    LVITEMW cell{};
    cell.mask = LVIF_TEXT | LVIF_IMAGE;
    cell.iItem = row;
    cell.iSubItem = column;
    // The structure wants a writable pointer although setting an item only reads the text.
    cell.pszText = const_cast<LPWSTR>(text.GetString());
    cell.iImage = -1;
    list->SetItem(&cell);
}

dnptrWrapper::~dnptrWrapper() {
    m_pDiffSet = nullptr;
    m_pReserved1 = nullptr;
    m_pReserved2 = nullptr;
    m_pDoc = nullptr;
}

// This also runs for a copied node, whose end clears the shared tree pointer just the same.
dnBaseNode::~dnBaseNode() {
    // A node may outlive the tree it was made for: the owner points the nodes at a tree again.
    g_sharedTree = nullptr;
    m_hItem = nullptr;
    m_nKind = 0;
}

void dnBaseNode::SetTreeCtrl(CTreeCtrl* tree) {
    g_sharedTree = tree;
}

CTreeCtrl* dnBaseNode::GetTreeCtrl() {
    return g_sharedTree;
}

void dnBaseNode::InsertListRow(CListCtrl* list, CString caption, int image1, int image2, CString text,
                               int row) {
    if (!list)
        return;
    // The list may place the row elsewhere than asked: row 5 in a list of two becomes index 2. The
    // cells therefore use the returned index.
    const int index = list->InsertItem(row, L"");
    dnSetListCellText(list, index, 0, caption);
    const int images[2] = {image1, image2};
    for (int column = 1; column <= 2; ++column) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        item.iSubItem = column;
        item.iImage = images[column - 1];
        list->SetItem(&item);
    }
    dnSetListCellText(list, index, 3, text);
}

void dnBaseNode::InsertTextRow(CListCtrl* list, CString texts[4], int row) {
    if (!list || !texts)
        return;
    const int index = list->InsertItem(row, L"");
    for (int column = 0; column < 3; ++column)
        dnSetListCellText(list, index, column, texts[column].IsEmpty() ? CString(L"-") : texts[column]);
    dnSetListCellText(list, index, 3, texts[3]);
}

void dnBaseNode::ValueTexts(const dnCompareInfo* row, CString& text1, CString& text2, bool keepDash) const {
    // Only this kind with `keepDash` set shows the record's own texts; the rest are formatted by
    // `RecordValueTexts`.
    if (keepDash && row->kind == kValueDashIsZero) {
        text1 = row->GetValueText(0);
        text2 = row->GetValueText(1);
        return;
    }
    fdf::RecordValueTexts(row, true, text1, text2);
}

void dnBaseNode::InsertDiffDetails(CListCtrl* list, const DNFpArray<dnCompareInfo*>* rows) {
    if (!list || !rows)
        return;
    for (int i = 0; i < rows->GetSize(); ++i) {
        const dnCompareInfo* row = *rows->ElementAt(i);
        if (!row)
            continue;
        switch (row->kind) {
        case kValueHiddenA:
        case kValueHiddenB:
        case kValueHiddenC:
        case kValueColour:
            continue;
        default:
            break;
        }
        CString texts[4] = {row->name, CString(), CString(), row->group};
        ValueTexts(row, texts[1], texts[2], true);
        // The position counts skipped records too. If record 1 is hidden, record 2 asks for row 2
        // and, in a list that began empty, lands at index 1, so the order is kept.
        InsertTextRow(list, texts, i);
    }
}

int dnBaseNode::GetChildCount() const {
    if (!g_sharedTree || !m_hItem)
        return 0;
    int count = 0;
    for (HTREEITEM child = g_sharedTree->GetChildItem(m_hItem); child;
         child = g_sharedTree->GetNextSiblingItem(child))
        ++count;
    return count;
}

bool dnBaseNode::HighlightTree(dnptrWrapper context, bool on, dnptrWrapper target) {
    CTreeCtrl* tree = g_sharedTree;
    // Without a tree or an item the node is treated as a leaf.
    HTREEITEM child = tree && m_hItem ? tree->GetChildItem(m_hItem) : nullptr;
    if (!child) {
        Highlight(context, on, target);
        return true;
    }
    while (child) {
        // The next sibling is read before the call, so the walk does not depend on the child item
        // afterwards.
        const HTREEITEM next = tree->GetNextSiblingItem(child);
        if (auto* node = reinterpret_cast<dnBaseNode*>(tree->GetItemData(child)))
            node->HighlightTree(context, on, target);
        child = next;
    }
    return true;
}

void dnBaseNode::InsertColorItem(CListCtrl* list, CString caption, dnVoziRadoListCtrlColorData* colours,
                                 CString text, int row) {
    if (!list)
        return;
    const int index = list->InsertItem(row, L"");
    dnSetListCellText(list, index, 0, caption);
    dnSetListCellText(list, index, 1, L"");
    dnSetListCellText(list, index, 2, L"");
    dnSetListCellText(list, index, 3, text);
    // The row stores the pointer itself, so the colour data has to outlive the row.
    list->SetItemData(index, reinterpret_cast<DWORD_PTR>(colours));
}
