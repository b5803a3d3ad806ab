// The Simplify tool in a host: the control made by its ProgID in a pane and started in each mode,
// the tool's settings, the main window's find, suppression and simplify runs on the plate example,
// and the automatic simplification through the export and through a kelvane macro.
#include "adminlink/dnkvAdminInterface.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "featurewrappers/modPatternSeeds.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/CAlphaToolBar.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/dnMessageMap.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFeature.h"
#include "host/api/ISelectionManager.h"
#include "host/app/KelvaneCommand.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispArgs.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Hooks.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/simplify/autosimplify/dnAutoPartSimp.h"
#include "tools/simplify/criteria/kvUIFillets.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnAutoPartSimpAutomation.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsDefs.h"
#include "tools/simplify/shell/dnfrsSettings.h"
#include "tools/simplify/ui/CFindPage.h"
#include "tools/simplify/ui/CMyPropertySheet.h"
#include "tools/simplify/ui/CSimplifyPage.h"
#include "tools/simplify/ui/MyTreeCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace simplify_test {
namespace {

namespace fs = std::filesystem;
using kv::com::Invoke;
using kv::testing::Text;

// Bound for a volume that should be back where it was. Suppressing the plate's fillet changes the
// volume by about 5.5e-7, far more than this, so a fillet left suppressed cannot pass as restored.
constexpr double kVolumeTolerance = 1e-12;

/// An owned VARIANT.
struct Variant : VARIANT {
    // VariantClear in the destructor reads the type field, so the VARIANT has to be initialised
    // even when no call fills it.
    Variant() { VariantInit(this); }
    ~Variant() { VariantClear(this); }
    // A copy would hold the same string or interface pointer, and both destructors would clear it.
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
};
// Has to name the key dnfrsSettings uses: SetUp deletes it for a fresh start and StoredValues
// reads back what the tool wrote.
const std::wstring kKeyPath = std::wstring(kSettingsBasePath) + L"\\VoziRod";

fs::path ExamplesFolder() {
    return fs::path(KV_BIN_DIR) / "examples";
}

/// The tool's resource string `id`.
CString ToolText(UINT id) {
    // The loader object stays alive across LoadString so that the id is looked up in the tool's
    // resources. An id that does not load leaves the text empty, which the tip test checks for
    // separately.
    dnResLoader resources;
    CString text;
    text.LoadString(id);
    return text;
}

/// The values the registry key "VoziRod" holds, by name (empty when the key is missing).
std::map<std::wstring, std::wstring> StoredValues() {
    std::map<std::wstring, std::wstring> values;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // RegEnumValueW replaces the length with that of the name it found, so the length is set
        // to the buffer size again in every round.
        DWORD nameLength = 256, type = 0, size = 0;
        if (RegEnumValueW(key, i, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        // Two zero bytes beyond the stored size end the text even when the registry holds a string
        // without its terminator.
        std::vector<BYTE> data(size + 2);
        DWORD dataSize = size + 2;
        RegQueryValueExW(key, name, nullptr, &type, data.data(), &dataSize);
        std::wstring text;
        if (type == REG_SZ)
            text = reinterpret_cast<const wchar_t*>(data.data());
        else if (type == REG_DWORD)
            text = std::to_wstring(*reinterpret_cast<const DWORD*>(data.data()));
        else
            text = L"<" + std::to_wstring(type) + L">";
        // A value that is neither text nor a DWORD shows its type number, as "<3>" for REG_BINARY,
        // so it still counts as an entry.
        values[name] = text;
    }
    RegCloseKey(key);
    return values;
}

/// The pane window the main window lives in; it counts the tool's end commands.
class RecordingPane : public CWnd {
public:
    // Counts the command and still passes it to the base class, so the pane handles it like an
    // ordinary window.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kFrsCmdEndTool)
            ++ends;
        return CWnd::OnCommand(wParam, lParam);
    }
    int ends = 0;
};

// Gives each test a host of its own, an empty settings key and a scratch folder. A test opens a
// document, calls Start for the tool's application and then OpenSheet for its main window, in this
// order; the helpers below read and click the window through the global g_pFRSSheet. TearDown
// takes down whatever the test left, so a test that stops at a failed ASSERT does not leak its
// windows or run state into the next.
class SimplifyToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scripted answers, recorded requests and windows are process-wide, so both test drivers
        // start from nothing.
        kv::ui::ResetForTests();
        kv::wnd::ResetForTests();
        // The folder carries the test's name, and a leftover from an earlier run is removed before
        // it is made again.
        folder_ =
            fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
            ("simplify-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The tool finds its resource library in the installation folder: the loader's folder.
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        // Stored settings would change what the pages open with, such as the ticked kinds and the
        // factor; without the key the defaults apply.
        RegDeleteTreeW(HKEY_CURRENT_USER, kKeyPath.c_str());
        // Attach takes over the reference the new object starts with, so the count is not raised a
        // second time.
        host_.Attach(new kv::host::Application);
        dnkvAdminInterface::Create();
    }
    void TearDown() override {
        // The window goes before the application, because a page writes its settings into the
        // application's settings object when it is destroyed.
        if (g_pFRSSheet && g_pFRSSheet->GetSafeHwnd())
            g_pFRSSheet->DestroyWindow();
        // Writes the settings to the registry and sets the global pointer back to null.
        if (g_pFRSApp)
            g_pFRSApp->OnAppDestroyNotify();
        if (parent_.GetSafeHwnd())
            parent_.DestroyWindow();
        // The run state is a global; a run stopped in one test would otherwise still read as
        // stopped in the next.
        dnfrsRun() = dnfrsRunState{};
        // The loop drops references until the interface object is gone, however many the test and
        // the tool took.
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        // The host is released after the tool and the admin interface, which work on it.
        host_ = nullptr;
        kv::wnd::ResetForTests();
        FreeLibrary(loader_);
    }

    /// Makes the tool application on the host; Init's answer.
    bool Start() {
        // The application is reached and ended through the global pointer; OnAppDestroyNotify
        // takes it away, so nothing here deletes it.
        g_pFRSApp = new dnfrsApp();
        // The pointer passed to Init goes with a reference of its own, apart from the one host_
        // keeps.
        host_->AddRef();
        return g_pFRSApp->Init(host_.Get());
    }
    kv::ComPtr<IModelDoc2> OpenExample(const char* name) {
        kv::ComPtr<IModelDoc2> doc;
        const fs::path path = ExamplesFolder() / name;
        LONG errors = 0, warnings = 0;
        // The document type comes from the extension: 2 for ".kvlasm", 1 for the rest. When the
        // host does not open the file the returned pointer is null, which the callers assert on.
        const LONG type = path.extension() == ".kvlasm" ? 2 : 1;
        host_->OpenDocument(Text(path.wstring()), type, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        return doc;
    }
    /// The main window in `mode` inside a pane window of the test's own.
    CMyPropertySheet* OpenSheet(int mode, bool assembly = false) {
        // Tests that open a second window destroy the pane first, since each call creates it anew.
        parent_.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 700, nullptr, nullptr);
        auto* sheet = new CMyPropertySheet(&parent_);
        // The global is set before Create, since the tool's code looks the window up there, as the
        // part document's constructor does for the feature index. The window object deletes itself
        // when its window is destroyed.
        g_pFRSSheet = sheet;
        // Mode and document kind have to be known before Create, which builds the page that
        // belongs to them.
        sheet->SetModeAndDocument(static_cast<unsigned>(mode), assembly);
        dnResLoader resources;
        if (!sheet->Create(CMyPropertySheet::kTemplate, &parent_))
            return nullptr;
        sheet->ShowWindow(SW_SHOW);
        return sheet;
    }
    HWND Control(int id) const { return kv::wnd::FindById(g_pFRSSheet->GetSafeHwnd(), id); }
    double Volume(IModelDoc2* doc) const {
        LONG status = -1;
        VARIANT values;
        VariantInit(&values);
        // The value returned when the host gives no mass properties; the tests compare differences
        // and restored values, so it is no volume of a part.
        double volume = -1;
        if (SUCCEEDED(doc->GetMassProperties(0, &status, &values)) && status == 0) {
            double* data = nullptr;
            SafeArrayAccessData(V_ARRAY(&values), reinterpret_cast<void**>(&data));
            // The host's array holds the volume at index 3.
            volume = data[3];
            // The array has to be unlocked before VariantClear, which does not free a locked one.
            SafeArrayUnaccessData(V_ARRAY(&values));
        }
        VariantClear(&values);
        return volume;
    }
    /// The texts of the result rows.
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> rows;
        MyTreeCtrl& tree = g_pFRSSheet->GetResultTree();
        // The root item is the heading; its children are the found features. A tree without a root
        // gives an empty list.
        HTREEITEM root = tree.GetRootItem();
        for (HTREEITEM item = root ? tree.GetChildItem(root) : nullptr; item;
             item = tree.GetNextSiblingItem(item))
            rows.push_back(std::wstring(tree.GetItemText(item).GetString()));
        return rows;
    }
    /// Clicks result row `row` as a user would.
    bool ClickRow(int row) const {
        MyTreeCtrl& tree = g_pFRSSheet->GetResultTree();
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM item = root ? tree.GetChildItem(root) : nullptr;
        for (int i = 0; item && i < row; ++i)
            item = tree.GetNextSiblingItem(item);
        CRect bounds;
        // TRUE asks for the rectangle of the label alone, so the click lands on the text. A
        // missing row, or one without a rectangle, answers false instead of clicking elsewhere.
        if (!item || !tree.GetItemRect(item, &bounds, TRUE))
            return false;
        return kv::wnd::ClickAt(tree.GetSafeHwnd(), bounds.CenterPoint());
    }
    /// The label rectangle of result row `row`.
    CRect RowLabel(int row) const {
        // Counts siblings from the root's first child, the same numbering Rows and SelectedRows
        // use, so row 0 is the first found feature.
        MyTreeCtrl& tree = g_pFRSSheet->GetResultTree();
        HTREEITEM root = tree.GetRootItem();
        HTREEITEM item = root ? tree.GetChildItem(root) : nullptr;
        for (int i = 0; item && i < row; ++i)
            item = tree.GetNextSiblingItem(item);
        CRect bounds;
        if (item)
            tree.GetItemRect(item, &bounds, TRUE);
        return bounds;
    }
    /// Clicks row `row`'s label with `modifiers` held.
    bool ClickRowWith(int row, unsigned modifiers) const {
        return kv::wnd::ClickAt(g_pFRSSheet->GetResultTree().GetSafeHwnd(), RowLabel(row).CenterPoint(),
                                false, modifiers);
    }
    /// The selected state of each result row, as a string of 0 and 1.
    std::string SelectedRows() const {
        // One character per row from top to bottom: "01" is two rows with the second selected.
        std::string states;
        MyTreeCtrl& tree = g_pFRSSheet->GetResultTree();
        HTREEITEM root = tree.GetRootItem();
        // GetItemState may return other bits as well, so the answer is masked once more.
        for (HTREEITEM item = root ? tree.GetChildItem(root) : nullptr; item;
             item = tree.GetNextSiblingItem(item))
            states += (tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) ? '1' : '0';
        return states;
    }
    /// The number of objects selected in the model.
    static LONG ModelSelectionCount(IModelDoc2* doc) {
        kv::ComPtr<ISelectionManager> selection;
        // The count stays -1 when there is no selection manager, which differs from an empty
        // selection's 0.
        LONG count = -1;
        if (SUCCEEDED(doc->GetSelectionManager(selection.GetAddressOf())) && selection)
            selection->GetSelectedObjectCount(-1, &count);
        return count;
    }
    std::vector<std::wstring> MessageTexts() const {
        std::vector<std::wstring> texts;
        for (const kv::ui::Request& request : kv::ui::Requests())
            if (request.kind == kv::ui::Kind::MsgBox)
                texts.push_back(request.text);
        return texts;
    }

    // Scratch folder of the running test, filled by the macro test.
    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;
    // The pane stays a member so that its count of end commands can still be read after the tool's
    // window has gone.
    RecordingPane parent_;
    // Module handle from SetUp's registration, freed last in TearDown.
    HMODULE loader_ = nullptr;
};

