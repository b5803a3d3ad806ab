// The C++ face of a window: one CWnd per HWND (permanent when the program made or attached it,
// temporary when FromHandle made it), message maps, and the HWND functions programs call.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/window/CRect.h"
#include "platform/mfc/window/MessageMap.h"
#include "platform/mfc/window/Messages.h"
#include "platform/ui/UiDriver.h"

// The wide names, as programs write them without the W; defined before the classes so that
// member functions of the same names get the same spelling.
#define SendMessage SendMessageW
#define PostMessage PostMessageW
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define CreateWindowEx CreateWindowExW
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
#define GetClassName GetClassNameW
#define SetDlgItemText SetDlgItemTextW
#define GetDlgItemText GetDlgItemTextW
#define SendDlgItemMessage SendDlgItemMessageW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define RegisterWindowMessage RegisterWindowMessageW
#define IsDialogMessage IsDialogMessageW
#define CreateFontIndirect CreateFontIndirectW

#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

class CFont;
class CDC;
class CDataExchange;
struct LOGFONTW;
struct SCROLLINFO;

/// A window: state lives in the platform's window table, behaviour in the message map.
class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    /// Destroys the window if it still exists.
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    operator HWND() const { return m_hWnd; }
    /// The handle, or null when called on a null object (as callers expect).
    HWND GetSafeHwnd() const;

    // ---- creation and destruction ----
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id, void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    /// Called after the last message (WM_NCDESTROY); the default does nothing, classes that
    /// own themselves delete `this` here.
    virtual void PostNcDestroy();

    // ---- handle map ----
    /// Makes this the permanent object of `hwnd` (messages do not pass through it).
    BOOL Attach(HWND hwnd);
    HWND Detach();
    /// Makes this the permanent object of `hwnd` and routes its messages through the map.
    BOOL SubclassWindow(HWND hwnd);
    /// Called when SubclassWindow makes this the object of an existing window, before any of
    /// its messages; the default does nothing.
    virtual void PreSubclassWindow();
    /// SubclassWindow on the child `id` of `parent`.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    /// The object of `hwnd`: its permanent object, else a temporary one kept while the window
    /// lives; null for an invalid handle.
    static CWnd* FromHandle(HWND hwnd);
    /// The permanent object of `hwnd`, or null.
    static CWnd* FromHandlePermanent(HWND hwnd);

    // ---- messages ----
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    /// The message handling of this object: the message map, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Looks the message up in the message maps; FALSE when no entry handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    /// The window class's own handling.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    /// Offered a notification this control sent to its parent before the parent sees it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    /// Offered keyboard and mouse input before it is dispatched; TRUE swallows it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    /// Offers `msg` to PreTranslateMessage of the window it targets and its parents up to this.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);
    /// Handles Tab, Enter, Escape and arrow keys the way dialogs do.
    BOOL IsDialogMessage(MSG* msg);

    // ---- family ----
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetWindow(UINT command) const;
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* window) const;
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* control, BOOL previous = FALSE) const;
    int GetClassName(LPWSTR buffer, int bufferMax) const;

    // ---- text ----
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int bufferMax) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, LPCWSTR text);
    int GetDlgItemText(int id, LPWSTR buffer, int bufferMax) const;
    int GetDlgItemText(int id, CString& text) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // ---- state and geometry ----
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void UpdateWindow();
    HICON SetIcon(HICON icon, BOOL big);
    /// Centres the window over its owner (or `alternateOwner`), or on the screen without one.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void SetRedraw(BOOL redraw = TRUE);
    BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr, UINT flags = 0);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    /// Sends the message to every child and, when `deep`, to their children too.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);
    /// A message box owned by this window, through the UI driver; the caption defaults to the
    /// module's application name.
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
    /// The message the current window procedure is handling.
    static const MSG* GetCurrentMessage();
    HICON GetIcon(BOOL big) const;

    // ---- scroll bars (SB_HORZ, SB_VERT) ----
    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = 0x17) const;
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int position, BOOL redraw = TRUE);
    void SetScrollRange(int bar, int minimum, int maximum, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minimum, int* maximum) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE);
    /// Moves the children by (dx, dy).
    void ScrollWindow(int dx, int dy, LPCRECT rect = nullptr, LPCRECT clip = nullptr);

    // ---- window region (Drawing.h) ----
    int SetWindowRgn(HRGN region, BOOL redraw);
    int GetWindowRgn(HRGN region) const;

    // ---- focus, capture, timers ----
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    static CWnd* GetActiveWindow();
    CWnd* SetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();
    static CWnd* GetDesktopWindow();
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc);
    BOOL KillTimer(UINT_PTR id);

    // ---- dialog data exchange ----
    /// Runs DoDataExchange: TRUE reads the controls into members (validating), FALSE fills
    /// the controls. FALSE when a value failed; the failing control then has the focus.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // ---- default message handlers a derived class may call ----
    int OnCreate(LPCREATESTRUCT create) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnNcDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnSize(UINT type, int cx, int cy) { Default(); }
    void OnMove(int x, int y) { Default(); }
    void OnTimer(UINT_PTR id) { Default(); }
    void OnShowWindow(BOOL show, UINT status) { Default(); }
    void OnEnable(BOOL enable) { Default(); }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) { Default(); }
    void OnPaint() { Default(); }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) { Default(); }
    void OnKeyUp(UINT key, UINT repeat, UINT flags) { Default(); }
    void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
    void OnLButtonDown(UINT flags, CPoint point) { Default(); }
    void OnLButtonUp(UINT flags, CPoint point) { Default(); }
    void OnLButtonDblClk(UINT flags, CPoint point) { Default(); }
    void OnRButtonDown(UINT flags, CPoint point) { Default(); }
    void OnRButtonUp(UINT flags, CPoint point) { Default(); }
    void OnMouseMove(UINT flags, CPoint point) { Default(); }
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) { return static_cast<BOOL>(Default()); }
    void OnSetFocus(CWnd* oldWnd) { Default(); }
    void OnKillFocus(CWnd* newWnd) { Default(); }
    void OnCaptureChanged(CWnd* wnd) { Default(); }
    /// Offers the scroll message back to the control that sent it, else the default handling.
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnContextMenu(CWnd* wnd, CPoint point) { Default(); }
    void OnGetMinMaxInfo(MINMAXINFO* info) { Default(); }
    BOOL OnHelpInfo(HELPINFO* info) { return static_cast<BOOL>(Default()); }
    BOOL OnEraseBkgnd(CDC* dc) { return static_cast<BOOL>(Default()); }
    void OnWindowPosChanged(WINDOWPOS* position) { Default(); }

