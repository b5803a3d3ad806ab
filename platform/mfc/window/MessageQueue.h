// The process's message queue and pump. Nothing here waits: an empty queue asks the UI driver
// for scripted input and, when there is none, ends the caller's loop.
#pragma once

#include "platform/mfc/window/Messages.h"

#include <string>

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
/// The next message for `hwnd` (and its children) or any window when null. On an empty queue
/// it asks the UI driver for input; when there is none it releases a mouse capture (so drag
/// loops end) or answers WM_QUIT and returns 0, so a local loop always ends.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
/// Posts WM_CHAR for key-downs of keys that type a character.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
DWORD GetCurrentThreadId();

#define PeekMessage PeekMessageW
#define GetMessage GetMessageW
#define DispatchMessage DispatchMessageW
#define PostThreadMessage PostThreadMessageW
#define IsDialogMessage IsDialogMessageW

/// One turn of the pump: gets a message, offers it to PreTranslateMessage, then translates
/// and dispatches it. FALSE when the loop should end (WM_QUIT or nothing left to do).
BOOL AfxPumpMessage();

namespace kv::wnd {

/// Advances virtual time and posts WM_TIMER for each timer that became due (once per timer,
/// as Windows coalesces them). Timers never fire without it.
void AdvanceTime(UINT milliseconds);
/// Virtual milliseconds since the process started.
ULONGLONG Now();
/// Offers input to the thread hooks (Hooks.h), the pre-translation chain and the dialog
/// manager, then dispatches it: the path every key and click from the UI driver takes.
void DeliverInput(MSG& msg);
/// Delivers every queued message for `hwnd` and its children (all messages when null)
/// without asking the driver. Returns FALSE when WM_QUIT was found (it stays queued).
BOOL DrainMessages(HWND hwnd);
/// A pump point: applies the UI driver's input for this pump, if any.
void PumpPoint();
/// Number of queued messages (tests).
size_t QueuedCount();
/// Empties the queue, stops all timers and resets virtual time and the quit flag (tests).
void ResetQueueForTests();

} // namespace kv::wnd
