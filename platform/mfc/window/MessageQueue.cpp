// The one process queue, virtual-time timers, the pump and the dialog keyboard manager.
#include "platform/mfc/window/MessageQueue.h"

#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/Activity.h"
#include "platform/ui/UiDriver.h"

#include <deque>
#include <map>

using kv::wnd::Find;
using kv::wnd::Window;

namespace kv::wnd {
namespace {

// A timer holds no id of its own; it is the map value under its (window, id) key. `due` is an
// absolute time on the queue's virtual clock, not a countdown.
struct Timer {
    UINT elapse;
    ULONGLONG due;
    TIMERPROC proc;
};

// Quitting is a flag beside the deque, not a queued WM_QUIT, so messages already posted are handed
// out before the loop ends. `now` moves only through AdvanceTime and goes back to zero in
// ResetQueueForTests.
struct Queue {
    std::deque<MSG> messages;
    bool quit = false;
    int quitCode = 0;
    ULONGLONG now = 0;
    std::map<std::pair<HWND, UINT_PTR>, Timer> timers;
    UINT_PTR nextThreadTimer = 1;
    CPoint lastMouse;
};

Queue& TheQueue() {
    static Queue* queue = new Queue; // outlives static windows torn down at exit
    return *queue;
}

/// Whether a queued message passes PeekMessage's window and range filters.
bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // A filter of -1 asks for thread messages alone, those with no window. A null filter lets
    // every message through to the range test.
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (msg.hwnd)
            return false;
    } else if (hwnd && !IsSelfOrDescendant(hwnd, msg.hwnd)) {
        return false;
    }
    // Zero for both bounds means no range filter. Otherwise the bounds are inclusive: 0x0100 to
    // 0x0102 takes WM_KEYDOWN, WM_KEYUP and WM_CHAR.
    if (filterMin == 0 && filterMax == 0)
        return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// Two separate blocks, 0x0100 to 0x0106 and 0x0200 to 0x020A. WM_COMMAND (0x0111) and WM_TIMER
// (0x0113) lie between them and are not input.
bool IsInput(UINT message) {
    return (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

/// Takes the first matching message, dropping those whose window has gone.
bool Take(MSG* out, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    Queue& queue = TheQueue();
    for (auto it = queue.messages.begin(); it != queue.messages.end();) {
        // Messages for destroyed windows are erased during the scan, even on a peek that removes
        // nothing. Thread messages have a null window and are spared.
        if (it->hwnd && !Find(it->hwnd)) {
            it = queue.messages.erase(it);
            continue;
        }
        if (Matches(*it, hwnd, filterMin, filterMax)) {
            *out = *it;
            if (remove)
                queue.messages.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

// Leaves the flag set; the caller decides whether the quit is consumed. Window and range filters
// play no part, so a filtered loop also learns of the quit.
bool QuitPending(MSG* out) {
    Queue& queue = TheQueue();
    if (!queue.quit)
        return false;
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, 0, {0, 0}};
    return true;
}

} // namespace

// Removes the timers only. A WM_TIMER already queued stays until Take finds that its window has
// gone, whereas KillTimer removes both.
void KillWindowTimers(HWND hwnd) {
    auto& timers = TheQueue().timers;
    std::erase_if(timers, [hwnd](const auto& entry) { return entry.first.first == hwnd; });
}

ULONGLONG Now() {
    return TheQueue().now;
}

void AdvanceTime(UINT milliseconds) {
    Queue& queue = TheQueue();
    queue.now += milliseconds;
    for (auto& [key, timer] : queue.timers) {
        if (timer.due > queue.now)
            continue;
        // The next due time counts from now, not from the missed one, so a long step yields one
        // tick. With elapse 30 set at time 0, AdvanceTime(100) posts once and the timer is next
        // due at 130. An elapse of 0 counts as 1.
        timer.due = queue.now + std::max<UINT>(timer.elapse, 1);
        // While an earlier tick of this timer is still queued, no second one is added, though the
        // due time has already moved on. A slow reader therefore sees fewer ticks, not a backlog.
        const bool pending =
            std::any_of(queue.messages.begin(), queue.messages.end(), [&, &key = key](const MSG& m) {
                return m.message == WM_TIMER && m.hwnd == key.first && m.wParam == key.second;
            });
        if (!pending)
            queue.messages.push_back(MSG{key.first,
                                         WM_TIMER,
                                         key.second,
                                         reinterpret_cast<LPARAM>(timer.proc),
                                         static_cast<DWORD>(queue.now),
                                         {0, 0}});
    }
}

size_t QueuedCount() {
    return TheQueue().messages.size();
}

// The thread-timer counter is left alone, so ids given out after a reset do not repeat earlier
// ones.
void ResetQueueForTests() {
    Queue& queue = TheQueue();
    queue.messages.clear();
    queue.timers.clear();
    queue.quit = false;
    queue.quitCode = 0;
    queue.now = 0;
}

namespace {

/// The window the user's keys go to: the active one, else the top level of the focus.
HWND FrontWindow() {
    HWND front = GetActiveWindow();
    return front ? front : TopLevel(GetFocus());
}

} // namespace

void PumpPoint() {
    // Ctrl-C is the user's Escape: the window in front, when there is one, sees the key the tools'
    // stops listen for.
    if (kv::ui::TakeStopKey())
        if (HWND front = FrontWindow(); front && Find(front))
            ApplyAction(front, {kv::ui::Action::Type::Key, 0, kv::ui::kKeyEscape, L""});
    // Fetched after the stop key has been applied, so the Escape acts before this pump's scripted
    // input.
    const std::vector<kv::ui::Action> actions = kv::ui::OnPump();
    if (actions.empty())
        return;
    // The target is chosen once for the whole batch. An action that changes the active window does
    // not redirect the ones after it.
    HWND target = FrontWindow();
    for (const kv::ui::Action& action : actions) {
        const bool mouse =
            action.type == kv::ui::Action::Type::MouseMove || action.type == kv::ui::Action::Type::MouseClick;
        if (mouse && !action.text.empty()) {
            // Mouse input names the window it lands on: a view is seldom the active window.
            HWND named = FindByCaption(action.text);
            if (!named)
                Diagnostic(L"pump mouse input dropped: no window \"" + action.text + L"\"");
            else
                ApplyAction(named, action);
            continue;
        }
        // Checked again for each action, because an earlier one may have closed the window. The
        // rest of the batch is then abandoned.
        if (!target || !Find(target)) {
            Diagnostic(L"pump input dropped: no active window");
            return;
        }
        ApplyAction(target, action);
    }
}

void DeliverInput(MSG& msg) {
    // A hook that swallows the input ends everything here: the key state is not updated either.
    if (!RunInputHooks(msg))
        return;
    // Key state is recorded before pre-translation and dispatch, so the handlers below run with
    // this key already noted.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)
        SetKeyDown(static_cast<int>(msg.wParam), true);
    else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP)
        SetKeyDown(static_cast<int>(msg.wParam), false);
    if (CWnd::WalkPreTranslateTree(nullptr, &msg))
        return;
    // The outermost dialog around the target runs the dialog keys, so a dialog embedded in
    // another dialog or in a plain frame still gets Tab, Enter and Escape.
    HWND dialog = nullptr;
    // Climbs through the parents of child windows and stops after the first window that is not a
    // child. Each dialog found replaces the last, so for an edit in a page inside a larger dialog,
    // the larger one wins.
    for (Window* window = Find(msg.hwnd); window; window = window->IsChild() ? Find(window->parent) : nullptr)
        if (IsClass(window->handle, L"#32770"))
            dialog = window->handle;
    // Both values are saved before dispatch, since the handlers may alter the message or destroy
    // the window. Find checks the saved target before WM_KEYF1 goes out.
    const bool help = msg.message == WM_KEYDOWN && msg.wParam == VK_F1;
    const HWND target = msg.hwnd;
    if (!(dialog && IsDialogMessageW(dialog, &msg))) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // As the system does, an F1 press also asks the window that had it for help.
    if (help && Find(target))
        SendMessageW(target, WM_KEYF1, 0, 0);
}

// Input takes the full DeliverInput path and the rest is dispatched directly. The quit flag is
// only read, so the caller's own loop still meets it.
BOOL DrainMessages(HWND hwnd) {
    // A window that posts to itself from its own handler would keep this loop busy for ever;
    // stop after a generous number of messages and say so.
    constexpr int kMostMessages = 100000;
    MSG msg;
    for (int delivered = 0; Take(&msg, hwnd, 0, 0, true); ++delivered) {
        if (delivered == kMostMessages) {
            Diagnostic(L"message drain stopped after " + std::to_wstring(kMostMessages) + L" messages");
            // Take has already removed this message, so it is put back at the front rather than
            // lost.
            TheQueue().messages.push_front(msg);
            break;
        }
        if (IsInput(msg.message))
            DeliverInput(msg);
        else
            DispatchMessageW(&msg);
    }
    return TheQueue().quit ? FALSE : TRUE;
}

} // namespace kv::wnd

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Find(hwnd))
        return FALSE;
    kv::wnd::Queue& queue = kv::wnd::TheQueue();
    // The time stamp is the virtual clock cut to 32 bits, so it wraps while `now` goes on
    // counting.
    queue.messages.push_back(
        MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(queue.now), queue.lastMouse});
    return TRUE;
}

