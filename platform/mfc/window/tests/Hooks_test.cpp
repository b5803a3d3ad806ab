// The thread hooks on driver input: chain order, discarding keys, null messages, removal while
// running.
#include "platform/base/LastError.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct HookLog {
    std::vector<std::string> calls;
    HHOOK keyboardA = nullptr, keyboardB = nullptr, message = nullptr;
    bool swallowEscapeDown = false;
    bool nullKeys = false;
    bool removeSelf = false;
};
HookLog g_log;

LRESULT CALLBACK KeyboardA(int code, WPARAM key, LPARAM flags) {
    g_log.calls.push_back("A " + std::to_string(key) + ((HIWORD(flags) & KF_UP) ? " up" : " down"));
    if (g_log.removeSelf)
        UnhookWindowsHookEx(g_log.keyboardA);
    return CallNextHookEx(g_log.keyboardA, code, key, flags);
}

LRESULT CALLBACK KeyboardB(int code, WPARAM key, LPARAM flags) {
    g_log.calls.push_back("B " + std::to_string(key));
    if (g_log.swallowEscapeDown && key == VK_ESCAPE && !(HIWORD(flags) & KF_UP))
        return 1;
    return CallNextHookEx(g_log.keyboardB, code, key, flags);
}

LRESULT CALLBACK Message(int code, WPARAM removal, LPARAM data) {
    auto* msg = reinterpret_cast<MSG*>(data);
    g_log.calls.push_back("M " + std::to_string(msg->message));
    if (g_log.nullKeys && msg->message == WM_KEYDOWN)
        msg->message = WM_NULL;
    return CallNextHookEx(g_log.message, code, removal, data);
}

class KeyCounter : public CWnd {
public:
    std::vector<UINT> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
            seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class HookTest : public testing::Test {
protected:
    void SetUp() override {
        g_log = HookLog{};
        ASSERT_TRUE(
            window_.CreateEx(0, nullptr, L"keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
        window_.SetFocus();
    }
    void TearDown() override { kv::wnd::ResetForTests(); }
    KeyCounter window_;
};

TEST_F(HookTest, KeyboardHooksRunNewestFirstAndADiscardedKeyReachesNoWindow) {
    g_log.keyboardA = SetWindowsHookEx(WH_KEYBOARD, KeyboardA, nullptr, GetCurrentThreadId());
    g_log.keyboardB = SetWindowsHookEx(WH_KEYBOARD, KeyboardB, nullptr, 0);
    g_log.message = SetWindowsHookEx(WH_GETMESSAGE, Message, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(g_log.keyboardA && g_log.keyboardB && g_log.message);

    kv::wnd::Key(window_.m_hWnd, 'A');
    const std::vector<std::string> expected = {
        "B 65", "A 65 down", "M " + std::to_string(WM_KEYDOWN), "M " + std::to_string(WM_CHAR),
        "B 65", "A 65 up",   "M " + std::to_string(WM_KEYUP)};
    EXPECT_EQ(g_log.calls, expected) << "keys first, then the message hooks; characters skip the keyboard";
    EXPECT_EQ(window_.seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));

    // A key going down that a hook answers non-zero is gone; its release still arrives.
    g_log.swallowEscapeDown = true;
    g_log.calls.clear();
    window_.seen.clear();
    kv::wnd::Key(window_.m_hWnd, VK_ESCAPE);
    EXPECT_EQ(g_log.calls,
              (std::vector<std::string>{"B 27", "B 27", "A 27 up", "M " + std::to_string(WM_KEYUP)}));
    EXPECT_EQ(window_.seen, std::vector<UINT>{WM_KEYUP});
    EXPECT_EQ(GetKeyState(VK_ESCAPE) & 0x8000, 0);

    // A message hook turning a key into a null message stops it too.
    g_log.swallowEscapeDown = false;
    g_log.nullKeys = true;
    window_.seen.clear();
    kv::wnd::Key(window_.m_hWnd, 'B');
    EXPECT_EQ(window_.seen, std::vector<UINT>{WM_KEYUP});
}

TEST_F(HookTest, HooksLeaveTheirChainsEvenWhileRunningAndBadRequestsFail) {
    struct Bad {
        int kind;
        HOOKPROC proc;
        DWORD thread;
        DWORD error;
    };
    for (const Bad& bad : {Bad{4, KeyboardA, 0, ERROR_INVALID_HOOK_FILTER},
                           Bad{WH_KEYBOARD, nullptr, 0, ERROR_INVALID_PARAMETER},
                           Bad{WH_KEYBOARD, KeyboardA, GetCurrentThreadId() + 1, ERROR_INVALID_PARAMETER}}) {
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookEx(bad.kind, bad.proc, nullptr, bad.thread), nullptr) << bad.kind;
        EXPECT_EQ(GetLastError(), bad.error) << bad.kind;
    }
    g_log.keyboardB = SetWindowsHookEx(WH_KEYBOARD, KeyboardB, nullptr, 0);
    g_log.keyboardA = SetWindowsHookEx(WH_KEYBOARD, KeyboardA, nullptr, 0);
    g_log.removeSelf = true; // A unhooks itself, then hands on to B
    kv::wnd::Key(window_.m_hWnd, 'C');
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"A 67 down", "B 67", "B 67"}));
    EXPECT_FALSE(UnhookWindowsHookEx(g_log.keyboardA)) << "already gone";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HOOK_HANDLE));
    EXPECT_TRUE(UnhookWindowsHookEx(g_log.keyboardB));
    g_log.calls.clear();
    kv::wnd::Key(window_.m_hWnd, 'C');
    EXPECT_TRUE(g_log.calls.empty());
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0);
}

} // namespace
