/*
 * Checks how windows are created, messaged and destroyed, both through raw handles and through
 * CWnd classes with message maps. Most tests give small window classes a log, drive them with real
 * messages and compare the whole log, so the order of calls is tested as well as their presence. A
 * message passes the subclass procedures first, then the message map, then the class procedure,
 * and control notifications are offered to the control before its parent. Windows a test leaves
 * open are cleared by the fixture after the body.
 */
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class WindowTest : public testing::Test {
protected:
    void TearDown() override { kv::wnd::ResetForTests(); }
};

/// Records the destruction messages it sees, under a name.
class Recorder : public CWnd {
public:
    Recorder(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    // This handler and the next are reached through the message map, not as virtuals. The entry is
    // written before the base call, so it stands ahead of whatever the base sets off.
    void OnDestroy() {
        log_->push_back(name_ + " destroy");
        CWnd::OnDestroy();
    }
    void OnNcDestroy() {
        log_->push_back(name_ + " ncdestroy");
        // The base handler ends by calling PostNcDestroy, which is why a "post" entry directly
        // follows each "ncdestroy".
        CWnd::OnNcDestroy();
    }
    void PostNcDestroy() override { log_->push_back(name_ + " post"); }

private:
    std::string name_;
    // Not owned: the log has to outlive the window, so the tests declare it first.
    Log* log_;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Recorder, CWnd)
ON_WM_DESTROY()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

HWND MakeTopLevel(const wchar_t* caption = L"Top") {
    // The geometry test computes with this position, 10,20, so changing it changes the expected
    // rectangles there.
    return CreateWindowExW(0, nullptr, caption, WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
}

// A child window has no menu, so its control id travels in the menu parameter, widened to pointer
// size first.
HWND MakeChild(HWND parent, int id, const wchar_t* cls = nullptr, DWORD style = 0) {
    return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

TEST_F(WindowTest, DestroySendsDestroyTopDownThenNcDestroyBottomUp) {
    Log log;
    Recorder top("top", &log), child("child", &log), grandchild("grandchild", &log);
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"Top", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 50), &top, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 10, 10), &child, 2));
    // Copied beforehand, because destruction sets m_hWnd to null and the old values are needed to
    // ask IsWindow.
    const HWND handles[] = {top.m_hWnd, child.m_hWnd, grandchild.m_hWnd};

    EXPECT_TRUE(top.DestroyWindow());

    // WM_DESTROY goes from parent to child while the children still exist; WM_NCDESTROY comes back
    // from the innermost window outward, each followed by its own "post".
    EXPECT_EQ(log, (Log{"top destroy", "child destroy", "grandchild destroy", "grandchild ncdestroy",
                        "grandchild post", "child ncdestroy", "child post", "top ncdestroy", "top post"}));
    for (HWND hwnd : handles)
        EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(top.m_hWnd, nullptr);
    EXPECT_EQ(grandchild.m_hWnd, nullptr);
}

/// A class template whose map adds one message to its base class's map.
template <class Base> class Answering : public Base {
public:
    using Base::Base;
    LRESULT OnAsk(WPARAM, LPARAM) { return 42; }
    DECLARE_MESSAGE_MAP()
};

// The first Base is the template's parameter name, the second the class whose map is searched when
// this one has no entry.
BEGIN_TEMPLATE_MESSAGE_MAP(Answering, Base, Base)
ON_MESSAGE(WM_USER + 5, OnAsk)
END_MESSAGE_MAP()

TEST_F(WindowTest, TemplateMapsAddToTheirBaseClassesMap) {
    Log log;
    Answering<Recorder> window("window", &log);
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"T", WS_POPUP, CRect(0, 0, 50, 20), nullptr, 0));
    // The answer 42 comes from the added entry; the log below shows that Recorder's own entries
    // are still found through the base map.
    EXPECT_EQ(window.SendMessage(WM_USER + 5), 42);
    window.DestroyWindow();
    EXPECT_EQ(log, (Log{"window destroy", "window ncdestroy", "window post"}));
}

