// The tree window of the tree control: it reports clicks, keyboard selection and expanding or
// collapsing to its owning control, which fires them as events.
#pragma once

#include "platform/mfc/window/CTreeCtrl.h"

class CTreePanelCtlCtrl;

class CxTreeCtrl : public CTreeCtrl {
public:
    explicit CxTreeCtrl(CTreePanelCtlCtrl* owner) : m_owner(owner) {}

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnItemExpanding(NMHDR* header, LRESULT* result);
    void OnSelChanged(NMHDR* header, LRESULT* result);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    /// The item under `point` when the point is on its icon, label or state icon.
    HTREEITEM ItemAt(CPoint point) const;

    CTreePanelCtlCtrl* m_owner; ///< not owned
};
