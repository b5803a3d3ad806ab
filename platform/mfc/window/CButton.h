// Push buttons, check boxes, radio buttons and group boxes ("Button" window class).
#pragma once

#include "platform/mfc/window/CWnd.h"

/// A button control.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    /// Clicks the button as the user would (auto logic, then BN_CLICKED to the parent).
    void Click();
};