// ---- the control by its ProgID ---------------------------------------------------------------

/// A pane window holding SimplifyCtl made by its ProgID, connected to the host, with a sink on
/// its end event.
class ControlInPane {
public:
    // Goes the way a loader does: load the module, let it register itself so that the ProgID can
    // be found, create the control in a pane, connect the event sink and then pass the host. When
    // a step fails the later ones are skipped and `registered` or `dispatch` shows it to the test.
    explicit ControlInPane(IKelvane* host) {
        module_ = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/SimplifyCtl.so").c_str());
        auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, "DllRegisterServer"));
        registered = registerServer && registerServer() == S_OK;
        pane_.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 700, nullptr, nullptr);
        kv::ComPtr<IUnknown> control;
        if (registered && kv::com::CreateControl(kSimplifyCtlProgId, pane_.m_hWnd, CRect(0, 0, 400, 700),
                                                 control.GetAddressOf(), &window) == S_OK)
            control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf()));
        sink.Attach(new kv::com::testing::RecordingSink(DIID__DSimplifyCtlEvents));
        // The sink is connected before the host is passed, so no event of the control can come
        // before someone listens.
        if (dispatch)
            AfxConnectionAdvise(dispatch.Get(), DIID__DSimplifyCtlEvents, sink, TRUE, &cookie_);
        if (dispatch && host) {
            VARIANT answer;
            // Dispatch member 1 takes the host; Start calls member 2.
            Invoke(dispatch.Get(), 1, DISPATCH_METHOD, &answer, static_cast<IUnknown*>(host));
        }
    }
    ~ControlInPane() { Destroy(); }
    /// Tears the pane down as the loader does: the control's window goes, then the control.
    void Destroy() {
        // A test may call Destroy itself, and the destructor calls it again; the cleared handle
        // makes the second call do nothing.
        if (!module_)
            return;
        // Disconnecting needs the control and the cookie, so it comes before the window and the
        // control are released.
        if (dispatch)
            AfxConnectionUnadvise(dispatch.Get(), DIID__DSimplifyCtlEvents, sink, TRUE, cookie_);
        sink = nullptr;
        pane_.DestroyWindow();
        dispatch = nullptr;
        // The module is freed after the last reference to the control is dropped, because the
        // control's Release runs code inside it.
        FreeLibrary(module_);
        module_ = nullptr;
    }
    /// StartVoziRod with the mode as a number; its answer.
    bool Start(LONG mode) {
        VARIANT answer;
        // Starts as VT_EMPTY, so a call that fills in no answer reads as false.
        VariantInit(&answer);
        Invoke(dispatch.Get(), 2, DISPATCH_METHOD, &answer, mode);
        return answer.vt == VT_BOOL && answer.boolVal != 0;
    }
    /// The main window inside the control (the parent of its result tree), or null.
    HWND MainWindow() const {
        HWND tree = kv::wnd::FindById(window, CFindPage::kIdResultTree);
        // The tree sits in a page and the page in the main window, hence two steps up. Without a
        // tree the tool has opened no window, and the answer is null.
        return tree ? ::GetParent(::GetParent(tree)) : nullptr;
    }
    HWND Find(int id) const { return kv::wnd::FindById(window, id); }

    // True when the module's DllRegisterServer answered S_OK.
    bool registered = false;
    // The control's own window, in which Find and MainWindow search.
    HWND window = nullptr;
    kv::ComPtr<IDispatch> dispatch;
    // Records each event the control fires as text, so a test can check both which came and how
    // often.
    kv::ComPtr<kv::com::testing::RecordingSink> sink;

private:
    HMODULE module_ = nullptr;
    CWnd pane_;
    DWORD cookie_ = 0;
};

// Each mode runs a full life of the control, from creation to teardown, so what one round leaves
// in the registry or the admin interface would show up in the next.
TEST_F(SimplifyToolTest, EachModeShowsItsPageASecondStartReusesTheWindowAndTheEndComesOnce) {
    // The pointer is dropped at once: the document stays open in the host, and the control finds
    // it there.
    ASSERT_TRUE(OpenExample("plate.kvlprt"));
    struct Case {
        LONG mode;
        bool findPage;
    };
    // Modes 0, 1 and 2 show the find page and mode 3 the simplify page.
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        ControlInPane control(host_.Get());
        ASSERT_TRUE(control.registered);
        ASSERT_TRUE(control.dispatch);
        ASSERT_TRUE(control.Start(c.mode));
        const HWND main = control.MainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(control.Find(733) != nullptr, c.findPage) << "the find page's Modify button";
        EXPECT_EQ(control.Find(1030) != nullptr, !c.findPage) << "the simplify page's apply button";
        EXPECT_TRUE(GetAdmin()->GetToolRunning(kFrsToolId));

        // The second start asks for the page the first one does not show. With mode 0 running it
        // asks for 3, and the find page has to stay.
        ASSERT_TRUE(control.Start(c.findPage ? 3 : 0));
        EXPECT_EQ(control.MainWindow(), main) << "the second start shows the same window";
        EXPECT_EQ(control.Find(733) != nullptr, c.findPage) << "in its first mode";

        ::SendMessageW(main, WM_COMMAND, 8, 0);
        // The sink writes an event as its number and arguments, so one entry "1()" means event 1
        // came once and without arguments.
        EXPECT_EQ(control.sink->calls, std::vector<std::string>{"1()"}) << "EndVoziRod once";
        control.Destroy();
        // Checked after Destroy, since the end event by itself does not take the window away; the
        // pane does.
        EXPECT_FALSE(::IsWindow(main));
        EXPECT_FALSE(GetAdmin()->GetToolRunning(kFrsToolId)) << "tool 5 is no longer running";
        // Seven is the number of values the dnfrsSettings constructor registers.
        EXPECT_EQ(StoredValues().size(), 7u) << "the settings were written when the control went";
        // An empty key at the start of the next round makes the count of seven prove that round's
        // own write.
        RegDeleteTreeW(HKEY_CURRENT_USER, kKeyPath.c_str());
    }
}