BOOL PostThreadMessageW(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
    // There is a single queue, so the thread id is ignored and the message is posted without a
    // window.
    return PostMessageW(nullptr, message, wParam, lParam);
}

DWORD GetCurrentThreadId() {
    return 1;
}

// A second call before the quit is read replaces the exit code.
void PostQuitMessage(int exitCode) {
    kv::wnd::Queue& queue = kv::wnd::TheQueue();
    queue.quit = true;
    queue.quitCode = exitCode;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg)
        return FALSE;
    // Input is applied before the queue is searched, so messages it posts can be found by this
    // same call.
    kv::wnd::PumpPoint();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (kv::wnd::Take(msg, hwnd, filterMin, filterMax, remove))
        return TRUE;
    if (kv::wnd::QuitPending(msg)) {
        // A peek without PM_REMOVE leaves the quit pending, to be reported again by the next call.
        if (remove)
            kv::wnd::TheQueue().quit = false;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg)
        return FALSE;
    kv::wnd::PumpPoint();
    if (kv::wnd::Take(msg, hwnd, filterMin, filterMax, true))
        return TRUE;
    if (kv::wnd::QuitPending(msg)) {
        // One quit ends one loop. A nested loop that receives it must post it again if the outer
        // loop should end too.
        kv::wnd::TheQueue().quit = false;
        return FALSE;
    }
    // Nothing will ever arrive: end a drag with the capture release and the button-up, and any
    // other loop with a quit answer.
    if (HWND capture = GetCapture()) {
        const CPoint screen = kv::wnd::TheQueue().lastMouse;
        // The message carries the position twice: `pt` in screen coordinates and lParam in the
        // capture window's client coordinates.
        CPoint client = screen;
        ScreenToClient(capture, &client);
        ReleaseCapture();
        *msg = MSG{capture, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y), 0, screen};
        // Releasing the capture can run handlers that destroy the window, so it is looked up again
        // before the button-up is handed over.
        return Find(capture) ? TRUE : FALSE;
    }
    *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
    return FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    WPARAM ch = 0;
    const WPARAM key = msg->wParam;
    if (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB || key == VK_BACK || key == VK_SPACE)
        ch = key;
    else if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        ch = (key >= 'A' && !(GetKeyState(VK_SHIFT) & 0x8000)) ? key - 'A' + 'a' : key;
    if (!ch)
        return FALSE;
    // The character goes to the back of the queue, so it arrives after messages already waiting
    // there.
    return PostMessageW(msg->hwnd, WM_CHAR, ch, msg->lParam);
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Timer callbacks are entry points too: the window's module, and no exception escapes.
        Window* window = Find(msg->hwnd);
        // A thread timer has no window, so the callback then runs under the current module state.
        kv::ModuleStateScope scope(window && window->module ? window->module : kv::CurrentModuleState());
        try {
            reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        } catch (...) {
            kv::wnd::Diagnostic(L"timer procedure: exception caught");
        }
        return 0;
    }
    // A thread message has no procedure to receive it. A loop that expects one must handle it
    // before dispatching.
    if (!msg->hwnd)
        return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !Find(hwnd))
        return 0;
    kv::wnd::Queue& queue = kv::wnd::TheQueue();
    // Without a window the caller's id is ignored and a fresh one is made, starting at 0x10001.
    // The caller needs the returned id to stop the timer.
    if (!hwnd)
        id = 0x10000 + queue.nextThreadTimer++;
    // Setting an existing (window, id) pair replaces its period and callback and starts the wait
    // afresh.
    queue.timers[{hwnd, id}] = kv::wnd::Timer{elapse, queue.now + std::max<UINT>(elapse, 1), proc};
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    kv::wnd::Queue& queue = kv::wnd::TheQueue();
    const bool found = queue.timers.erase({hwnd, id}) > 0;
    // Ticks already queued go as well, so a handler does not get a late WM_TIMER from a timer it
    // has just stopped.
    std::erase_if(queue.messages,
                  [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; });
    return found ? TRUE : FALSE;
}

