// The Compare Documents tool as the loader runs it: the control made by its ProgID in a pane,
// connected to the host and started; the open-documents dialog, the combined run with its checks,
// the macro line of a run, the tool document of a document closed under a live comparison and
// the vault versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/app/VaultFake.h"
#include "host/builder/TableBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "journal/JournalManager.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispArgs.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/COleControl.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/docsdiff/CDialogOpenPartFiles.h"
#include "tools/docsdiff/CDocsDiffCtlCtrl.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodSubTools.h"
#include "tools/docsdiff/dncodVaultClient.h"
#include "tools/docsdiff/dncodkvCmdCompareDocument.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"

namespace docsdiff_tool_test {
namespace {

namespace fs = std::filesystem;
using kv::com::Invoke;
using kv::testing::Text;

// Must stay above g_factory, which takes it by reference at construction; objects of one source
// file are constructed in the order of their definitions.
kv::com::ModuleFactories g_module;
COleControlFactory<CDocsDiffCtlCtrl> g_factory(g_module);

/// The text of resource `id` of the tool's library.
std::wstring ToolText(UINT id) {
    // Without a running tool or its library the result is an empty string, so a check against this
    // text proves little unless the text is also known to be non-empty, as the tips test verifies.
    HMODULE library = g_pCODApp ? g_pCODApp->GetResourceLibrary() : nullptr;
    CString text;
    if (library) {
        // CString::LoadString reads from the current resource handle. It is switched to the tool's
        // library for the one load and put back, so that code running later in the test finds the
        // handle it had.
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(library));
        text.LoadString(id);
        AfxSetResourceHandle(previous);
    }
    return text.GetString();
}

// Gives each test a host, a pane with the live control in it and a folder of its own. Tests drive
// the tool through dispatch calls, window messages and the scripted user interface, and observe it
// through g_pCODApp, the event sink and the list of user interface requests.
class DocsDiffTool : public ::testing::Test {
public:
    void SetUp() override {
        // Requests recorded by an earlier test would otherwise show up in Messages() and
        // Captions().
        kv::ui::ResetForTests();
        folder_ =
            fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
            ("docsdiff-tool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Registers a module record under the loader's name without running the loader itself.
        // TearDown frees it, except in the help test, which swaps it for the real loader.
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        host_.Attach(new kv::host::Application);
        dnkvAdminInterface::Create();
        kv::com::ServerClass entry = kv::mfc::ControlRegistration(
            dncod::kClsid, dncod::kProgId, L"DocsDiffCtl Control", dncod::kLibId, L"1.0", 1);
        entry.modulePath = kv::FromUtf8(KV_BIN_DIR) + L"/DocsDiffCtl.so";
        ASSERT_EQ(kv::com::RegisterServerClass(entry), S_OK);
        // The factory object lives in this test binary and is registered under the same class id
        // as the server entry. The tests read g_pCODApp and cast the control's window to its
        // class, so the control has to be one made in this process.
        ASSERT_EQ(kv::com::RegisterClassFactory(dncod::kClsid, &g_factory), S_OK);
        // The pane has to exist before the control, which is created as its child, and it is
        // visible because Win32 reports a child as visible only while its parents are.
        pane_.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 700, nullptr, nullptr);
        ASSERT_EQ(
            kv::com::CreateControl(dncod::kProgId, pane_.m_hWnd, CRect(0, 0, 480, 680), &control_, &window_),
            S_OK);
        ASSERT_TRUE(SUCCEEDED(control_.As(dispatch_)));
        // The sink is connected before ConnectToUtils, so events fired from the first call on are
        // recorded in sink_->calls.
        sink_.Attach(new kv::com::testing::RecordingSink(dncod::kEventsIid));
        ASSERT_TRUE(AfxConnectionAdvise(dispatch_.Get(), dncod::kEventsIid, sink_.Get(), TRUE, &cookie_));
        VARIANT answer;
        VariantInit(&answer);
        Invoke(dispatch_.Get(), dncod::kDispConnectToUtils, DISPATCH_METHOD, &answer,
               static_cast<IUnknown*>(host_.Get()));
        // The answer starts as VT_EMPTY, so a call that stores no result fails here instead of
        // being read as false.
        ASSERT_EQ(answer.vt, VT_BOOL);
        EXPECT_TRUE(answer.boolVal);
        // The helpers below tolerate a null application, but the tests use g_pCODApp directly, so
        // a fixture without one stops here.
        ASSERT_NE(g_pCODApp, nullptr);
    }
    void TearDown() override {
        // dispatch_ is null when SetUp stopped early; there is then no connection to undo.
        // Otherwise the sink goes first, so it hears nothing of the teardown.
        if (dispatch_)
            AfxConnectionUnadvise(dispatch_.Get(), dncod::kEventsIid, sink_.Get(), TRUE, cookie_);
        // The references to the control are dropped before its parent window is destroyed and
        // before the class factory is revoked.
        sink_ = nullptr;
        dispatch_ = nullptr;
        control_ = nullptr;
        pane_.DestroyWindow();
        kv::com::RevokeClassFactory(dncod::kClsid);
        // Releases until the shared admin object is gone, however many references the test has
        // left on it. Its running marks would otherwise carry over into the next test.
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        host_ = nullptr;
        kv::wnd::ResetForTests();
        FreeLibrary(loader_);
    }