// Rests the mouse on each control and compares the tip with its resource string. The two option
// buttons also need a tip window of their own with a font of its own.
TEST_F(SimplifyToolTest, ThePagesTipsNameWhatTheirControlsDoAndTheSearchOptionsShowInTheTipFont) {
    struct Case {
        int mode;
        int control;
        UINT text;
        const wchar_t* face; // the tip's font face, when it has a font of its own
    };
    const Case cases[] = {{dnfrsModeFind, CFindPage::kIdUnsuppressChildren, 3070, nullptr},
                          {dnfrsModeFind, CFindPage::kIdCriteria, 3071, nullptr},
                          {dnfrsModeFind, CFindPage::kIdPercentEdit, 110, nullptr},
                          {dnfrsModeSimplify, CSimplifyPage::kIdSimplifyUnsuppressChildren, 3070, nullptr},
                          {dnfrsModeSimplify, CSimplifyPage::kIdFactor, 3072, nullptr},
                          {dnfrsModeSimplify, CSimplifyPage::kIdSizeOption, 3073, L"Lucida Sans Unicode"},
                          {dnfrsModeSimplify, CSimplifyPage::kIdVolumeOption, 3074, L"Lucida Sans Unicode"}};
    // The pages belong to different modes of the window, so each mode gets a fresh document,
    // application, window and host.
    for (int mode : {dnfrsModeFind, dnfrsModeSimplify}) {
        auto plate = OpenExample("plate.kvlprt");
        ASSERT_TRUE(plate);
        ASSERT_TRUE(Start());
        ASSERT_NE(OpenSheet(mode), nullptr);
        for (const Case& c : cases) {
            // The table holds the controls of both pages; those of the other page do not exist in
            // this window.
            if (c.mode != mode)
                continue;
            SCOPED_TRACE("control " + std::to_string(c.control));
            const HWND item = Control(c.control);
            ASSERT_NE(item, nullptr);
            // The mouse rests on the control, over its page (a disabled control takes no mouse).
            const HWND page = ::GetParent(item);
            RECT rect{};
            ::GetWindowRect(item, &rect);
            // The centre is computed in screen coordinates and converted to the page's, since the
            // mouse move is delivered to the page.
            POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            ::ScreenToClient(page, &centre);
            ASSERT_TRUE(kv::wnd::MoveMouse(page, centre));
            EXPECT_EQ(CToolTipCtrl::ShownTipText(page), ToolText(c.text));
            // Without this check an id that does not load would match a tip that shows nothing.
            EXPECT_FALSE(ToolText(c.text).IsEmpty());
            if (!c.face)
                continue;
            int shown = 0;
            // A page can own several popups, so the search keeps to those of the tooltip class and
            // then asks each for its font.
            for (HWND popup : kv::wnd::OwnedPopups(::GetAncestor(page, GA_ROOT))) {
                wchar_t name[32] = {};
                ::GetClassNameW(popup, name, 32);
                if (std::wstring(name) != L"tooltips_class32")
                    continue;
                LOGFONTW font{};
                const auto handle = reinterpret_cast<HFONT>(::SendMessageW(popup, WM_GETFONT, 0, 0));
                ASSERT_NE(handle, nullptr);
                ASSERT_GT(::GetObjectW(handle, sizeof(font), &font), 0);
                EXPECT_EQ(std::wstring(font.lfFaceName), c.face);
                ++shown;
            }
            // Exactly one tooltip window may exist here: none means the font was not checked at
            // all, and two would leave open which of them the user sees.
            EXPECT_EQ(shown, 1);
        }
        // Window, pane and application go in the order TearDown uses; the document is released
        // before the host that opened it is replaced.
        g_pFRSSheet->DestroyWindow();
        parent_.DestroyWindow();
        g_pFRSApp->OnAppDestroyNotify();
        plate = nullptr;
        host_.Attach(new kv::host::Application);
    }
}

TEST_F(SimplifyToolTest, AnActiveAssemblyStartsTheSimplifyPageWhateverTheMode) {
    ASSERT_TRUE(OpenExample("bracket-assembly.kvlasm"));
    ControlInPane control(host_.Get());
    // Mode 1 would show the find page for a part; the open assembly decides for the simplify page.
    ASSERT_TRUE(control.Start(1));
    EXPECT_NE(control.Find(1030), nullptr);
    EXPECT_EQ(control.Find(733), nullptr);
    EXPECT_TRUE(::IsWindowEnabled(control.Find(658))) << "the mate option of an assembly";
}

TEST_F(SimplifyToolTest, WithoutItsResourceLibraryTheToolStartsNothingAndRefusesTheAutomation) {
    // A language without a resource library makes the tool's initialisation fail, while the
    // control itself can still be made.
    host_->SetLanguage(L"klingon");
    {
        ControlInPane control(host_.Get());
        ASSERT_TRUE(control.dispatch);
        // Start answers true although no window appears, so the answer alone does not tell whether
        // the tool runs; MainWindow does.
        EXPECT_TRUE(control.Start(0)) << "the answer the loader expects";
        EXPECT_EQ(control.MainWindow(), nullptr);
    }
    EXPECT_FALSE(Start());
    // The application object exists even after a failed Init. The export works with it and reports
    // the state through IsInitialised.
    ASSERT_NE(g_pFRSApp, nullptr);
    EXPECT_FALSE(g_pFRSApp->IsInitialised());
    kv::ComPtr<IDispatch> object;
    // The export still succeeds and gives an object; the refusal comes when a count is asked for.
    EXPECT_EQ(dnfrsGetAutoPartSimplification(nullptr, object.GetAddressOf()), 0);
    ASSERT_TRUE(object);
    Variant answer;
    LONG error = 0;
    ASSERT_EQ(kv::com::InvokeByName(object.Get(), L"GetSimplifiedFeaturesCount", DISPATCH_METHOD, &answer,
                                    2.0, 0.0, 2.0, 0.0, false, &error),
              S_OK);
    // The call itself returns S_OK. Failure is told by the count of -1 together with the error
    // argument, as a macro would see it.
    EXPECT_EQ(answer.lVal, -1);
    EXPECT_EQ(error, kFrsNotInitialised);
    // The automation object is released before the application that made it ends.
    object = nullptr;
    g_pFRSApp->OnAppDestroyNotify();
    EXPECT_EQ(g_pFRSApp, nullptr);
    EXPECT_TRUE(StoredValues().empty()) << "no settings were made, none are written";
}

// ---- settings -----------------------------------------------------------------------------

TEST_F(SimplifyToolTest, AnEmptyKeyGivesTheDefaultsAndValuesOutOfRangeFallBackToThem) {
    ASSERT_TRUE(Start());
    dnfrsSettings* settings = g_pFRSApp->GetSettings();
    // Each variable starts at a value other than the expected default, so one the settings do not
    // hold would fail its check.
    int category = -1, feature = -1, option = -1, children = -1;
    double factor = 0, tolerance = -1;
    CString kinds;
    settings->GetIntValue(kFrsCategoryToFind, category);
    settings->GetIntValue(kFrsFeatureToFind, feature);
    settings->GetStringValue(kFrsSimplifiedFeatures, kinds);
    settings->GetDoubleValue(kFrsSimplificationFactor, factor);
    settings->GetIntValue(kFrsSearchOption, option);
    settings->GetIntValue(kFrsUnsuppressChildren, children);
    settings->GetDoubleValue(kFrsVolumeTolerance, tolerance);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(feature, 0);
    EXPECT_EQ(kinds, L"All");
    EXPECT_EQ(factor, 0.1);
    EXPECT_EQ(option, 0);
    EXPECT_EQ(children, 0);
    EXPECT_EQ(tolerance, 0.0);
    g_pFRSApp->OnAppDestroyNotify();
    // An application that only loaded its defaults writes all seven values when it ends.
    EXPECT_EQ(StoredValues().size(), 7u);

    // Values a damaged or hand-edited key may hold.
    dnfrsSettings bad;
    // The setters and SaveValues store without a range check, so the key then holds 7 for a range
    // of 0 to 3, -3 for 0 to 9, 4 for 0 to 1 and 250 for 0 to 100.
    bad.SetIntValue(kFrsCategoryToFind, 7);
    bad.SetIntValue(kFrsFeatureToFind, -3);
    // NaN fails no comparison with a bound, so this case rests on the finite check in LoadChecked.
    bad.SetDoubleValue(kFrsSimplificationFactor, std::nan(""));
    bad.SetIntValue(kFrsSearchOption, 4);
    bad.SetDoubleValue(kFrsVolumeTolerance, 250.0);
    bad.SetIntValue(kFrsUnsuppressChildren, 1);
    bad.SaveValues();
    // A new application reads the key again; the first one has already ended and its settings
    // object with it.
    ASSERT_TRUE(Start());
    settings = g_pFRSApp->GetSettings();
    settings->GetIntValue(kFrsCategoryToFind, category);
    settings->GetIntValue(kFrsFeatureToFind, feature);
    settings->GetDoubleValue(kFrsSimplificationFactor, factor);
    settings->GetIntValue(kFrsSearchOption, option);
    settings->GetDoubleValue(kFrsVolumeTolerance, tolerance);
    settings->GetIntValue(kFrsUnsuppressChildren, children);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(feature, 0);
    EXPECT_EQ(factor, 0.1);
    EXPECT_EQ(option, 0);
    EXPECT_EQ(tolerance, 0.0);
    // The one value kept in range shows that the repair works value by value and does not reset
    // the whole key.
    EXPECT_EQ(children, 1) << "a value in range stays";
}

TEST_F(SimplifyToolTest, TheMessageMapNamesTheKindsTheFeatureWrappersShow) {
    ASSERT_TRUE(Start());
    // Start has filled the map; the pointer is the framework's module-wide one that the feature
    // wrappers read.
    ASSERT_NE(dnfrskvMsgMap, nullptr);
    // The kind of a pattern's seed, and of the entity a direction, a point or a mirror references.
    const struct {
        int message;
        const wchar_t* text;
    } cases[] = {{197, L"Face"},   {198, L"Plane"},     {199, L"Edge"},         {200, L"Axis"},
                 {201, L"Vertex"}, {202, L"Point"},     {716, L"Feature"},      {718, L"Feature and face"},
                 {717, L"Body"},   {719, L"Seed type"}, {721, L"Other entity"}, {867, L"Sketch segment"}};
    for (const auto& c : cases)
        EXPECT_EQ(dnfrskvMsgMap->GetText(c.message), CString(c.text)) << c.message;
    // The last two checks go through the wrappers' own label maps, so they cover the way from a
    // stored kind to a message id to the text, not the table alone.
    EXPECT_EQ(GetEnumText(1, GetParamLabelMap(kMapSeedKind)), CString(L"Face")) << "a seed of faces";
    EXPECT_EQ(GetEnumText(1, GetParamLabelMap(kMapAxisKind)), CString(L"Edge")) << "a pattern about an edge";
}

