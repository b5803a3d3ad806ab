// Icons: the system's standard icons and the icon pictures of a module's resource library (its
// "icons" section). An icon is its picture at the size it was asked for, behind a handle from
// one table, so a stale or foreign handle is refused instead of followed. The standard icons
// are shared and never freed.
#pragma once

#include "platform/base/WinTypes.h"

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

#define IMAGE_ICON 1

/// With a null instance, the standard icon an IDI_ name gives (the system's icon size); else icon
/// resource `name` (MAKEINTRESOURCEW(id)) of `instance` at its picture's size. Null when missing.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
/// Frees an icon made from a resource; a standard icon stays (TRUE), an unknown handle FALSE.
BOOL DestroyIcon(HICON icon);

namespace kv::gdi {

/// What an icon handle stands for.
struct IconDetails {
    int width = 0;
    int height = 0;
    UINT id = 0;           ///< the resource id, or the standard icon's IDI_ number
    bool standard = false; ///< one of the system's standard icons (no picture of its own here)
};
/// False for a handle that is no live icon.
bool GetIconDetails(HICON icon, IconDetails* details);
/// The colour of a resource icon at (x, y) from the top left as 0x00BBGGRR; 0 outside, for a
/// standard icon or a bad handle.
COLORREF GetIconPixel(HICON icon, int x, int y);

namespace detail {
/// LoadImageW's IMAGE_ICON branch: the resource's picture scaled to cx by cy (0 for the picture's
/// own width or height).
HICON LoadIconImage(HINSTANCE instance, LPCWSTR name, int cx, int cy);
} // namespace detail

} // namespace kv::gdi
