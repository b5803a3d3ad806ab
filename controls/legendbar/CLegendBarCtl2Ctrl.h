// The colour band control: a value range shown as a spectrum or two-colour band with labels.
#pragma once

#include "CColorBand.h"
#include "CLegendComposite.h"

class CLegendBarCtl2Ctrl : public CLegendComposite {
public:
    CLegendBarCtl2Ctrl();

    /// The band dialog (null before the control window exists).
    CColorBand* Band() const { return static_cast<CColorBand*>(ChildDialog()); }

    void SetBandRange(LONG valStart, LONG valEnd);
    void SetIntervals(const VARIANT& intervals);
    void SetBandSize(LONG width, LONG height);
    void SetSpectrumParams(double hueMin, double hueMax, double satMin, double satMax, double lumMin,
                           double lumMax);
    void SetTwoColorParams(double r, double g, double b, double r1, double g1, double b1);
    void SaveToBitmap(BOOL wholeWindow, BSTR* fileName, LONG* sizeX, LONG* sizeY);
    void SetNumberOfBands(short bands);
    void AboutBox();

protected:
    int OnCreate(LPCREATESTRUCT create);
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()

private:
    /// Copies the client area of `window` into a new bitmap; null when it has none.
    static HBITMAP Capture(CWnd& window);

    OLE_COLOR m_ambientForeColor = 0; ///< read at creation and layout; nothing draws with it
};
