/*
 * Builds a modal question box at run time: the constructors only store texts and style bits, and
 * the buttons, icon and message exist from OnInitDialog on. That method runs CreateControls, which
 * makes the controls with empty rectangles, and then LayoutControls, which measures the message
 * and places them. A clicked button arrives in OnCommand, whose EndDialog call makes the button's
 * id the result of DoModal. OnCancel, OnCommand and PreTranslateMessage keep one shared rule:
 * cancelling works only when the style's kind is Yes/No/Cancel.
 */
#include "tools/notereplace/CMessageBoxEx.h"

#include "framework/app/dnResLoader.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Icons.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/CDC.h"
#include "platform/win32/SystemInfo.h"
#include "tools/notereplace/dnfraDefs.h"

#include <algorithm>

namespace {

// A style packs separate fields: in 0x1000034 the low four bits give 4 (Yes/No), the next four
// give 0x30 (the warning icon), and 0x1000000 adds Yes-to-all.
constexpr UINT kKindMask = 0x0F;
constexpr UINT kKindYesNoCancel = 3;
constexpr UINT kKindYesNo = 4;
constexpr UINT kIconMask = 0xF0;

/// The standard icon of a style's icon bits: error, question, warning, else information.
LPCWSTR StyleIcon(UINT style) {
    switch (style & kIconMask) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    default:
        return IDI_ASTERISK;
    }
}

CString ToolText(UINT id) {
    dnResLoader scope;
    return dnLoadText(id);
}

} // namespace

CMessageBoxEx::CMessageBoxEx(UINT captionId, UINT messageId, UINT style)
    : CDialog(dnfra::kIddMessageBoxEx), m_message(ToolText(messageId)), m_style(style),
      m_caption(ToolText(captionId)) {}

CMessageBoxEx::CMessageBoxEx(CWnd* parent) : CDialog(dnfra::kIddMessageBoxEx, parent) {}

CMessageBoxEx::CMessageBoxEx(const CString& caption, UINT messageId, UINT style)
    : CDialog(dnfra::kIddMessageBoxEx), m_message(ToolText(messageId)), m_style(style), m_caption(caption) {}

CMessageBoxEx::~CMessageBoxEx() = default;

INT_PTR CMessageBoxEx::DoModal() {
    dnResLoader scope;
    return CDialog::DoModal();
}

void CMessageBoxEx::OnCancel() {
    if ((m_style & kKindMask) == kKindYesNoCancel)
        CDialog::OnCancel();
}

BOOL CMessageBoxEx::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_caption.IsEmpty())
        m_caption = AfxGetAppName();
    SetWindowText(m_caption.GetString());
    // Layout must come second, since it counts the buttons and dereferences the icon made here.
    CreateControls();
    LayoutControls();
    // No close button: a Yes/No box ends only through one of its buttons.
    ModifyStyle(WS_SYSMENU, 0);
    return TRUE;
}

// The rectangle stays empty until LayoutControls runs. The font is set because a control created
// in code does not start with the dialog's font.
void CMessageBoxEx::CreateButton(UINT captionId, DWORD style, UINT id) {
    auto button = std::make_unique<CButton>();
    const RECT none{0, 0, 0, 0};
    button->Create(ToolText(captionId).GetString(), style | WS_CHILD | WS_VISIBLE, none, this, id);
    button->SetFont(GetFont(), TRUE);
    m_buttons.push_back(std::move(button));
}

// Creation order is also the order on screen and the tab order, so a new button belongs at its
// place in this sequence.
void CMessageBoxEx::CreateControls() {
    const UINT kind = m_style & kKindMask;
    if (kind == kKindYesNoCancel || kind == kKindYesNo) {
        CreateButton(dnfra::kIdsYes, BS_DEFPUSHBUTTON | WS_TABSTOP, IDYES);
        if (m_style & kMbYesToAll)
            CreateButton(dnfra::kIdsYesToAll, WS_TABSTOP, dnfra::kIdYesToAll);
        CreateButton(dnfra::kIdsNo, WS_TABSTOP, IDNO);
        if (m_style & kMbNoToAll)
            CreateButton(dnfra::kIdsNoToAll, WS_TABSTOP, dnfra::kIdNoToAll);
        if (kind == kKindYesNoCancel)
            CreateButton(dnfra::kIdsCancel, WS_TABSTOP, IDCANCEL);
    }
    const RECT none{0, 0, 0, 0};
    m_icon = std::make_unique<CStatic>();
    m_icon->Create(L"", SS_ICON | SS_CENTERIMAGE | WS_CHILD | WS_VISIBLE, none, this, 0xFFFF);
    m_icon->SetIcon(LoadIconW(nullptr, StyleIcon(m_style)));
    if (!m_message.IsEmpty()) {
        m_text = std::make_unique<CStatic>();
        m_text->Create(L"", WS_CHILD | WS_VISIBLE, none, this, 0xFFFF);
    }
}

void CMessageBoxEx::LayoutControls() {
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    const int count = static_cast<int>(m_buttons.size());
    m_icon->MoveWindow(5, 5, cx, cy);
    int width = cx + 10 + 81 * count;
    int height = 0;
    RECT measured{0, 0, 0, 0};
    if (!m_message.IsEmpty()) {
        const int limit = GetSystemMetrics(SM_CXSCREEN) / 2 + 100;
        measured = {0, 0, limit, limit};
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        // DT_CALCRECT draws nothing; it fits the rectangle to the wrapped text, so the limit set
        // above only caps the line width.
        dc.DrawText(m_message, &measured, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
        dc.SelectObject(old);
        const int textWidth = measured.right - measured.left;
        if (textWidth > width)
            width = textWidth + cx + 10;
        height = (measured.bottom - measured.top) + GetSystemMetrics(SM_CYCAPTION) + 38;
    }
    width += cx;
    height += cy;
    POINT origin{0, 0};
    ClientToScreen(&origin);
    MoveWindow(origin.x, origin.y, width, height);

    const int textHeight = measured.bottom - measured.top;
    // Buttons are 75 wide with gaps of 5, hence the step of 80. With three buttons and a width of
    // 474, left is (474 - 228 - 10) / 2 = 118, and the buttons start at 118, 198 and 278.
    const int left = (width - 76 * count - 5 * (count - 1)) / 2;
    const int top = std::max(textHeight, cy) + 15;
    for (int i = 0; i < count; ++i)
        m_buttons[i]->MoveWindow(left + 80 * i, top, 75, 23);
    if (m_text) {
        m_text->MoveWindow(cx + 10, cy / 4 + 5, measured.right - measured.left, textHeight);
        m_text->SetWindowText(m_message.GetString());
    }
}

BOOL CMessageBoxEx::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The cancel command of a box without a Cancel button is dropped, however it was sent.
    if (LOWORD(wParam) == IDCANCEL && (m_style & kKindMask) != kKindYesNoCancel)
        return TRUE;
    // The command id alone decides the result and the notification code is not looked at, so a
    // control added here that sends notifications would also end the box. EndDialog only marks the
    // dialog as finished, so the window still exists for the base call.
    EndDialog(static_cast<int>(LOWORD(wParam)));
    return CDialog::OnCommand(wParam, lParam);
}

// Escape is swallowed here before the dialog code can turn it into a cancel command. Only queued
// messages pass through this method, which is why OnCommand repeats the test for commands that are
// sent.
BOOL CMessageBoxEx::PreTranslateMessage(MSG* msg) {
    if ((m_style & kKindMask) != kKindYesNoCancel) {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
            return TRUE;
        if (msg->message == WM_COMMAND && LOWORD(msg->wParam) == IDCANCEL)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}
