/*
 * Hosts one child dialog that covers the control window and passes size, focus, painting and keys
 * on to it. CreateChildDialog has to succeed first: until m_child holds a dialog with a window,
 * the handlers do nothing or leave the work to COleControl. PreTranslateMessage notes the
 * direction of the last focus key in m_focusBackward, and OnSetFocus reads it to choose where the
 * focus lands.
 */
#include "CLegendComposite.h"

BEGIN_MESSAGE_MAP(CLegendComposite, COleControl)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CLegendComposite::CreateChildDialog(std::unique_ptr<CDialog> child, UINT templateId) {
    // On failure the local pointer still owns the dialog and deletes it, so m_child stays as it
    // was.
    if (!child->Create(templateId, this))
        return FALSE;
    m_child = std::move(child);
    CRect client;
    GetClientRect(&client);
    // Lets dialog navigation step into the child's own controls instead of treating the child as
    // one item.
    m_child->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_child->MoveWindow(&client);
    m_child->ShowWindow(SW_SHOW);
    return TRUE;
}

void CLegendComposite::OnSize(UINT, int cx, int cy) {
    if (m_child && m_child->m_hWnd)
        m_child->MoveWindow(0, 0, cx, cy);
}

void CLegendComposite::OnDestroy() {
    if (m_child && m_child->m_hWnd)
        m_child->DestroyWindow();
    COleControl::OnDestroy();
}

void CLegendComposite::OnSetFocus(CWnd*) {
    if (!m_child || !m_child->m_hWnd)
        return;
    CWnd* target = m_focusBackward ? EdgeTabStop(true) : nullptr;
    if (target)
        target->SetFocus();
    else
        m_child->SetFocus();
}

void CLegendComposite::OnDraw(CDC*, const CRect&, const CRect&) {
    if (m_child && m_child->m_hWnd) {
        m_child->Invalidate();
        m_child->UpdateWindow();
    }
}

CWnd* CLegendComposite::EdgeTabStop(bool last) const {
    // The search can answer a control that is no tab stop, hence the style test. Going backwards
    // from the first stop wraps round to the last.
    CWnd* first = m_child->GetNextDlgTabItem(nullptr);
    if (!first || !(first->GetStyle() & WS_TABSTOP))
        return nullptr;
    return last ? m_child->GetNextDlgTabItem(first, TRUE) : first;
}

BOOL CLegendComposite::PreTranslateMessage(MSG* msg) {
    if (!m_child || !m_child->m_hWnd || !EdgeTabStop(false))
        return COleControl::PreTranslateMessage(msg);
    if (msg->message == WM_KEYDOWN) {
        const UINT key = UINT(msg->wParam);
        // Swallowed here, because IsDialogMessage would turn them into IDOK and IDCANCEL, which
        // close a CDialog.
        if (key == VK_RETURN || key == VK_ESCAPE)
            return TRUE;
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        bool moves = true;
        bool backward = false;
        if (key == VK_TAB || key == VK_RIGHT || key == VK_DOWN)
            backward = shift;
        else if (key == VK_LEFT || key == VK_UP)
            backward = true;
        else
            moves = false;
        if (moves) {
            m_focusBackward = backward;
            // At the edge of the child dialog the container moves the focus out of the control.
            CWnd* focus = CWnd::GetFocus();
            // Tab on the last stop, or Shift+Tab on the first, returns FALSE so that the container
            // sees the key. If the container's next stop is this control itself, the focus wraps
            // inside the child instead.
            CWnd* edge = EdgeTabStop(!backward);
            if (focus && edge && focus->m_hWnd == edge->m_hWnd) {
                CWnd* parent = GetParent();
                CWnd* next = parent ? parent->GetNextDlgTabItem(this, backward) : nullptr;
                if (!next || next->m_hWnd != m_hWnd)
                    return FALSE;
            }
        }
    }
    return m_child->IsDialogMessage(msg) ? TRUE : COleControl::PreTranslateMessage(msg);
}