    /// StartTools(type) through dispatch; its answer.
    bool Start(long type) {
        // An answer that is not a VT_BOOL counts as a refusal, so a failed call and a refused
        // start look alike to the caller.
        VARIANT answer;
        VariantInit(&answer);
        Invoke(dispatch_.Get(), dncod::kDispStartTools, DISPATCH_METHOD, &answer, type);
        return answer.vt == VT_BOOL && answer.boolVal != 0;
    }
    /// Opens a file in the host; the host document.
    kv::ComPtr<IModelDoc2> OpenFile(const fs::path& path) {
        // Opens with document type 1, which serves the part files here; the assembly test calls
        // OpenDocument itself with type 2. Errors and warnings are dropped, and a failed open
        // shows as a null pointer, which callers that need the document assert on.
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> doc;
        host_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        return doc;
    }
    static fs::path Example(const wchar_t* name) { return fs::path(KV_BIN_DIR) / "examples" / name; }
    /// A copy of an example in the test folder under `name`.
    fs::path CopyOf(const wchar_t* example, const std::wstring& name) {
        const fs::path copy = folder_ / name;
        fs::copy_file(Example(example), copy, fs::copy_options::overwrite_existing);
        return copy;
    }
    CDialogOpenPartFiles* Dialog() const { return g_pCODApp ? g_pCODApp->GetOpenDlg() : nullptr; }
    HWND DialogItem(int id) const {
        return Dialog() ? kv::wnd::FindById(Dialog()->GetSafeHwnd(), id) : nullptr;
    }
    /// Chooses the document of the file `name` (without extension) in list 1000 (side 0) or 1001.
    bool Choose(int side, const std::wstring& name) {
        // The lists show titles, so the name is first turned into the title of the open document
        // whose file stem matches: "bracket-v2" finds ".../bracket-v2.kvlprt" and selects that
        // document's title. When no document matches, the name itself is tried as the title.
        std::wstring title = name;
        for (int i = 0; g_pCODApp && i < g_pCODApp->GetDocCount(); ++i)
            if (fs::path(g_pCODApp->GetDoc(i)->GetPathName().GetString()).stem() == name)
                title = g_pCODApp->GetDoc(i)->GetTitle().GetString();
        return kv::wnd::Select(
            DialogItem(side == 0 ? CDialogOpenPartFiles::kListDoc1 : CDialogOpenPartFiles::kListDoc2), title);
    }
    /// Sets the four comparison check boxes.
    void Comparisons(int properties, int features, int geometry, int boms) {
        // The two arrays run in parallel, in the order of the parameters. Boxes the dialog has
        // disabled keep their state, so a test can pass four values even when the chosen documents
        // rule a comparison out.
        const int ids[] = {CDialogOpenPartFiles::kCheckProperties, CDialogOpenPartFiles::kCheckFeatures,
                           CDialogOpenPartFiles::kCheckGeometry, CDialogOpenPartFiles::kCheckBoms};
        const int states[] = {properties, features, geometry, boms};
        for (int i = 0; i < 4; ++i)
            if (::IsWindowEnabled(DialogItem(ids[i])))
                kv::wnd::Check(DialogItem(ids[i]), states[i]);
    }
    /// The texts of the message boxes shown so far.
    static std::vector<std::wstring> Messages() {
        // Collects from the whole request list since the last ResetForTests(), in the order shown.
        // Tests that expect an exact list therefore reset just before the step they check.
        std::vector<std::wstring> texts;
        for (const kv::ui::Request& request : kv::ui::Requests())
            if (request.kind == kv::ui::Kind::MsgBox)
                texts.push_back(request.text);
        return texts;
    }
    // Uses the same filter and order as Messages(), so entry i here is the caption of message i
    // there.
    static std::vector<std::wstring> Captions() {
        std::vector<std::wstring> captions;
        for (const kv::ui::Request& request : kv::ui::Requests())
            if (request.kind == kv::ui::Kind::MsgBox)
                captions.push_back(request.caption);
        return captions;
    }
    // A null document or a failed call reads as not blocked, so a check for false says something
    // only about a document that is still open.
    static bool Blocked(IModelDoc2* doc) {
        LONG state = 0;
        return doc && SUCCEEDED(doc->GetBlockingState(&state)) && state != 0;
    }
    // Finds the tool's document by the host interface pointer and not by path, so it still works
    // after a test has changed the path text. Null when the tool has not attached the document.
    static dncodDoc* ToolDoc(IModelDoc2* doc) {
        for (int i = 0; g_pCODApp && i < g_pCODApp->GetDocCount(); ++i)
            if (g_pCODApp->GetDoc(i)->GetModelDoc2() == doc)
                return dncodDoc::FromWrapper(g_pCODApp->GetDoc(i));
        return nullptr;
    }
    // The cast holds because window_ is the window of the control that the fixture created from
    // its own class.
    CDocsDiffCtlCtrl* Control() const { return static_cast<CDocsDiffCtlCtrl*>(CWnd::FromHandle(window_)); }
    // Toolbar messages take the command id of the button, not its position in the bar.
    static bool ButtonEnabled(CWnd& bar, int id) { return bar.SendMessage(TB_ISBUTTONENABLED, id) != 0; }
    static bool ButtonHidden(CWnd& bar, int id) { return bar.SendMessage(TB_ISBUTTONHIDDEN, id) != 0; }
    /// The rectangle of a window in the dialog's client coordinates.
    CRect Place(HWND window) const {
        // Client coordinates of the dialog keep places comparable even if the dialog itself moves
        // between two measurements.
        CRect rect;
        ::GetWindowRect(window, &rect);
        Dialog()->ScreenToClient(&rect);
        return rect;
    }
    /// Every child of the dialog with its place.
    std::vector<std::pair<HWND, CRect>> Layout() const {
        // Walks the child windows in their sibling order and includes hidden ones. The folding
        // test compares two such lists entry by entry and so relies on that order staying the
        // same.
        std::vector<std::pair<HWND, CRect>> places;
        for (HWND child = ::GetWindow(Dialog()->GetSafeHwnd(), GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            places.emplace_back(child, Place(child));
        return places;
    }
    bool Visible(int id) const { return ::IsWindowVisible(DialogItem(id)) != FALSE; }
    bool Enabled(int id) const { return ::IsWindowEnabled(DialogItem(id)) != FALSE; }
    /// The entries of combo `id`, and its selection.
    std::vector<std::wstring> Entries(int id, int* selected = nullptr) const {
        // A combo that does not exist gives no entries and selection -1, the same answer as an
        // empty combo, so a caller that cares must check that the control is there.
        auto* list = static_cast<CComboBox*>(Dialog()->GetDlgItem(id));
        std::vector<std::wstring> entries;
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetLBText(i, text);
            entries.emplace_back(text.GetString());
        }
        if (selected)
            *selected = list ? list->GetCurSel() : -1;
        return entries;
    }

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;
    kv::ComPtr<IUnknown> control_;
    kv::ComPtr<IDispatch> dispatch_;
    // The control's own window. Tests send it WM_COMMAND with dncod::kCmdAction or
    // dncod::kCmdEndTool, as its commands arrive in use.
    HWND window_ = nullptr;
    // Records each event as its dispatch id with the arguments in brackets: "1()" is EndCompDocs
    // without arguments.
    kv::ComPtr<kv::com::testing::RecordingSink> sink_;

    HMODULE loader_ = nullptr;

private:
    CWnd pane_;
    DWORD cookie_ = 0;
};

// Runs without the fixture and against the built module: its exported entry points are called
// directly, and the registry is looked at after each one.
TEST(DocsDiffModule, RegistrationWritesTheControlItsPageAndTypeLibraryAndUnregistrationRemovesThem) {
    HMODULE module = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/DocsDiffCtl.so").c_str());
    ASSERT_NE(module, nullptr);
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    auto unregisterServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllUnregisterServer"));
    ASSERT_TRUE(registerServer && unregisterServer);
    // Reads the registry afresh on every call and answers in the order control, property page,
    // type library. The two ProgIDs must both resolve and lead to the expected class id; for the
    // type library the presence of its version key is enough.
    auto registered = [] {
        CLSID control{}, page{};
        HKEY library = nullptr;
        const bool typeLibrary =
            RegOpenKeyExW(HKEY_CLASSES_ROOT, L"TypeLib\\{3BBC4F5D-7E56-4B94-81C1-F870FFC55529}\\1.0", 0,
                          KEY_READ, &library) == ERROR_SUCCESS;
        if (library)
            RegCloseKey(library);
        return std::vector<bool>{
            CLSIDFromProgID(dncod::kProgId, &control) == S_OK && control == dncod::kClsid,
            CLSIDFromProgID(dncod::kPropPageProgId, &page) == S_OK && page == dncod::kPropPageClsid,
            typeLibrary};
    };
    ASSERT_EQ(registerServer(), S_OK);
    EXPECT_EQ(registered(), std::vector<bool>({true, true, true}));
    ASSERT_EQ(unregisterServer(), S_OK);
    // All three entries have to go, so that no ProgID is left pointing at a module that no longer
    // serves it.
    EXPECT_EQ(registered(), std::vector<bool>({false, false, false}));
    FreeLibrary(module);
}

TEST_F(DocsDiffTool, TheDispatchTableAndTheStartTypesChooseTheComparisons) {
    // The dispatch ids the loader and the type library rely on.
    for (const auto& [name, id] : std::vector<std::pair<const wchar_t*, DISPID>>{
             {L"AboutBox", -552}, {L"ConnectToUtils", 1}, {L"StartCompDocs", 2}, {L"StartTools", 3}}) {
        // Starts at 0, an id that is not in the table, so a lookup that stores nothing cannot
        // match. The const_cast is needed because GetIDsOfNames takes non-const names; -552 is the
        // standard DISPID_ABOUTBOX.
        DISPID found = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        ASSERT_EQ(dispatch_->GetIDsOfNames(IID_NULL, names, 1, 0, &found), S_OK) << kv::ToUtf8(name);
        EXPECT_EQ(found, id) << kv::ToUtf8(name);
    }
    struct Case {
        long type;
        std::vector<int> chosen; // properties, features, geometry, BOMs
    };
    // Types 0, 1, 2 and 8 turn on one comparison and 5 turns on all four. The starts follow one
    // another without ending the tool, so each one must also clear the boxes the previous type had
    // checked: type 1 after type 0 has to switch properties off.
    for (const Case& c : std::vector<Case>{
             {0, {1, 0, 0, 0}}, {1, {0, 1, 0, 0}}, {2, {0, 0, 1, 0}}, {8, {0, 0, 0, 1}}, {5, {1, 1, 1, 1}}}) {
        ASSERT_TRUE(Start(c.type)) << c.type;
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Control()->GetCurrentWindow(), Dialog());
        std::vector<int> chosen;
        // The ids stand in the same order as Case::chosen, so the two vectors compare position by
        // position.
        for (int id : {CDialogOpenPartFiles::kCheckProperties, CDialogOpenPartFiles::kCheckFeatures,
                       CDialogOpenPartFiles::kCheckGeometry, CDialogOpenPartFiles::kCheckBoms})
            chosen.push_back(int(::SendMessageW(DialogItem(id), BM_GETCHECK, 0, 0)));
        EXPECT_EQ(chosen, c.chosen) << "type " << c.type;
        EXPECT_TRUE(GetAdmin()->GetToolRunning(dncod::kToolId));
    }
    EXPECT_TRUE(sink_->calls.empty()) << "a new start ends no tool";
}

TEST_F(DocsDiffTool, ChoosingTheOtherListsVersionMovesTheChoiceUpAndTellsSo) {
    ASSERT_TRUE(Start(0));
    struct Case {
        int changed, first, second, moved;
        bool told;
        UINT icon;
    };
    // Both lists hold versions 3, 2, 1 at indexes 0, 1, 2. Landing on the other list's index moves
    // the changed list one up: 2 against 2 becomes 1. At the top it wraps round, so 0 against 0
    // becomes 2. With 0 against 1 nothing is equal and nothing is told.
    const Case cases[] = {
        {CDialogOpenPartFiles::kListVersion1, 2, 2, 1, true, MB_ICONWARNING},
        {CDialogOpenPartFiles::kListVersion2, 1, 1, 0, true, 0},
        {CDialogOpenPartFiles::kListVersion2, 0, 0, 2, true, 0}, // from the first round to the last
        {CDialogOpenPartFiles::kListVersion1, 0, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        kv::ui::ResetForTests();
        CComboBox* lists[2];
        for (int side = 0; side < 2; ++side) {
            lists[side] = static_cast<CComboBox*>(Dialog()->GetDlgItem(
                side == 0 ? CDialogOpenPartFiles::kListVersion1 : CDialogOpenPartFiles::kListVersion2));
            ASSERT_NE(lists[side], nullptr);
            // The lists are refilled in every round, because the round before has moved a
            // selection, and they do not depend on a document with real versions.
            lists[side]->ResetContent();
            for (const wchar_t* version : {L"Version 3", L"Version 2", L"Version 1"})
                lists[side]->AddString(version);
        }
        lists[0]->SetCurSel(c.first);
        lists[1]->SetCurSel(c.second);
        // SetCurSel sends no notification, so the CBN_SELCHANGE that a user's choice would cause
        // is sent by hand. The control id in it tells the dialog which list to move.
        Dialog()->SendMessage(WM_COMMAND, MAKEWPARAM(c.changed, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(DialogItem(c.changed)));
        CComboBox* changed = lists[c.changed == CDialogOpenPartFiles::kListVersion1 ? 0 : 1];
        EXPECT_EQ(changed->GetCurSel(), c.moved) << c.changed << " " << c.first;
        std::vector<kv::ui::Request> asked = kv::ui::Requests();
        // Leaves just the message boxes, so other kinds of request cannot upset the count.
        std::erase_if(asked, [](const kv::ui::Request& r) { return r.kind != kv::ui::Kind::MsgBox; });
        ASSERT_EQ(asked.size(), c.told ? 1u : 0u) << c.changed << " " << c.first;
        if (c.told) {
            EXPECT_EQ(asked[0].text, ToolText(2986));
            // MB_ICONMASK cuts the button flags off. The collision in the first list shows a
            // warning icon, the ones in the second list show none.
            EXPECT_EQ(asked[0].type & MB_ICONMASK, c.icon);
        }
    }
}

TEST_F(DocsDiffTool, EndingTheSiblingToolsClearsTheirRunningMarksAndLeavesOurs) {
    ASSERT_TRUE(Start(0));
    dnkvAdminInterface* admin = GetAdmin();
    ASSERT_TRUE(admin->GetToolRunning(dncod::kToolId));
    // Starting the tool sets its own mark; the two siblings are marked by hand in the shared admin
    // object, as if they were running too.
    admin->SetToolRunning(dnCompareFeatures);
    admin->SetToolRunning(dnCompareGeometry);
    // Needs no window of the sibling tools: the marks in the admin object are what the check below
    // reads.
    dncod::EndFeatureAndGeometryTools();
    struct Case {
        long id;
        bool running;
    };
    for (const Case c :
         {Case{dnCompareDocuments, true}, Case{dnCompareFeatures, false}, Case{dnCompareGeometry, false}})
        EXPECT_EQ(admin->GetToolRunning(c.id), c.running) << c.id;
}

TEST_F(DocsDiffTool, AStartDuringAComparisonIsRefusedAndTheSwitchWithoutADialogEndsTheToolOnce) {
    OpenFile(Example(L"bracket.kvlprt"));
    OpenFile(Example(L"bracket-v2.kvlprt"));
    ASSERT_TRUE(Start(0));
    ASSERT_GE(g_pCODApp->GetDocCount(), 2);
    // Creates the comparison directly, without going through the dialog's OK. Its existence alone
    // is what makes the next start fail.
    g_pCODApp->CreateComparison(dncodDoc::FromWrapper(g_pCODApp->GetDoc(0)),
                                dncodDoc::FromWrapper(g_pCODApp->GetDoc(1)));
    // Drops what the first start showed, so that the refusal is the single message left to check.
    kv::ui::ResetForTests();
    EXPECT_FALSE(Start(5));
    EXPECT_EQ(Messages(), std::vector<std::wstring>{ToolText(dncod::kIdsRunning)});
    ASSERT_NE(g_pCODApp->GetComparison(), nullptr) << "the running comparison is untouched";

    // Without the open-documents dialog the switch is the end of the tool.
    Dialog()->DestroyWindow();
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
    // Each of the two switch messages arrives with no dialog to go to and counts as an end
    // request. The second one comes when the comparison is already gone and still fires its event,
    // which gives two entries.
    EXPECT_EQ(sink_->calls, (std::vector<std::string>{"1()", "1()"})) << "EndCompDocs once per end request";
    EXPECT_EQ(g_pCODApp->GetComparison(), nullptr);
    EXPECT_EQ(Control()->GetCurrentWindow(), nullptr);
    EXPECT_FALSE(GetAdmin()->GetToolRunning(dncod::kToolId));
}

TEST_F(DocsDiffTool, TheBracketAndItsSecondVersionCompareByPropertiesAndFeatures) {
    kv::ComPtr<IModelDoc2> first = OpenFile(Example(L"bracket.kvlprt"));
    kv::ComPtr<IModelDoc2> second = OpenFile(Example(L"bracket-v2.kvlprt"));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(Start(0));
    // The start itself blocks both documents, before anything has been chosen in the lists.
    EXPECT_TRUE(Blocked(first.Get()) && Blocked(second.Get())) << "blocked while the dialog is shown";
    ASSERT_TRUE(Choose(0, L"bracket"));
    ASSERT_TRUE(Choose(1, L"bracket-v2"));
    Comparisons(1, 1, 0, 0);
    // Clicks the button as a user would, so the OK handler is reached through the dialog's own
    // message path. Other tests call OnOK() directly.
    ASSERT_TRUE(kv::wnd::Click(DialogItem(IDOK)));

    ASSERT_FALSE(host_->UsageRecords().empty());
    // One usage record is written for a run that starts; the failed checks in the next test leave
    // the list empty.
    EXPECT_EQ(host_->UsageRecords().front(), L"<ZEDUDAVARAD>CMD:CompareDoc OPTION:Type=Part</ZEDUDAVARAD>");
    dncodComparison* comparison = g_pCODApp->GetComparison();
    ASSERT_NE(comparison, nullptr);
    // The two flags follow the two boxes checked above and say which comparisons have run with
    // results.
    EXPECT_TRUE(comparison->m_bPropDiffs);
    EXPECT_TRUE(comparison->m_bVoziRados);
    EXPECT_TRUE(Blocked(first.Get()) && Blocked(second.Get())) << "blocked while results exist";
    ASSERT_NE(comparison->GetResultWindow(), nullptr);
    EXPECT_EQ(Control()->GetCurrentWindow(), comparison->GetResultWindow());
    // Current window and results flag have to agree: the tool shows one page at a time, and after
    // the run that is the result window and not the dialog.
    EXPECT_TRUE(Control()->IsShowingResults());
    EXPECT_TRUE(ButtonEnabled(Dialog()->m_wndToolBar2, CDialogOpenPartFiles::kButtonResults));

    // The part numbers and titles differ; the rows hold both documents' values.
    std::vector<std::pair<std::wstring, std::wstring>> values;
    // Flattens sets, groups and rows into pairs of values. ElementAt returns a pointer to the
    // stored row pointer, which is why it is dereferenced before the null check.
    for (const auto& set : comparison->GetPropertySetDiffs()) {
        for (const auto& group : set->m_groups) {
            const dnCompareList& rows = group->m_rows;
            for (int r = 0; r < rows.GetSize(); ++r)
                if (const dnCompareInfo* row = *rows.ElementAt(r))
                    values.emplace_back(row->GetValueText(0).GetString(), row->GetValueText(1).GetString());
        }
    }
    // Searches for a pair, so both values must stand in the same row; "BR-100" in one row and
    // "BR-100-B" in another would not pass.
    EXPECT_NE(std::find(values.begin(), values.end(),
                        std::make_pair(std::wstring(L"BR-100"), std::wstring(L"BR-100-B"))),
              values.end());
    EXPECT_NE(std::find(values.begin(), values.end(),
                        std::make_pair(std::wstring(L"Bracket"), std::wstring(L"Bracket, version B"))),
              values.end());

    // 424 goes back to the dialog and forth to the results.
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
    EXPECT_EQ(Control()->GetCurrentWindow(), Dialog());
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
    EXPECT_EQ(Control()->GetCurrentWindow(), comparison->GetResultWindow());

    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdEndTool, 0), 0);
    // Switching to the dialog and back fired nothing: the one event belongs to the end command.
    EXPECT_EQ(sink_->calls, std::vector<std::string>{"1()"});
    EXPECT_FALSE(Blocked(first.Get()) || Blocked(second.Get())) << "unblocked at the end";
}

TEST_F(DocsDiffTool, EveryFailedCheckKeepsTheChoiceAndComparesNothing) {
    kv::ComPtr<IModelDoc2> first = OpenFile(Example(L"bracket.kvlprt"));
    kv::ComPtr<IModelDoc2> second = OpenFile(Example(L"bracket-v2.kvlprt"));
    ASSERT_TRUE(first && second);
    // arrange brings the dialog or a document into the state that must fail, and message is the
    // resource id of the text that OK then shows.
    struct Case {
        const char* name;
        std::function<void(DocsDiffTool&)> arrange;
        UINT message;
    };
    const std::vector<Case> cases = {
        {"same document twice",
         [](DocsDiffTool& t) {
             t.Choose(0, L"bracket");
             t.Choose(1, L"bracket");
         },
         dncod::kIdsSameDocument},
        {"empty title",
         [](DocsDiffTool& t) {
             t.Choose(0, L"bracket");
             // Types into the edit part of the combo instead of choosing an entry, which is how a
             // title that is in no list gets there.
             kv::wnd::Type(t.DialogItem(CDialogOpenPartFiles::kListDoc2), L"");
         },
         dncod::kIdsTitleEmpty},
        {"document missing",
         [](DocsDiffTool& t) {
             t.Choose(0, L"bracket");
             kv::wnd::Type(t.DialogItem(CDialogOpenPartFiles::kListDoc2), L"nothing open");
         },
         dncod::kIdsDocumentMissing},
        {"active edit object",
         [&second](DocsDiffTool& t) {
             t.Choose(0, L"bracket");
             t.Choose(1, L"bracket-v2");
             // Leaves a sketch open in the second document. Nothing in this test closes it again,
             // so this case has to stay last.
             second->InsertSketch(VARIANT_TRUE);
         },
         dncod::kIdsBusy},
    };
    for (const Case& c : cases) {
        // The dialog is still open from the case before; starting again with type 0 succeeds and
        // sets the properties box anew.
        ASSERT_TRUE(Start(0)) << c.name;
        c.arrange(*this);
        // Comes after arrange, because choosing can show messages of its own: picking the same
        // document in both lists already tells so. What is counted is what OK shows.
        kv::ui::ResetForTests();
        Dialog()->OnOK();
        EXPECT_EQ(Messages(), std::vector<std::wstring>{ToolText(c.message)}) << c.name;
        EXPECT_EQ(g_pCODApp->GetComparison(), nullptr) << c.name;
        // The checks come before the run is recorded, so a refused OK leaves no trace in the usage
        // records.
        EXPECT_TRUE(host_->UsageRecords().empty()) << c.name;
        EXPECT_EQ(::SendMessageW(DialogItem(CDialogOpenPartFiles::kCheckProperties), BM_GETCHECK, 0, 0), 1)
            << c.name;
        EXPECT_EQ(Control()->GetCurrentWindow(), Dialog()) << c.name;
    }
}

TEST_F(DocsDiffTool, IdenticalDocumentsAreToldAndShowNoResults) {
    // Two copies in one folder: only their names differ, which is no document property.
    kv::ComPtr<IModelDoc2> first = OpenFile(CopyOf(L"bracket.kvlprt", L"bracket-a.kvlprt"));
    kv::ComPtr<IModelDoc2> second = OpenFile(CopyOf(L"bracket.kvlprt", L"bracket-b.kvlprt"));
    ASSERT_TRUE(first && second);
    struct Case {
        const char* name;
        std::vector<int> comparisons;
        UINT caption;
    };
    // The message is the same in both cases; the caption names the comparison that found no
    // difference. One comparison at a time is therefore checked, although type 5 turns on all of
    // them.
    for (const Case& c : std::vector<Case>{{"properties only", {1, 0, 0, 0}, dncod::kIdsCaptionProperties},
                                           {"features only", {0, 1, 0, 0}, dncod::kIdsCaptionFeatures}}) {
        ASSERT_TRUE(Start(5)) << c.name;
        Choose(0, L"bracket-a");
        Choose(1, L"bracket-b");
        Comparisons(c.comparisons[0], c.comparisons[1], c.comparisons[2], c.comparisons[3]);
        kv::ui::ResetForTests();
        Dialog()->OnOK();
        EXPECT_EQ(Messages(), std::vector<std::wstring>{ToolText(dncod::kIdsIdentical)}) << c.name;
        EXPECT_EQ(Captions(), std::vector<std::wstring>{ToolText(c.caption)}) << c.name;
        // The comparison made for the run is discarded when nothing differs, which also lets the
        // next round start: a live comparison would refuse it.
        EXPECT_EQ(g_pCODApp->GetComparison(), nullptr) << c.name;
        EXPECT_EQ(Control()->GetCurrentWindow(), Dialog()) << c.name;
        // The tool still runs with its dialog: it stays marked and the journal stays skipped.
        EXPECT_TRUE(GetAdmin()->GetToolRunning(dncod::kToolId)) << c.name;
        // The dialog is open again with its documents chosen, so they stay blocked as they were
        // before OK.
        EXPECT_TRUE(Blocked(first.Get()) && Blocked(second.Get())) << c.name;
    }
}

TEST_F(DocsDiffTool, TheMacroLineQuotesItsTextsAndNamesWhatTheUserChose) {
    // The double quotes in the file name are allowed on POSIX file systems and force the macro
    // text to escape them.
    const fs::path quoted = CopyOf(L"bracket-v2.kvlprt", L"say \"hi\".kvlprt");
    kv::ComPtr<IModelDoc2> first = OpenFile(Example(L"bracket.kvlprt"));
    kv::ComPtr<IModelDoc2> second = OpenFile(Example(L"bracket-v2.kvlprt"));
    kv::ComPtr<IModelDoc2> third = OpenFile(quoted);
    ASSERT_TRUE(first && second && third);
    dnMacrokvDimObject tool(dnkvMacroObject, L"kvUtilCompdoc");
    const std::wstring folder = fs::path(KV_BIN_DIR).append("examples").wstring() + L"/";
    const std::wstring folderQuoted = folder_.wstring() + L"/";
    struct Case {
        const char* name;
        IModelDoc2* doc1;
        IModelDoc2* doc2;
        // May be empty; the loop calls it just when a case sets it.
        std::function<void(CKvModelDoc*)> arrange;
        std::wstring expected;
    };
    // The expected lines hold path and configuration of both documents, then the report path,
    // which is the first document's path without its extension. Inside a macro string a quote is
    // doubled, so say "hi" appears as say ""hi"" in the document path and in the report path
    // alike.
    const std::vector<Case> cases = {
        {"two saved parts", first.Get(), second.Get(), nullptr,
         L"longstatus = kvUtilCompdoc.CompareDocument2(\"" + folder + L"bracket.kvlprt\", \"Default\",\"" +
             folder + L"bracket-v2.kvlprt\", \"Default\", 0, 2, \"" + folder + L"bracket\",False,True)"},
        {"a temporary copy records the chosen file", first.Get(), second.Get(),
         [](CKvModelDoc* doc) { doc->SetPathText(L"/home/user/parts/bracket.kvlprt"); },
         L"longstatus = kvUtilCompdoc.CompareDocument2(\"/home/user/parts/bracket.kvlprt\", \"Default\",\"" +
             folder + L"bracket-v2.kvlprt\", \"Default\", 0, 2, \"/home/user/parts/bracket\",False,True)"},
        {"a quote plays back unchanged", third.Get(), first.Get(), nullptr,
         L"longstatus = kvUtilCompdoc.CompareDocument2(\"" + folderQuoted +
             L"say \"\"hi\"\".kvlprt\", \"Default\",\"" + folder +
             L"bracket.kvlprt\", \"Default\", 0, 2, \"" + folderQuoted + L"say \"\"hi\"\"\",False,True)"},
    };
    for (const Case& c : cases) {
        dncodDoc* doc1 = ToolDoc(c.doc1);
        dncodDoc* doc2 = ToolDoc(c.doc2);
        ASSERT_TRUE(doc1 && doc2) << c.name;
        // The second case overwrites the path text of a document that the third case uses again,
        // so the text is kept here and put back at the end of the round.
        const CString kept = doc1->GetModelDoc()->GetPathText();
        if (c.arrange)
            c.arrange(doc1->GetModelDoc());
        g_pCODApp->CreateComparison(doc1, doc2);
        // The command picks up its texts from the current comparison, so it has to be made after
        // CreateComparison and before EndRun.
        dncodkvCmdCompareDocument command(&tool);
        EXPECT_EQ(std::wstring(command.GetText().GetString()), c.expected) << c.name;
        // Ends the comparison so that the next round can create its own, and so that the command
        // after the loop finds none.
        g_pCODApp->EndRun(false);
        doc1->GetModelDoc()->SetPathText(kept);
    }
    // Without a comparison every text is empty.
    dncodkvCmdCompareDocument none(&tool);
    // The fixed arguments 0, 2, False and True stay in place, so the argument list keeps its shape
    // even when there is nothing to name.
    EXPECT_EQ(std::wstring(none.GetArguments().GetString()),
              L"(\"\", \"\",\"\", \"\", 0, 2, \"\",False,True)");
}

TEST_F(DocsDiffTool, AnUnsavedFirstDocumentIsRecordedByItsTitleBelowTheReportRepository) {
    kv::ComPtr<IModelDoc2> second = OpenFile(Example(L"bracket.kvlprt"));
    kv::ComPtr<IModelDoc2> first;
    // A new part has no file behind it, so there is no path to record.
    ASSERT_EQ(host_->NewPart(first.GetAddressOf()), S_OK);
    // Makes tool documents for what the host has open; ToolDoc() below would find nothing for the
    // new part without one.
    g_pCODApp->AttachOpenDocs();
    dncodDoc* doc1 = ToolDoc(first.Get());
    ASSERT_NE(doc1, nullptr);
    g_pCODApp->CreateComparison(doc1, ToolDoc(second.Get()));
    dnMacrokvDimObject tool(dnkvMacroObject, L"kvUtilCompdoc");
    dncodkvCmdCompareDocument command(&tool);
    const CString title = doc1->GetModelDoc()->GetTitle();
    EXPECT_EQ(command.m_strPath1, title);
    // Compares just the end of the report path with the title. The folder in front of it is not
    // pinned down here, but is printed when the check fails.
    EXPECT_TRUE(command.m_strReportPath.Right(title.GetLength()) == title)
        << command.m_strReportPath.GetString();
    g_pCODApp->EndRun(false);
}

TEST_F(DocsDiffTool, ClosingACompardDocumentWhileResultsShowLeavesItsToolDocumentAlone) {
    kv::ComPtr<IModelDoc2> first = OpenFile(Example(L"bracket.kvlprt"));
    kv::ComPtr<IModelDoc2> second = OpenFile(Example(L"bracket-v2.kvlprt"));
    ASSERT_TRUE(Start(0));
    Choose(0, L"bracket");
    Choose(1, L"bracket-v2");
    Comparisons(1, 0, 0, 0);
    Dialog()->OnOK();
    dncodComparison* comparison = g_pCODApp->GetComparison();
    ASSERT_NE(comparison, nullptr);
    ASSERT_TRUE(Control()->IsShowingResults());
    // The test gives up its own reference first, so that closing really ends the document and it
    // is not kept alive from here.
    second = nullptr;
    ASSERT_EQ(host_->CloseDocument(Text(L"bracket-v2")), S_OK);
    // The comparison drops its pointer to the closed document and keeps the other one; code that
    // walks a comparison during results must therefore expect GetDoc2() to be null.
    EXPECT_EQ(comparison->GetDoc2(), nullptr);
    EXPECT_NE(comparison->GetDoc1(), nullptr);
    // The results stay readable and the run ends without the closed document.
    EXPECT_FALSE(comparison->GetPropertySetDiffs().empty());
    dnMacrokvDimObject tool(dnkvMacroObject, L"kvUtilCompdoc");
    dncodkvCmdCompareDocument command(&tool);
    // The macro command copes with the null document too and leaves its path empty.
    EXPECT_TRUE(command.m_strPath2.IsEmpty());
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdAction, dncod::kActionSwitch), 0);
    ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(dncod::kCmdEndTool, 0), 0);
    // Going back to the dialog and then ending the tool both run with one document gone; the first
    // document must still be unblocked at the end.
    EXPECT_EQ(g_pCODApp->GetComparison(), nullptr);
    EXPECT_FALSE(Blocked(first.Get()));
}

} // namespace
} // namespace docsdiff_tool_test

