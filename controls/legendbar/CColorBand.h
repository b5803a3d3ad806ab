// The band dialog of the second legend control: the painter (a static that draws the colour
// band row by row) and one text label beside each step.
#pragma once

#include "CBandColorMap.h"

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CStatic.h"

#include <memory>
#include <vector>

/// Paints the colour band: one line per pixel row in the colour of its value.
class CPaintST : public CStatic {
public:
    CBandColorMap m_colorMap;
    short m_steps = 0; ///< 0: continuous

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CColorBand : public CDialog {
public:
    CColorBand();
    ~CColorBand() override;

    /// Background colour of the band dialog and its labels.
    void SetBackground(COLORREF colour);
    /// Lays the painter out from the control's size (`width` × `height`).
    void LayOut(int width, int height);
    /// Replaces the labels, one per string, beside the band's steps.
    void SetLabels(const std::vector<CString>& texts);
    CPaintST& Painter() { return m_painter; }
    const std::vector<std::unique_ptr<CStatic>>& Labels() const { return m_labels; }

    int m_bandWidth = 40;
    int m_bandHeight = 92;
    COLORREF m_labelColor = 0x7D613D;

protected:
    BOOL OnInitDialog() override;
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CPaintST m_painter;
    std::vector<std::unique_ptr<CStatic>> m_labels;
    COLORREF m_background = 0x8080FF;
    CBrush m_brush;
};