/// Destroys and deletes itself from inside its own handlers, as pop-up editors do.
class SelfClosing : public CWnd {
public:
    explicit SelfClosing(int* deleted) : deleted_(deleted) {}
    ~SelfClosing() override { ++*deleted_; }
    void OnClose() { DestroyWindow(); }
    // DestroyWindow ends in PostNcDestroy and so deletes this object. Nothing after it may touch a
    // member; the constant 7 is fine and has to reach the sender although the window is gone.
    LRESULT OnFinish(WPARAM, LPARAM) {
        DestroyWindow();
        return 7;
    }
    // Requires that the object was made with new; a SelfClosing on the stack would be deleted
    // wrongly.
    void PostNcDestroy() override { delete this; }

private:
    // Points to a counter in the test, so the destructor's increment can be read after the object
    // is gone.
    int* deleted_;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfClosing, CWnd)
ON_WM_CLOSE()
ON_MESSAGE(WM_USER + 1, OnFinish)
END_MESSAGE_MAP()

TEST_F(WindowTest, HandlerMayDestroyAndDeleteItsOwnWindow) {
    int deleted = 0;
    auto* sent = new SelfClosing(&deleted);
    ASSERT_TRUE(sent->CreateEx(0, nullptr, L"Editor", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The handle is kept apart because the object pointer dangles once the message has been
    // handled.
    const HWND first = sent->m_hWnd;
    EXPECT_EQ(SendMessageW(first, WM_USER + 1, 0, 0), 7);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(deleted, 1);

    auto* posted = new SelfClosing(&deleted);
    ASSERT_TRUE(posted->CreateEx(0, nullptr, L"Editor", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND second = posted->m_hWnd;
    EXPECT_TRUE(PostMessageW(second, WM_CLOSE, 0, 0));
    EXPECT_TRUE(PostMessageW(second, WM_USER + 1, 0, 0)); // arrives after the window is gone
    // WM_CLOSE runs first and deletes the window. The second message then has no target and has to
    // be dropped: the count stops at 2 and the queue ends empty.
    kv::wnd::DrainMessages(nullptr);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(kv::wnd::QueuedCount(), 0u);
}

TEST_F(WindowTest, StaleHandlesAreRefusedAfterTheirSlotIsReused) {
    std::vector<HWND> dead;
    // Many rounds of create and destroy, so that the windows made afterwards take over slots the
    // dead handles once named.
    for (int i = 0; i < 200; ++i) {
        HWND hwnd = MakeTopLevel();
        ASSERT_NE(hwnd, nullptr);
        // Tokens survive a cut to 32 bits and back.
        EXPECT_EQ(reinterpret_cast<HWND>(
                      static_cast<intptr_t>(static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd)))),
                  hwnd);
        // Together with the check above, this keeps handles at or below 0x7FFFFFFF: with bit 31
        // set, widening from 32 bits would give a negative value.
        EXPECT_GT(reinterpret_cast<intptr_t>(hwnd), 0);
        dead.push_back(hwnd);
        DestroyWindow(hwnd);
    }
    std::vector<HWND> live;
    for (int i = 0; i < 200; ++i)
        live.push_back(MakeTopLevel(L"new"));
    // A stale handle has to fail in each of these calls, even if a new window now uses its slot.
    for (HWND hwnd : dead) {
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(CWnd::FromHandle(hwnd), nullptr);
        EXPECT_FALSE(SetWindowTextW(hwnd, L"x"));
        EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
        EXPECT_FALSE(DestroyWindow(hwnd));
    }
    // "new" has length 3. Had a stale SetWindowTextW got through, the length would be 1; after a
    // stale DestroyWindow there would be no text to measure.
    for (HWND hwnd : live)
        EXPECT_EQ(GetWindowTextLengthW(hwnd), 3);
}

/// Parent that records the notifications it receives from its controls.
class Parent : public CWnd {
public:
    Log log;
    // The result tells who answered last: 5 from the parent, 9 from the button.
    void OnClickNotify(NMHDR* header, LRESULT* result) {
        log.push_back("parent NM_CLICK " + std::to_string(header->idFrom));
        *result = 5;
    }
    void OnButton() { log.push_back("parent BN_CLICKED"); }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
ON_NOTIFY(NM_CLICK, 10, OnClickNotify)
ON_NOTIFY(NM_CLICK, 11, OnClickNotify)
ON_BN_CLICKED(10, OnButton)
ON_BN_CLICKED(11, OnButton)
END_MESSAGE_MAP()

/// A button that handles its own click and a notification it sends (reflection).
class SelfHandlingButton : public CButton {
public:
    explicit SelfHandlingButton(Log* log, BOOL passOn) : log_(log), passOn_(passOn) {}
    void OnClicked() { log_->push_back("button reflected BN_CLICKED"); }
    BOOL OnClickNotify(NMHDR*, LRESULT* result) {
        log_->push_back("button reflected NM_CLICK");
        *result = 9;
        // TRUE means handled and keeps the notification from the parent, FALSE lets it go on,
        // hence the negation.
        return !passOn_;
    }

private:
    Log* log_;
    BOOL passOn_;
    DECLARE_MESSAGE_MAP()
};

// The plain reflect entry has no say in passing on; only the _EX form lets its handler decide by
// its return value.
BEGIN_MESSAGE_MAP(SelfHandlingButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClickNotify)
END_MESSAGE_MAP()

TEST_F(WindowTest, NotificationsAreOfferedToTheSendingControlFirst) {
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"Parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    SelfHandlingButton keeps(&parent.log, FALSE), passes(&parent.log, TRUE);
    ASSERT_TRUE(keeps.Create(L"A", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 10));
    ASSERT_TRUE(passes.Create(L"B", BS_PUSHBUTTON | WS_VISIBLE, CRect(60, 0, 110, 20), &parent, 11));

    keeps.Click(); // ON_CONTROL_REFLECT keeps the notification from the parent
    NMHDR header{keeps.m_hWnd, 10, NM_CLICK};
    // The button that keeps its notification answers alone, so its 9 comes back.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&header)), 9);
    NMHDR passed{passes.m_hWnd, 11, NM_CLICK};
    // Here both handlers run, and the parent's 5 overwrites the 9 the button had stored.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&passed)), 5);

    // The parent's map has entries for button 10 too, yet its only line is for 11, the button that
    // passes on.
    EXPECT_EQ(parent.log, (Log{"button reflected BN_CLICKED", "button reflected NM_CLICK",
                               "button reflected NM_CLICK", "parent NM_CLICK 11"}));
}

// Global because the subclass procedures are free functions; the test that uses it clears it
// first.
Log gChain;

LRESULT OuterSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    // Only text changes are recorded, so messages from creation and destruction do not disturb the
    // log.
    if (message == WM_SETTEXT)
        gChain.push_back("outer " + std::to_string(data));
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT InnerSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    if (message == WM_SETTEXT) {
        gChain.push_back("inner");
        // Removal needs the same procedure and id as the installation. The call below still has to
        // find the next procedure in the chain although this one is no longer in it.
        RemoveWindowSubclass(hwnd, &InnerSubclass, id); // removes itself while running
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

class TextWatcher : public CWnd {
public:
    // Default hands the current message on to the class procedure, which stores the text. Without
    // it the window would not read back "second".
    LRESULT OnSetText(WPARAM, LPARAM) {
        gChain.push_back("map");
        return Default();
    }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TextWatcher, CWnd)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

TEST_F(WindowTest, SubclassChainRunsBeforeTheMessageMapAndTheClassProcedure) {
    gChain.clear();
    TextWatcher window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(SetWindowSubclass(window.m_hWnd, &OuterSubclass, 1, 42));
    // The procedure installed last runs first, so inner comes ahead of outer.
    ASSERT_TRUE(SetWindowSubclass(window.m_hWnd, &InnerSubclass, 2, 0));

    window.SetWindowText(L"first");
    window.SetWindowText(L"second");

    // The first text passes inner, outer and the map. Inner has removed itself by then, so the
    // second passes only outer and the map.
    EXPECT_EQ(gChain, (Log{"inner", "outer 42", "map", "outer 42", "map"}));
    CString text;
    window.GetWindowText(text);
    EXPECT_EQ(text, CString(L"second"));
}

class Thrower : public CWnd {
public:
    // The module state in force while the handler ran, kept for comparison after the call.
    kv::ModuleState* seen = nullptr;
    LRESULT OnAsk(WPARAM, LPARAM) {
        seen = kv::CurrentModuleState();
        return 1;
    }
    LRESULT OnFail(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Thrower, CWnd)
ON_MESSAGE(WM_APP, OnAsk)
ON_MESSAGE(WM_APP + 1, OnFail)
END_MESSAGE_MAP()

TEST_F(WindowTest, DispatchRunsUnderTheCreatingModuleAndContainsExceptions) {
    kv::ModuleState creator;
    Thrower window;
    {
        // The state is current only during creation. The window has to remember it, since the
        // messages are sent after the scope has ended.
        kv::ModuleStateScope scope(&creator);
        ASSERT_TRUE(window.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    }
    ASSERT_NE(kv::CurrentModuleState(), &creator);
    EXPECT_EQ(window.SendMessage(WM_APP), 1);
    EXPECT_EQ(window.seen, &creator);
    // The exception must not reach the sender: the call yields 0, the window lives on, and the
    // caller's module state is back in force.
    EXPECT_EQ(window.SendMessage(WM_APP + 1), 0);
    EXPECT_TRUE(IsWindow(window.m_hWnd));
    EXPECT_NE(kv::CurrentModuleState(), &creator);
}

TEST_F(WindowTest, ChildGeometryFollowsTheParentsClientArea) {
    HWND top = MakeTopLevel(); // frame 4, caption 23
    HWND child = CreateWindowExW(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 5, 6, 40, 30, top,
                                 reinterpret_cast<HMENU>(3), nullptr, nullptr);
    CRect rect;
    GetWindowRect(child, &rect);
    // The child sits at 5,6 in the parent's client area, which starts 4 to the right and 4 + 23
    // down from the frame. Left is 10 + 4 + 5 = 19 and top is 20 + 4 + 23 + 6 = 53.
    EXPECT_EQ(rect, CRect(10 + 4 + 5, 20 + 4 + 23 + 6, 10 + 4 + 5 + 40, 20 + 4 + 23 + 6 + 30));
    GetClientRect(child, &rect);
    // The border takes 1 on each side: 40 - 2 = 38 and 30 - 2 = 28.
    EXPECT_EQ(rect, CRect(0, 0, 38, 28));

    // Only the parent is moved; the child keeps its place in it, so its client origin becomes
    // 110,134 on the screen, border included.
    MoveWindow(top, 100, 100, 300, 200, TRUE);
    CPoint origin(0, 0);
    ClientToScreen(child, &origin);
    EXPECT_EQ(origin, CPoint(100 + 4 + 5 + 1, 100 + 4 + 23 + 6 + 1));

    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(GetDlgItem(top, 3), child);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child));

    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
    popup.CenterWindow(); // no owner: the fixed 1920 x 1080 screen
    popup.GetWindowRect(&rect);
    // (1920 - 100) / 2 = 910 and (1080 - 50) / 2 = 515; the size stays 100 x 50.
    EXPECT_EQ(rect, CRect(910, 515, 1010, 565));
}

class FocusParent : public CWnd {
public:
    Log log;
    void OnSet(UINT id) { log.push_back("setfocus " + std::to_string(id)); }
    void OnKill(UINT id) { log.push_back("killfocus " + std::to_string(id)); }

private:
    DECLARE_MESSAGE_MAP()
};

// The range form covers ids 1 to 2 with one handler and passes it the id, which is how the log
// names the control.
BEGIN_MESSAGE_MAP(FocusParent, CWnd)
ON_CONTROL_RANGE(EN_SETFOCUS, 1, 2, OnSet)
ON_CONTROL_RANGE(EN_KILLFOCUS, 1, 2, OnKill)
END_MESSAGE_MAP()

TEST_F(WindowTest, FocusChangesSendKillFocusThenSetFocus) {
    FocusParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    HWND first = MakeChild(parent.m_hWnd, 1, L"Edit");
    HWND second = MakeChild(parent.m_hWnd, 2, L"Edit");
    SetFocus(first);
    SetFocus(second);
    EXPECT_EQ(GetFocus(), second);
    // Nothing had the focus before the first call, so no killfocus comes first. On the change, the
    // old control hears of its loss before the new one hears of its gain.
    EXPECT_EQ(parent.log, (Log{"setfocus 1", "killfocus 1", "setfocus 2"}));
    // Destroying the focused window leaves the focus with no window; it does not return to the
    // first edit.
    DestroyWindow(second);
    EXPECT_EQ(GetFocus(), nullptr);
}

/// A slider-like control that reacts to the scroll messages it sends its parent.
class Slider : public CWnd {
public:
    std::vector<UINT> positions;
    void HScroll(UINT code, UINT position) { positions.push_back(position); }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Slider, CWnd)
ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

class ScrollParent : public CWnd {
public:
    int seen = 0;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) {
        ++seen;
        // The base handler is what sends the message back to the control; leaving this call out
        // would cut the slider off.
        CWnd::OnHScroll(code, position, bar);
    }

private:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollParent, CWnd)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

TEST_F(WindowTest, ScrollMessagesReachTheSendingControlThroughTheParentsDefault) {
    ScrollParent handling;
    // A parent with no scroll handler at all, to show that default handling reflects the message
    // too.
    CWnd plain;
    ASSERT_TRUE(handling.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(plain.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
    Slider first, second;
    ASSERT_TRUE(first.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 10), &handling, 1));
    ASSERT_TRUE(second.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 10), &plain, 1));

    // The low word holds the scroll code and the high word the position, here 40; the last
    // parameter names the control that gets the message back.
    handling.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40),
                         reinterpret_cast<LPARAM>(first.m_hWnd));
    plain.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 60), reinterpret_cast<LPARAM>(second.m_hWnd));

    EXPECT_EQ(handling.seen, 1);
    EXPECT_EQ(first.positions, (std::vector<UINT>{40}));
    EXPECT_EQ(second.positions, (std::vector<UINT>{60}));
}

