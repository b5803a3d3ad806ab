// The Compare BOMs control as the loader uses it (registered by its own export, made by ProgID in
// a pane, connected and started through dispatch), its menu item, and a start without texts.
#include "tools/bomdiff/tests/BomDiffFixture.h"

#include "host/api/ITableAnnotation.h"
#include "platform/base/Utf.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispArgs.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomReport.h"
#include "tools/bomdiff/dncompbomsFrame.h"

namespace bomdiff_test {

namespace {

using kv::com::Invoke;

/// A pane window holding the control made by its ProgID, with a sink on its end event.
class ControlInPane {
public:
    // Follows the loader's order: load the library, register it, create the control by ProgID,
    // listen for its events, then connect the host. A failed step leaves `dispatch` null and the
    // later ones are skipped, so tests assert on `registered` and `dispatch` first.
    explicit ControlInPane(IKelvane* host) {
        const std::wstring path = kv::FromUtf8(KV_BIN_DIR) + L"/BomDiffCtl.so";
        module_ = LoadLibraryW(path.c_str());
        auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, "DllRegisterServer"));
        registered = registerServer && registerServer() == S_OK;
        pane_.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr);
        kv::ComPtr<IUnknown> control;
        if (registered && kv::com::CreateControl(dnbom::kProgId, pane_.m_hWnd, CRect(0, 0, 400, 600),
                                                 &control, &window) == S_OK)
            control->QueryInterface(IID_IDispatch,
                                    reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf()));
        sink.Attach(new kv::com::testing::RecordingSink(dnbom::kEventsIid));
        if (dispatch)
            AfxConnectionAdvise(dispatch.Get(), dnbom::kEventsIid, sink.Get(), TRUE, &cookie_);
        // With a null host the control is made but never connected.
        if (dispatch && host) {
            VARIANT answer;
            Invoke(dispatch.Get(), dnbom::kDispConnectToUtils, DISPATCH_METHOD, &answer,
                   static_cast<IUnknown*>(host));
        }
    }
    // The sink is disconnected while the control can still be reached, and the library is unloaded
    // last, because the control's code lives in it and is needed until its references and window
    // are gone.
    ~ControlInPane() {
        if (dispatch)
            AfxConnectionUnadvise(dispatch.Get(), dnbom::kEventsIid, sink.Get(), TRUE, cookie_);
        sink = nullptr;
        dispatch = nullptr;
        pane_.DestroyWindow();
        FreeLibrary(module_);
    }
    /// Calls StartCompBOMs; its answer.
    bool Start() {
        VARIANT answer;
        // Left empty if the call fails, so that a failed call reads as false below.
        VariantInit(&answer);
        Invoke(dispatch.Get(), dnbom::kDispStartCompBOMs, DISPATCH_METHOD, &answer);
        return answer.vt == VT_BOOL && answer.boolVal != 0;
    }
    /// The selection dialog's window inside the control, or null.
    HWND Dialog() const {
        // The dialog is found through one of its children: the reference document control is
        // looked up by id and its parent is the dialog. No such child means no dialog.
        return kv::wnd::FindById(window, dnbom::kIdcRefDoc)
                   ? ::GetParent(kv::wnd::FindById(window, dnbom::kIdcRefDoc))
                   : nullptr;
    }

    bool registered = false;
    HWND window = nullptr;
    kv::ComPtr<IDispatch> dispatch;
    kv::ComPtr<kv::com::testing::RecordingSink> sink;

private:
    HMODULE module_ = nullptr;
    CWnd pane_;
    DWORD cookie_ = 0;
};

} // namespace

