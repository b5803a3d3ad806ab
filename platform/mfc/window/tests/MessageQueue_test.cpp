#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/Activity.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QueueTest : public testing::Test {
protected:
    void SetUp() override {
        top_ =
            CreateWindowExW(0, nullptr, L"A", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        child_ = CreateWindowExW(0, nullptr, L"", WS_CHILD, 0, 0, 10, 10, top_, reinterpret_cast<HMENU>(5),
                                 nullptr, nullptr);
        other_ =
            CreateWindowExW(0, nullptr, L"B", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { kv::wnd::ResetForTests(); }

    HWND top_ = nullptr, child_ = nullptr, other_ = nullptr;
};

TEST_F(QueueTest, PeekFiltersByWindowFamilyAndMessageRange) {
    ASSERT_TRUE(PostMessageW(other_, WM_USER + 1, 1, 0));
    ASSERT_TRUE(PostMessageW(child_, WM_USER + 2, 2, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 3, 3, 0));
    ASSERT_TRUE(PostMessageW(top_, WM_USER + 4, 4, 0));
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x7FFF0001), WM_USER, 0, 0));

    MSG msg{};
    // The window and its children, in posting order; looking does not remove.
    ASSERT_TRUE(PeekMessageW(&msg, top_, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&msg, top_, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&msg, top_, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u);
    EXPECT_FALSE(PeekMessageW(&msg, top_, 0, 0, PM_REMOVE));
    // Thread messages only.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    // A range that leaves the remaining message out.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 9, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, other_);
    EXPECT_EQ(kv::wnd::QueuedCount(), 0u);
}

TEST_F(QueueTest, LocalLoopsEndWhenNothingIsLeft) {
    PostMessageW(top_, WM_USER, 0, 0);
    int pumped = 0;
    while (AfxPumpMessage())
        ++pumped;
    EXPECT_EQ(pumped, 1);

    // A quit request waits behind the messages already queued.
    PostMessageW(top_, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg{};
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);

    // A drag loop gets the capture release and the button-up.
    SetCapture(child_);
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(msg.hwnd, child_);
    EXPECT_EQ(GetCapture(), nullptr);
}

class Ticker : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    void OnTimer(UINT_PTR id) { ticks.push_back(id); }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Ticker, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(QueueTest, TimersFireOnVirtualTimeOnly) {
    Ticker window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_EQ(window.SetTimer(7, 75, nullptr), 7u);

    kv::wnd::AdvanceTime(74);
    kv::wnd::DrainMessages(nullptr);
    EXPECT_TRUE(window.ticks.empty());

    kv::wnd::AdvanceTime(1);
    kv::wnd::AdvanceTime(500); // still one WM_TIMER waiting: they coalesce
    kv::wnd::DrainMessages(nullptr);
    EXPECT_EQ(window.ticks, (std::vector<UINT_PTR>{7}));

    kv::wnd::AdvanceTime(75);
    EXPECT_TRUE(window.KillTimer(7)); // takes the pending tick with it
    kv::wnd::AdvanceTime(1000);
    kv::wnd::DrainMessages(nullptr);
    EXPECT_EQ(window.ticks.size(), 1u);
}

class CancelWatcher : public CWnd {
public:
    int cancelled = 0;
    void OnCancelButton() { ++cancelled; }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CancelWatcher, CWnd)
ON_BN_CLICKED(IDCANCEL, OnCancelButton)
END_MESSAGE_MAP()

TEST_F(QueueTest, PumpPointsApplyScriptedInputToTheActiveWindow) {
    kv::ui::ScopedScript script;
    script.pump().after(3).press(IDCANCEL);
    CancelWatcher progress;
    ASSERT_TRUE(
        progress.CreateEx(0, nullptr, L"Working", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
    ASSERT_NE(CreateWindowExW(0, L"Button", L"Cancel", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, progress.m_hWnd,
                              reinterpret_cast<HMENU>(IDCANCEL), nullptr, nullptr),
              nullptr);

    // A cancel point that pumps only its own window's messages, as long work does.
    int pumps = 0;
    MSG msg{};
    while (!progress.cancelled && pumps < 10) {
        ++pumps;
        while (PeekMessageW(&msg, progress.m_hWnd, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    EXPECT_EQ(pumps, 3);
    EXPECT_EQ(progress.cancelled, 1);
    EXPECT_TRUE(script.AllUsed());
}

/// Mouse messages a subclass of a window saw, as "message x,y".
std::vector<std::string> g_mouseSeen;

LRESULT CALLBACK MouseWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        g_mouseSeen.push_back(std::to_string(message) + " " + std::to_string(LOWORD(lParam)) + "," +
                              std::to_string(HIWORD(lParam)));
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST_F(QueueTest, ScriptedMouseInputReachesTheNamedWindowThroughItsSubclasses) {
    // A view-like window that is not the active one: the input names it by caption.
    HWND view = CreateWindowExW(0, L"Static", L"Model view", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SetWindowSubclass(view, &MouseWatch, 0, 0));
    g_mouseSeen.clear();
    kv::ui::ScopedScript script;
    script.pump().mouseMove(40, 30, L"Model view").mouseClick(7, 9, L"Model view");
    script.pump().mouseMove(1, 1, L"No such window");
    kv::wnd::PumpPoint();
    kv::wnd::PumpPoint();
    const std::vector<std::string> expected = {std::to_string(WM_MOUSEMOVE) + " 40,30",
                                               std::to_string(WM_LBUTTONDOWN) + " 7,9",
                                               std::to_string(WM_LBUTTONUP) + " 7,9"};
    EXPECT_EQ(g_mouseSeen, expected);
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 7);
    EXPECT_TRUE(script.AllUsed());
    RemoveWindowSubclass(view, &MouseWatch, 0);
    DestroyWindow(view);
}

/// Escape presses a subclass of a window saw.
int g_escapesSeen = 0;

LRESULT CALLBACK EscapeWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
        ++g_escapesSeen;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST_F(QueueTest, CtrlCReachesTheWindowInFrontAsOneEscape) {
    HWND front = CreateWindowExW(0, L"Static", L"Progress", WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(front, nullptr);
    SetActiveWindow(front);
    SetFocus(front);
    ASSERT_TRUE(SetWindowSubclass(front, &EscapeWatch, 0, 0));
    g_escapesSeen = 0;
    kv::wnd::PumpPoint();
    EXPECT_EQ(g_escapesSeen, 0);
    kv::ui::RequestStop();
    kv::wnd::PumpPoint();
    kv::wnd::PumpPoint();
    EXPECT_TRUE(kv::ui::StopRequested());
    kv::ui::ClearStopRequest();
    EXPECT_EQ(g_escapesSeen, 1);
    RemoveWindowSubclass(front, &EscapeWatch, 0);
    DestroyWindow(front);
}

class Reposter : public CWnd {
public:
    int seen = 0;
    LRESULT OnAgain(WPARAM, LPARAM) {
        ++seen;
        PostMessage(WM_APP);
        return 0;
    }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Reposter, CWnd)
ON_MESSAGE(WM_APP, OnAgain)
END_MESSAGE_MAP()

TEST_F(QueueTest, DrainingStopsAtAWindowThatKeepsPostingToItself) {
    Reposter window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    window.PostMessage(WM_APP);
    kv::wnd::DrainMessages(nullptr);
    EXPECT_EQ(window.seen, 100000);
    EXPECT_EQ(kv::wnd::QueuedCount(), 1u); // the next one is still waiting
}

} // namespace
