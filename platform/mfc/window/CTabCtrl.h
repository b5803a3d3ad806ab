// Tab controls: a row of tabs over a display area; clicks change the selection with the
// TCN_SELCHANGING / TCN_SELCHANGE notifications, and owner-drawn tabs are drawn by the owner.
#pragma once

#include "platform/mfc/window/CWnd.h"

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
#define TCS_FIXEDWIDTH 0x0400
#define TCS_OWNERDRAWFIXED 0x2000
#define TCN_FIRST (0u - 550u)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

/// One tab (TCM_INSERTITEMW, TCM_GETITEMW, TCM_SETITEMW).
struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
typedef TCITEMW TCITEM;

/// A tab control ("SysTabControl32"): tabs 24 pixels high, as wide as their text plus the
/// padding (6 pixels a side) unless a fixed item size is set.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    LONG InsertItem(int item, LPCWSTR text);
    LONG InsertItem(int item, TCITEMW* description);
    BOOL GetItem(int item, TCITEMW* description) const;
    BOOL SetItem(int item, TCITEMW* description);
    BOOL DeleteItem(int item);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    int SetCurSel(int item);
    BOOL GetItemRect(int item, LPRECT rect) const;
    /// Display area from window area (`larger` FALSE) or the reverse.
    void AdjustRect(BOOL larger, LPRECT rect);
    CSize SetItemSize(CSize size);
    void SetPadding(CSize size);
    /// Owner-drawn tabs (TCS_OWNERDRAWFIXED) are drawn here; the default does nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