// Covers a whole run from outside: creation by ProgID, start, a command that must not end the run,
// and the cancel that must.
TEST_F(BomDiffTest, TheControlMadeByItsProgIdShowsTheDialogAndEndsOnlyWhenTheDialogIsCancelled) {
    ControlInPane control(host_.Get());
    ASSERT_TRUE(control.registered);
    ASSERT_TRUE(control.dispatch) << "made by \"BOMDIFFCTL.BomDiffCtlCtrl.34\" after DllRegisterServer";
    ASSERT_TRUE(control.Start());
    const HWND dialog = control.Dialog();
    ASSERT_NE(dialog, nullptr) << "the selection dialog fills the control";
    EXPECT_TRUE(dnkvAdminInterface::IsValid() && GetAdmin()->GetToolRunning(dnbom::kToolId));

    // Notification code 1 is not the end of the run.
    ::SendMessageW(control.window, WM_COMMAND, MAKEWPARAM(dnbom::kCmdSelectionsDone, 1), 0);
    EXPECT_TRUE(control.sink->calls.empty());
    EXPECT_TRUE(::IsWindow(dialog));

    ASSERT_TRUE(kv::wnd::Click(kv::wnd::FindById(dialog, IDCANCEL)));
    // The sink's record "1()" is the event with dispatch id 1, kEventEndCompBOMs, without
    // arguments. Comparing the whole list also catches a second firing.
    EXPECT_EQ(control.sink->calls, std::vector<std::string>{"1()"}) << "EndCompBOMs once";
    EXPECT_FALSE(::IsWindow(dialog));
}

// Goes through both ways in, the control and the application started directly, and expects a
// refusal code from each call rather than a crash or an empty dialog.
TEST_F(BomDiffTest, WithoutItsResourceLibraryEveryEntryRefusesAndEndsSafely) {
    // Set before any start, since the language decides whether the texts can be found.
    host_->SetLanguage(L"klingon");
    {
        // The control's own application: the start ends the run at once instead of showing
        // an empty dialog.
        ControlInPane control(host_.Get());
        ASSERT_TRUE(control.dispatch);
        EXPECT_FALSE(control.Start());
        // The end event is still fired although the start answered false, so a listener learns
        // that the run is over.
        EXPECT_EQ(control.sink->calls, std::vector<std::string>{"1()"});
        EXPECT_EQ(control.Dialog(), nullptr);
    }
    // A true answer here does not mean the tool is usable; IsInitialised tells that, and the next
    // check expects it to be false.
    ASSERT_TRUE(Start()) << "the start answers as the loader expects";
    EXPECT_FALSE(g_pBOMApp->IsInitialised());
    bool said = false;
    // Any of the messages may carry the text, so the order in which they appeared does not matter.
    for (const std::wstring& text : MessageTexts())
        said = said || text.find(L"Resource DLL could not be found") != std::wstring::npos;
    EXPECT_TRUE(said);
    CSelectionsDlg silent(nullptr);
    // Registered so that dnbomWriteReport does not refuse merely for want of a dialog.
    g_pBOMApp->SetSelectionsDlg(&silent);
    CString configuration;
    EXPECT_EQ(silent.BrowsePart1(L"/nowhere/a.kvlasm", configuration, 0, nullptr, false),
              dnErrNotInitialised);
    EXPECT_EQ(silent.SelChangeDoc(nullptr, true, false, nullptr), dnErrNotInitialised);
    EXPECT_EQ(silent.SelChangeBOM(L"Bill", false, nullptr, false, nullptr), dnErrNotInitialised);
    EXPECT_EQ(silent.RunSilent(L"PART NUMBER"), dnErrNotInitialised);
    EXPECT_EQ(dnbomWriteReport(L"R", folder_.c_str(), 0, 0), dnbomReportNotReady);
    // The dialog is a local of this test, so the application lets go of it before it is ended.
    g_pBOMApp->SetSelectionsDlg(nullptr);
    g_pBOMApp->OnAppDestroyNotify();
    // OnAppDestroyNotify has to clear the global itself, as nothing else in this test does.
    EXPECT_EQ(g_pBOMApp, nullptr);
}

TEST_F(BomDiffTest, TheMenuItemIsAddedOncePerDocumentKind) {
    ASSERT_TRUE(Start());
    dncompbomsFrame frame(g_pBOMApp);
    EXPECT_FALSE(frame.AddAsslyMenus(true));
    // Both calls answer false, so the answer cannot show whether an item was added; the count of
    // menu children below does.
    EXPECT_FALSE(frame.AddAsslyMenus(true)) << "the second call adds nothing";
    const auto items = host_->Menus().Children(std::wstring(Text(dnbom::kIdsSuiteMenu).GetString()));
    ASSERT_EQ(items.size(), 1u);
    // The callback joins its names with "@", among them the handler and update names the frame
    // passes to AddFrameMenuItem, and the hint follows after a comma.
    EXPECT_EQ(items[0].callback,
              L"CompBOMsu@OnCompBOMs@UpdateMenuState," + std::wstring(Text(dnbom::kIdsMenuHint).GetString()));
}

} // namespace bomdiff_test
