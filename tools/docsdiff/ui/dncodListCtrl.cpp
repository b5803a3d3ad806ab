#include "tools/docsdiff/ui/dncodListCtrl.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/CAlphaToolBar.h"
#include "framework/controls/dnvoziradoListCtrl.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/mfc/window/CDC.h"
#include "platform/win32/SystemInfo.h"

#include <map>

namespace {

constexpr int kTextInset = 4;
constexpr int kPictureTop = 2;
constexpr int kBoxInset = 2;
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

constexpr int kLargePictures[] = {331, 322, 330, 325, 328, 332, 323, 326, 329, 324, 327};
constexpr int kSmallPictures[] = {341, 340, 339, 345, 344, 343, 342, 335, 334,
                                  333, 338, 337, 336, 320, 321, 317, 318, 319};

/// The module's pictures by bitmap id; owned.
std::map<int, HBITMAP>& Pictures() {
    static std::map<int, HBITMAP> pictures;
    return pictures;
}

void Fill(CDC* dc, const CRect& rect, COLORREF colour) {
    dc->FillSolidRect(&rect, colour);
}

/// A one-pixel frame: the four edges as thin filled strips.
void Frame(CDC* dc, const CRect& rect, COLORREF colour) {
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, colour);
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, colour);
    dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), colour);
    dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), colour);
}

UINT Alignment(int format) {
    if ((format & 0x3) == LVCFMT_RIGHT)
        return DT_RIGHT;
    if ((format & 0x3) == LVCFMT_CENTER)
        return DT_CENTER;
    return DT_LEFT;
}

void DrawPicture(CDC* dc, HBITMAP picture, int x, int y) {
    CDC memory;
    if (!picture || !memory.CreateCompatibleDC(dc))
        return;
    const HGDIOBJ previous = memory.SelectObject(picture);
    dc->BitBlt(x, y, kPictureWidth, kPictureHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

} // namespace

BEGIN_MESSAGE_MAP(dncodListCtrl, dnvoziradoListCtrl)
ON_WM_PAINT()
END_MESSAGE_MAP()

CRect dncodListCtrl::HighlightRect(int row, const CRect& bounds) const {
    CRect icon, highlight = bounds;
    GetItemRect(row, &icon, LVIR_ICON);
    if (m_nHighlight == 1 || m_nHighlight == 2) {
        highlight.left = icon.left;
        if (m_nHighlight == 2) {
            CRect client;
            GetClientRect(&client);
            highlight.right = client.right;
        }
        return highlight;
    }
    CRect label;
    GetItemRect(row, &label, LVIR_LABEL);
    highlight.left = label.left;
    CClientDC dc(const_cast<dncodListCtrl*>(this));
    const int textEnd = label.left + kTextInset + dc.GetTextExtent(GetItemText(row, 0)).cx;
    highlight.right = std::min(bounds.right, textEnd + kTextInset);
    return highlight;
}

void dncodListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!dc)
        return;
    const int row = static_cast<int>(item->itemID);
    const bool focused = GetFocus() == this;
    const UINT state = GetItemState(row, LVIS_DROPHILITED | LVIS_SELECTED | LVIS_FOCUSED);
    const bool highlighted =
        (state & LVIS_DROPHILITED) != 0 ||
        ((state & LVIS_SELECTED) != 0 && (focused || (GetStyle() & LVS_SHOWSELALWAYS) != 0));
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    if (GetItemData(row) == kCaptionRowData) {
        DrawCaptionRow(dc, row, bounds, (state & LVIS_FOCUSED) != 0 && focused);
        return;
    }
    const int saved = dc->SaveDC();
    const CRect highlight = HighlightRect(row, bounds);
    if (highlighted) {
        dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    }
    Fill(dc, highlight, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    DrawCells(dc, row, bounds, highlighted);
    if ((state & LVIS_FOCUSED) && focused)
        dc->DrawFocusRect(&highlight);
    dc->RestoreDC(saved);
}

void dncodListCtrl::DrawCaptionRow(CDC* dc, int row, const CRect& bounds, bool focused) {
    if (!m_fontCaption.GetSafeHandle()) {
        LOGFONTW description{};
        if (CFont* font = GetFont(); font && font->GetLogFont(&description))
            m_fontCaption.CreateFontIndirect(&description);
    }
    const int saved = dc->SaveDC();
    dc->SetBkMode(TRANSPARENT);
    if (m_fontCaption.GetSafeHandle())
        dc->SelectObject(&m_fontCaption);
    Fill(dc, bounds, kCaptionColour);
    CRect text = bounds;
    dc->DrawText(GetItemText(row, 0), &text, kTextFormat);
    if (focused)
        dc->DrawFocusRect(&bounds);
    dc->RestoreDC(saved);
}