namespace docsdiff_tool_test {
namespace {

TEST_F(DocsDiffTool, TheToolBarsSitInTheTopCornersWithTheirTipsAndHelpGoesToTheDialogsTopic) {
    ASSERT_TRUE(Start(8)); // BOMs only: nothing for the options
    CDialogOpenPartFiles* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->m_wndToolBar.GetSafeHwnd(), nullptr);
    ASSERT_NE(dialog->m_wndToolBar2.GetSafeHwnd(), nullptr);
    EXPECT_FALSE(ButtonEnabled(dialog->m_wndToolBar, CDialogOpenPartFiles::kButtonOptions));
    EXPECT_FALSE(ButtonHidden(dialog->m_wndToolBar, CDialogOpenPartFiles::kButtonHelp));
    // Both bars know the same buttons, and the second hides those that belong elsewhere in the
    // dialog.
    for (int hidden : {CDialogOpenPartFiles::kButtonOptions, CDialogOpenPartFiles::kButtonReport})
        EXPECT_TRUE(ButtonHidden(dialog->m_wndToolBar2, hidden)) << hidden;
    EXPECT_FALSE(ButtonEnabled(dialog->m_wndToolBar2, CDialogOpenPartFiles::kButtonResults))
        << "no results yet";
    for (int icon : {CDialogOpenPartFiles::kIconProperties, CDialogOpenPartFiles::kIconFeatures,
                     CDialogOpenPartFiles::kIconGeometry, CDialogOpenPartFiles::kIconBoms})
        EXPECT_NE(::SendMessageW(DialogItem(icon), STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << icon;
    CRect client;
    dialog->GetClientRect(&client);
    // The left bar starts at the client origin and the right one ends at the client's right edge,
    // so the second check compares edges and does not depend on the bar's width.
    EXPECT_EQ(Place(dialog->m_wndToolBar.GetSafeHwnd()).TopLeft(), CPoint(0, 0));
    const CRect right = Place(dialog->m_wndToolBar2.GetSafeHwnd());
    EXPECT_EQ(right.top, 0);
    EXPECT_EQ(right.right, client.right);
    // A wider dialog keeps the second bar in its corner.
    CRect window;
    dialog->GetWindowRect(&window);
    // SWP_NOMOVE makes the zero position meaningless; the dialog just grows by 60 pixels, and the
    // second bar must follow the new right edge.
    dialog->SetWindowPos(nullptr, 0, 0, window.Width() + 60, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    dialog->GetClientRect(&client);
    EXPECT_EQ(Place(dialog->m_wndToolBar2.GetSafeHwnd()).right, client.right);
    kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckFeatures), 1);
    // Options exist for features but not for bills of materials, so checking the features box is
    // what turns the button on.
    EXPECT_TRUE(ButtonEnabled(dialog->m_wndToolBar, CDialogOpenPartFiles::kButtonOptions));
    // The options button opens the options dialog, modal.
    kv::ui::ResetForTests();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDialogOpenPartFiles::kButtonOptions, BN_CLICKED), 0);
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    // Searches all requests instead of taking the last, because the options dialog may ask for
    // more while it is open.
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const kv::ui::Request& r) {
        return r.kind == kv::ui::Kind::Dialog && r.resourceId == CompOptionsDlg::kTemplateId;
    }));

    // Tips: Close reads text 8, the commands their own texts, the document lists 419 and 420.
    struct Tip {
        // The control or command the tip belongs to; byWindow tells how the tooltip names it in
        // the notification.
        UINT id;
        UINT text;
        bool byWindow;
    };
    for (const Tip& tip :
         {Tip{IDCANCEL, 8, false}, Tip{CDialogOpenPartFiles::kButtonHelp, 9, false},
          Tip{CDialogOpenPartFiles::kButtonResults, 424, false},
          Tip{CDialogOpenPartFiles::kButtonReport, 446, false},
          Tip{CDialogOpenPartFiles::kButtonOptions, 1091, false},
          Tip{CDialogOpenPartFiles::kListDoc1, 419, true}, Tip{CDialogOpenPartFiles::kListDoc2, 420, true}}) {
        NMTTDISPINFOW info{};
        // A tooltip asks for its text in one of two ways. For a toolbar button idFrom is the
        // command id; for a control registered by window it is the window handle, and TTF_IDISHWND
        // says so. The dialog has to translate the handle back to an id.
        info.hdr = {dialog->GetSafeHwnd(),
                    tip.byWindow ? reinterpret_cast<UINT_PTR>(DialogItem(int(tip.id))) : tip.id,
                    TTN_NEEDTEXTW};
        info.uFlags = tip.byWindow ? TTF_IDISHWND : 0;
        dialog->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::wstring(info.lpszText ? info.lpszText : L""), ToolText(tip.text)) << tip.id;
        // Guards the comparison above, which two empty strings would also satisfy.
        EXPECT_FALSE(ToolText(tip.text).empty()) << tip.text;
    }

    // Button 9 and F1 ask for the dialog's topic through the suite's context help.
    // The suite's loader itself in place of the fixture's record of it.
    FreeLibrary(loader_);
    // Already freed, so TearDown must not release the same handle a second time.
    loader_ = nullptr;
    LONG status = -1;
    ASSERT_EQ(host_->LoadAddIn(Text(kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so"), &status), S_OK);
    ASSERT_EQ(status, 0);
    kv::ui::ResetForTests();
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDialogOpenPartFiles::kButtonHelp, BN_CLICKED), 0);
    // Apart from its size the structure stays zero, so the topic cannot come from the message: the
    // dialog has to supply it.
    HELPINFO help{};
    help.cbSize = sizeof(help);
    dialog->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
    std::vector<ULONG_PTR> topics;
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::Help)
            topics.push_back(request.data);
    // One entry from the button and one from F1; both ways must lead to the same topic.
    EXPECT_EQ(topics, (std::vector<ULONG_PTR>{1063, 1063}));
    ReleaseHelpInstance();
    host_->AddInHost().UnloadAll();
}

