/*
 * Exposes a native tree view window as an automation control. The dispatch map routes calls to
 * members that fetch the window through Tree(); while that gives null, they do nothing or return 0
 * or an empty value. OnCreate builds the child window, OnSize keeps it filling the client area,
 * and CxTreeCtrl reports user input back through the owner pointer it receives. Items travel as
 * 64-bit integers, with 0 for no item. A move is a copy followed by a delete, so the moved item
 * gets a new handle.
 */
#include "CTreePanelCtlCtrl.h"

#include "TreePanelIds.h"

#include "platform/com/Variant.h"

namespace {

// The step through intptr_t narrows the value to pointer width, so the cast also holds in a 32-bit
// build.
HTREEITEM ToItem(LONGLONG item) {
    return reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(item));
}

// In a 32-bit build a handle with its top bit set, such as 0x80000000, becomes a negative number;
// ToItem drops the added bits again, so the round trip gives the same handle. Null becomes 0.
LONGLONG FromItem(HTREEITEM item) {
    return LONGLONG(reinterpret_cast<intptr_t>(item));
}

/// Tags are numbers (ids in the page's own table); anything that is not a whole number, such as
/// an interface or a text, is no tag.
bool TagNumber(const VARIANT& tag, LONGLONG& number) {
    VARIANT value;
    VariantInit(&value);
    // Follows VT_BYREF, so a variable passed by reference reaches the switch as its plain type.
    if (FAILED(VariantCopyInd(&value, &tag)))
        return false;
    bool ok = false;
    switch (value.vt) {
    // An unset variant is accepted and stands for tag 0, unlike a text, which is refused.
    case VT_EMPTY:
        number = 0;
        ok = true;
        break;
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_I8:
    case VT_UI8: {
        // Every listed type fits into VT_I8 except a VT_UI8 above 2^63-1. That conversion fails
        // and the result is false, in which case the caller must not use the number.
        VARIANT wide;
        VariantInit(&wide);
        ok = SUCCEEDED(VariantChangeType(&wide, &value, 0, VT_I8));
        number = wide.llVal;
        break;
    }
    default:
        break;
    }
    // The copy may own a string or an interface reference, also when its type was refused, so it
    // is released on both outcomes.
    VariantClear(&value);
    return ok;
}

} // namespace