namespace {

/// The default push button of a dialog: DM_GETDEFID's answer, else IDOK.
int DefaultId(HWND dialog) {
    const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    // The high word says whether the low word holds an id: 0x534B0064 means button 100, while an
    // answer of 0 falls back to IDOK.
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
}

void PressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A disabled button blocks the command, but a missing one does not. Escape thus still sends
    // IDCANCEL to a dialog that has no Cancel button.
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace

// TRUE means the message has been dealt with, by a dialog key or by the dispatch at the end, so
// the caller must not dispatch it again.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    if (!msg || !Find(dialog) || !kv::wnd::IsSelfOrDescendant(dialog, msg->hwnd))
        return FALSE;
    // The control is asked once which keys it wants to keep; every key case below tests this
    // answer.
    const LRESULT wants =
        msg->hwnd ? SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    if (msg->message == WM_CHAR) {
        const WPARAM ch = msg->wParam;
        if ((ch == VK_TAB && !(wants & DLGC_WANTTAB)) ||
            ((ch == VK_RETURN || ch == VK_ESCAPE) && !(wants & DLGC_WANTALLKEYS)))
            return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        switch (msg->wParam) {
        case VK_TAB:
            // Leaving the switch sends the key on to the control through the ordinary dispatch at
            // the end.
            if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                break;
            if (HWND next = GetNextDlgTabItem(dialog, GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0)) {
                SetFocus(next);
                // An edit reached by Tab gets all its text selected, so typing replaces it.
                if (kv::wnd::IsClass(next, L"edit"))
                    SendMessageW(next, EM_SETSEL, 0, -1);
            }
            return TRUE;
        case VK_RETURN:
            if (wants & DLGC_WANTALLKEYS)
                break;
            // A focused push button is the one Enter presses; otherwise the default button.
            if (wants & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                PressButton(GetParent(msg->hwnd), GetDlgCtrlID(msg->hwnd));
            else
                PressButton(dialog, DefaultId(dialog));
            return TRUE;
        case VK_ESCAPE:
            if (wants & DLGC_WANTALLKEYS)
                break;
            PressButton(dialog, IDCANCEL);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (wants & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
                break;
            HWND focus = GetFocus();
            HWND parent = GetParent(focus);
            const BOOL previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            if (HWND next = GetNextDlgGroupItem(parent, focus, previous); next && next != focus) {
                SetFocus(next);
                // The button kind is a number in the low four bits, so it is masked before
                // comparing. Only automatic radio buttons are clicked on arrival; clicking a push
                // button would run its command.
                const DWORD type = static_cast<DWORD>(GetWindowLongW(next, GWL_STYLE)) & BS_TYPEMASK;
                if (kv::wnd::IsClass(next, L"button") && type == BS_AUTORADIOBUTTON)
                    SendMessageW(next, BM_CLICK, 0, 0);
            }
            return TRUE;
        }
        default:
            break;
        }
    }
    TranslateMessage(msg);
    DispatchMessageW(msg);
    return TRUE;
}

BOOL AfxPumpMessage() {
    MSG msg;
    if (!GetMessageW(&msg, nullptr, 0, 0))
        return FALSE;
    // The same two input ranges as IsInput. Other messages skip the hooks and the pre-translation
    // chain.
    if (msg.message >= WM_KEYDOWN && msg.message <= WM_MOUSEWHEEL &&
        (msg.message <= WM_SYSCHAR || msg.message >= WM_MOUSEMOVE)) {
        kv::wnd::DeliverInput(msg);
        return TRUE;
    }
    DispatchMessageW(&msg);
    return TRUE;
}