// ---- the main window --------------------------------------------------------------------

TEST_F(SimplifyToolTest, TheFindPageFindsThePlateFilletAndRecordsTheRun) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenSheet(dnfrsModeFind), nullptr);
    // The category is picked before the type, because it decides which types the second list
    // offers.
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2966).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2799).GetString())));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Corner Fillets"});
    // The last record is the one this run made. It carries the texts shown in the two lists, so it
    // is built from the same resource strings here.
    EXPECT_EQ(host_->UsageRecords().back(),
              L"<ZEDUDAVARAD>CMD:FindFeat OPTION:Category=" + std::wstring(ToolText(2966).GetString()) +
                  L" OPTION:Feature=" + std::wstring(ToolText(2799).GetString()) + L"</ZEDUDAVARAD>");
    // After the run the buttons are back in their idle state: a run can be started and there is
    // nothing to stop.
    EXPECT_TRUE(::IsWindowEnabled(Control(CFindPage::kIdRun)));
    EXPECT_FALSE(::IsWindowEnabled(Control(CFindPage::kIdStop)));
    // The toolbar above the page carries the close and help commands.
    CAlphaToolBar* toolbar = g_pFRSSheet->GetToolBar();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->GetCount(), 2);
    EXPECT_EQ(toolbar->GetItemID(0), 8u);
    EXPECT_EQ(toolbar->GetItemID(1), 9u);
}

// Sets a condition in the criteria dialog and runs the find again. The plate has one set of
// fillets, so each case answers with that row or with none.
TEST_F(SimplifyToolTest, TheFilletCriteriaDialogOfTheWindowNarrowsTheFindByKindAndRadius) {
    ASSERT_TRUE(OpenExample("plate.kvlprt"));
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenSheet(dnfrsModeFind), nullptr);
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2966).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2799).GetString())));
    struct Case {
        UINT kind;
        const wchar_t* radius;
        std::vector<std::wstring> rows;
    } cases[] = {{2767, L"1", {L"Corner Fillets"}}, {2767, L"50", {}}, {2769, L"1", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(std::wstring(c.radius)) + " kind " + std::to_string(c.kind));
        {
            // The script has to be in place before the click: the dialog is modal and runs inside
            // it, so there is no later moment to answer.
            kv::ui::ScopedScript script;
            script.strict();
            // The kind is picked in the dialog's type tree as a user clicks it.
            script.dialog(kvUISimpleFillet::kTemplateId)
                .select(kvUISimpleFillet::kIdTypeTree, std::wstring(ToolText(c.kind).GetString()))
                .set(kvUISimpleFillet::kIdRadiusEdit, c.radius)
                .click(IDOK);
            ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdCriteria)));
            // An entry left over would mean that the dialog did not open or lacked a control the
            // script names.
            EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        }
        ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
        EXPECT_EQ(Rows(), c.rows);
    }
    // A dialog's complaint about a value would not change the rows, so errors are checked on their
    // own.
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(SimplifyToolTest, TheFindPageListsWhatEachCategoryAndTypeFinds) {
    struct Case {
        // Part file, the resource ids of the category and type texts, the state of the suppressed
        // features check box, and the rows in order.
        const char* part;
        UINT category;
        UINT type;
        bool includeSuppressed;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"plate.kvlprt", 2966, 2799, true, {L"Corner Fillets"}},
        {"plate.kvlprt", 2964, 2804, true, {L"Plate"}},
        // The bracket's suppressed cut stays out while only unsuppressed features are asked for.
        {"bracket.kvlprt", 2965, 2805, false, {}},
        {"bracket.kvlprt", 2965, 2805, true, {L"Lightening Cut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " type " + std::to_string(c.type));
        auto part = OpenExample(c.part);
        ASSERT_TRUE(part);
        ASSERT_TRUE(Start());
        ASSERT_NE(OpenSheet(dnfrsModeFind), nullptr);
        ASSERT_TRUE(
            kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(c.category).GetString())));
        ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(c.type).GetString())));
        // Set in both directions, so the result does not rest on the check box's state when the
        // page opens.
        ASSERT_TRUE(kv::wnd::Check(Control(CFindPage::kIdIncludeSuppressed), c.includeSuppressed ? 1 : 0));
        ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
        std::vector<std::wstring> rows = Rows();
        // The case with nothing expected asks that the suppressed cut is missing; other cuts of
        // the bracket may be listed. The other cases compare the whole list.
        if (c.expected.empty())
            EXPECT_EQ(std::count(rows.begin(), rows.end(), L"Lightening Cut"), 0);
        else
            EXPECT_EQ(rows, c.expected);
        g_pFRSSheet->DestroyWindow();
        parent_.DestroyWindow();
        g_pFRSApp->OnAppDestroyNotify();
        part = nullptr;
        // Each part gets a new host, so the documents of earlier rounds are not open in it.
        host_.Attach(new kv::host::Application);
    }
}

TEST_F(SimplifyToolTest, AFeatureSelectedBeforeTheStartBecomesTheReference) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    kv::ComPtr<IDocExtension> extension;
    ASSERT_EQ(plate->GetExtension(extension.GetAddressOf()), S_OK);
    VARIANT_BOOL selected = 0;
    // Selects in the model before the tool exists, so the page has to read the selection when it
    // opens; no change notification reaches it later.
    extension->SelectByID(Text(L"Corner Fillets"), Text(L"BODYFEATURE"), 0, 0, 0, VARIANT_FALSE, 0, nullptr,
                          0, &selected);
    ASSERT_TRUE(selected);
    ASSERT_TRUE(Start());
    // The find mode is one of the three in which a selected feature is taken as the reference.
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeFind);
    ASSERT_NE(sheet, nullptr);
    CFindPage* page = sheet->GetFindPage();
    ASSERT_NE(page->GetReference(), nullptr);
    // Taking the reference also moves both lists to the feature's own category and type, without
    // any pick in the window.
    EXPECT_EQ(sheet->GetCategoryIndex(), 2);
    EXPECT_EQ(sheet->GetFeatureIndex(), 2) << "fillets";
    EXPECT_TRUE(::IsWindowEnabled(Control(CFindPage::kIdPercent))) << "the volume percentage may be used";
}

// Finds the fillet, gives it a new radius in the modify dialog and applies it. The apply button
// waits for the dialog, so the order find, select, modify, apply cannot be changed.
TEST_F(SimplifyToolTest, TheModifyDialogAndApplyRewriteTheSelectedFillet) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeReplace);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2966).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2799).GetString())));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_FALSE(::IsWindowEnabled(Control(CFindPage::kIdApplySelected)))
        << "nothing to apply before the modify dialog";
    const double before = Volume(plate.Get());
    // The dialog and the apply both work on the selected rows, so the row is clicked before
    // either.
    ASSERT_TRUE(ClickRow(0));
    {
        kv::ui::ScopedScript script;
        script.strict();
        // Opens the same dialog as the criteria, but for the values to write; the script is set up
        // before the click that runs it.
        script.dialog(kvUISimpleFillet::kTemplateId).set(kvUISimpleFillet::kIdRadiusEdit, L"4").click(IDOK);
        ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdModify)));
    }
    ASSERT_TRUE(::IsWindowEnabled(Control(CFindPage::kIdApplySelected)));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdApplySelected)));
    // The volume grows, because a smaller fillet cuts less away. Removing the fillet altogether
    // gives 5.4938070e-7, and the rise here is three quarters of that. What a fillet cuts grows
    // with the square of its radius, so the quarter that remains fits a radius halved to 4.
    EXPECT_NEAR(Volume(plate.Get()) - before, 4.1203553e-7, 1e-14);
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(SimplifyToolTest, ACloseAskedForWhileBusyEndsTheToolWhenTheOutermostGuardLeaves) {
    ASSERT_TRUE(OpenExample("plate.kvlprt"));
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeFind);
    ASSERT_NE(sheet, nullptr);
    {
        // Guards nest. The window stays busy until the outermost one is destroyed, so an inner
        // operation that ends does not release a close in the middle of the outer one.
        dnfrsBusyScope outer;
        {
            dnfrsBusyScope inner;
            ::SendMessageW(sheet->GetSafeHwnd(), WM_COMMAND, 8, 0);
            // The close command is noted and not carried out, since a guard is held.
            EXPECT_TRUE(sheet->IsClosePending());
        }
        EXPECT_TRUE(sheet->IsBusy()) << "the inner guard leaves the outer one busy";
    }
    EXPECT_FALSE(sheet->IsBusy());
    // Leaving the last guard does not end the tool on the spot either: the close is queued, and it
    // runs when messages are handled again.
    EXPECT_EQ(parent_.ends, 0) << "nothing ends while a guarded operation runs";
    MSG msg;
    // Empties the queue the way the host's message loop would, which delivers the queued close.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(parent_.ends, 1) << "the deferred close ran once";
}

/// The keyboard hook installed before the tool's: it counts the Escape downs that reach the host.
int g_escapesSeen = 0;
LRESULT CALLBACK CountEscapes(int code, WPARAM key, LPARAM flags) {
    // Counts key downs that are really being taken from the queue. HC_ACTION leaves out messages
    // that are merely peeked at, and KF_UP marks a release.
    if (code == HC_ACTION && key == VK_ESCAPE && !(HIWORD(flags) & KF_UP))
        ++g_escapesSeen;
    // Zero lets the key go on. The hook installed last is called first, so a key the tool's hook
    // swallows does not arrive here.
    return 0;
}

