/*
 * Registers a small control under its own CLSID and ProgID, creates it through the COM layer and
 * checks its window, events and stock properties from the client side. Calls go in through
 * IDispatch by number, and events come back to a recording sink. The fixture registers the class
 * and its factory before a test body and revokes the factory afterwards, then checks that no
 * control object and no module lock is left. A test therefore has to drop its references before
 * its body ends, which the local smart pointers do.
 */
#include "platform/mfc/window/COleControl.h"

#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/win32/SystemInfo.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID kProbeClsid = {0x5D1C0A11, 0x2B3C, 0x4D5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};
constexpr IID kProbeEvents = {0x5D1C0A12, 0x2B3C, 0x4D5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};
constexpr GUID kProbeLibrary = {0x5D1C0A13, 0x2B3C, 0x4D5E, {0x8F, 0x90, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}};
constexpr wchar_t kProbeProgId[] = L"KVTEST.ProbeCtrl.1";

kv::com::ModuleFactories g_module;

/// A control with one method that fires its event, the stock colours and stock mouse events.
class ProbeControl : public COleControl {
public:
    // The first argument leaves the dispatch interface unnamed; the second is the event interface
    // that clients read back and advise on. The stock flags make the mouse messages of a click
    // arrive at the sink as events.
    ProbeControl() {
        InitializeIIDs(nullptr, &kProbeEvents);
        EnableStockEvents(kvStockClick | kvStockMouseDown);
        ++Live();
    }
    ~ProbeControl() override { --Live(); }
    // The count sits in a function-local static, so instances made by the factory and those on a
    // test's stack share it.
    static int& Live() {
        static int live = 0;
        return live;
    }

    // The event goes out before the method returns, so a sink has its record by the time Invoke is
    // back: 41 gives the event 1(41) and the answer 42.
    LONG Ping(LONG value) {
        FireEvent(1, value);
        return value + 1;
    }
    LONG ClientWidth() {
        CRect client;
        // A control can be called before it has a window; the rectangle then keeps its default
        // value.
        if (m_hWnd)
            GetClientRect(&client);
        return client.Width();
    }

protected:
    DECLARE_DISPATCH_MAP()
};

// The tests call by these numbers: 1 is Ping and 2 is ClientWidth. Method 1 and the event 1 that
// Ping fires are separate, since events belong to the other interface.
BEGIN_DISPATCH_MAP(ProbeControl, COleControl)
DISP_FUNCTION_ID(ProbeControl, "Ping", 1, Ping, VT_I4, VTS_I4)
DISP_FUNCTION_ID(ProbeControl, "ClientWidth", 2, ClientWidth, VT_I4, VTS_NONE)
DISP_STOCKPROP_BACKCOLOR()
DISP_STOCKPROP_HWND()
DISP_STOCKFUNC_REFRESH()
END_DISPATCH_MAP()

COleControlFactory<ProbeControl> g_factory(g_module);

class OleControl : public ::testing::Test {
protected:
    void SetUp() override {
        kv::com::ServerClass entry = kv::mfc::ControlRegistration(kProbeClsid, kProbeProgId, L"Probe Control",
                                                                  kProbeLibrary, L"34.0", 1);
        entry.modulePath = L"/opt/kelvane/Probe.so";
        ASSERT_EQ(kv::com::RegisterServerClass(entry), S_OK);
        // The factory is passed by address and has static storage, so it outlives the registration
        // that TearDown revokes.
        ASSERT_EQ(kv::com::RegisterClassFactory(kProbeClsid, &g_factory), S_OK);
        parent.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
    }
    void TearDown() override {
        parent.DestroyWindow();
        kv::com::RevokeClassFactory(kProbeClsid);
        kv::wnd::ResetForTests();
        // Checked last, when the parent is destroyed and the window state is reset, so that a
        // control still counted here was kept alive by a leaked reference.
        EXPECT_EQ(ProbeControl::Live(), 0);
        EXPECT_EQ(g_module.LockCount(), 0);
    }
    CWnd parent;
};