TEST_F(DocsDiffTool, FoldingAGroupMovesWhatLiesBelowAndUnfoldingPutsEveryControlBack) {
    OpenFile(Example(L"bracket.kvlprt"));
    ASSERT_TRUE(Start(5));
    // The places before any folding, kept as the reference for the comparison after everything is
    // unfolded again.
    const std::vector<std::pair<HWND, CRect>> unfolded = Layout();
    const CRect header = Place(DialogItem(CDialogOpenPartFiles::kCheckGeometry));
    const CRect label = Place(DialogItem(CDialogOpenPartFiles::kLabelGeometry));
    const CRect icon = Place(DialogItem(CDialogOpenPartFiles::kIconGeometry));
    const CRect boms = Place(DialogItem(CDialogOpenPartFiles::kCheckBoms));
    const CRect ok = Place(DialogItem(IDOK));
    // The lowest control of the geometry group; its bottom edge marks where the group ends.
    const CRect group = Place(DialogItem(CDialogOpenPartFiles::kListCoordSys2));
    ASSERT_TRUE(Visible(CDialogOpenPartFiles::kCheckCoordSys));

    // The label stands for the check box: clicking it folds the geometry group.
    ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kLabelGeometry)));
    EXPECT_EQ(::SendMessageW(DialogItem(CDialogOpenPartFiles::kCheckGeometry), BM_GETCHECK, 0, 0),
              BST_UNCHECKED);
    for (int id : {CDialogOpenPartFiles::kCheckCoordSys, CDialogOpenPartFiles::kLabelCoordSys1,
                   CDialogOpenPartFiles::kListCoordSys1, CDialogOpenPartFiles::kLabelCoordSys2,
                   CDialogOpenPartFiles::kListCoordSys2})
        EXPECT_FALSE(Visible(id)) << id;
    EXPECT_TRUE(Visible(CDialogOpenPartFiles::kLabelGeometry));
    // Beside the header nothing moves; below it everything moves up by the group's height.
    EXPECT_EQ(Place(DialogItem(CDialogOpenPartFiles::kLabelGeometry)), label);
    EXPECT_EQ(Place(DialogItem(CDialogOpenPartFiles::kIconGeometry)), icon);
    EXPECT_EQ(Place(DialogItem(CDialogOpenPartFiles::kCheckGeometry)), header);
    // The distance from the bottom of the header to the bottom of the group. With a header ending
    // at 200 and a group ending at 290 it is 90, so a box at 310 moves up to 220.
    const int shift = group.bottom - header.bottom;
    EXPECT_GT(shift, 0);
    EXPECT_EQ(Place(DialogItem(CDialogOpenPartFiles::kCheckBoms)).top, boms.top - shift);
    EXPECT_EQ(Place(DialogItem(IDOK)).top, ok.top - shift);
    // The tool bars lie above the groups and take no part in the shift.
    EXPECT_EQ(Place(Dialog()->m_wndToolBar.GetSafeHwnd()).TopLeft(), CPoint(0, 0));

    // BOMs off and on again, then geometry back: every control where it was.
    kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckBoms), 0);
    EXPECT_FALSE(Visible(CDialogOpenPartFiles::kListBomChoice));
    // The BOM group folds and unfolds while geometry is still folded, so its controls are put back
    // at shifted places. The later unfolding of geometry must then bring them to their first
    // places without an error adding up.
    kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckBoms), 1);
    ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kIconGeometry)));
    EXPECT_EQ(::SendMessageW(DialogItem(CDialogOpenPartFiles::kCheckGeometry), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    const std::vector<std::pair<HWND, CRect>> back = Layout();
    ASSERT_EQ(back.size(), unfolded.size());
    // Pairs the controls by their position in the list and reports the control id of the one that
    // is off.
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].second, unfolded[i].second) << "control " << ::GetDlgCtrlID(back[i].first);
    EXPECT_TRUE(Visible(CDialogOpenPartFiles::kCheckCoordSys));

    // A drawing allows no geometry comparison: the group folds and its check box is off.
    Choose(0, L"bracket");
    EXPECT_TRUE(Visible(CDialogOpenPartFiles::kListBomChoice) == false) << "a part has no BOMs: folded";
    // Choosing a part folds the group and also disables its box, so the user cannot unfold it
    // again for this document.
    EXPECT_FALSE(Enabled(CDialogOpenPartFiles::kCheckBoms));
}

