/*
 * Shows one static control, dark red at first, stretched over the whole dialog.
 */
#include "CMyColorBox.h"

#include "LegendBarIds.h"

BEGIN_MESSAGE_MAP(CMyColorBox, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CMyColorBox::CMyColorBox() : CDialog(IDD_COLORBOX) {}

BOOL CMyColorBox::OnInitDialog() {
    CDialog::OnInitDialog();
    m_colorBox.SubclassDlgItem(IDC_COLORBOX_STATIC, this);
    m_colorBox.m_color = RGB(128, 0, 0);
    return TRUE;
}

void CMyColorBox::OnSize(UINT, int cx, int cy) {
    // WM_SIZE can arrive before OnInitDialog has attached the control to a window.
    if (m_colorBox.m_hWnd)
        m_colorBox.MoveWindow(0, 0, cx, cy);
}
