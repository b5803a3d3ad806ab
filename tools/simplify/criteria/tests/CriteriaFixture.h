// The Simplify tool as its criteria dialogs see it: the tool's application with the shipped
// resource library "VoziRodKvResu", the loader beside it (a stand-in whose exports context help
// calls), an open part as the active document, and the add-in's help callback in the host.
#pragma once

#include "framework/app/CKvApp.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/tests/FakeLoader.h"
#include "framework/controls/tests/TestPart.h"
#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/res/Resources.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace kv::test {

/// The add-in's callback object as the host sees it: it records the help topics it is asked for.
class HelpCallback : public CCmdTarget {
public:
    HelpCallback() { EnableAutomation(); }
    void HelpErrCallback(LONG, LPCWSTR, LONG topic, LPCWSTR) { topics.push_back(topic); }
    std::vector<LONG> topics;
    DECLARE_DISPATCH_MAP()
};

class SimplifyApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return NewPartDoc(doc); }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override {
        return newAssemblyDoc ? newAssemblyDoc(doc) : nullptr;
    }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"VoziRod"); }
    /// How assemblies are wrapped (none when empty).
    std::function<CKvModelDoc*(IModelDoc*)> newAssemblyDoc;
};

/// A criteria dialog shown modelessly, so that a test can look at it between user steps.
template <class Dialog> class Modeless : public Dialog {
public:
    using Dialog::Dialog;
    bool Open() {
        if (!this->Create(Dialog::kTemplateId))
            return false;
        this->ShowWindow(SW_SHOW);
        return true;
    }
    HWND Hwnd() const { return this->m_hWnd; }
};

class CriteriaTest : public ::testing::Test {
public:
    void SetUp() override {
        namespace fs = std::filesystem;
        kv::wnd::ResetForTests();
        kv::ui::ResetForTests();
        ReleaseHelpInstance();
        const char* tmp = std::getenv("TMPDIR");
        root_ = fs::path(tmp ? tmp : "/tmp") / "simplify-criteria";
        fs::create_directories(root_ / "lang" / "english");
        std::error_code error;
        fs::copy_file(KV_FAKE_LOADER, root_ / "AddinHub.so", fs::copy_options::overwrite_existing, error);
        fs::remove_all(root_ / "lang" / "english" / "VoziRodKvResu", error);
        fs::copy(KV_RESOURCE_LIBRARY, root_ / "lang" / "english" / "VoziRodKvResu",
                 fs::copy_options::recursive);
        AdjustLibrary(root_ / "lang" / "english" / "VoziRodKvResu" / "resources.json");
        loader_ = LoadLibraryW((root_ / "AddinHub.so").wstring().c_str());
        ASSERT_NE(loader_, nullptr);
        host.Attach(new kv::host::Application);
        auto state = reinterpret_cast<FakeLoaderState* (*)()>(GetProcAddress(loader_, "KvFakeLoaderState"))();
        *state = FakeLoaderState{};
        state->host = host.Get();
        BSTR progId = SysAllocString(L"Utilities.UtilitiesApp");
        LONG cookie = 0;
        host->SetAddinCallbackInfo(progId, nullptr, help->GetIDispatch(FALSE), &cookie);
        SysFreeString(progId);
        state->cookie = cookie;

        app = new SimplifyApp;
        host->AddRef();
        app->Init(host.Get());
        ASSERT_TRUE(app->LoadResourceLibrary());
        dnResLoader::SetApplication(app);
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(app->GetResourceLibrary()));
    }
    void TearDown() override {
        ReleaseHelpInstance();
        AfxSetResourceHandle(nullptr);
        dnResLoader::SetApplication(nullptr);
        if (app)
            app->Terminate();
        kv::wnd::ResetForTests();
        doc = nullptr;
        host = nullptr;
        if (loader_)
            FreeLibrary(loader_);
        kv::res::ResetForTests(); // a test may change its copy of the library
        help.reset();
    }

    /// Lets a test change its copy of the resource library before it is loaded.
    virtual void AdjustLibrary(const std::filesystem::path&) {}
    /// Opens an empty part (or `path`) as the tool's active document.
    void OpenPart(const std::filesystem::path& path = {}) {
        if (path.empty()) {
            doc = OpenTestPart(host.Get(), root_ / "part.kvlprt");
        } else {
            LONG errors = 0, warnings = 0;
            host->OpenDocument(kv::testing::Text(path.wstring()), 1, 1, kv::testing::Text(L""), &errors,
                               &warnings, doc.ReleaseAndGetAddressOf());
        }
        ASSERT_TRUE(doc);
        app->AttachOpenDocs();
        ASSERT_NE(app->GetActiveDoc(), nullptr);
    }
    /// Sets the document's length unit (0 mm, 3 inches).
    void SetLengthUnit(LONG unit) {
        VARIANT_BOOL done = VARIANT_FALSE;
        doc->SetUserPreferenceIntegerValue(47, unit, &done);
    }

    static CString Text(HWND dialog, int id) {
        wchar_t buffer[512] = {};
        ::GetDlgItemTextW(dialog, id, buffer, 512);
        return CString(buffer);
    }
    static CString Title(HWND dialog) {
        wchar_t buffer[512] = {};
        ::GetWindowTextW(dialog, buffer, 512);
        return CString(buffer);
    }
    static bool Visible(HWND dialog, int id) {
        return (::GetWindowLongW(::GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    static bool Enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    static int Selected(HWND dialog, int id) {
        return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
    }
    static int Count(HWND dialog, int id) {
        return static_cast<int>(::SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
    }
    static CString Entry(HWND dialog, int id, int index) {
        wchar_t buffer[512] = {};
        ::SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(buffer));
        return CString(buffer);
    }
    /// Types into a field and leaves it for the OK button, as a user does.
    static void Enter(HWND dialog, int id, const wchar_t* text) {
        ASSERT_TRUE(kv::wnd::Type(::GetDlgItem(dialog, id), text));
        // A page leaves the field for its sheet's OK button.
        HWND ok = ::GetDlgItem(dialog, IDOK);
        kv::wnd::Focus(ok ? ok : ::GetDlgItem(::GetParent(dialog), IDOK));
    }
    /// The string of the shipped resource library.
    static CString String(UINT id) {
        const dnResLoader scope;
        wchar_t buffer[512] = {};
        LoadStringW(AfxGetResourceHandle(), id, buffer, 512);
        return CString(buffer);
    }
    /// Types `text` into edit `id` and leaves it: refused texts must show `message` (a glob of the
    /// warning's text), accepted ones nothing.
    static void ExpectEntry(HWND dialog, int id, const wchar_t* text, bool accepted,
                            const std::wstring& message) {
        kv::ui::ScopedScript script;
        script.strict();
        if (!accepted)
            script.msgbox().text(message).answer(IDOK);
        Enter(dialog, id, text);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
    }
    static void Click(HWND dialog, int id) { ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(dialog, id))); }
    static void Choose(HWND dialog, int id, int index) {
        ASSERT_TRUE(kv::wnd::Select(::GetDlgItem(dialog, id), index));
    }
    /// Whether no strict-script error was recorded.
    static void ExpectNoErrors() {
        for (const std::wstring& line : kv::ui::Errors())
            ADD_FAILURE() << kv::ToUtf8(line);
    }

    kv::ComPtr<kv::host::Application> host;
    kv::ComPtr<IModelDoc2> doc;
    SimplifyApp* app = nullptr;
    dnCmdTargetPtr<HelpCallback> help{new HelpCallback};

private:
    std::filesystem::path root_;
    HMODULE loader_ = nullptr;
};

} // namespace kv::test
