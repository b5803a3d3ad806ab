// Dialogs whose controls follow the dialog's size: each edge of a registered control moves by a
// fraction of the change in client width or height. Below the initial size the layout stops
// shrinking and the dialog scrolls instead.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CStatic.h"

#include <memory>
#include <vector>

#define RSZ_NOGRIP 0x01u
#define RSZ_FIXEDWIDTH 0x02u
#define RSZ_FIXEDHEIGHT 0x04u
#define RSZ_NOMINSIZE 0x08u
#define RSZ_NOCLIPCHILDREN 0x10u
#define RSZ_NOTRANSPARENT 0x20u
#define RSZ_NOHSCROLL 0x40u
#define RSZ_NOVSCROLL 0x80u

/// One registered control.
struct CItem {
    CWnd* window = nullptr;
    float factors[4] = {0, 0, 0, 0};  ///< left, top, right, bottom
    float rect[4] = {0, 0, 0, 0};     ///< layout rectangle in client coordinates, unscrolled
    int owned = 0;                    ///< 1 when CResize made the window object
    std::unique_ptr<CWnd> madeWindow; ///< the window object CResize made, if any
};

/// The layout rule: registered controls and the size limits of their parent.
class CResize {
public:
    CResize(CWnd* parent, UINT flags);
    ~CResize();
    CResize(const CResize&) = delete;
    CResize& operator=(const CResize&) = delete;

    /// Registers control `controlId`, or adds the factors to those of the control already
    /// registered with that id.
    void SetControl(int controlId, const float factors[4]);
    /// Records the layout rectangle and minimum size, sets clipping and creates the size grip.
    void Initialize();
    /// Lays out every control for the parent's client size and the scroll offset.
    void Resize(const POINT* scrollOffset);
    void GetMinMaxInfo(MINMAXINFO* info);
    /// Remembers `rect` (the parent's client coordinates) as the layout rectangle of the
    /// registered control `window`, after the control was moved by other means; false when it
    /// is not registered.
    bool SetControlRect(HWND window, const RECT& rect);

protected:
    CPoint m_origin{0, 0};
    CWnd* m_parent = nullptr;
    UINT m_flags = 0;
    std::vector<std::unique_ptr<CItem>> m_items;
    RECT m_layout{0, 0, 0, 0};
    int m_minWidth = 0, m_minHeight = 0;
    int m_maxWidth = 0, m_maxHeight = 0;
    CStatic m_grip;
    HBITMAP m_gripBitmap = nullptr; ///< the system's size-grip bitmap
};

/// The resizable dialog: layout, scroll bars, size limits and one light background colour.
class CResizeDialog : public CDialog, public CResize {
public:
    CResizeDialog(UINT templateId, CWnd* parent, UINT flags);
    ~CResizeDialog() override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    /// The dialog's own background and its statics take the background colour.
    LRESULT OnCtlColorMessage(WPARAM wParam, LPARAM lParam);
    /// Sets one bar for the client and full extents; answers how far the contents must move.
    int UpdateScrollBar(int bar, int clientExtent, int virtualExtent, int& page, int& position);

    int m_pageSize[2] = {0, 0};    ///< horizontal, vertical
    int m_virtualSize[2] = {0, 0}; ///< width, height of the full layout
    CPoint m_scrollPos{0, 0};
    RECT m_initialRect{0, 0, 0, 0};
    COLORREF m_background = 0x00EAE6E3;
    CBrush m_backgroundBrush;

    DECLARE_MESSAGE_MAP()

private:
    void Scroll(int bar, UINT code);
};
