/*
 * Turns mouse messages and reflected tree view notifications into events of the owning control.
 * Clicks are reported on button down and keyboard selection on TVN_SELCHANGED, which keeps one
 * selection from being reported twice.
 */
#include "CxTreeCtrl.h"

#include "CTreePanelCtlCtrl.h"
#include "TreePanelIds.h"

BEGIN_MESSAGE_MAP(CxTreeCtrl, CTreeCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, OnItemExpanding)
ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

HTREEITEM CxTreeCtrl::ItemAt(CPoint point) const {
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // The blank area beside a label, the indent and the expand button set other flags, so they
    // count as no item.
    return item && (flags & TVHT_ONITEM) ? item : nullptr;
}

void CxTreeCtrl::OnLButtonDown(UINT, CPoint point) {
    if (HTREEITEM item = ItemAt(point)) {
        // Selecting first lets an event handler read the clicked item through GetSelectedItem.
        SelectItem(item);
        m_owner->FireEvent(DISPID_NODECLICK);
    }
    // A handler may have destroyed the window during the event, so the default handling needs a
    // fresh check.
    if (m_hWnd)
        Default();
}

void CxTreeCtrl::OnLButtonDblClk(UINT, CPoint point) {
    if (ItemAt(point))
        m_owner->FireDblClick();
    if (m_hWnd)
        Default();
}

void CxTreeCtrl::OnItemExpanding(NMHDR* header, LRESULT* result) {
    const auto* notice = reinterpret_cast<const NMTREEVIEW*>(header);
    *result = 0;
    // The same integer form of the handle as the control's methods take.
    const LONGLONG item = LONGLONG(reinterpret_cast<intptr_t>(notice->itemNew.hItem));
    if (notice->action == TVE_EXPAND)
        m_owner->FireEvent(DISPID_EXPAND, item);
    else if (notice->action == TVE_COLLAPSE)
        m_owner->FireEvent(DISPID_COLLAPSE, item);
}

void CxTreeCtrl::OnSelChanged(NMHDR* header, LRESULT* result) {
    const auto* notice = reinterpret_cast<const NMTREEVIEW*>(header);
    *result = 0;
    // Mouse selections are reported when the button goes down.
    if (notice->action != TVC_BYKEYBOARD || !notice->itemNew.hItem)
        return;
    SelectItem(notice->itemNew.hItem);
    m_owner->FireEvent(DISPID_NODECLICK);
}

void CxTreeCtrl::OnBeginLabelEdit(NMHDR*, LRESULT* result) {
    *result = 0;
}

void CxTreeCtrl::OnEndLabelEdit(NMHDR*, LRESULT* result) {
    *result = 0; // an edited text is never taken over
}
