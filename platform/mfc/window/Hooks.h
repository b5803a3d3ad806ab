// Thread hooks: the keyboard hook and the message-retrieval hook of the one user-interface
// thread. The pump runs them on the input it delivers (the UI driver's keys and mouse moves);
// there is no real keyboard, so nothing else reaches them.
#pragma once

#include "platform/mfc/window/Messages.h"

#define WH_KEYBOARD 2
#define WH_GETMESSAGE 3
#define HC_ACTION 0
/// Flags in the high word of a keyboard hook's lParam.
#define KF_EXTENDED 0x0100
#define KF_DLGMODE 0x0800
#define KF_MENUMODE 0x1000
#define KF_ALTDOWN 0x2000
#define KF_REPEAT 0x4000
#define KF_UP 0x8000
#define ERROR_INVALID_HOOK_HANDLE 1404L
#define ERROR_INVALID_HOOK_FILTER 1426L

typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

/// Installs `proc` at the head of the `kind` chain (WH_KEYBOARD or WH_GETMESSAGE) of the current
/// thread (`threadId` 0 or GetCurrentThreadId; `module` is not needed). Null, with the last error
/// set, for another kind, another thread or a null procedure.
HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
/// Takes the hook out of its chain; FALSE (ERROR_INVALID_HOOK_HANDLE) for an unknown handle. A
/// hook may remove itself or others while it runs.
BOOL UnhookWindowsHookEx(HHOOK hook);
/// Calls the hooks installed before `hook` in its chain; 0 at the end of the chain.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

#define SetWindowsHookEx SetWindowsHookExW

namespace kv::wnd {

/// What the pump does with input before anything else sees it: the keyboard hooks for key
/// downs and ups (wParam the virtual key, lParam the key's flags; a non-zero answer discards the
/// key), then the message hooks (wParam PM_REMOVE, lParam the MSG, which they may change). False
/// when the input was discarded or became WM_NULL.
bool RunInputHooks(MSG& msg);
/// Removes every hook (tests).
void RemoveAllHooks();

} // namespace kv::wnd