/// Delivers Escape with the keyboard flags `flags` (the high word of lParam) to `window` through
/// the pump's input path, then lets it go up again; true when the host got the key down.
bool PressEscape(HWND window, WORD flags) {
    const int before = g_escapesSeen;
    const UINT message = (flags & KF_UP) ? WM_KEYUP : WM_KEYDOWN;
    // A keyboard message carries its flags in the high word and the repeat count, here 1, in the
    // low one. KF_UP, 0x8000, thus becomes 0x80000001.
    const auto keyFlags = static_cast<LPARAM>(static_cast<DWORD>(flags) << 16 | 1);
    MSG down{window, message, VK_ESCAPE, keyFlags, 0, {0, 0}};
    kv::wnd::DeliverInput(down);
    // The two top bits say that the key was down before and is now released. This message does not
    // raise the counter, so the answer below speaks of the first message alone.
    MSG up{window, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u), 0, {0, 0}};
    kv::wnd::DeliverInput(up);
    return g_escapesSeen > before;
}

// Goes through the states in which the tool must leave Escape to the host, then through the one in
// which it takes the key, and at last checks that the key is free again after the close.
TEST_F(SimplifyToolTest, EscapeInTheHostClosesTheIdleWindowOnlyAndTheHookGoesWithTheClose) {
    ASSERT_TRUE(OpenExample("plate.kvlprt"));
    ASSERT_TRUE(Start());
    g_escapesSeen = 0;
    // Installed before the window is opened, so that the tool's hook lies in front of it.
    ASSERT_TRUE(::SetWindowsHookEx(WH_KEYBOARD, CountEscapes, nullptr, 0));
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeFind);
    ASSERT_NE(sheet, nullptr);
    HWND frame = nullptr;
    ASSERT_EQ(host_->GetMainWindowHandle(&frame), S_OK);
    enum class Hold { Nothing, Busy, OtherForeground, Capture };
    // The flags the key arrives with and the condition held while it is pressed; each case changes
    // one thing from the idle state that closes.
    struct Case {
        const char* name;
        WORD flags;
        Hold hold;
    };
    for (const Case& c : {Case{"key up", KF_UP, Hold::Nothing}, Case{"menu mode", KF_MENUMODE, Hold::Nothing},
                          Case{"dialog mode", KF_DLGMODE, Hold::Nothing}, Case{"busy", 0, Hold::Busy},
                          Case{"another foreground window", 0, Hold::OtherForeground},
                          Case{"mouse capture", 0, Hold::Capture}}) {
        SCOPED_TRACE(c.name);
        ::SetForegroundWindow(c.hold == Hold::OtherForeground ? parent_.GetSafeHwnd() : frame);
        if (c.hold == Hold::Capture)
            ::SetCapture(sheet->GetSafeHwnd());
        // An optional guard can be made for one case and dropped right after the key, without a
        // scope around the checks.
        std::optional<dnfrsBusyScope> busy;
        if (c.hold == Hold::Busy)
            busy.emplace();
        const bool reached = PressEscape(frame, c.flags);
        busy.reset();
        ::ReleaseCapture();
        // With KF_UP the message is a release, which the counting hook leaves out, so nothing is
        // counted in that case although the key passes.
        EXPECT_EQ(reached, !(c.flags & KF_UP)) << "the key goes on to the host";
        EXPECT_FALSE(sheet->IsClosePending());
        EXPECT_EQ(parent_.ends, 0);
    }
    ::SetForegroundWindow(frame);
    // The frame is in front, nothing is busy and no capture is held, so now the tool closes and
    // the host does not see the key.
    EXPECT_FALSE(PressEscape(frame, 0)) << "the tool takes the key";
    EXPECT_TRUE(sheet->IsClosePending());
    EXPECT_EQ(parent_.ends, 1);
    // The pane here just counts the command, so the window outlives its close; the next check can
    // therefore show that the hook left with the close and not with the window.
    ASSERT_TRUE(sheet->IsWindowVisible()) << "the pane has not destroyed the window";
    EXPECT_TRUE(PressEscape(frame, 0)) << "no hook after the close";
    // A second Escape sends no second end command.
    EXPECT_EQ(parent_.ends, 1);
}

TEST_F(SimplifyToolTest, DestroyingTheWindowWithoutACloseTakesItsHookAway) {
    ASSERT_TRUE(OpenExample("plate.kvlprt"));
    ASSERT_TRUE(Start());
    g_escapesSeen = 0;
    ASSERT_TRUE(::SetWindowsHookEx(WH_KEYBOARD, CountEscapes, nullptr, 0));
    // The count set to zero and the hook order matter as in the test above.
    ASSERT_NE(OpenSheet(dnfrsModeFind), nullptr);
    HWND frame = nullptr;
    ASSERT_EQ(host_->GetMainWindowHandle(&frame), S_OK);
    ::SetForegroundWindow(frame);
    g_pFRSSheet->DestroyWindow(); // the object deletes itself
    // The global has to be cleared with the window, since TearDown and the part document's
    // notification test it for null.
    ASSERT_EQ(g_pFRSSheet, nullptr);
    // Here no close command ran before, so the window's destruction itself must remove the hook.
    EXPECT_TRUE(PressEscape(frame, 0)) << "a hook left behind would swallow the key";
    EXPECT_EQ(parent_.ends, 0);
}

TEST_F(SimplifyToolTest, TheUsageRecordAlwaysCarriesItsOptions) {
    struct Case {
        int mode;
        const wchar_t* category;
        const wchar_t* feature;
        const wchar_t* expected;
    };
    // An empty text still writes its option with nothing after the equals sign. Mode 3 writes the
    // category alone: the "B" passed for the feature does not appear.
    const Case cases[] = {
        {0, L"", L"Holes", L"CMD:FindFeat OPTION:Category= OPTION:Feature=Holes"},
        {1, L"Cut", L"", L"CMD:ModifyFeat OPTION:Category=Cut OPTION:Feature="},
        {2, L"A", L"B", L"CMD:SuppressFeat OPTION:Category=A OPTION:Feature=B"},
        {3, L"Fillets", L"B", L"CMD:SimplifyFeat OPTION:Category=Fillets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMyPropertySheet::BuildUsageRecord(c.mode, c.category, c.feature), c.expected);
}

// Runs the same menu command twice. What it does depends on the state of the selected rows: the
// first run suppresses, the second takes that back.
TEST_F(SimplifyToolTest, TheTreeMenuSuppressesTheFilletAndUnsuppressesItAgain) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSuppress);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2966).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2799).GetString())));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    ASSERT_EQ(Rows().size(), 1u);
    const double before = Volume(plate.Get());
    MyTreeCtrl& tree = sheet->GetResultTree();
    // Selects without a click, since the menu acts on the rows selected in the tree.
    tree.SelectRow(0, true);
    CRect bounds;
    tree.GetWindowRect(&bounds);
    // WM_CONTEXTMENU carries screen coordinates, and GetWindowRect already gives them.
    const CPoint inside = bounds.CenterPoint();
    {
        kv::ui::ScopedScript script;
        // Both the popup menu and the question run inside the message below, so their answers are
        // queued beforehand.
        script.menu().answer(MyTreeCtrl::kSuppressCommand);
        // The document's suppression option is off: the question comes, and the action goes on
        // whatever the answer.
        script.msgbox().text(std::wstring(ToolText(3042).GetString())).answer(IDNO);
        ::SendMessageW(sheet->GetFindPage()->GetSafeHwnd(), WM_CONTEXTMENU, WPARAM(tree.GetSafeHwnd()),
                       MAKELPARAM(inside.x, inside.y));
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    // 1 stands for suppress and 0 for unsuppress; the command id is the same for both.
    EXPECT_EQ(tree.GetMenuAction(), 1);
    // The plate gains the volume its fillet had cut away.
    EXPECT_NEAR(Volume(plate.Get()) - before, 5.4938070e-7, 1e-14);
    EXPECT_EQ(IsNthRootItemMarked(0), 1) << "the row shows the odd image";

    // Selected again before the second menu, so that it works on the row in its new, suppressed
    // state.
    tree.SelectRow(0, true);
    {
        kv::ui::ScopedScript script;
        script.menu().answer(MyTreeCtrl::kSuppressCommand);
        ::SendMessageW(sheet->GetFindPage()->GetSafeHwnd(), WM_CONTEXTMENU, WPARAM(tree.GetSafeHwnd()),
                       MAKELPARAM(inside.x, inside.y));
    }
    EXPECT_EQ(tree.GetMenuAction(), 0);
    // Back to the starting volume, so unsuppressing restored the fillet as it was.
    EXPECT_NEAR(Volume(plate.Get()), before, kVolumeTolerance);
    EXPECT_EQ(IsNthRootItemMarked(0), 0);
}

