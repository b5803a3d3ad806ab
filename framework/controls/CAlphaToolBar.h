// Tool bars drawn from 32-bit bitmaps with alpha where the common controls support them, with
// hot and disabled images derived from the normal ones; and small bitmap helpers for menus.
#pragma once

#include "platform/mfc/window/CToolBar.h"

/// Three image lists (normal, hot, disabled) built from one bitmap strip; the base list stays
/// empty.
class CAlphaImageList : public CImageList {
public:
    /// Which list `GetList` gives.
    enum Kind { Normal = 0, Hot = 1, Disabled = 2 };

    /// Rebuilds the three lists at the depth the common controls allow (32 from version 6 on,
    /// else 24); 1 on success.
    int Create(int width, int height, int initialCount);
    /// Adds the images of bitmap resource `id` of the tool's resource library to all three
    /// lists; 1 on success, 0 on any failure (also before Create).
    int AddBitmap(UINT id);
    /// The list of `kind`; null for any other kind.
    HIMAGELIST GetList(int kind) const;
    int GetDepth() const { return m_depth; }

private:
    CImageList m_normal;
    CImageList m_hot;
    CImageList m_disabled;
    int m_depth = 4;
    int m_width = -1;
    int m_height = -1;
};

/// A tool bar whose buttons come from a tool-bar resource and whose images come from
/// CAlphaImageList; its floating frame gets no close button. The bar's idle update asks the
/// window that holds it (its parent), as the control bar base does.
class CAlphaToolBar : public CToolBar {
public:
    /// Buttons, sizes (button = image + (8, 7)) and the three image lists of tool-bar resource
    /// `id` and the bitmap of the same id; 0 on failure, leaving the rest undone.
    int LoadAlphaToolBar(UINT id = 458);
    const CAlphaImageList& GetImages() const { return m_images; }

protected:
    void OnWindowPosChanged(WINDOWPOS* position);
    DECLARE_MESSAGE_MAP()

private:
    CAlphaImageList m_images;
    int m_menuRemoved = 0;
};

/// A new screen-compatible bitmap of `width` x `height` resampled from `bitmap` by area
/// averaging (24 bits per pixel); null when one axis grows while the other shrinks, or for a
/// size of 0 or below.
HBITMAP ScaleBitmap(HBITMAP bitmap, int width, int height);
/// Sets every pixel that reads exactly black to `colour`.
void ReplaceBlackPixels(HBITMAP bitmap, COLORREF colour);
