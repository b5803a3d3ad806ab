// The colour box control: one colour and one line of text.
#pragma once

#include "CLegendComposite.h"
#include "CMyColorBox.h"

class CLegendBarCtl1Ctrl : public CLegendComposite {
public:
    CLegendBarCtl1Ctrl();

    /// The colour box (null before the control window exists).
    CMyColorBox* ColorBox() const { return static_cast<CMyColorBox*>(ChildDialog()); }

    void SetColor(double r, double g, float b);
    LONG GetMyColor();
    void AddText(LONG x, LONG y, BSTR* text);
    void AboutBox();

protected:
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

private:
    COLORREF m_color = RGB(128, 0, 0); ///< kept for calls before the window exists
};