TEST_F(DocsDiffTool, CoordinateSystemListsFollowTheirCheckBox) {
    OpenFile(Example(L"bracket.kvlprt"));
    OpenFile(Example(L"bracket-v2.kvlprt"));
    ASSERT_TRUE(Start(2));
    for (int id : {CDialogOpenPartFiles::kListCoordSys1, CDialogOpenPartFiles::kListCoordSys2,
                   CDialogOpenPartFiles::kLabelCoordSys1, CDialogOpenPartFiles::kLabelCoordSys2})
        EXPECT_FALSE(Enabled(id)) << id;
    // With no document chosen there are no coordinate systems to offer, so the box that opens the
    // lists is off as well.
    EXPECT_FALSE(Enabled(CDialogOpenPartFiles::kCheckCoordSys)) << "needs both documents";
    ASSERT_TRUE(Choose(0, L"bracket"));
    ASSERT_TRUE(Choose(1, L"bracket-v2"));
    ASSERT_TRUE(Enabled(CDialogOpenPartFiles::kCheckCoordSys));
    ASSERT_TRUE(kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckCoordSys), 1));
    for (int id : {CDialogOpenPartFiles::kListCoordSys1, CDialogOpenPartFiles::kListCoordSys2}) {
        int selected = -1;
        // Checking the box fills both lists with a single entry from the tool's resources and
        // selects it; the bracket examples add none of their own.
        EXPECT_EQ(Entries(id, &selected), std::vector<std::wstring>{ToolText(5)}) << id;
        EXPECT_EQ(selected, 0);
        EXPECT_TRUE(Enabled(id));
    }
    // The dialog's members follow the controls at once, without waiting for OK.
    EXPECT_EQ(std::wstring(Dialog()->m_strCoordSys2.GetString()), ToolText(5));
    EXPECT_TRUE(Dialog()->m_bUseCoordSys);
    ASSERT_TRUE(kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckCoordSys), 0));
    for (int id : {CDialogOpenPartFiles::kListCoordSys1, CDialogOpenPartFiles::kListCoordSys2}) {
        // Unchecking empties the lists as well as disabling them, so no old choice remains when
        // the box is checked again.
        EXPECT_TRUE(Entries(id).empty()) << id;
        EXPECT_FALSE(Enabled(id));
    }
}

