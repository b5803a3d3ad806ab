// The owner-drawn result list of Compare BOMs: framed cells, whole-row highlight and banner rows.
#pragma once

#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CListCtrl.h"

class dnBOMListCtrl : public CListCtrl {
public:
    /// 1 highlights from the icon area to the item's right edge, 2 to the client's right edge,
    /// other modes the label only.
    int m_nHighlight = 0;

    /// A row whose item data is this is drawn as a banner across the row.
    static constexpr DWORD_PTR kBannerRow = static_cast<DWORD_PTR>(-1);

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnPaint();
    void OnKillFocus(CWnd* other);
    void OnSetFocus(CWnd* other);
    DECLARE_MESSAGE_MAP()

private:
    /// Redraws the focused and selected rows of a report-style list, unless `other` is a child.
    void RedrawFocusRows(CWnd* other);
    void DrawBanner(CDC& dc, const CRect& bounds, const CString& text, bool focused);

    CFont m_bannerFont;
};
