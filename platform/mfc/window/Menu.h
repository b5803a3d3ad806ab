// Menus: menu handles holding text items, separators and submenus, a window's menu bar, MFC's
// CMenu over a handle, and the program's main frame window that shows the host's menu bar.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#define MF_STRING 0x0000u
#define MF_BYCOMMAND 0x0000u
#define MF_POPUP 0x0010u
#define MF_SEPARATOR 0x0800u
#define MF_BYPOSITION 0x0400u
#define MF_GRAYED 0x0001u
#define MF_DISABLED 0x0002u
#define MF_CHECKED 0x0008u

#define TPM_LEFTALIGN 0x0000u
#define TPM_RIGHTBUTTON 0x0002u
#define TPM_NONOTIFY 0x0080u
#define TPM_RETURNCMD 0x0100u

HMENU CreateMenu();
HMENU CreatePopupMenu();
/// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
/// Appends an item: `idOrPopup` is the command id, or the submenu handle with MF_POPUP (the menu
/// then owns the submenu); MF_SEPARATOR adds a separator.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
/// -1 for a handle that is not a menu.
int GetMenuItemCount(HMENU menu);
/// Copies the text of item `item` (a position with MF_BYPOSITION, else a command id) into
/// `buffer` (cut to `maxCount` - 1 characters); answers the characters copied, or the text's
/// length when `buffer` is null. 0 for a missing item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags);
/// The submenu at `position`, null when that item has none.
HMENU GetSubMenu(HMENU menu, int position);
/// Builds menu resource `name` (an integer id) of `instance`; null when the module has none.
/// The caller destroys it (DestroyMenu).
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
/// Takes item `item` (a position with MF_BYPOSITION, else a command id) out of the menu,
/// destroying its submenu.
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
/// Shows the popup menu and lets the user pick: the UI driver answers the request (kind menu,
/// the id of the menu resource it came from). A command the menu does not offer (absent,
/// grayed or disabled) counts as no pick and is reported. With TPM_RETURNCMD the command id
/// (0 for none) is returned; otherwise the pick reaches `owner` as WM_COMMAND before the call
/// returns, and the result is nonzero.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
/// The window's menu bar, null without one.
HMENU GetMenu(HWND window);
/// Gives the window `menu` as its menu bar (the window owns it, the previous one is destroyed).
BOOL SetMenu(HWND window, HMENU menu);

/// A menu handle seen through MFC.
class CWnd;

class CMenu {
public:
    CMenu() = default;
    explicit CMenu(HMENU menu) : m_hMenu(menu) {}
    /// A menu this wrapper loaded is destroyed with it.
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    /// Loads menu resource `id` from the current resource handle.
    BOOL LoadMenu(UINT id);
    BOOL DestroyMenu();
    BOOL DeleteMenu(UINT item, UINT flags) { return ::DeleteMenu(m_hMenu, item, flags); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) const;
    /// A wrapper of `menu` that lives as long as the menu's wrapper table (the process); null for null.
    static CMenu* FromHandle(HMENU menu);
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    int GetMenuString(UINT item, CString& text, UINT flags) const;
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    HMENU GetSafeHmenu() const { return this ? m_hMenu : nullptr; }

    HMENU m_hMenu = nullptr;

private:
    bool m_owned = false;
};

namespace kv::wnd {

/// The program's main frame window, made on the first call; AfxGetMainWnd answers it when no
/// application has a main window of its own.
HWND MainFrameWindow();
/// The main frame window when it has been made, else null.
HWND ExistingMainFrameWindow();

} // namespace kv::wnd