// The VTS_ lists and return types in the dispatch map must match the C++ signatures, because the
// member is called from them: a LONGLONG needs VTS_I8, a short VTS_I2. Clients may bind to the
// numeric ids, so a new member takes a new number and existing ones stay.
BEGIN_MESSAGE_MAP(CTreePanelCtlCtrl, COleControl)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTreePanelCtlCtrl, COleControl)
DISP_PROPERTY_EX_ID(CTreePanelCtlCtrl, "TextColor", 1, GetTextColor, SetTextColor, VT_COLOR)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "Add", 2, Add, VT_I8, VTS_BSTR VTS_I8 VTS_I2 VTS_I2)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "Clear", 3, Clear, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetCount", 4, GetCount, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetChildren", 5, GetChildren, VT_I4, VTS_I8)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetChild", 6, GetChild, VT_I8, VTS_I8)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetNext", 7, GetNext, VT_I8, VTS_I8)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetSelectedItem", 8, GetSelectedItem, VT_I8, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetRootItem", 9, GetRootItem, VT_I8, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "SetLabelEdit", 10, SetLabelEdit, VT_EMPTY, VTS_BOOL)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "ShowToolTips", 11, ShowToolTips, VT_EMPTY, VTS_BOOL)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "SetStyle", 12, SetStyle, VT_EMPTY, VTS_I2)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "RemoveStyle", 13, RemoveStyle, VT_EMPTY, VTS_I2)
DISP_PROPERTY_PARAM_ID(CTreePanelCtlCtrl, "ItemText", 14, GetItemText, SetItemText, VT_BSTR, VTS_I8)
DISP_PROPERTY_PARAM_ID(CTreePanelCtlCtrl, "Bold", 15, GetBold, SetBold, VT_BOOL, VTS_I8)
DISP_PROPERTY_PARAM_ID(CTreePanelCtlCtrl, "Tag", 16, GetTag, SetTag, VT_VARIANT, VTS_I8)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "GetPrevious", 17, GetPrevious, VT_I8, VTS_I8)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "MoveUp", 18, MoveUp, VT_I8, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "MoveDown", 19, MoveDown, VT_I8, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "SelectItem", 20, SelectItem, VT_EMPTY, VTS_I8)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "ActivateTreeControl", 21, ActivateTreeControl, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "SetStyleNonEx", 22, SetStyleNonEx, VT_EMPTY, VTS_I2)
DISP_STOCKFUNC_REFRESH()
DISP_STOCKPROP_BACKCOLOR()
DISP_STOCKPROP_FORECOLOR()
DISP_STOCKPROP_ENABLED()
DISP_STOCKPROP_FONT()
DISP_STOCKPROP_HWND()
DISP_STOCKPROP_APPEARANCE()
DISP_STOCKPROP_BORDERSTYLE()
DISP_FUNCTION_ID(CTreePanelCtlCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CTreePanelCtlCtrl::CTreePanelCtlCtrl() {
    // No window exists at this point; the tree follows in OnCreate.
    InitializeIIDs(&IID_ITreePanelCtl, &IID_ITreePanelCtlEvents);
    EnableStockEvents(kvStockAll);
    SetPropertyPage(IDD_PROPPAGE_TREEPANELCTL, IDS_TREEPANELCTL_PPG_CAPTION);
}

CTreePanelCtlCtrl::~CTreePanelCtlCtrl() {
    // The window goes while the CxTreeCtrl object still lives, since m_tree is freed only after
    // this body. The handle test covers a window that was never created or is already gone.
    if (m_tree && m_tree->m_hWnd)
        m_tree->DestroyWindow();
}

int CTreePanelCtlCtrl::OnCreate(LPCREATESTRUCT) {
    m_tree = std::make_unique<CxTreeCtrl>(this);
    CRect client;
    GetClientRect(&client);
    // TVS_EDITLABELS is absent, so label editing is off until SetLabelEdit turns it on.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                        TVS_LINESATROOT | TVS_DISABLEDRAGDROP;
    // Returning -1 from WM_CREATE makes the creation of the control window fail too.
    return m_tree->Create(style, client, this, IDC_TREE) ? 0 : -1;
}

void CTreePanelCtlCtrl::OnSize(UINT, int cx, int cy) {
    if (CxTreeCtrl* tree = Tree())
        tree->MoveWindow(0, 0, cx, cy);
}

void CTreePanelCtlCtrl::OnDraw(CDC*, const CRect&, const CRect&) {
    // The tree paints itself, so the control draws nothing into the given device context and only
    // forces an immediate repaint of the child.
    if (CxTreeCtrl* tree = Tree()) {
        tree->Invalidate();
        tree->UpdateWindow();
    }
}

OLE_COLOR CTreePanelCtlCtrl::GetTextColor() {
    CxTreeCtrl* tree = Tree();
    return tree ? OLE_COLOR(tree->GetTextColor()) : 0;
}

void CTreePanelCtlCtrl::SetTextColor(OLE_COLOR colour) {
    if (CxTreeCtrl* tree = Tree()) {
        // An OLE_COLOR can be a system colour index such as 0x80000008, which the tree does not
        // understand. It is resolved first, so GetTextColor returns the resolved colour rather
        // than the index.
        tree->SetTextColor(TranslateColor(colour));
        SetModifiedFlag();
    }
}

LONGLONG CTreePanelCtlCtrl::Add(LPCWSTR text, LONGLONG root, short image, short selectedImage) {
    CxTreeCtrl* tree = Tree();
    if (!tree)
        return 0;
    // A root of 0 adds a top-level item. New items go after their existing siblings, and a failed
    // insertion returns 0.
    return FromItem(tree->InsertItem(text, image, selectedImage, root ? ToItem(root) : TVI_ROOT, TVI_LAST));
}

void CTreePanelCtlCtrl::Clear() {
    if (CxTreeCtrl* tree = Tree())
        tree->DeleteAllItems();
}

LONG CTreePanelCtlCtrl::GetCount() {
    CxTreeCtrl* tree = Tree();
    return tree ? LONG(tree->GetCount()) : 0;
}

// Answers whether the item has children, as 1 or 0; it is not their number. To count them, start
// with GetChild and follow GetNext until it returns 0.
LONG CTreePanelCtlCtrl::GetChildren(LONGLONG item) {
    CxTreeCtrl* tree = Tree();
    return tree && tree->ItemHasChildren(ToItem(item)) ? 1 : 0;
}

LONGLONG CTreePanelCtlCtrl::GetChild(LONGLONG item) {
    CxTreeCtrl* tree = Tree();
    return tree ? FromItem(tree->GetChildItem(ToItem(item))) : 0;
}

LONGLONG CTreePanelCtlCtrl::GetNext(LONGLONG item) {
    CxTreeCtrl* tree = Tree();
    return tree ? FromItem(tree->GetNextSiblingItem(ToItem(item))) : 0;
}

LONGLONG CTreePanelCtlCtrl::GetPrevious(LONGLONG item) {
    CxTreeCtrl* tree = Tree();
    return tree ? FromItem(tree->GetPrevSiblingItem(ToItem(item))) : 0;
}

LONGLONG CTreePanelCtlCtrl::GetSelectedItem() {
    CxTreeCtrl* tree = Tree();
    return tree ? FromItem(tree->GetSelectedItem()) : 0;
}

LONGLONG CTreePanelCtlCtrl::GetRootItem() {
    CxTreeCtrl* tree = Tree();
    return tree ? FromItem(tree->GetRootItem()) : 0;
}

// The label-editing (8) and no-tooltips (0x80) bits are the tree's normal style bits, so these
// members change the normal style; label edits are refused when they end either way.
void CTreePanelCtlCtrl::SetLabelEdit(BOOL edit) {
    if (CxTreeCtrl* tree = Tree())
        tree->ModifyStyle(edit ? 0 : TVS_EDITLABELS, edit ? TVS_EDITLABELS : 0);
}

void CTreePanelCtlCtrl::ShowToolTips(BOOL show) {
    if (CxTreeCtrl* tree = Tree())
        tree->ModifyStyle(show ? TVS_NOTOOLTIPS : 0, show ? 0 : TVS_NOTOOLTIPS);
}

// Only adds bits. The step through USHORT stops sign extension: -32768 becomes 0x00008000, where a
// direct cast would give 0xFFFF8000 and also set the window style bits in the upper half.
void CTreePanelCtlCtrl::SetStyle(short style) {
    if (CxTreeCtrl* tree = Tree())
        tree->ModifyStyle(0, DWORD(USHORT(style)));
}

void CTreePanelCtlCtrl::RemoveStyle(short style) {
    if (CxTreeCtrl* tree = Tree())
        tree->ModifyStyleEx(DWORD(USHORT(style)), 0);
}

void CTreePanelCtlCtrl::SetStyleNonEx(short style) {
    if (CxTreeCtrl* tree = Tree())
        tree->ModifyStyle(0, DWORD(USHORT(style)));
}

CString CTreePanelCtlCtrl::GetItemText(LONGLONG item) {
    CxTreeCtrl* tree = Tree();
    return tree ? tree->GetItemText(ToItem(item)) : CString();
}

void CTreePanelCtlCtrl::SetItemText(LONGLONG item, LPCWSTR text) {
    if (CxTreeCtrl* tree = Tree()) {
        tree->SetItemText(ToItem(item), text);
        SetModifiedFlag();
    }
}

BOOL CTreePanelCtlCtrl::GetBold(LONGLONG item) {
    CxTreeCtrl* tree = Tree();
    // The returned state may hold bits beyond the requested mask, hence the second test against
    // TVIS_BOLD.
    return tree && (tree->GetItemState(ToItem(item), TVIS_BOLD) & TVIS_BOLD) ? TRUE : FALSE;
}

void CTreePanelCtlCtrl::SetBold(LONGLONG item, BOOL bold) {
    CxTreeCtrl* tree = Tree();
    if (!tree)
        return;
    if (bold)
        tree->SetItemState(ToItem(item), TVIS_BOLD, TVIS_BOLD);
    SetModifiedFlag();
}

VARIANT CTreePanelCtlCtrl::GetTag(LONGLONG item) {
    VARIANT tag;
    VariantInit(&tag);
    CxTreeCtrl* tree = Tree();
    const LONGLONG number = tree ? LONGLONG(tree->GetItemData(ToItem(item))) : 0;
    // The variant type depends on the value: 5 comes back as VT_I4, 2147483648 as VT_I8. Callers
    // have to accept both. Without a tree the result is a VT_I4 of 0.
    if (number >= INT32_MIN && number <= INT32_MAX) {
        tag.vt = VT_I4;
        tag.lVal = LONG(number);
    } else {
        tag.vt = VT_I8;
        tag.llVal = number;
    }
    return tag;
}

void CTreePanelCtlCtrl::SetTag(LONGLONG item, const VARIANT& tag) {
    CxTreeCtrl* tree = Tree();
    LONGLONG number = 0;
    // A refused tag leaves the item's old tag and the modified flag as they were.
    if (!tree || !TagNumber(tag, number))
        return;
    tree->SetItemData(ToItem(item), DWORD_PTR(number));
    SetModifiedFlag();
}

// Works depth first: the item is inserted, then each child is copied under the new item. It uses
// m_tree unchecked, so the caller must have made sure that the window exists.
HTREEITEM CTreePanelCtlCtrl::CopySubtree(HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
    CxTreeCtrl& tree = *m_tree;
    TVINSERTSTRUCTW insert{parent ? parent : TVI_ROOT, after, {}};
    const CString text = tree.GetItemText(item);
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    // The structure only borrows the text buffer, so `text` has to live until InsertItem returns,
    // which reads the buffer and does not write to it.
    insert.item.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(text));
    tree.GetItemImage(item, insert.item.iImage, insert.item.iSelectedImage);
    insert.item.lParam = LPARAM(tree.GetItemData(item));
    // The mask names the state bits that count; without it the tree would ignore the state set
    // below.
    insert.item.stateMask = TVIS_BOLD | TVIS_EXPANDED;
    insert.item.state = tree.GetItemState(item, TVIS_BOLD | TVIS_EXPANDED);
    HTREEITEM copy = tree.InsertItem(&insert);
    if (!copy)
        return nullptr;
    // TVI_LAST keeps the children in their order. The copy lies outside the subtree being read, so
    // inserting does not disturb this walk.
    for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
        CopySubtree(child, copy, TVI_LAST);
    return copy;
}

