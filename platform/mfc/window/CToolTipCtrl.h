// Tool tips: a pop-up window that shows a tool's text while the mouse rests on the tool.
#pragma once

#include "platform/mfc/window/CWnd.h"

#include <vector>

#ifndef LPSTR_TEXTCALLBACKW
/// A tool whose text its owner gives each time the tip shows (TTN_NEEDTEXTW).
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1)))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
#endif

/// A tool-tip window ("tooltips_class32", a hidden pop-up owned by its parent). Tools are child
/// windows (the whole window) or rectangles of them. The parent relays its mouse messages
/// (RelayEvent, from PreTranslateMessage): a move onto a tool shows the tip at once below the
/// cursor (there is no hover delay here), a move off every tool, a button press or a key hides
/// it. The text is the tool's own or, for LPSTR_TEXTCALLBACK, the parent's answer to
/// TTN_NEEDTEXTW; it wraps at blanks to the maximum tip width when one is set, measured in the
/// tip's font (SetFont) when it has one.
class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    /// `rect` (client coordinates of `window`) with a non-zero `id` makes a rectangle tool;
    /// without it the tool is the whole window. FALSE without a window.
    BOOL AddTool(CWnd* window, LPCWSTR text = LPSTR_TEXTCALLBACKW, LPCRECT rect = nullptr, UINT_PTR id = 0);
    /// The text of string `textId` of the current resource module.
    BOOL AddTool(CWnd* window, UINT textId, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* window, UINT_PTR id = 0);
    void UpdateTipText(LPCWSTR text, CWnd* window, UINT_PTR id = 0);
    /// An inactive control shows nothing (and hides a tip that shows).
    void Activate(BOOL activate);
    /// The width at which texts wrap (-1: none); answers the previous one.
    int SetMaxTipWidth(int width);
    int GetToolCount() const { return static_cast<int>(m_tools.size()); }
    /// Looks at a mouse or key message of the parent's windows and shows or hides the tip.
    void RelayEvent(LPMSG msg);
    /// Hides the tip.
    void Pop();
    /// The text of the tip that shows over the top-level window around `window` (a tip made for
    /// any window in it), as the user reads it; empty when none shows.
    static CString ShownTipText(HWND window);

private:
    struct Tool {
        HWND window = nullptr;
        UINT_PTR id = 0;
        bool whole = true; ///< the whole window, else `rect`
        RECT rect{};
        bool callback = false;
        CString text;
    };
    Tool* FindTool(HWND window, UINT_PTR id);
    /// The tool under screen point `point`, or null.
    const Tool* ToolAt(POINT point) const;
    CString TextOf(const Tool& tool);
    void Show(const Tool& tool, POINT cursor);

    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_maxWidth = -1;
    /// The tool whose tip shows (its window and id), or none.
    bool m_showing = false;
    HWND m_shownWindow = nullptr;
    UINT_PTR m_shownId = 0;
};
