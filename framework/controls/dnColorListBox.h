// The owner-drawn light-blue list boxes of the tools' dialogs: the general one, and the
// Simplify find page's one-row box whose whole field follows focus and selection.
#pragma once

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CListBox.h"

/// What the Simplify find page offers the picked-feature box it holds: the box's menu command
/// 32822 asks it to drop the picked feature.
class dnfrsResultSelectionOwner {
public:
    virtual void ClearResultSelection() = 0;

protected:
    ~dnfrsResultSelectionOwner() = default;
};

/// A list box (owner-draw fixed, has strings) on a light-blue field that draws its own rows.
class dnColorListBox : public CListBox {
public:
    static constexpr COLORREF kFieldColour = 16245967; // 0xF7E4CF

    dnColorListBox();
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    /// Sets the list's horizontal extent to 0.8 x its widest row text, measured with the list's
    /// own device context as it comes; 0 without rows.
    static void FitListBoxHorizontalExtent(CListBox* list);
    /// The field brush for the list's background.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    /// Draws the row text in `colour` (transparent background, restored afterwards).
    void DrawRowText(LPDRAWITEMSTRUCT item, COLORREF colour);

    CBrush m_fieldBrush;
    COLORREF m_fieldColour = kFieldColour;
    DECLARE_MESSAGE_MAP()
};

/// Simplify's one-row box: every row gets the background of the whole field, chosen from focus
/// and selection; every focus change repaints it.
class dnfrsColorListBox : public dnColorListBox {
public:
    static constexpr UINT kClearSelectionCommand = 32822;

    dnfrsColorListBox();
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    /// Selects `index` (-1: none) and repaints the whole field.
    virtual void SelectAndRedraw(int index);
    /// The field brush while a row is selected, else the window-colour brush the rows use.
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

protected:
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnClearSelection();
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_windowBrush;
};
