// The colour swatch of the tools' dialogs: a window subclassing a static control that fills its
// whole client area with one colour, optionally with a line of text on it (the legend control's
// colour box places one).
#pragma once

#include "platform/mfc/window/CStatic.h"

class CShowColor : public CStatic {
public:
    COLORREF m_color = 0;
    CString m_text;
    int m_textX = 0;
    int m_textY = 0;

    /// Keeps the colour and repaints the swatch (background erased).
    void SetColor(COLORREF color);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