TEST_F(SimplifyToolTest, TheResultTreeShowsEachRowsPictureInColourAndInGreyWhenSuppressed) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSuppress);
    ASSERT_NE(sheet, nullptr);
    // Pictures 0 to 41 (the root's and one per feature kind), each in colour at 2i and in grey
    // at 2i + 1; the rows are two pixels taller than a plain tree's.
    const HIMAGELIST images = sheet->GetTreeImages().GetSafeHandle();
    ASSERT_NE(images, nullptr);
    // 42 pictures times two versions make 84 images.
    EXPECT_EQ(ImageList_GetImageCount(images), 84);
    // A plain tree with the same parent gives the normal row height, so the comparison does not
    // depend on a fixed number of pixels.
    CTreeCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD, CRect(0, 0, 100, 100), sheet, 4711));
    EXPECT_EQ(sheet->GetResultTree().GetItemHeight(), plain.GetItemHeight() + 2);
    plain.DestroyWindow();

    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2966).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2799).GetString())));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    ASSERT_EQ(Rows().size(), 1u);
    MyTreeCtrl& tree = sheet->GetResultTree();
    HTREEITEM row = tree.GetChildItem(tree.GetRootItem());
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(row, image, selected));
    // An even index is the colour version of a pair, so the grey one to compare with is the next
    // image.
    ASSERT_EQ(image % 2, 0) << "an unsuppressed feature shows the colour picture";
    ASSERT_LT(image + 1, ImageList_GetImageCount(images));
    kv::ctl::ImagePixel colour, grey;
    // A point in the middle of the picture; the corner is tested at the end for the transparent
    // background.
    ASSERT_TRUE(kv::ctl::GetImagePixel(images, image, 8, 8, colour));
    ASSERT_TRUE(kv::ctl::GetImagePixel(images, image + 1, 8, 8, grey));
    EXPECT_FALSE(colour.transparent);
    // Red and green that differ prove a colour, while equal red, green and blue make a grey.
    EXPECT_NE(GetRValue(colour.colour), GetGValue(colour.colour));
    EXPECT_FALSE(grey.transparent);
    EXPECT_EQ(GetRValue(grey.colour), GetGValue(grey.colour));
    EXPECT_EQ(GetGValue(grey.colour), GetBValue(grey.colour));
    ASSERT_TRUE(kv::ctl::GetImagePixel(images, image, 0, 0, colour));
    EXPECT_TRUE(colour.transparent) << "the corner lies outside the picture";
}

// Brings the list into a state with one suppressed and one unsuppressed row, then asks for the
// menu's action for the suppressed row alone and for both together.
TEST_F(SimplifyToolTest, TheTreeMenuIsGreyedForSuppressedAndUnsuppressedRowsTogether) {
    ASSERT_TRUE(OpenExample("bracket.kvlprt"));
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSuppress);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2964).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2804).GetString())));
    ASSERT_TRUE(kv::wnd::Check(Control(CFindPage::kIdIncludeSuppressed), 1));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    // At least two rows are needed: the last one is suppressed and row 0 stays as it is.
    ASSERT_GE(Rows().size(), 2u) << "the bracket's boss extrusions";
    MyTreeCtrl& tree = sheet->GetResultTree();
    // The last row suppressed through the menu.
    const int last = int(Rows().size()) - 1;
    ASSERT_TRUE(ClickRow(last));
    CRect bounds;
    tree.GetWindowRect(&bounds);
    {
        kv::ui::ScopedScript script;
        script.menu().answer(MyTreeCtrl::kSuppressCommand);
        ::SendMessageW(sheet->GetFindPage()->GetSafeHwnd(), WM_CONTEXTMENU, WPARAM(tree.GetSafeHwnd()),
                       MAKELPARAM(bounds.CenterPoint().x, bounds.CenterPoint().y));
    }
    // Confirms that the menu worked before the mix is built on it.
    ASSERT_EQ(IsNthRootItemMarked(last), 1);
    dnFeatureList* handler = sheet->GetCurrentHandler();
    // Clears the selection, so the first question is about the last row alone.
    tree.DeselectAllExcept(nullptr);
    tree.SelectRow(last, true);
    // MenuAction reads the selection stored in the handler and not the tree, so it has to be
    // collected again after each change of the rows.
    tree.CollectSelectionIntoHandler(handler);
    EXPECT_EQ(MyTreeCtrl::MenuAction(handler), 0) << "only suppressed rows: unsuppress (3069)";
    tree.SelectRow(0, true);
    tree.CollectSelectionIntoHandler(handler);
    // A third answer beside 1 and 0: neither action fits rows in both states.
    EXPECT_EQ(MyTreeCtrl::MenuAction(handler), -1) << "a mix: greyed";
}

// Every step checks the tree's rows and, where it matters, the number of objects selected in the
// model, since the two could drift apart. With two rows "10" means that just the first is
// selected.
TEST_F(SimplifyToolTest, TheResultTreeSelectsSeveralRowsAndTheModelSelectionFollowsThem) {
    auto bracket = OpenExample("bracket.kvlprt");
    ASSERT_TRUE(bracket);
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSuppress);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2964).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2804).GetString())));
    ASSERT_TRUE(kv::wnd::Check(Control(CFindPage::kIdIncludeSuppressed), 1));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    ASSERT_EQ(Rows().size(), 2u) << "the bracket's boss extrusions";
    const HWND tree = sheet->GetResultTree().GetSafeHwnd();

    // Clicks: plain, Ctrl adds and toggles, Shift selects the range from the anchor.
    ASSERT_TRUE(ClickRowWith(0, kv::wnd::NoModifiers));
    EXPECT_EQ(SelectedRows(), "10");
    EXPECT_EQ(ModelSelectionCount(bracket.Get()), 1);
    ASSERT_TRUE(ClickRowWith(1, kv::wnd::Control));
    EXPECT_EQ(SelectedRows(), "11");
    EXPECT_EQ(ModelSelectionCount(bracket.Get()), 2) << "the model selects each picked row's feature";
    // Ctrl on a selected row takes it out and leaves the other as it is.
    ASSERT_TRUE(ClickRowWith(0, kv::wnd::Control));
    EXPECT_EQ(SelectedRows(), "01");
    EXPECT_EQ(ModelSelectionCount(bracket.Get()), 1) << "and deselects the others";
    // The plain click sets the state back to one row and moves the anchor to row 0, from which the
    // Shift click then reaches to row 1.
    ASSERT_TRUE(ClickRowWith(0, kv::wnd::NoModifiers));
    ASSERT_TRUE(ClickRowWith(1, kv::wnd::Shift));
    EXPECT_EQ(SelectedRows(), "11");

    // Shift+Down from a lone row grows the selection, Shift+Up back shrinks it.
    ASSERT_TRUE(ClickRowWith(0, kv::wnd::NoModifiers));
    EXPECT_EQ(SelectedRows(), "10");
    kv::wnd::Key(tree, VK_DOWN, kv::wnd::Shift);
    EXPECT_EQ(SelectedRows(), "11");
    // The lone row 0 remains the anchor, so going back up gives row 1 free again.
    kv::wnd::Key(tree, VK_UP, kv::wnd::Shift);
    EXPECT_EQ(SelectedRows(), "10");
    EXPECT_EQ(ModelSelectionCount(bracket.Get()), 1);

    // A press below the rows clears them; the band dragged up to row 1 selects the rows it meets.
    const CRect lastLabel = RowLabel(1);
    // Three label heights below the last row there is no item, so the press starts a band and not
    // a click on a row.
    const CPoint press(lastLabel.left + 20, lastLabel.bottom + 3 * lastLabel.Height());
    // The move and the release are posted before the press is sent: handling the press runs the
    // whole drag and reads them from the queue. Sent in the natural order, the press would find no
    // message to follow.
    const CPoint to(lastLabel.left + 2, lastLabel.CenterPoint().y);
    ::PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::PostMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    EXPECT_EQ(SelectedRows(), "01");
    EXPECT_EQ(ModelSelectionCount(bracket.Get()), 1);
    // The drag holds the mouse capture while it runs and has to give it back at the end.
    EXPECT_EQ(::GetCapture(), nullptr);

    // A right click on an unselected row selects it alone and opens the popup menu.
    {
        kv::ui::ScopedScript script;
        script.strict();
        // The menu is opened from inside the button message and closed without a command.
        script.menu().answer(0);
        const CPoint at = RowLabel(0).CenterPoint();
        ::SendMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    }
    // Row 1 was selected by the band before; the right click replaced that selection.
    EXPECT_EQ(SelectedRows(), "10");

    // A drag shorter than the drag distance selects nothing; Escape ends a drag and clears.
    ::PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 1, press.y - 1));
    ::PostMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(press.x + 1, press.y - 1));
    ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // The mouse moved by one pixel in each direction, so no band was opened; the press itself had
    // cleared the row.
    EXPECT_EQ(SelectedRows(), "00");
    ::PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::PostMessageW(tree, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x, press.y - 40));
    ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // The band had reached row 1 when Escape came. The move posted after it must have no effect
    // either, since the drag is over by then.
    EXPECT_EQ(SelectedRows(), "00");
    EXPECT_EQ(ModelSelectionCount(bracket.Get()), 0);
}

TEST_F(SimplifyToolTest, InAnAssemblyAPickedRowSelectsItsFeatureInItsComponent) {
    auto assembly = OpenExample("bracket-assembly.kvlasm");
    ASSERT_TRUE(assembly);
    ASSERT_TRUE(Start());
    // The second argument opens the window for an assembly.
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSimplify, true);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->IsAssemblyMode());
    CSimplifyPage* page = sheet->GetSimplifyPage();
    for (int kind = 0; kind < 5; ++kind)
        page->SetKindChecked(kind, kind == 1);
    // A large factor lets more features through, as the test needs at least one row.
    page->SetFactor(1.0);
    // FALSE copies the values set above into the controls, from which the run reads them.
    page->UpdateData(FALSE);
    ASSERT_TRUE(kv::wnd::Click(Control(CSimplifyPage::kIdSimplifyRun)));
    ASSERT_FALSE(Rows().empty());
    ASSERT_TRUE(ClickRowWith(0, kv::wnd::NoModifiers));
    // The number of rows depends on the components, so just the first row's state is compared.
    EXPECT_EQ(SelectedRows().substr(0, 1), "1");
    EXPECT_EQ(ModelSelectionCount(assembly.Get()), 1) << "the row's feature, found in its component";
}

