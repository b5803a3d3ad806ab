// The difference list under the comparison result trees: owner-drawn, with colour squares in
// columns 1 and 2 of the colour rows.
#pragma once

#include "platform/base/Export.h"
#include "platform/mfc/window/CListCtrl.h"

/// The two colours of a colour row of the difference list (part 1's, then part 2's), carried as
/// the row's item data and deleted with the row.
struct dnVoziRadoListCtrlColorData {
    COLORREF m_colour1 = 0;
    COLORREF m_colour2 = 0;
};

class KV_EXPORT_CLASS dnvoziradoListCtrl : public CListCtrl {
public:
    static constexpr UINT kWindowId = 87563;

    explicit dnvoziradoListCtrl(int highlightMode = 1) : m_nHighlight(highlightMode) {}
    ~dnvoziradoListCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    /// Repaints the focused row and, unless the selection is always shown, every selected row.
    void RepaintSelectedItems();
    /// Deletes every row and the colour records the rows carry.
    void DeleteAllRows();

    int m_nHighlight;

protected:
    void OnKillFocus(CWnd* newWnd);
    void OnSetFocus(CWnd* oldWnd);
    void OnPaint() { Default(); }
    /// The rows' colour records go with the window.
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