/// A state change of a control, with the number of file requests asked by then.
struct EnableChange {
    int id;
    bool enabled;
    size_t fileRequests;
};
// Global because RecordEnable is a plain callback without access to the test. It is cleared before
// each click, so it holds the changes of one browse.
std::vector<EnableChange> g_enableChanges;

// Counts the file dialogs asked for so far. Taken at the moment of a state change, the number
// tells whether that change came before or after a given dialog.
size_t FileRequests() {
    const std::vector<kv::ui::Request> requests = kv::ui::Requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const kv::ui::Request& request) { return request.kind == kv::ui::Kind::File; });
}

// Listens and passes every message on, so the control behaves as without it. WM_ENABLE carries the
// new state in wParam.
LRESULT CALLBACK RecordEnable(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_ENABLE)
        g_enableChanges.push_back({::GetDlgCtrlID(window), wParam != 0, FileRequests()});
    return ::DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(DocsDiffTool, BrowsingDisablesTheDocumentControlsWhileTheFileDialogIsUpWhateverItAnswers) {
    const fs::path browsed = CopyOf(L"bracket-v2.kvlprt", L"browsed.kvlprt");
    kv::ComPtr<IModelDoc2> open = OpenFile(Example(L"bracket.kvlprt"));
    ASSERT_TRUE(Start(0));
    const int controls[] = {CDialogOpenPartFiles::kBrowse1,        CDialogOpenPartFiles::kBrowse2,
                            CDialogOpenPartFiles::kListDoc1,       CDialogOpenPartFiles::kListDoc2,
                            CDialogOpenPartFiles::kLabelDocument1, CDialogOpenPartFiles::kLabelDocument2};
    // All six controls are watched, because each one has to go off and come back for itself.
    for (int id : controls)
        ASSERT_TRUE(::SetWindowSubclass(DialogItem(id), RecordEnable, 1, 0)) << id;
    struct Case {
        const char* what;
        int button;
        std::wstring answer; // empty: cancelled
        const wchar_t* message;
    };
    const Case cases[] = {
        {"cancelled", CDialogOpenPartFiles::kBrowse2, L"", nullptr},
        {"a file that opens", CDialogOpenPartFiles::kBrowse2, browsed.wstring(), nullptr},
        {"a file open already", CDialogOpenPartFiles::kBrowse1, Example(L"bracket.kvlprt").wstring(),
         L"bracket is open already with the configuration ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one round, so an answer cannot be left over for the next browse.
        kv::ui::ScopedScript script;
        if (c.answer.empty())
            script.file().cancel();
        else
            script.file().path(c.answer);
        // Taken just before the click, as the request list is not reset between rounds: it is 0 in
        // the first round, 1 in the second and 2 in the third.
        const size_t before = FileRequests();
        const size_t messages = Messages().size();
        g_enableChanges.clear();
        ASSERT_TRUE(kv::wnd::Click(DialogItem(c.button)));
        for (int id : controls) {
            std::vector<std::pair<bool, size_t>> changes;
            for (const EnableChange& change : g_enableChanges)
                if (change.id == id)
                    changes.emplace_back(change.enabled, change.fileRequests);
            // Further changes may follow when the dialog updates itself after the browse; the
            // first two are the ones that frame the file dialog.
            ASSERT_GE(changes.size(), 2u) << id;
            // In the first round each control must report off at 0 file requests and on at 1. If
            // it were disabled too late, the first entry would already carry 1.
            EXPECT_EQ(changes[0], std::make_pair(false, before)) << id << " goes off before the file dialog";
            EXPECT_EQ(changes[1], std::make_pair(true, before + 1)) << id << " comes back after it";
            EXPECT_TRUE(Enabled(id)) << id;
        }
        const std::vector<std::wstring> shown = Messages();
        if (c.message) {
            ASSERT_EQ(shown.size(), messages + 1);
            // No configuration name is filled in for this document, so the text ends with a blank
            // and the full stop.
            EXPECT_EQ(shown.back(), c.message);
        } else {
            EXPECT_EQ(shown.size(), messages);
        }
    }
    // The open file stays unchosen; the browsed one is document 2, and the next browse starts in
    // its folder.
    EXPECT_EQ(Dialog()->m_pDoc1, nullptr);
    ASSERT_NE(Dialog()->m_pDoc2, nullptr);
    EXPECT_EQ(std::wstring(Dialog()->m_pDoc2->GetModelDoc()->GetTitle().GetString()), L"browsed.kvlprt");
    std::wstring start = kv::ui::Requests().back().text;
    // Keeps the last file request, whose text is the folder in which that dialog started.
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::File)
            start = request.text;
    // Appending an empty component gives both paths a trailing separator, so "/tmp/a" and
    // "/tmp/a/" compare equal.
    EXPECT_EQ(fs::path(start).lexically_normal() / "", folder_.lexically_normal() / "");

    // A control that was off before a browse (document 2's in versions mode) stays off.
    ::EnableWindow(DialogItem(CDialogOpenPartFiles::kBrowse2), FALSE);
    kv::ui::ScopedScript script;
    script.file().cancel();
    ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kBrowse1)));
    // The browse puts back the state each control had before and does not simply enable them all.
    EXPECT_FALSE(Enabled(CDialogOpenPartFiles::kBrowse2));
    EXPECT_TRUE(Enabled(CDialogOpenPartFiles::kListDoc2));
}