// Tries a refused name first and then a good one on the same search result. This shows that the
// refusal leaves both the part and the found rows usable.
TEST_F(SimplifyToolTest, TheSimplifyPageSuppressesInANewDerivedConfigurationAndRefusesABadName) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSimplify);
    ASSERT_NE(sheet, nullptr);
    CSimplifyPage* page = sheet->GetSimplifyPage();
    ASSERT_NE(page, nullptr);
    // A fresh page: the stored default "All" names item 0, which ticks every kind.
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_TRUE(page->IsKindChecked(kind)) << "kind " << kind;
    // Kept so that the starting configuration can be shown again at the end, after the new one has
    // become active.
    const CString active = sheet->GetPartDoc()->GetActiveConfigurationName();
    const double before = Volume(plate.Get());
    // Features up to twice the body's reference size: the plate's fillet.
    page->SetFactor(0.2);
    page->UpdateData(FALSE);
    ASSERT_TRUE(kv::wnd::Click(Control(CSimplifyPage::kIdSimplifyRun)));
    ASSERT_FALSE(Rows().empty());

    // A name with "/" is refused with 3065 and nothing is suppressed.
    page->SetAllFound(true);
    page->SetNewConfiguration(true);
    page->SetConfigurationName(L"Light/1");
    page->UpdateData(FALSE);
    {
        // The message comes up inside ApplySuppression, so its answer is prepared first.
        kv::ui::ScopedScript script;
        script.msgbox().text(std::wstring(ToolText(3065).GetString())).answer(IDOK);
        EXPECT_FALSE(page->ApplySuppression(false, false, true));
    }
    EXPECT_NEAR(Volume(plate.Get()), before, kVolumeTolerance);
    // The refusal comes before anything is added, so the part still has its one configuration.
    EXPECT_EQ(sheet->GetPartDoc()->GetConfigurationCount(), 1);

    page->SetConfigurationName(L"Light");
    page->UpdateData(FALSE);
    EXPECT_TRUE(page->ApplySuppression(false, false, true));
    EXPECT_EQ(sheet->GetPartDoc()->GetConfigurationCount(), 2);
    // The new configuration is also the one now shown, so the volume below is measured in it.
    EXPECT_EQ(sheet->GetPartDoc()->GetActiveConfigurationName(), L"Light");
    EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Corner Fillets"});
    EXPECT_NEAR(Volume(plate.Get()) - before, 5.4938070e-7, 1e-14) << "the fillet is suppressed in \"Light\"";
    // The suppression applies to one configuration. Showing the first again has to bring the
    // fillet back.
    ASSERT_EQ(sheet->GetPartDoc()->ShowConfiguration(active), 1);
    EXPECT_NEAR(Volume(plate.Get()), before, kVolumeTolerance) << "the first configuration keeps its volume";
}

// Makes a derived configuration, then lists it, reads the rows' state in it, renames it and
// changes it. Each part builds on the one before, so the steps cannot be reordered.
TEST_F(SimplifyToolTest, TheConfigurationTreeListsDerivedConfigurationsShowsTheirStateAndRenamesThem) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSimplify);
    ASSERT_NE(sheet, nullptr);
    CSimplifyPage* page = sheet->GetSimplifyPage();
    dnfrsPartDoc* part = sheet->GetPartDoc();
    const CString active = part->GetActiveConfigurationName();
    for (int kind = 0; kind < 5; ++kind)
        page->SetKindChecked(kind, true);
    page->SetFactor(0.2);
    page->UpdateData(FALSE);
    ASSERT_TRUE(kv::wnd::Click(Control(CSimplifyPage::kIdSimplifyRun)));
    ASSERT_EQ(Rows(), std::vector<std::wstring>{L"Corner Fillets"});
    page->SetAllFound(true);
    page->SetNewConfiguration(true);
    page->SetConfigurationName(L"Light");
    page->UpdateData(FALSE);
    ASSERT_TRUE(page->ApplySuppression(false, false, true));
    // Makes the starting configuration active again, so that the tree and the rows begin from the
    // unsuppressed state.
    ASSERT_EQ(part->ShowConfiguration(active), 1);

    // A fresh fill lists the new configuration under the one it derives from.
    page->FillConfigurationTree();
    CTreeCtrl& configurations = page->GetConfigurationTree();
    HTREEITEM top = configurations.GetRootItem();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(configurations.GetItemText(top), active);
    ASSERT_NE(configurations.GetChildItem(top), nullptr);
    EXPECT_EQ(configurations.GetItemText(configurations.GetChildItem(top)), L"Light");

    // Picking a configuration shows each row's state there.
    ASSERT_TRUE(kv::wnd::Select(Control(CSimplifyPage::kIdConfigurationTree), L"Light"));
    EXPECT_EQ(IsNthRootItemMarked(0), 1) << "suppressed in Light";
    ASSERT_TRUE(
        kv::wnd::Select(Control(CSimplifyPage::kIdConfigurationTree), std::wstring(active.GetString())));
    // The same row changes its mark with the picked configuration, without a new search.
    EXPECT_EQ(IsNthRootItemMarked(0), 0);

    // F2 edits the name: a bad one is refused and edited again, a good one renames the host's.
    ASSERT_TRUE(kv::wnd::Select(Control(CSimplifyPage::kIdConfigurationTree), L"Light"));
    // F2 opens the label's edit control; Return ends the edit and hands the text to the page.
    kv::wnd::Key(Control(CSimplifyPage::kIdConfigurationTree), VK_F2);
    ASSERT_NE(configurations.GetEditControl(), nullptr);
    // The "/" makes the name a forbidden one, so the rename has to be refused with the message
    // used for new configurations.
    ASSERT_TRUE(kv::wnd::Type(configurations.GetEditControl()->GetSafeHwnd(), L"Li/ght"));
    {
        kv::ui::ScopedScript script;
        script.strict();
        script.msgbox().text(std::wstring(ToolText(3065).GetString())).answer(IDOK);
        kv::wnd::Key(Control(CSimplifyPage::kIdConfigurationTree), VK_RETURN);
        EXPECT_TRUE(script.AllUsed());
    }
    ASSERT_NE(configurations.GetEditControl(), nullptr) << "editing again";
    // The spaces around the name are there on purpose: the checks below find it as "Lighter", so
    // the page trims it.
    ASSERT_TRUE(kv::wnd::Type(configurations.GetEditControl()->GetSafeHwnd(), L"  Lighter "));
    kv::wnd::Key(Control(CSimplifyPage::kIdConfigurationTree), VK_RETURN);
    EXPECT_EQ(configurations.GetEditControl(), nullptr);
    // Asked of the part and not of the tree, so the rename must have reached the model; the old
    // name has to be gone as well.
    EXPECT_TRUE(part->NameExists(L"Lighter"));
    EXPECT_FALSE(part->NameExists(L"Light"));
    EXPECT_EQ(configurations.GetItemText(configurations.GetChildItem(top)), L"Lighter");

    // Working in a chosen configuration asks about the document's suppression option first.
    page->SetNewConfiguration(false);
    page->UpdateData(FALSE);
    {
        kv::ui::ScopedScript script;
        script.msgbox().text(std::wstring(ToolText(3041).GetString())).answer(IDYES);
        // The second argument makes this call unsuppress; the calls that suppressed pass false
        // there.
        EXPECT_TRUE(page->ApplySuppression(false, true, true));
        EXPECT_TRUE(script.AllUsed());
    }
    // Working in a picked configuration also makes it the active one.
    EXPECT_EQ(part->GetActiveConfigurationName(), L"Lighter");
    EXPECT_EQ(IsNthRootItemMarked(0), 0) << "unsuppressed in Lighter";
}

TEST_F(SimplifyToolTest, AStopEndsTheSearchAndThePageWritesItsSettingsWhenItGoes) {
    ASSERT_TRUE(OpenExample("plate.kvlprt"));
    ASSERT_TRUE(Start());
    CMyPropertySheet* sheet = OpenSheet(dnfrsModeSimplify);
    ASSERT_NE(sheet, nullptr);
    CSimplifyPage* page = sheet->GetSimplifyPage();
    // Ticks one kind alone, so that the stored text and the next page's ticks can be told from the
    // default, which has every kind on.
    for (int kind = 0; kind < 5; ++kind)
        page->SetKindChecked(kind, kind == 1);
    page->SetFactor(0.2);
    page->UpdateData(FALSE);
    // A stop asked for while the search runs: the search ends stopped, nothing to apply.
    ::PostMessageW(page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(CSimplifyPage::kIdSimplifyStop, BN_CLICKED),
                   0);
    ASSERT_TRUE(kv::wnd::Click(Control(CSimplifyPage::kIdSimplifyRun)));
    // The stop was already in the queue when the run began, so the search meets it the first time
    // it handles messages.
    EXPECT_TRUE(dnfrsRun().runStopped);
    EXPECT_EQ(std::wstring(dnfrsRun().status.GetString()), std::wstring(ToolText(3046).GetString()));
    // A stopped search leaves no result to work on, so applying stays off while searching is
    // possible again.
    EXPECT_FALSE(::IsWindowEnabled(Control(CSimplifyPage::kIdApply)));
    EXPECT_TRUE(::IsWindowEnabled(Control(CSimplifyPage::kIdSimplifyRun))) << "a new search may start";

    // The window's end is what makes the page store its values; the checks read the application's
    // settings object, since the registry is written later.
    sheet->DestroyWindow();
    dnfrsSettings* settings = g_pFRSApp->GetSettings();
    CString kinds;
    double factor = -1;
    int option = -1;
    settings->GetStringValue(kFrsSimplifiedFeatures, kinds);
    settings->GetDoubleValue(kFrsSimplificationFactor, factor);
    settings->GetIntValue(kFrsSearchOption, option);
    // One ticked kind is stored as its display text, taken from the tool's resources.
    EXPECT_EQ(kinds, ToolText(2995));
    EXPECT_DOUBLE_EQ(factor, 0.2);
    EXPECT_EQ(option, 0);
    // The next page opens with them.
    parent_.DestroyWindow();
    // The pane was destroyed just above, since OpenSheet creates it again for the second window.
    sheet = OpenSheet(dnfrsModeSimplify);
    ASSERT_NE(sheet, nullptr);
    EXPECT_DOUBLE_EQ(sheet->GetSimplifyPage()->GetFactor(), 0.2);
    EXPECT_TRUE(sheet->GetSimplifyPage()->IsKindChecked(1));
    // Kind 2 was not ticked before; a page that fell back to "All" would show it ticked.
    EXPECT_FALSE(sheet->GetSimplifyPage()->IsKindChecked(2));
}

