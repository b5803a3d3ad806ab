// A modal question box like the system's message box that can also offer Yes-to-all and
// No-to-all, so a question asked for many objects can be answered once for all of them.
#pragma once

#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CStatic.h"

#include <memory>
#include <vector>

/// Style bit adding the Yes-to-all button (answer 30).
inline constexpr UINT kMbYesToAll = 0x1000000;
/// Style bit adding the No-to-all button (answer 31).
inline constexpr UINT kMbNoToAll = 0x2000000;

class CMessageBoxEx : public CDialog {
public:
    /// Caption and message loaded from the tool's resource library.
    CMessageBoxEx(UINT captionId, UINT messageId, UINT style);
    /// Empty texts and style 0.
    explicit CMessageBoxEx(CWnd* parent);
    CMessageBoxEx(const CString& caption, UINT messageId, UINT style);
    ~CMessageBoxEx() override;

    /// Shows the box from the tool's resource library; the id of the button that closed it.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    /// Only a box with a Cancel button is cancelled by Escape or the close command.
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    /// The buttons in layout order (empty before the dialog opens).
    const std::vector<std::unique_ptr<CButton>>& GetButtons() const { return m_buttons; }

private:
    void CreateControls();
    void LayoutControls();
    void CreateButton(UINT captionId, DWORD style, UINT id);

    std::vector<std::unique_ptr<CButton>> m_buttons;
    std::unique_ptr<CStatic> m_icon;
    CString m_message;
    std::unique_ptr<CStatic> m_text;
    UINT m_style = 0;
    CString m_caption;
};