TEST_F(DocsDiffTool, AFileWhoseNameTheHostHasOpenFromElsewhereIsToldWithItsName) {
    OpenFile(Example(L"bracket.kvlprt"));
    ASSERT_TRUE(Start(0));
    // A file named like an open document is opened from a private copy ...
    {
        // The inner block ends this script before the second one with its own answer is made.
        kv::ui::ScopedScript script;
        script.file().path(CopyOf(L"bracket-v2.kvlprt", L"bracket.kvlprt").wstring());
        ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kBrowse2)));
    }
    ASSERT_NE(Dialog()->m_pDoc2, nullptr);
    const fs::path copy(Dialog()->m_pDoc2->GetModelDoc()->GetPathName().GetString());
    // The copy is given another file name, because the host already holds a document called
    // bracket.kvlprt.
    ASSERT_NE(copy.filename(), fs::path(L"bracket.kvlprt"));
    // ... whose own name the host then warns about when a file of it opens from another folder:
    // told with its name, and not chosen.
    fs::create_directories(folder_ / "other");
    // Takes the private copy's file name, so the clash is now with the copy and not with the
    // original bracket.
    const fs::path namesake = folder_ / "other" / copy.filename();
    fs::copy_file(Example(L"bracket-v2.kvlprt"), namesake, fs::copy_options::overwrite_existing);
    kv::ui::ResetForTests();
    kv::ui::ScopedScript script;
    script.file().path(namesake.wstring());
    ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kBrowse1)));
    // The message uses the stem of the chosen file, which is what tells the user which name is
    // taken.
    EXPECT_EQ(Messages(), std::vector<std::wstring>{namesake.stem().wstring() +
                                                    L" is open already with the configuration ."});
    EXPECT_EQ(Dialog()->m_pDoc1, nullptr);
}

TEST_F(DocsDiffTool, ChoosingTheSameDocumentTwiceStillListsItsBillsOfMaterials) {
    using namespace kv::host::builder;
    kv::host::DocumentData assembly;
    assembly.kind = kv::host::DocumentKind::Assembly;
    // One configuration is enough, and its name has to match activeConfiguration below.
    assembly.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    assembly.activeConfiguration = L"Default";
    // Builds an assembly file with a single bill of materials, so that the list in the dialog must
    // show exactly one entry.
    TableBuilder table(L"Parts list table");
    table.Columns({L"ITEM NO.", L"PART NUMBER", L"QTY."}, {201}).Bom(L"Parts list");
    table.Row({L"1", L"bracket", L"2"});
    ASSERT_TRUE(AddBom(assembly, L"Parts list", {table.Table()}));
    const fs::path path = folder_ / "frame.kvlasm";
    kv::host::WriteDocumentFile(path.wstring(), assembly, nullptr);
    LONG errors = 0, warnings = 0;
    kv::ComPtr<IModelDoc2> frame;
    // Type 2 opens an assembly, which OpenFile() with its fixed type 1 does not ask for.
    host_->OpenDocument(Text(path.wstring()), 2, 1, Text(L""), &errors, &warnings, frame.GetAddressOf());
    ASSERT_TRUE(frame);
    OpenFile(Example(L"bracket.kvlprt"));
    ASSERT_TRUE(Start(8));
    ASSERT_TRUE(Choose(0, L"frame"));
    ASSERT_TRUE(Choose(1, L"bracket"));
    auto* boms = static_cast<CComboBox*>(CWnd::FromHandle(DialogItem(CDialogOpenPartFiles::kListBom2)));
    EXPECT_EQ(boms->GetCount(), 0) << "a part has no bills of materials";
    // Clears what the first choices showed, so that the message about the same document stands
    // alone.
    kv::ui::ResetForTests();
    ASSERT_TRUE(Choose(1, L"frame"));
    // The choice is objected to, yet the list of that side is filled all the same: the refusal
    // comes at OK, and until then the lists describe what is chosen.
    EXPECT_EQ(Messages(), std::vector<std::wstring>{ToolText(dncod::kIdsSameDocument)});
    // Stops the test on an empty list, since the next step reads entry 0.
    ASSERT_EQ(boms->GetCount(), 1);
    CString name;
    boms->GetLBText(0, name);
    EXPECT_EQ(name, CString(L"Parts list"));
}

TEST_F(DocsDiffTool, ABrowsedFileOfAnotherKindIsImportedForItsGeometryOnly) {
    OpenFile(Example(L"bracket.kvlprt"));
    ASSERT_TRUE(Start(5));
    ASSERT_TRUE(Choose(0, L"bracket"));
    {
        // A file that can be neither opened nor imported is told, and nothing is chosen.
        const fs::path notes = folder_ / "notes.txt";
        std::ofstream(notes) << "no model";
        kv::ui::ScopedScript script;
        script.file().path(notes.wstring());
        ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kBrowse2)));
        // Looks at the last message alone, because the attempts to open and to import may have
        // shown others before it.
        EXPECT_EQ(Messages().back(), ToolText(184));
        EXPECT_EQ(Dialog()->m_pDoc2, nullptr);
    }
    const fs::path step = fs::path(KV_STEP_TESTDATA) / "splinecage.stp";
    // The part above has run by then; just the import needs the model files, so the rest is
    // skipped where they are not installed.
    if (!fs::exists(step))
        GTEST_SKIP() << "no STEP models at " << step;
    // One log for the whole process, so it is cleared before use and switched off again before the
    // checks that follow.
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    log.SetEnabled(true);
    log.Clear();
    // Set by hand, because the scripted file dialog returns a path and no options.
    Dialog()->m_nOpenOptions2 = 1; // the file dialog asked for configurations to be shown
    kv::ui::ScopedScript script;
    script.file().path(step.wstring());
    ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kBrowse2)));
    std::vector<std::string> toggles;
    // rfind with position 0 tests for a prefix: "25, -1" is kept, while "125, 0" is not. -1 is how
    // VARIANT_TRUE prints.
    for (const kv::host::CallRecord& call : log.Find("SetUserPreferenceToggle"))
        if (call.args.rfind("25,", 0) == 0)
            toggles.push_back(call.args);
    log.SetEnabled(false);
    // Order matters here: the setting belongs to the user, so the switch to true must be followed
    // by the return to the earlier value.
    EXPECT_EQ(toggles, (std::vector<std::string>{"25, -1", "25, 0"})) << "on while opening, then put back";
    ASSERT_NE(Dialog()->m_pDoc2, nullptr);
    // Index 1 is document 2. Status 3 stands for all three comparisons that an imported file does
    // not allow, and the boxes below are disabled to match.
    EXPECT_EQ(Dialog()->m_nPropStatus[1], 3);
    EXPECT_EQ(Dialog()->m_nFeatStatus[1], 3);
    EXPECT_EQ(Dialog()->m_nBomStatus[1], 3);
    for (int id : {CDialogOpenPartFiles::kCheckProperties, CDialogOpenPartFiles::kCheckFeatures,
                   CDialogOpenPartFiles::kCheckBoms})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(CDialogOpenPartFiles::kCheckGeometry));
    // Geometry alone is enough for a run, so OK stays available.
    EXPECT_TRUE(Enabled(IDOK));
}

TEST_F(DocsDiffTool, EscapeCancelsTheDialogUnlessOkIsRunning) {
    ASSERT_TRUE(Start(0));
    HWND frame = nullptr;
    ASSERT_EQ(host_->GetMainWindowHandle(&frame), S_OK);
    ::SetForegroundWindow(frame);
    // Stands in for an OK that is still working. Closing the dialog in that state would take it
    // away from under its own handler.
    Dialog()->m_bBusy = true;
    kv::wnd::Key(Dialog()->GetSafeHwnd(), VK_ESCAPE);
    ASSERT_NE(Dialog(), nullptr) << "OK is running";
    EXPECT_TRUE(sink_->calls.empty());
    Dialog()->m_bBusy = false;
    kv::wnd::Key(Dialog()->GetSafeHwnd(), VK_ESCAPE);
    // The ignored first Escape must not be made up for later, so there is one event and not two.
    EXPECT_EQ(sink_->calls, std::vector<std::string>{"1()"}) << "the tool ends once";
    EXPECT_EQ(Control()->GetCurrentWindow(), nullptr);
    EXPECT_FALSE(GetAdmin()->GetToolRunning(dncod::kToolId));
}

