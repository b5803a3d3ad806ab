// The tree control: a tree window driven through the dispatch interface, with items as 64-bit
// handles, text, bold state and a numeric tag per item.
#pragma once

#include "CxTreeCtrl.h"

#include "platform/mfc/window/COleControl.h"

#include <memory>

class CTreePanelCtlCtrl : public COleControl {
public:
    CTreePanelCtlCtrl();
    ~CTreePanelCtlCtrl() override;

    /// The tree window (null before the control window exists).
    CxTreeCtrl* Tree() const { return m_tree && m_tree->m_hWnd ? m_tree.get() : nullptr; }

    OLE_COLOR GetTextColor();
    void SetTextColor(OLE_COLOR colour);
    LONGLONG Add(LPCWSTR text, LONGLONG root, short image, short selectedImage);
    void Clear();
    LONG GetCount();
    LONG GetChildren(LONGLONG item);
    LONGLONG GetChild(LONGLONG item);
    LONGLONG GetNext(LONGLONG item);
    LONGLONG GetSelectedItem();
    LONGLONG GetRootItem();
    void SetLabelEdit(BOOL edit);
    void ShowToolTips(BOOL show);
    void SetStyle(short style);
    void RemoveStyle(short style);
    CString GetItemText(LONGLONG item);
    void SetItemText(LONGLONG item, LPCWSTR text);
    BOOL GetBold(LONGLONG item);
    void SetBold(LONGLONG item, BOOL bold);
    VARIANT GetTag(LONGLONG item);
    void SetTag(LONGLONG item, const VARIANT& tag);
    LONGLONG GetPrevious(LONGLONG item);
    LONGLONG MoveUp();
    LONGLONG MoveDown();
    void SelectItem(LONGLONG item);
    void ActivateTreeControl();
    void SetStyleNonEx(short style);
    void AboutBox();

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnSize(UINT type, int cx, int cy);
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

private:
    /// Copies `item` with its text, images, tag, bold and expanded states and its subtree under
    /// `parent` after `after`.
    HTREEITEM CopySubtree(HTREEITEM item, HTREEITEM parent, HTREEITEM after);
    /// Moves the selected item after `after` (TVI_FIRST: first) among its siblings.
    LONGLONG MoveSelected(bool down);

    std::unique_ptr<CxTreeCtrl> m_tree;
};
