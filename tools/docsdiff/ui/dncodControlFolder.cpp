#include "tools/docsdiff/ui/dncodControlFolder.h"

#include "framework/controls/CResizeDialog.h"
#include "platform/mfc/window/Scrolling.h"

#include <cstdlib>

namespace {

CRect ClientRect(CWnd* owner, HWND control) {
    CRect rect;
    ::GetWindowRect(control, &rect);
    owner->ScreenToClient(&rect);
    return rect;
}

} // namespace

bool dncodControlFolder::SetExpanded(int headerId, bool expand) {
    int lastId = 0;
    if (!m_pOwner || !m_mapLastControl.Lookup(headerId, lastId))
        return false;
    const HWND header = ::GetDlgItem(m_pOwner->GetSafeHwnd(), headerId);
    if (!header)
        return false;
    bool expanded = false;
    if (!m_mapExpanded.Lookup(headerId, expanded)) {
        m_mapExpanded.SetAt(headerId, expand);
        return true;
    }
    if (expanded == expand)
        return true;

    int keepId = 0;
    const bool hasKeep = m_mapKeepVisible.Lookup(headerId, keepId) != FALSE;
    auto* layout = dynamic_cast<CResize*>(m_pOwner);
    const CRect head = ClientRect(m_pOwner, header);
    CRect last = head;
    bool inGroup = true;
    bool moved = false;
    // The previous control's bottom before and after its move, for the spacing rule.
    int previousOld = 0, previousNew = 0;
    // A moved header of a folded group: its members follow it, then the layout goes on from it.
    int nestedLast = 0, nestedOld = 0, nestedNew = 0;

    HDWP positions = ::BeginDeferWindowPos(1);
    for (HWND control = ::GetWindow(header, GW_HWNDNEXT); control;
         control = ::GetWindow(control, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(control);
        const CRect rect = ClientRect(m_pOwner, control);
        if (inGroup) {
            if (!(hasKeep && id == keepId))
                ::ShowWindow(control, expand ? SW_SHOW : SW_HIDE);
            if (id == lastId) {
                last = rect;
                inGroup = false;
            }
            continue;
        }
        if (!moved && rect.top < head.bottom)
            continue;
        int top;
        if (!moved)
            top = expand ? std::abs(rect.top - head.bottom) + last.bottom
                         : head.bottom + std::abs(rect.top - last.bottom);
        else if (rect.top >= previousOld)
            top = previousNew + std::abs(rect.top - previousOld);
        else
            top = previousNew - std::abs(rect.top - previousOld);
        moved = true;
        if (positions)
            positions = ::DeferWindowPos(positions, control, nullptr, rect.left, top, rect.Width(),
                                         rect.Height(), SWP_NOZORDER | SWP_NOSIZE);
        if (layout)
            layout->SetControlRect(control, CRect(rect.left, top, rect.right, top + rect.Height()));
        previousOld = rect.bottom;
        previousNew = top + rect.Height();

        bool nestedExpanded = true;
        int nestedLastId = 0;
        if (nestedLast == 0 && m_mapExpanded.Lookup(id, nestedExpanded) && !nestedExpanded &&
            m_mapLastControl.Lookup(id, nestedLastId)) {
            nestedLast = nestedLastId;
            nestedOld = previousOld;
            nestedNew = previousNew;
        } else if (nestedLast != 0 && id == nestedLast) {
            previousOld = nestedOld;
            previousNew = nestedNew;
            nestedLast = 0;
        }
    }
    if (positions)
        ::EndDeferWindowPos(positions);
    m_mapExpanded.SetAt(headerId, expand);
    return true;
}