void dncodListCtrl::DrawCells(CDC* dc, int row, const CRect& bounds, bool highlighted) {
    CRect cell = bounds;
    cell.right = cell.left + GetColumnWidth(0);
    CRect first = cell;
    first.left += kTextInset;
    dc->DrawText(GetItemText(row, 0), &first, kTextFormat | DT_NOCLIP);
    if (m_nHighlight == 0) {
        dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(COLOR_WINDOW));
    }
    const auto* colours = reinterpret_cast<const dnVoziRadoListCtrlColorData*>(GetItemData(row));
    CHeaderCtrl* header = GetHeaderCtrl();
    const int columns = header ? header->GetItemCount() : 0;
    for (int column = 1; column < columns; ++column) {
        cell.left = cell.right;
        cell.right = cell.left + GetColumnWidth(column);
        cell.IntersectRect(&cell, &bounds);
        if (m_nHighlight == 0)
            Fill(dc, cell, GetSysColor(COLOR_WINDOW));
        Frame(dc, cell, kCaptionColour);
        const CString text = GetItemText(row, column);
        if (!text.IsEmpty()) {
            LVCOLUMNW description{};
            description.mask = LVCF_FMT;
            GetColumn(column, &description);
            CRect inner = cell;
            inner.DeflateRect(kTextInset, 0);
            dc->DrawText(text, &inner, kTextFormat | Alignment(description.fmt));
        } else {
            LVITEMW image{};
            image.mask = LVIF_IMAGE;
            image.iItem = row;
            image.iSubItem = column;
            image.iImage = -1;
            GetItem(&image);
            if (image.iImage == -1) {
                Fill(dc, cell, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_WINDOW));
                if (colours && (column == 1 || column == 2)) {
                    // Inside the cell's frame, so that the box keeps its own black one.
                    CRect box = cell;
                    box.DeflateRect(kBoxInset, kBoxInset);
                    Fill(dc, box, column == 1 ? colours->m_colour1 : colours->m_colour2);
                    Frame(dc, box, RGB(0, 0, 0));
                }
            } else {
                const dnResLoader scope;
                DrawPicture(dc, GetCachedPicture(image.iImage), cell.left, cell.top + kPictureTop);
            }
        }
        Frame(dc, cell, kCaptionColour);
    }
}

void dncodListCtrl::OnPaint() {
    if (m_nHighlight == 2 && (GetStyle() & LVS_TYPEMASK) == LVS_REPORT && GetItemCount() > 0) {
        CRect rows, client;
        GetItemRect(0, &rows, LVIR_BOUNDS);
        GetClientRect(&client);
        if (rows.right < client.right) {
            const CRect strip(rows.right - 1, client.top, client.right, client.bottom);
            InvalidateRect(&strip, FALSE);
        }
    }
    Default();
}

// ---- the picture cache ----

void LoadPicture(int id, bool small) {
    HBITMAP loaded =
        LoadBitmapW(AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_BITMAP), MAKEINTRESOURCEW(id));
    HBITMAP picture = loaded;
    if (loaded) {
        if (HBITMAP scaled =
                ScaleBitmap(loaded, small ? kSmallPictureWidth : kPictureWidth, kPictureHeight)) {
            DeleteObject(loaded);
            picture = scaled;
        }
    }
    HBITMAP& slot = Pictures()[id];
    if (slot)
        DeleteObject(slot);
    slot = picture;
}

void ClearPictures() {
    for (auto& [id, picture] : Pictures())
        if (picture)
            DeleteObject(picture);
    Pictures().clear();
}

void ReloadPictures() {
    ClearPictures();
    const dnResLoader scope;
    for (int id : kLargePictures)
        LoadPicture(id, false);
    for (int id : kSmallPictures)
        LoadPicture(id, true);
}

HBITMAP GetCachedPicture(int id) {
    const auto found = Pictures().find(id);
    return found == Pictures().end() ? nullptr : found->second;
}

bool AddToolImage(CImageList& images, int id) {
    CBitmap bitmap;
    HBITMAP loaded =
        LoadBitmapW(AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_BITMAP), MAKEINTRESOURCEW(id));
    if (!loaded || !bitmap.Attach(loaded))
        return false;
    return images.Add(&bitmap, RGB(0, 0, 0)) >= 0;
}