LONGLONG CTreePanelCtlCtrl::MoveSelected(bool down) {
    CxTreeCtrl* tree = Tree();
    if (!tree)
        return 0;
    HTREEITEM selected = tree->GetSelectedItem();
    if (!selected)
        return 0;
    // Stays null when the item is already first or last, and then nothing moves. With siblings A,
    // B, C: moving B down inserts after C; moving C up inserts after A, the one before its
    // predecessor; moving B up finds nothing before A and uses TVI_FIRST.
    HTREEITEM after = nullptr;
    if (down) {
        after = tree->GetNextSiblingItem(selected);
    } else if (HTREEITEM previous = tree->GetPrevSiblingItem(selected)) {
        HTREEITEM beforePrevious = tree->GetPrevSiblingItem(previous);
        after = beforePrevious ? beforePrevious : TVI_FIRST;
    }
    if (!after)
        return FromItem(selected);
    // The copy keeps the full text and the bold and expanded states: cutting or dropping them
    // would lose what the page showed. The selection moves with the item.
    HTREEITEM copy = CopySubtree(selected, tree->GetParentItem(selected), after);
    if (!copy)
        return FromItem(selected);
    // The original goes only after the copy exists, so a failed copy leaves it in place. Handles
    // to the old item and its descendants are invalid from here, and the caller must go on with
    // the returned one. Selecting from code does not carry TVC_BYKEYBOARD, so no node click is
    // fired.
    tree->DeleteItem(selected);
    tree->SelectItem(copy);
    return FromItem(copy);
}

LONGLONG CTreePanelCtlCtrl::MoveUp() {
    return MoveSelected(false);
}

LONGLONG CTreePanelCtlCtrl::MoveDown() {
    return MoveSelected(true);
}

void CTreePanelCtlCtrl::SelectItem(LONGLONG item) {
    // An item of 0 becomes a null handle, which a tree view takes as a request to clear the
    // selection.
    if (CxTreeCtrl* tree = Tree())
        tree->SelectItem(ToItem(item));
}

void CTreePanelCtlCtrl::ActivateTreeControl() {
    if (CxTreeCtrl* tree = Tree())
        tree->SetFocus();
}

void CTreePanelCtlCtrl::AboutBox() {
    CDialog about(IDD_ABOUTBOX_TREEPANELCTL);
    about.DoModal();
}
