// The standard colour dialog: the UI driver gives the user's answer.
#pragma once

#include "platform/mfc/window/CDialog.h"

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100

/// Asks the user for a colour, starting from `initial`.
class CColorDialog : public CDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    /// IDOK with the chosen colour, IDCANCEL when the user cancelled (the colour unchanged).
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    DWORD m_flags;
};