LRESULT AnsweringProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP)
        return 42;
    // Messages other than WM_APP, including those sent during creation, need the default
    // procedure.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, ProgramWindowClassesUseTheirOwnProcedure) {
    // Classes stay registered for the process: each run of the test takes a name of its own.
    static int run = 0;
    const std::wstring suffix = std::to_wstring(++run);
    const std::wstring className = L"KvTestAnswering" + suffix;
    WNDCLASSW description{};
    description.lpfnWndProc = &AnsweringProc;
    // Points into className, which therefore has to stay alive and unchanged during registration.
    description.lpszClassName = className.c_str();
    EXPECT_NE(RegisterClassW(&description), 0);
    EXPECT_EQ(RegisterClassW(&description), 0); // the name is taken

    // Spelled in lower case on purpose: class names are matched without regard to case.
    HWND hwnd = CreateWindowExW(0, (L"kvtestanswering" + suffix).c_str(), L"", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(SendMessageW(hwnd, WM_APP, 0, 0), 42);
    EXPECT_EQ(
        CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);

    LPCWSTR name = AfxRegisterWndClass(CS_OWNDC);
    // Compares pointers, not text: asking again with the same style has to give the same stored
    // name, and the name has to work for creating a window.
    EXPECT_EQ(AfxRegisterWndClass(CS_OWNDC), name);
    CWnd window;
    EXPECT_TRUE(window.CreateEx(0, name, L"Progress", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
}

} // namespace