TEST_F(SimplifyToolTest, AStopDuringTheSearchKeepsTheRowsFoundBeforeIt) {
    ASSERT_TRUE(OpenExample("bracket.kvlprt"));
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenSheet(dnfrsModeFind), nullptr);
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdCategory), std::wstring(ToolText(2964).GetString())));
    ASSERT_TRUE(kv::wnd::Select(Control(CFindPage::kIdType), std::wstring(ToolText(2804).GetString())));
    ASSERT_TRUE(kv::wnd::Check(Control(CFindPage::kIdIncludeSuppressed), 1));
    ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
    // A complete run first, to know the rows and their order.
    const std::vector<std::wstring> all = Rows();
    ASSERT_EQ(all.size(), 2u);
    // The user presses Stop at a later and later moment of the search, until one falls between
    // the two rows.
    bool between = false;
    // How often the search handles messages before and between its rows is not fixed here, so the
    // loop tries each moment from 1 to 39 and ends at the first stop that leaves one row.
    for (int pumps = 1; pumps < 40 && !between; ++pumps) {
        kv::ui::ScopedScript script;
        // Optional, because with a late moment the search may be over before the press comes.
        script.pump().press(CFindPage::kIdStop).after(pumps).optional();
        ASSERT_TRUE(kv::wnd::Click(Control(CFindPage::kIdRun)));
        // A stop before the first row leaves none, and a press that comes too late does not stop
        // the run; both go on to the next moment.
        if (!dnfrsRun().runStopped || Rows().size() != 1)
            continue;
        between = true;
        EXPECT_EQ(Rows().front(), all.front()) << "the row found before the stop stays";
        EXPECT_EQ(std::wstring(dnfrsRun().status.GetString()), std::wstring(ToolText(3046).GetString()));
        EXPECT_TRUE(::IsWindowEnabled(Control(CFindPage::kIdRun))) << "a new search may start";
        EXPECT_FALSE(::IsWindowEnabled(Control(CFindPage::kIdStop)));
    }
    // Without this check the test would pass when no stop ever fell between the rows.
    EXPECT_TRUE(between);
}

// ---- the automatic simplification ------------------------------------------------------------

TEST_F(SimplifyToolTest, TheExportMakesTheApplicationAndCountsThePlate) {
    auto plate = OpenExample("plate.kvlprt");
    ASSERT_TRUE(plate);
    kv::ComPtr<IDispatch> object;
    // Start is not called here; the export itself has to make the application for this host.
    EXPECT_EQ(dnfrsGetAutoPartSimplification(host_.Get(), object.GetAddressOf()), 0);
    ASSERT_TRUE(object);
    ASSERT_NE(g_pFRSApp, nullptr) << "made on first use";
    kv::ComPtr<IDispatch> again;
    dnfrsGetAutoPartSimplification(host_.Get(), again.GetAddressOf());
    EXPECT_EQ(again.Get(), object.Get()) << "the same object, one reference more";
    // Factors that are no finite number, for the cases that must be refused.
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // Calls by name as a macro does: the fillet factor first, the hole factor third, then the
    // extrusion flag and the error. `error` is set to -1 before the call, so a call that leaves it
    // alone cannot pass as 0.
    auto countOf = [&](double fillet, double hole, bool flag, LONG& error) {
        Variant answer;
        error = -1;
        EXPECT_EQ(kv::com::InvokeByName(object.Get(), L"GetSimplifiedFeaturesCount", DISPATCH_METHOD, &answer,
                                        fillet, 0.0, hole, 0.0, flag, &error),
                  S_OK);
        return answer.lVal;
    };
    // A factor of 0 or less leaves its kinds out; a run that could select nothing, or a factor
    // that is no number, is refused.
    const LONG kAny = -2;
    struct Case {
        const char* name;
        double fillet, hole;
        // The flag for the extrusions; set alone, it is enough for a run even with both factors at
        // 0.
        bool flag;
        LONG count, error;
    };
    for (const Case& c :
         {Case{"the hole", 2.0, 2.0, false, 1, 0}, Case{"a larger hole factor", 2.0, 2.3, false, 2, 0},
          Case{"the holes left out by 0", 2.0, 0.0, false, kAny, 0},
          Case{"the holes left out by -1", 2.0, -1.0, false, kAny, 0},
          Case{"the extrusion flag alone", 0.0, 0.0, true, kAny, 0},
          Case{"every factor 0", 0.0, 0.0, false, -1, kAutoSimpBadFactors},
          Case{"every factor negative", -1.0, -1.0, false, -1, kAutoSimpBadFactors},
          Case{"a NaN factor", nan, 2.3, false, -1, kAutoSimpBadFactors},
          Case{"an infinite factor", 2.0, inf, false, -1, kAutoSimpBadFactors},
          Case{"minus infinity", -inf, 2.3, true, -1, kAutoSimpBadFactors}}) {
        LONG error = -1;
        const LONG found = countOf(c.fillet, c.hole, c.flag, error);
        // These cases have to be accepted, with a count of 0 or more and no error.
        if (c.count == kAny)
            EXPECT_GE(found, 0) << c.name;
        else
            EXPECT_EQ(found, c.count) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    // Both ways of leaving the holes out must give the same count.
    LONG error0 = -1, errorNegative = -1;
    EXPECT_EQ(countOf(2.0, 0.0, false, error0), countOf(2.0, -1.0, false, errorNegative));
    kv::ComPtr<IAutoPartSimp> custom;
    // The same object also offers its own interface, through which the found features themselves
    // can be fetched.
    ASSERT_EQ(object->QueryInterface(IID_IAutoPartSimp, reinterpret_cast<void**>(custom.GetAddressOf())),
              S_OK);
    // `count` goes in as the number of slots and comes out as the number filled.
    LONG status = 0, count = 4;
    IDispatch* slots[4] = {};
    // The counts asked for above do not leave features to fetch; that takes a run of
    // FindSimplifiedFeatures.
    EXPECT_EQ(custom->FetchSimplifiedFeatures(&status, &count, slots), S_FALSE);
    EXPECT_EQ(status, 1) << "no run yet";
    LONG error = -1;
    // The factors of the "larger hole factor" case, so the same two features are expected.
    EXPECT_EQ(custom->FindSimplifiedFeatures(2.0, 0.0, 2.3, 0.0, VARIANT_FALSE, &error, &count), S_OK);
    EXPECT_EQ(count, 2);
    // The find has set the count to 2, so the capacity is put back before it is passed in again.
    count = 4;
    EXPECT_EQ(custom->FetchSimplifiedFeatures(&status, &count, slots), S_OK);
    EXPECT_EQ(count, 2);
    // Each filled slot holds a reference that belongs to the caller; the unused ones stayed null
    // from their initialisation.
    for (IDispatch*& slot : slots)
        if (slot)
            slot->Release();
}

// Runs the shipped macro from start to end with the host's command line: register the suite, run
// the macro, then read the saved part in a separate run.
TEST_F(SimplifyToolTest, TheExampleMacroCountsThePlateThroughTheSuiteAndStoresBothCounts) {
    {
        std::ostringstream out, error;
        // The macro reaches the tool through the suite, so the suite has to be registered with the
        // host first.
        ASSERT_EQ(kv::host::RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error),
                  kv::host::exit_code::kOk)
            << error.str();
    }
    // The macro saves a new part beside its input, so it works on copies in the scratch folder and
    // the installed examples stay as they are.
    const fs::path examples = folder_ / "examples";
    fs::create_directories(examples);
    fs::copy_file(ExamplesFolder() / "plate.kvlprt", examples / "plate.kvlprt");
    fs::copy_file(fs::path(KV_SOURCE_DIR) / "examples" / "simplify-plate.kvb",
                  examples / "simplify-plate.kvb");
    const fs::path previous = fs::current_path();
    // The macro runs with its own folder as the current one. The old folder is set again before
    // the exit code is checked, so a failure does not leave the process in the scratch folder.
    fs::current_path(examples);
    std::ostringstream out, error;
    const int code = kv::host::RunKelvane({"run", (examples / "simplify-plate.kvb").string()}, out, error);
    fs::current_path(previous);
    ASSERT_EQ(code, kv::host::exit_code::kOk) << out.str() << error.str();
    // The first two numbers are the counts without and with the larger hole factor, the same 1 and
    // 2 as through the export.
    EXPECT_NE(out.str().find("Simplify: 1 2 0"), std::string::npos) << out.str();

    std::ostringstream info, infoError;
    ASSERT_EQ(
        kv::host::RunKelvane({"info", (examples / "plate-simplified.kvlprt").string()}, info, infoError),
        kv::host::exit_code::kOk)
        << infoError.str();
    // The line break belongs to the text searched for: without it a value of 10 would match as
    // well.
    EXPECT_NE(info.str().find("SmallFeatures = 1\n"), std::string::npos) << info.str();
    EXPECT_NE(info.str().find("SmallFeaturesWithHoles = 2\n"), std::string::npos) << info.str();
}

} // namespace
} // namespace simplify_test
