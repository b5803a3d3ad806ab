// Message maps: a static table of handlers per class, chained to the base class's table.
// Each entry carries a small thunk that unpacks the message and calls the member, so the
// handler signatures are checked by the compiler.
#pragma once

#include "platform/mfc/window/CRect.h"
#include "platform/mfc/window/Messages.h"

class CWnd;
class CScrollBar;

namespace kv::wnd {

/// One message on its way to a handler; the thunk stores the handler's result in `result`.
struct MsgCall {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

/// Unpacks `call` and runs the handler on `self`; FALSE when the handler declined it.
using MsgThunk = BOOL (*)(CWnd* self, MsgCall& call);

/// Which part of the message an entry matches.
enum class MatchKind : unsigned char {
    Message,    ///< any message with this number
    Command,    ///< WM_COMMAND with this notification code and control id range
    Notify,     ///< WM_NOTIFY with this code and control id range
    Reflected,  ///< a reflected message (WM_REFLECT_BASE + number), any code
    ReflectCmd, ///< a reflected WM_COMMAND with this code
    ReflectNfy, ///< a reflected WM_NOTIFY with this code
    Registered, ///< a message number registered at run time (`registered` points at it)
};

} // namespace kv::wnd

/// One handler of a message map.
struct AFX_MSGMAP_ENTRY {
    kv::wnd::MatchKind kind;
    UINT message;
    UINT code;
    UINT firstId;
    UINT lastId;
    const UINT* registered;
    kv::wnd::MsgThunk thunk; ///< null ends the table
};

/// A class's table and the way to its base class's table.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*base)();
    const AFX_MSGMAP_ENTRY* entries;
};

#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                                      \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                                        \
        [[maybe_unused]] typedef theClass ThisClass;                                                         \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY entries[] = {

/// The map of a class template `theClass<typeName>`, whose base class `baseClass` may depend on
/// `typeName`; closed by END_MESSAGE_MAP.
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, typeName, baseClass)                                            \
    template <typename typeName> const AFX_MSGMAP* theClass<typeName>::GetMessageMap() const {               \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    template <typename typeName> const AFX_MSGMAP* theClass<typeName>::GetThisMessageMap() {                 \
        typedef theClass<typeName> ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                                    \
    { kv::wnd::MatchKind::Message, 0, 0, 0, 0, nullptr, nullptr }                                            \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};                           \
    return &map;                                                                                             \
    }

// ---- building blocks ----
#define KV_MSG_ENTRY(msg, body)                                                                              \
    {kv::wnd::MatchKind::Message, msg, 0, 0, 0, nullptr, [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {     \
         ThisClass* self = static_cast<ThisClass*>(kvSelf);                                                  \
         (void)self;                                                                                         \
         body;                                                                                               \
         return TRUE;                                                                                        \
     }},
#define KV_SELF_FROM(hwndExpr) CWnd::FromHandle(reinterpret_cast<HWND>(hwndExpr))

// ---- window messages ----
#define ON_WM_CREATE()                                                                                       \
    KV_MSG_ENTRY(WM_CREATE, c.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c.lParam)))
#define ON_WM_DESTROY() KV_MSG_ENTRY(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() KV_MSG_ENTRY(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() KV_MSG_ENTRY(WM_CLOSE, self->OnClose())
#define ON_WM_SIZE()                                                                                         \
    KV_MSG_ENTRY(WM_SIZE,                                                                                    \
                 self->OnSize(static_cast<UINT>(c.wParam), GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)))
#define ON_WM_MOVE() KV_MSG_ENTRY(WM_MOVE, self->OnMove(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)))
#define ON_WM_TIMER() KV_MSG_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(c.wParam)))
#define ON_WM_SHOWWINDOW()                                                                                   \
    KV_MSG_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)))
#define ON_WM_ENABLE() KV_MSG_ENTRY(WM_ENABLE, self->OnEnable(static_cast<BOOL>(c.wParam)))
#define ON_WM_ACTIVATE()                                                                                     \
    KV_MSG_ENTRY(WM_ACTIVATE,                                                                                \
                 self->OnActivate(LOWORD(c.wParam), KV_SELF_FROM(c.lParam), HIWORD(c.wParam) != 0))
#define ON_WM_PAINT() KV_MSG_ENTRY(WM_PAINT, self->OnPaint())
#define KV_KEY_ENTRY(msg, fn)                                                                                \
    KV_MSG_ENTRY(msg, self->fn(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam)))
#define ON_WM_KEYDOWN() KV_KEY_ENTRY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() KV_KEY_ENTRY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() KV_KEY_ENTRY(WM_CHAR, OnChar)
#define KV_MOUSE_ENTRY(msg, fn) KV_MSG_ENTRY(msg, self->fn(static_cast<UINT>(c.wParam), CPoint(c.lParam)))
#define ON_WM_LBUTTONDOWN() KV_MOUSE_ENTRY(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() KV_MOUSE_ENTRY(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() KV_MOUSE_ENTRY(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() KV_MOUSE_ENTRY(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() KV_MOUSE_ENTRY(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() KV_MOUSE_ENTRY(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_MOUSEWHEEL()                                                                                   \
    KV_MSG_ENTRY(WM_MOUSEWHEEL,                                                                              \
                 c.result = self->OnMouseWheel(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)),       \
                                               CPoint(c.lParam)))