TEST_F(OleControl, CreatedByProgIdGetsItsWindowInTheParentAndGoesWithTheLastReference) {
    kv::ComPtr<IUnknown> control;
    HWND window = nullptr;
    ASSERT_EQ(kv::com::CreateControl(kProbeProgId, parent, CRect(10, 20, 210, 120), &control, &window), S_OK);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), parent.m_hWnd);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(kv::com::ControlWindow(control), window);
    // The one living control holds one lock on its module; TearDown expects the count back at 0.
    EXPECT_EQ(g_module.LockCount(), 1);

    kv::ComPtr<IDispatch> dispatch;
    ASSERT_EQ(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    VARIANT width;
    ASSERT_EQ(kv::com::Invoke(dispatch.Get(), 2, DISPATCH_METHOD, &width), S_OK);
    // The rectangle runs from 10 to 210, so the width is 200. The client area is as wide as the
    // window, which shows that the control has no border.
    EXPECT_EQ(width.lVal, 200);
    ASSERT_EQ(kv::com::MoveControl(control, CRect(0, 0, 120, 40)), S_OK);
    ASSERT_EQ(kv::com::Invoke(dispatch.Get(), 2, DISPATCH_METHOD, &width), S_OK);
    EXPECT_EQ(width.lVal, 120);
    VARIANT handle;
    ASSERT_EQ(kv::com::Invoke(dispatch.Get(), DISPID_HWND, DISPATCH_PROPERTYGET, &handle), S_OK);
    // The property travels as a 32-bit LONG, so the expected handle is cut to the same width
    // before comparing.
    EXPECT_EQ(handle.lVal, LONG(reinterpret_cast<uintptr_t>(window)));

    // Both pointers refer to the same control. The window goes only with the last of them, so both
    // have to be cleared before the check.
    dispatch = nullptr;
    control = nullptr;
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(OleControl, FiresItsEventsAndStockEventsToAdvisedSinks) {
    kv::ComPtr<IUnknown> control;
    HWND window = nullptr;
    ASSERT_EQ(kv::com::CreateControl(kProbeProgId, parent, CRect(0, 0, 100, 50), &control, &window), S_OK);
    kv::ComPtr<IProvideClassInfo2> info;
    ASSERT_EQ(control->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)), S_OK);
    GUID events{};
    ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_EQ(events, kProbeEvents);

    // The raw pointer keeps the reference that came with new, so the calls can still be read after
    // advising; the Release at the end gives it back. Advise and Unadvise pass the same TRUE,
    // which keeps the connection's own count balanced.
    auto* sink = new kv::com::testing::RecordingSink(kProbeEvents);
    DWORD cookie = 0;
    ASSERT_TRUE(AfxConnectionAdvise(control, kProbeEvents, sink, TRUE, &cookie));
    kv::ComPtr<IDispatch> dispatch;
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    VARIANT answer;
    ASSERT_EQ(kv::com::Invoke(dispatch.Get(), 1, DISPATCH_METHOD, &answer, LONG(41)), S_OK);
    EXPECT_EQ(answer.lVal, 42);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 7));
    // Records read as number(arguments). Button down gives -605 with button 1, no shift keys and
    // the point 5,7; the click, -600, follows on button up.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"1(41)", "-605(1,0,5,7)", "-600()"}));
    EXPECT_TRUE(AfxConnectionUnadvise(control, kProbeEvents, sink, TRUE, cookie));
    sink->Release();
}

TEST_F(OleControl, StockColourTranslatesSystemColoursAndCallsBeforeTheWindowDoNothing) {
    kv::ComPtr<IDispatch> dispatch;
    // Plain creation makes the object without a window, so Refresh has nothing to redraw but still
    // has to succeed, and the colour has to be kept in the control itself.
    ASSERT_EQ(CoCreateInstance(kProbeClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&dispatch)),
              S_OK);
    EXPECT_EQ(kv::com::Invoke(dispatch.Get(), DISPID_REFRESH, DISPATCH_METHOD, nullptr), S_OK);
    EXPECT_EQ(
        kv::com::Invoke(dispatch.Get(), DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, nullptr, LONG(0x0000FF)),
        S_OK);
    VARIANT colour;
    ASSERT_EQ(kv::com::Invoke(dispatch.Get(), DISPID_BACKCOLOR, DISPATCH_PROPERTYGET, &colour), S_OK);
    EXPECT_EQ(colour.lVal, 0xFF);
    EXPECT_EQ(kv::com::ControlWindow(dispatch.Get()), nullptr);
    ProbeControl probe;
    // The top byte 0x80 marks the low bits as a system colour index, which is looked up; 0x123456
    // has no such mark and comes back unchanged.
    EXPECT_EQ(probe.TranslateColor(0x80000000u | COLOR_BTNFACE), 0xF0F0F0u);
    EXPECT_EQ(probe.TranslateColor(0x123456), 0x123456u);
}

TEST_F(OleControl, CreateControlRefusesUnknownProgIdsAndMissingParents) {
    kv::ComPtr<IUnknown> control;
    EXPECT_EQ(kv::com::CreateControl(L"NO.SuchCtrl.1", parent, CRect(0, 0, 10, 10), &control),
              CO_E_CLASSSTRING);
    // A null parent is refused although the ProgID is registered, and neither failure may leave a
    // pointer in the output.
    EXPECT_EQ(kv::com::CreateControl(kProbeProgId, nullptr, CRect(0, 0, 10, 10), &control), E_INVALIDARG);
    EXPECT_EQ(control.Get(), nullptr);
}

} // namespace
