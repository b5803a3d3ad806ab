// The colour picker of the common dialogs: modal through the UI driver, never blocking.
#pragma once

#include "platform/mfc/window/CDialog.h"

/// Picks one colour; the initial colour is what the default answer (cancel) keeps.
class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)

public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);

    /// IDOK with the chosen colour, or IDCANCEL (the colour stays the initial one).
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
};