#define ON_WM_SETFOCUS() KV_MSG_ENTRY(WM_SETFOCUS, self->OnSetFocus(KV_SELF_FROM(c.wParam)))
#define ON_WM_KILLFOCUS() KV_MSG_ENTRY(WM_KILLFOCUS, self->OnKillFocus(KV_SELF_FROM(c.wParam)))
#define ON_WM_CAPTURECHANGED() KV_MSG_ENTRY(WM_CAPTURECHANGED, self->OnCaptureChanged(KV_SELF_FROM(c.lParam)))
#define ON_WM_HSCROLL()                                                                                      \
    KV_MSG_ENTRY(WM_HSCROLL, self->OnHScroll(LOWORD(c.wParam), HIWORD(c.wParam),                             \
                                             reinterpret_cast<CScrollBar*>(KV_SELF_FROM(c.lParam))))
#define ON_WM_VSCROLL()                                                                                      \
    KV_MSG_ENTRY(WM_VSCROLL, self->OnVScroll(LOWORD(c.wParam), HIWORD(c.wParam),                             \
                                             reinterpret_cast<CScrollBar*>(KV_SELF_FROM(c.lParam))))
#define ON_WM_CONTEXTMENU()                                                                                  \
    KV_MSG_ENTRY(WM_CONTEXTMENU, self->OnContextMenu(KV_SELF_FROM(c.wParam), CPoint(c.lParam)))
#define ON_WM_GETMINMAXINFO()                                                                                \
    KV_MSG_ENTRY(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(c.lParam)))
#define ON_WM_HELPINFO()                                                                                     \
    KV_MSG_ENTRY(WM_HELP, c.result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(c.lParam)))

#define ON_WM_ERASEBKGND()                                                                                   \
    KV_MSG_ENTRY(WM_ERASEBKGND,                                                                              \
                 c.result = self->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(c.wParam))))
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    KV_MSG_ENTRY(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(c.lParam)))

/// `LRESULT fn(WPARAM, LPARAM)` for message `msg`.
#define ON_MESSAGE(msg, fn) KV_MSG_ENTRY(msg, c.result = self->fn(c.wParam, c.lParam))
/// `LRESULT fn(WPARAM, LPARAM)` for a message number held in the variable `var`.
#define ON_REGISTERED_MESSAGE(var, fn)                                                                       \
    {kv::wnd::MatchKind::Registered, 0, 0, 0, 0, &var, [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {       \
         c.result = static_cast<ThisClass*>(kvSelf)->fn(c.wParam, c.lParam);                                 \
         return TRUE;                                                                                        \
     }},

// ---- commands and control notifications (WM_COMMAND) ----
#define KV_COMMAND_ENTRY(code, first, last, body)                                                            \
    {kv::wnd::MatchKind::Command,                                                                            \
     WM_COMMAND,                                                                                             \
     static_cast<UINT>(code),                                                                                \
     static_cast<UINT>(first),                                                                               \
     static_cast<UINT>(last),                                                                                \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         ThisClass* self = static_cast<ThisClass*>(kvSelf);                                                  \
         (void)self;                                                                                         \
         body;                                                                                               \
         return TRUE;                                                                                        \
     }},
/// `void fn()` for command `id`.
#define ON_COMMAND(id, fn) KV_COMMAND_ENTRY(0, id, id, self->fn())
/// `void fn(UINT id)` for commands `first`..`last`.
#define ON_COMMAND_RANGE(first, last, fn) KV_COMMAND_ENTRY(0, first, last, self->fn(LOWORD(c.wParam)))
/// `void fn(CCmdUI*)`: sets the state of command `id` when a bar or menu asks (CToolBar.h).
#define ON_UPDATE_COMMAND_UI(id, fn)                                                                         \
    KV_COMMAND_ENTRY(0xFFFF, id, id, self->fn(reinterpret_cast<CCmdUI*>(c.lParam)))
/// `void fn()` for notification `code` from control `id`.
#define ON_CONTROL(code, id, fn) KV_COMMAND_ENTRY(code, id, id, self->fn())
/// `void fn(UINT id)` for notification `code` from controls `first`..`last`.
#define ON_CONTROL_RANGE(code, first, last, fn)                                                              \
    KV_COMMAND_ENTRY(code, first, last, self->fn(LOWORD(c.wParam)))
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)

// ---- WM_NOTIFY ----
/// `void fn(NMHDR*, LRESULT*)` for notification `code` from control `id`.
#define ON_NOTIFY(code, id, fn)                                                                              \
    {kv::wnd::MatchKind::Notify,                                                                             \
     WM_NOTIFY,                                                                                              \
     static_cast<UINT>(code),                                                                                \
     static_cast<UINT>(id),                                                                                  \
     static_cast<UINT>(id),                                                                                  \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         static_cast<ThisClass*>(kvSelf)->fn(reinterpret_cast<NMHDR*>(c.lParam), &c.result);                 \
         return TRUE;                                                                                        \
     }},
