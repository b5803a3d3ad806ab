// Static texts and pictures ("Static" window class).
#pragma once

#include "platform/mfc/window/CWnd.h"

/// A static control: a text or, with SS_BITMAP, an image handle.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)

public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};
