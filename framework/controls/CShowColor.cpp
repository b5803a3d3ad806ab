/*
 * Paints the control as one solid block of its current colour and, when a text is set, writes it
 * on top with the same colour behind the letters.
 */
#include "framework/controls/CShowColor.h"

#include "platform/mfc/window/CDC.h"

BEGIN_MESSAGE_MAP(CShowColor, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CShowColor::SetColor(COLORREF color) {
    m_color = color;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CShowColor::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_color);
    if (!m_text.IsEmpty()) {
        dc.SetBkColor(m_color);
        dc.TextOut(m_textX, m_textY, m_text);
    }
}
