// The colour box dialog of the first legend control and its painter: one colour and one line
// of text at a position.
#pragma once

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CStatic.h"

class CShowColor : public CStatic {
public:
    COLORREF m_color = 0;
    CString m_text;
    int m_textX = 0;
    int m_textY = 0;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CMyColorBox : public CDialog {
public:
    CMyColorBox();
    CShowColor& ColorBox() { return m_colorBox; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CShowColor m_colorBox;
};
