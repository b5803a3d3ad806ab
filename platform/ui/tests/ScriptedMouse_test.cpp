// A scripted mouse move is input: it passes the hooks and the pre-translation chain before the
// window gets it, so the tool tips a window relays there show as they would under a user's hand.
#include "platform/mfc/window/CStatic.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kv::ui;

namespace {

/// A results window that relays what it pre-translates to its tool tip, as the tools' dialogs do.
class TipHost : public CWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override {
        if (m_tip.GetSafeHwnd())
            m_tip.RelayEvent(msg);
        return CWnd::PreTranslateMessage(msg);
    }
    CToolTipCtrl m_tip;
};

std::vector<UINT> g_hooked;

LRESULT CALLBACK WatchMessages(int code, WPARAM wParam, LPARAM lParam) {
    g_hooked.push_back(reinterpret_cast<const MSG*>(lParam)->message);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class ScriptedMouse : public testing::Test {
protected:
    void SetUp() override { ResetForTests(); }
    void TearDown() override {
        kv::wnd::ResetForTests();
        ResetForTests();
    }
};

TEST_F(ScriptedMouse, AMoveOntoAToolShowsItsTipAndAMoveOffHidesIt) {
    TipHost host;
    ASSERT_TRUE(
        host.CreateEx(0, nullptr, L"Results", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CStatic label;
    ASSERT_TRUE(label.Create(L"bracket.kvlprt", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &host, 411));
    ASSERT_TRUE(host.m_tip.Create(&host));
    ASSERT_TRUE(host.m_tip.AddTool(&label, L"/parts/bracket.kvlprt (Default)"));
    const HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, &WatchMessages, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    g_hooked.clear();

    ScopedScript script;
    script.pump().mouseMove(20, 15, L"Results"); // over the label
    script.pump().mouseMove(200, 200, L"Results");
    kv::wnd::PumpPoint();
    EXPECT_TRUE(host.m_tip.IsWindowVisible()) << "the move reached the parent's pre-translation";
    CString tip;
    host.m_tip.GetWindowText(tip);
    EXPECT_EQ(tip, CString(L"/parts/bracket.kvlprt (Default)"));
    kv::wnd::PumpPoint();
    EXPECT_FALSE(host.m_tip.IsWindowVisible());
    EXPECT_EQ(g_hooked, (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE})) << "the message hook saw both moves";
    EXPECT_TRUE(script.AllUsed());
    UnhookWindowsHookEx(hook);
}

} // namespace