/// A vault holding gear.kvlprt (three versions, a label on the second) and one.kvlprt (one
/// version), below `folder`/vault.
class DocsDiffVault : public DocsDiffTool {
public:
    void SetUp() override {
        // Runs first, because it creates folder_, in which the store and the vault are laid out.
        DocsDiffTool::SetUp();
        store_ = (folder_ / "store.txt").wstring();
        fs::create_directories(folder_ / "vault");
        gear_ = (folder_ / "vault" / "gear.kvlprt").wstring();
        one_ = (folder_ / "vault" / "one.kvlprt").wstring();
        const std::wstring content = Example(L"bracket.kvlprt").wstring();
        ASSERT_TRUE(kv::host::vault::AddVault(store_, L"Main", (folder_ / "vault").wstring()));
        ASSERT_TRUE(kv::host::vault::AddVersion(store_, {one_, 1, L"made", {}, content}));
        ASSERT_TRUE(kv::host::vault::AddVersion(store_, {gear_, 1, L"made", {}, content}));
        // The label looks like a path to the parent folder, which tests how labels are turned into
        // file names. The versions share one content, so the tests tell them apart by number,
        // comment and label, not by what is in them.
        ASSERT_TRUE(kv::host::vault::AddVersion(store_, {gear_, 2, L"holes", {L"../x"}, content}));
        ASSERT_TRUE(kv::host::vault::AddVersion(store_, {gear_, 3, L"fillets", {}, content}));
        // Comes last, when the store is complete. gear.kvlprt and one.kvlprt exist so far just as
        // entries in the store; a test that opens them has to copy files there itself.
        ASSERT_TRUE(kv::host::vault::Install(store_));
    }
    void TearDown() override {
        // Removed before the fixture goes down, so that no later test finds a vault server.
        kv::host::vault::Remove();
        DocsDiffTool::TearDown();
    }

    // The store file that describes the vault, and the full paths of the two files in it.
    std::wstring store_, gear_, one_;
};

TEST_F(DocsDiffVault, VersionsAreListedLastReadFirstAndCopiedIntoThePrivateFolderOnly) {
    dncodVaultClient client;
    ASSERT_EQ(client.Connect(), 1);
    // 0 means the path belongs to no vault, 1 that the client is logged in to the one that holds
    // it. The vault name is known after the second call.
    EXPECT_EQ(client.EnsureLoggedIn((folder_ / "elsewhere.kvlprt").wstring().c_str()), 0)
        << "outside every vault";
    ASSERT_EQ(client.EnsureLoggedIn(gear_.c_str()), 1);
    EXPECT_EQ(client.GetVaultName(), L"Main");

    const std::wstring first = ToolText(dncod::kIdsFirstVersion);
    struct Case {
        std::wstring path;
        std::vector<std::wstring> entries;
    };
    // Newest version first, with a label on a line of its own above the version it marks. gear has
    // three versions and one label, hence four lines. Version 1 shows a fixed text from the
    // resources in place of its comment "made". A file the vault does not know gives an empty
    // list.
    for (const Case& c : std::vector<Case>{{one_, {L"1. " + first}},
                                           {gear_, {L"3. fillets", L"../x", L"2. holes", L"1. " + first}},
                                           {(folder_ / "vault" / "none.kvlprt").wstring(), {}}}) {
        std::vector<std::wstring> entries;
        for (const CString& entry : client.ListVersions(c.path.c_str()))
            entries.push_back(entry.GetString());
        EXPECT_EQ(entries, c.entries) << kv::ToUtf8(c.path);
    }

    const std::wstring temp = kv::fs::TempFolder();
    CString byNumber, byLabel;
    ASSERT_EQ(client.GetVersionByNumber(gear_.c_str(), 3, byNumber), 1);
    // The copy is named after the file and the version, so version 3 of gear.kvlprt becomes
    // gear_3.kvlprt.
    EXPECT_EQ(std::wstring(byNumber.GetString()), temp + L"gear_3.kvlprt");
    ASSERT_EQ(client.GetVersionByLabel(gear_.c_str(), L"../x", byLabel), 1);
    // Of the label "../x" just "x" goes into the name. Used as it is, it would place the copy
    // outside the private folder.
    EXPECT_EQ(std::wstring(byLabel.GetString()), temp + L"gear_x.kvlprt") << "the label cannot lead out";
    EXPECT_TRUE(fs::exists(byNumber.GetString()) && fs::exists(byLabel.GetString()));
    CString none;
    // gear has three versions, so 7 is answered with 0.
    EXPECT_EQ(client.GetVersionByNumber(gear_.c_str(), 7, none), 0);

    // The end of a run deletes the copies it made, never a file of the user's.
    const fs::path users = CopyOf(L"bracket.kvlprt", L"users.kvlprt");
    g_pCODApp->AddTempVersionFile(byNumber);
    // Registers a file that the client did not create. Being on the list must not be enough for
    // EndRun to delete it.
    g_pCODApp->AddTempVersionFile(users.wstring().c_str());
    g_pCODApp->EndRun(true);
    EXPECT_FALSE(fs::exists(byNumber.GetString()));
    EXPECT_TRUE(fs::exists(users));
    // The list is emptied completely, including the entry whose file was kept.
    EXPECT_TRUE(g_pCODApp->GetTempVersionFiles().empty());
}

TEST_F(DocsDiffVault, TheVersionControlsShowOnlyWithAServer) {
    // The server goes away in the second round while the dialog is open, so the new start has to
    // look for it again and hide the controls.
    for (bool present : {true, false}) {
        if (!present)
            kv::host::vault::Remove();
        ASSERT_TRUE(Start(0));
        EXPECT_EQ(bool(::IsWindowVisible(DialogItem(CDialogOpenPartFiles::kCheckVersions))), present);
        EXPECT_EQ(Dialog()->m_pVault != nullptr, present);
    }
}

TEST_F(DocsDiffVault, VersionsModeTakesDocumentOnesVersionsAndTheRadiosChooseTheirSource) {
    // The fixture wrote the vault's store but no documents; the host needs real files at these
    // paths to open them.
    fs::copy_file(Example(L"bracket.kvlprt"), gear_, fs::copy_options::overwrite_existing);
    fs::copy_file(Example(L"bracket.kvlprt"), one_, fs::copy_options::overwrite_existing);
    OpenFile(gear_);
    OpenFile(one_);
    ASSERT_TRUE(Start(0));
    // Offered when document 1 is a file with versions; with nothing chosen there is nothing to
    // list.
    EXPECT_FALSE(Enabled(CDialogOpenPartFiles::kCheckVersions));
    EXPECT_FALSE(Visible(CDialogOpenPartFiles::kListVersion1)) << "the versions group starts folded";
    ASSERT_TRUE(Choose(0, L"gear"));
    ASSERT_TRUE(Enabled(CDialogOpenPartFiles::kCheckVersions));
    kv::ui::ResetForTests();
    ASSERT_TRUE(kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckVersions), 1));
    EXPECT_TRUE(Visible(CDialogOpenPartFiles::kListVersion1));
    EXPECT_EQ(::SendMessageW(DialogItem(CDialogOpenPartFiles::kRadioByVersion), BM_GETCHECK, 0, 0),
              BST_CHECKED);
    // Follows the radio button: 1 while versions are chosen by number, and back to 0 once versions
    // mode is left.
    EXPECT_EQ(Dialog()->m_bVersionSource[1], 1);
    CString label;
    Dialog()->GetDlgItemText(CDialogOpenPartFiles::kLabelVersion2, label);
    EXPECT_EQ(label, CString(L"Version 2:"));
    int first = -1, second = -1;
    const std::vector<std::wstring> entries = Entries(CDialogOpenPartFiles::kListVersion1, &first);
    // Three versions and one label, as in the listing test. Both combos get the same entries.
    EXPECT_EQ(entries.size(), 4u);
    EXPECT_EQ(Entries(CDialogOpenPartFiles::kListVersion2, &second), entries);
    EXPECT_EQ(first, 0);
    // The second list starts one entry below the first, so the two sides do not begin with the
    // same version.
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Enabled(CDialogOpenPartFiles::kListDoc2)) << "versions of one file";
    ASSERT_TRUE(kv::wnd::Click(DialogItem(CDialogOpenPartFiles::kRadioByLabel)));
    // Changing the source by radio button keeps the lists filled and, as the next check shows,
    // tells nothing.
    EXPECT_EQ(Entries(CDialogOpenPartFiles::kListVersion1).size(), 4u);
    EXPECT_TRUE(Messages().empty());

    // Properties off leaves versions mode: radios off and cleared, document 2 back, groups folded.
    ASSERT_TRUE(kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckProperties), 0));
    // Versions mode depends on the properties comparison, so switching that off has to undo
    // everything the mode had changed.
    EXPECT_EQ(Dialog()->m_bVersionsMode, 0);
    EXPECT_FALSE(Visible(CDialogOpenPartFiles::kCheckVersions));
    EXPECT_FALSE(Visible(CDialogOpenPartFiles::kListVersion1));
    for (int radio : {CDialogOpenPartFiles::kRadioByLabel, CDialogOpenPartFiles::kRadioByVersion}) {
        EXPECT_EQ(::SendMessageW(DialogItem(radio), BM_GETCHECK, 0, 0), BST_UNCHECKED) << radio;
        EXPECT_FALSE(Enabled(radio)) << radio;
    }
    EXPECT_EQ(Dialog()->m_bVersionSource[1], 0);
    EXPECT_TRUE(Enabled(CDialogOpenPartFiles::kListDoc2));

    // A file with one version cannot be compared with itself.
    ASSERT_TRUE(kv::wnd::Check(DialogItem(CDialogOpenPartFiles::kCheckProperties), 1));
    kv::ui::ResetForTests();
    ASSERT_TRUE(Choose(0, L"one"));
    // one.kvlprt has a single version, so choosing it brings a message and the versions box stays
    // disabled, unlike for gear above.
    EXPECT_EQ(Messages(), std::vector<std::wstring>{ToolText(2984)});
    EXPECT_FALSE(Enabled(CDialogOpenPartFiles::kCheckVersions));
}

} // namespace
} // namespace docsdiff_tool_test
