// The owner-drawn detail list of the properties page (caption rows, framed cells, colour boxes
// and small pictures) and the picture cache it draws from.
#pragma once

#include "framework/controls/dnvoziradoListCtrl.h"
#include "platform/mfc/window/ImageList.h"

/// The item data of a caption row; other rows hold 0 or their colour pair.
inline constexpr DWORD_PTR kCaptionRowData = static_cast<DWORD_PTR>(-1);
/// Background of caption rows and frame of the cells.
inline constexpr COLORREF kCaptionColour = 0x00EAE6E3;

class dncodListCtrl : public dnvoziradoListCtrl {
public:
    /// 0: the highlight ends 4 pixels after column 0's text; 1: from the row's icon area to the
    /// row's end; 2: from the icon area to the client's right edge.
    explicit dncodListCtrl(int highlightMode = 1) : dnvoziradoListCtrl(highlightMode) {}

    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawCaptionRow(CDC* dc, int row, const CRect& bounds, bool focused);
    /// The highlight of a row by the mode.
    CRect HighlightRect(int row, const CRect& bounds) const;
    void DrawCells(CDC* dc, int row, const CRect& bounds, bool highlighted);

    CFont m_fontCaption;
};

/// Width of the large and the small pictures; both are 18 pixels high.
inline constexpr int kPictureWidth = 50;
inline constexpr int kSmallPictureWidth = 23;
inline constexpr int kPictureHeight = 18;

/// Loads bitmap `id` from the resource chain, scaled to 23 (small) or 50 x 18 pixels, or as it
/// is when it cannot be scaled without shrinking one side and growing the other, and caches it
/// under its id (a missing bitmap caches nothing to draw).
void LoadPicture(int id, bool small);
/// Replaces the cache's content with the 29 pictures of the tool's resource library.
void ReloadPictures();
/// The cached picture of `id`; null when none.
HBITMAP GetCachedPicture(int id);
/// Frees every cached picture.
void ClearPictures();

/// Adds bitmap `id` of the resource chain to `images`; false when it is missing.
bool AddToolImage(CImageList& images, int id);
