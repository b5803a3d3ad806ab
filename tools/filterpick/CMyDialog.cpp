/*
 * Paints a panel's dialog and static texts in the tool's background colour and ends the panel
 * object together with its window. Both colour messages run through OnCtlColorMessage and
 * OnCtlColor to dnpslBackgroundColour, which keeps the brush in the slot its caller passes.
 */
#include "tools/filterpick/CMyDialog.h"

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/MessageMap.h"

BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorMessage)
ON_MESSAGE(WM_CTLCOLORDLG, OnCtlColorMessage)
END_MESSAGE_MAP()

CMyDialog::CMyDialog(dnpslFilter* filter, UINT templateId) : CDialog(templateId, nullptr), m_filter(filter) {}

CMyDialog::~CMyDialog() = default;

BOOL CMyDialog::PreTranslateMessage(MSG* msg) {
    return CDialog::PreTranslateMessage(msg);
}

void CMyDialog::PostNcDestroy() {
    CDialog::PostNcDestroy();
    // This requires a panel made with new and no other owner that deletes it; no member may be
    // touched afterwards.
    delete this;
}

HBRUSH dnpslBackgroundColour(std::unique_ptr<CBrush>& brush, CDC* dc, UINT type) {
    if (type != CTLCOLOR_STATIC && type != CTLCOLOR_DLG)
        return nullptr;
    if (!brush)
        brush = std::make_unique<CBrush>(kPslBackground);
    if (type == CTLCOLOR_STATIC && dc)
        dc->SetBkMode(TRANSPARENT);
    // The slot keeps ownership of the brush, so it has to outlive the painting that uses this
    // handle.
    return *brush;
}

HBRUSH CMyDialog::OnCtlColor(CDC* dc, CWnd*, UINT type) {
    return dnpslBackgroundColour(m_brush, dc, type);
}

LRESULT CMyDialog::OnCtlColorMessage(WPARAM wParam, LPARAM lParam) {
    const UINT type = GetCurrentMessage()->message == WM_CTLCOLORDLG ? CTLCOLOR_DLG : CTLCOLOR_STATIC;
    CWnd* control = CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
    return reinterpret_cast<LRESULT>(
        OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), control, type));
}