protected:
    /// Runs DefWindowProc on the message being handled.
    LRESULT Default();
    /// Offers the message being handled to the permanent object of `child`; TRUE when it took it.
    BOOL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    BOOL FindAndCall(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result,
                     bool reflected);
};

/// A scroll bar; only the handler signatures name it so far.
class CScrollBar : public CWnd {};

/// A font object. Fonts it creates itself are deleted with it; FromHandle objects only name a
/// handle someone else owns.
class CFont {
public:
    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    HFONT m_hObject = nullptr;
    operator HFONT() const { return m_hObject; }
    HFONT GetSafeHandle() const { return m_hObject; }
    /// The font object of a handle (kept for the process's lifetime, one per handle).
    static CFont* FromHandle(HFONT font);
    /// A font of `pointSize` tenths of a point at 96 DPI; FALSE when this object holds a font.
    BOOL CreatePointFont(int pointSize, LPCWSTR face, class CDC* dc = nullptr);
    BOOL CreateFontIndirect(const LOGFONTW* font);
    int GetLogFont(LOGFONTW* font) const;
    /// Deletes the font this object created; a borrowed handle is only forgotten.
    BOOL DeleteObject();

private:
    bool owned_ = false;
};

// ---- the HWND functions ----
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU idOrMenu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetDlgItem(HWND hwnd, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT command);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetDesktopWindow();
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int bufferMax);
int GetWindowTextLengthW(HWND hwnd);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int bufferMax);
BOOL SetDlgItemTextW(HWND hwnd, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND hwnd, int id, LPWSTR buffer, int bufferMax);
BOOL SetDlgItemInt(HWND hwnd, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND hwnd, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessageW(HWND hwnd, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND hwnd, int id, UINT check);
UINT IsDlgButtonChecked(HWND hwnd, int id);
BOOL CheckRadioButton(HWND hwnd, int firstId, int lastId, int checkId);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
/// The mouse position in screen coordinates: where the last driven mouse message happened.
BOOL GetCursorPos(LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR refData);
BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id, DWORD_PTR* refData);
BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, UINT_PTR id);
LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/// Registers a window class by name with its default procedure; FALSE when the name is taken.
BOOL KvRegisterWindowClass(LPCWSTR className, WNDPROC proc);

typedef WORD ATOM;
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800

/// A window class description for RegisterClassW.
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
typedef WNDCLASSW WNDCLASS;
/// Registers a program's window class; 0 when the name is taken or the description is incomplete.
ATOM RegisterClassW(const WNDCLASSW* description);
#define RegisterClass RegisterClassW
/// The name of a window class with these styles and handles, registered on first request with
/// the default window procedure; the same arguments give the same name.
LPCWSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
/// A unique message number for `name` (the same name gives the same number), 0xC000..0xFFFF.
UINT RegisterWindowMessageW(LPCWSTR name);
/// The key state the driver's input left: bit 15 set while down, bit 0 toggles.
SHORT GetKeyState(int virtualKey);
