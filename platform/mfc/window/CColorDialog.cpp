/*
 * Asks the UI driver for a colour, passing the current one and the owner window, and stores the
 * answer's colour only when its code is IDOK.
 */
#include "platform/mfc/window/CColorDialog.h"

#include "platform/ui/UiDriver.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent)
    : CDialog(0, parent), m_color(initial), m_flags(flags) {}

INT_PTR CColorDialog::DoModal() {
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Color;
    request.color = m_color;
    request.owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    const kv::ui::Answer answer = kv::ui::Ask(request);
    if (answer.code != IDOK)
        return IDCANCEL;
    m_color = answer.color;
    return IDOK;
}