/// `void fn(UINT id, NMHDR*, LRESULT*)` for notification `code` from controls `first`..`last`.
#define ON_NOTIFY_RANGE(code, first, last, fn)                                                               \
    {kv::wnd::MatchKind::Notify,                                                                             \
     WM_NOTIFY,                                                                                              \
     static_cast<UINT>(code),                                                                                \
     static_cast<UINT>(first),                                                                               \
     static_cast<UINT>(last),                                                                                \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         NMHDR* header = reinterpret_cast<NMHDR*>(c.lParam);                                                 \
         static_cast<ThisClass*>(kvSelf)->fn(static_cast<UINT>(header->idFrom), header, &c.result);          \
         return TRUE;                                                                                        \
     }},

// ---- reflection: the control handles what it sent to its parent ----
/// `void fn(NMHDR*, LRESULT*)`; the parent does not see the notification.
#define ON_NOTIFY_REFLECT(code, fn)                                                                          \
    {kv::wnd::MatchKind::ReflectNfy,                                                                         \
     WM_NOTIFY,                                                                                              \
     static_cast<UINT>(code),                                                                                \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         static_cast<ThisClass*>(kvSelf)->fn(reinterpret_cast<NMHDR*>(c.lParam), &c.result);                 \
         return TRUE;                                                                                        \
     }},
/// `BOOL fn(NMHDR*, LRESULT*)`; the parent sees the notification too unless fn returns TRUE.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                       \
    {kv::wnd::MatchKind::ReflectNfy,                                                                         \
     WM_NOTIFY,                                                                                              \
     static_cast<UINT>(code),                                                                                \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         return static_cast<ThisClass*>(kvSelf)->fn(reinterpret_cast<NMHDR*>(c.lParam), &c.result);          \
     }},
/// `void fn()`; the parent does not see the notification.
#define ON_CONTROL_REFLECT(code, fn)                                                                         \
    {kv::wnd::MatchKind::ReflectCmd,                                                                         \
     WM_COMMAND,                                                                                             \
     static_cast<UINT>(code),                                                                                \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall&) -> BOOL {                                                           \
         static_cast<ThisClass*>(kvSelf)->fn();                                                              \
         return TRUE;                                                                                        \
     }},
/// `BOOL fn()`; the parent sees the notification too unless fn returns TRUE.
#define ON_CONTROL_REFLECT_EX(code, fn)                                                                      \
    {kv::wnd::MatchKind::ReflectCmd,                                                                         \
     WM_COMMAND,                                                                                             \
     static_cast<UINT>(code),                                                                                \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall&) -> BOOL { return static_cast<ThisClass*>(kvSelf)->fn(); }},
/// `LRESULT fn(WPARAM, LPARAM)` for a message the control sent to its parent (scroll, colour,
/// owner draw); handling it keeps the parent from seeing it.
#define ON_REFLECTED_MESSAGE(msg, fn)                                                                        \
    {kv::wnd::MatchKind::Reflected, msg, 0, 0, 0, nullptr, [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {   \
         c.result = static_cast<ThisClass*>(kvSelf)->fn(c.wParam, c.lParam);                                 \
         return TRUE;                                                                                        \
     }},
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    {kv::wnd::MatchKind::Reflected,                                                                          \
     WM_HSCROLL,                                                                                             \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         static_cast<ThisClass*>(kvSelf)->HScroll(LOWORD(c.wParam), HIWORD(c.wParam));                       \
         return TRUE;                                                                                        \
     }},
#define ON_WM_VSCROLL_REFLECT()                                                                              \
    {kv::wnd::MatchKind::Reflected,                                                                          \
     WM_VSCROLL,                                                                                             \
     0,                                                                                                      \
     0,                                                                                                      \
     0,                                                                                                      \
     nullptr,                                                                                                \
     [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {                                                         \
         static_cast<ThisClass*>(kvSelf)->VScroll(LOWORD(c.wParam), HIWORD(c.wParam));                       \
         return TRUE;                                                                                        \
     }},

/// `HBRUSH fn(CDC*, UINT ctlColor)` for the colour requests the control sends its parent; a null
/// brush leaves the request to the parent's default handling.
#define KV_CTLCOLOR_REFLECT_ENTRY(msg, kind)                                                                 \
    {kv::wnd::MatchKind::Reflected, msg, 0, 0, 0, nullptr, [](CWnd* kvSelf, kv::wnd::MsgCall& c) -> BOOL {   \
         HBRUSH brush = static_cast<ThisClass*>(kvSelf)->CtlColor(                                           \
             CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)), kind);                                        \
         c.result = reinterpret_cast<LRESULT>(brush);                                                        \
         return brush != nullptr;                                                                            \
     }},
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    KV_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)                                                \
    KV_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)                                          \
    KV_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORBTN, CTLCOLOR_BTN)                                                  \
    KV_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)                                            \
    KV_CTLCOLOR_REFLECT_ENTRY(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR)
