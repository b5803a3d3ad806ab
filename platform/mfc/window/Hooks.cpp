// The hook chains: newest hook first, each hook handing on through CallNextHookEx.
#include "platform/mfc/window/Hooks.h"

#include "platform/base/LastError.h"
#include "platform/mfc/window/MessageQueue.h"

#include <algorithm>
#include <vector>

namespace kv::wnd {
namespace {

struct Hook {
    HHOOK handle;
    int kind;
    HOOKPROC proc;
    bool removed;
};

struct Hooks {
    /// Newest first. Entries removed while a chain runs stay (marked) until no chain runs, so a
    /// running CallNextHookEx never loses its place.
    std::vector<Hook> chain;
    int running = 0;
    UINT_PTR next = 1;
};

Hooks& TheHooks() {
    static Hooks* hooks = new Hooks; // outlives windows torn down at exit
    return *hooks;
}

void Sweep() {
    Hooks& hooks = TheHooks();
    if (hooks.running == 0)
        std::erase_if(hooks.chain, [](const Hook& hook) { return hook.removed; });
}

/// Calls the first live hook of `kind` at or after `from`; 0 when the chain ends.
LRESULT CallFrom(size_t from, int kind, int code, WPARAM wParam, LPARAM lParam) {
    Hooks& hooks = TheHooks();
    for (size_t i = from; i < hooks.chain.size(); ++i) {
        const Hook hook = hooks.chain[i];
        if (hook.kind != kind || hook.removed)
            continue;
        ++hooks.running;
        const LRESULT result = hook.proc(code, wParam, lParam);
        --hooks.running;
        Sweep();
        return result;
    }
    return 0;
}

bool IsKey(UINT message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

} // namespace

bool RunInputHooks(MSG& msg) {
    if (TheHooks().chain.empty())
        return true;
    if (IsKey(msg.message)) {
        // A key message's lParam already holds the keyboard hook's flags (repeat count, scan
        // code, previous state, transition) in the same bits.
        if (CallFrom(0, WH_KEYBOARD, HC_ACTION, msg.wParam, msg.lParam) != 0)
            return false;
    }
    CallFrom(0, WH_GETMESSAGE, HC_ACTION, PM_REMOVE, reinterpret_cast<LPARAM>(&msg));
    return msg.message != WM_NULL;
}

void RemoveAllHooks() {
    TheHooks().chain.clear();
}

} // namespace kv::wnd

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (kind != WH_KEYBOARD && kind != WH_GETMESSAGE) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc || (threadId != 0 && threadId != GetCurrentThreadId())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    kv::wnd::Hooks& hooks = kv::wnd::TheHooks();
    const HHOOK handle = reinterpret_cast<HHOOK>(hooks.next++);
    hooks.chain.insert(hooks.chain.begin(), kv::wnd::Hook{handle, kind, proc, false});
    return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    kv::wnd::Hooks& hooks = kv::wnd::TheHooks();
    const auto found =
        std::find_if(hooks.chain.begin(), hooks.chain.end(),
                     [hook](const kv::wnd::Hook& entry) { return entry.handle == hook && !entry.removed; });
    if (!hook || found == hooks.chain.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    found->removed = true;
    kv::wnd::Sweep();
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    kv::wnd::Hooks& hooks = kv::wnd::TheHooks();
    const auto found = std::find_if(hooks.chain.begin(), hooks.chain.end(),
                                    [hook](const kv::wnd::Hook& entry) { return entry.handle == hook; });
    if (found == hooks.chain.end())
        return 0;
    return kv::wnd::CallFrom(static_cast<size_t>(found - hooks.chain.begin()) + 1, found->kind, code, wParam,
                             lParam);
}
