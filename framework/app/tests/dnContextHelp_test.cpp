// Context help: the request goes to the host through the loader's exports, the answers are
// cached until the help object is released, and HTML Help opens the topic only when the host
// did not take the request.
#include "framework/app/dnContextHelp.h"
#include "framework/app/tests/FakeLoader.h"
#include "host/model/Application.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

namespace {

// The empty wide literal joins with the macro's literal, which makes the whole path a wide string.
const std::wstring kFakeLoader = L"" KV_FAKE_LOADER;
constexpr const wchar_t* kHtmlHelpServer = L"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

/// The add-in's callback object as the host sees it: it counts its help callbacks.
class HelpCallback : public CCmdTarget {
public:
    // Automation must be enabled before LoadLoader asks this object for its IDispatch.
    HelpCallback() { EnableAutomation(); }
    void HelpErrCallback(LONG, LPCWSTR, LONG topic, LPCWSTR) {
        ++calls;
        lastTopic = topic;
    }
    int calls = 0;
    LONG lastTopic = 0;

    DECLARE_DISPATCH_MAP()
};

// The host reaches the callback by name through IDispatch, so the entry's four argument types must
// match the signature of HelpErrCallback.
BEGIN_DISPATCH_MAP(HelpCallback, CCmdTarget)
DISP_FUNCTION(HelpCallback, "HelpErrCallback", HelpErrCallback, VT_EMPTY, VTS_I4 VTS_BSTR VTS_I4 VTS_BSTR)
END_DISPATCH_MAP()

class ContextHelpTest : public ::testing::Test {
protected:
    // The help object and the HTML Help state outlive a single test, so both are cleared here as
    // well as in TearDown.
    void SetUp() override {
        ReleaseHelpInstance();
        kv::framework::ResetHtmlHelpForTests();
        // HTML Help is the stand-in's ordinal 15, found through the class's registered server.
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, kHtmlHelpServer, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        // REG_SZ data is measured in bytes and includes the terminating zero, hence the extra
        // character times the size of wchar_t.
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(kFakeLoader.c_str()),
                       DWORD((kFakeLoader.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
        // Attach takes over the reference that the new object starts with, so no further release
        // is owed.
        application_.Attach(new kv::host::Application);
    }
    void TearDown() override {
        // The help object goes first, while the loader it took its answers from is still loaded.
        ReleaseHelpInstance();
        kv::framework::ResetHtmlHelpForTests();
        if (loader_)
            FreeLibrary(loader_);
        application_ = nullptr;
        // Drops the reference the object was created with. The fixture's own reference to the host
        // is given up before this.
        callback_.InternalRelease();
    }

    /// Loads the stand-in loader with the host, and a cookie the host knows when `registered`.
    FakeLoaderState* LoadLoader(bool registered) {
        loader_ = LoadLibraryW(kFakeLoader.c_str());
        EXPECT_NE(nullptr, loader_);
        // The state lives inside the loaded module, so the pointer is good only until FreeLibrary.
        // It is reset here because the counts must start at 0 for each load.
        auto state = reinterpret_cast<FakeLoaderState* (*)()>(GetProcAddress(loader_, "KvFakeLoaderState"))();
        *state = FakeLoaderState{};
        state->host = application_.Get();
        LONG cookie = 0;
        BSTR progId = SysAllocString(L"Utilities.UtilitiesApp");
        if (registered)
            application_->SetAddinCallbackInfo(progId, nullptr, callback_.GetIDispatch(FALSE), &cookie);
        SysFreeString(progId);
        // 77 stands for a cookie that was never registered. It must not be 0, since a zero cookie
        // ends the request before the host or HTML Help is tried.
        state->cookie = registered ? cookie : 77;
        return state;
    }

    HMODULE loader_ = nullptr;
    // CCmdTarget is reference counted and deletes itself, so the object is made on the heap and
    // released in TearDown instead of being a plain member.
    HelpCallback& callback_ = *new HelpCallback;
    kv::ComPtr<kv::host::Application> application_;
};

TEST_F(ContextHelpTest, WithoutTheLoaderNothingIsAskedAndTheAnswerIs0) {
    EXPECT_EQ(0, GetHelpInstance()->ShowContextHelp(1043, L"/help/a.chm", 15));
    EXPECT_EQ(0, callback_.calls);
}

TEST_F(ContextHelpTest, TheLoadersAnswersAreCachedUntilTheHelpObjectIsReleased) {
    FakeLoaderState* state = LoadLoader(true);
    dnContextHelp* help = GetHelpInstance();
    EXPECT_EQ(help, GetHelpInstance());
    EXPECT_EQ(1, help->ShowContextHelp(1043, L"/help/a.chm", 15));
    // A different topic still uses the cached host and cookie, so both counts stay at 1.
    EXPECT_EQ(1, help->ShowContextHelp(1044, L"/help/a.chm", 15));
    EXPECT_EQ(1, state->hostCalls);
    EXPECT_EQ(1, state->cookieCalls);
    ReleaseHelpInstance();
    // The released object took its cache with it. The new one asks again, which brings each count
    // to 2.
    EXPECT_EQ(1, GetHelpInstance()->ShowContextHelp(1045, L"/help/a.chm", 15));
    EXPECT_EQ(2, state->hostCalls);
    EXPECT_EQ(2, state->cookieCalls);
}

TEST_F(ContextHelpTest, HtmlHelpOpensTheTopicOnlyWhenTheHostDidNotTakeTheRequest) {
    struct Case {
        const char* what;
        bool registered; ///< the host knows the cookie: its add-in's callback takes the request
        int callbacks;
        int htmlHelpCalls;
    };
    // Each round loads the module afresh and must undo that at its end, because both rounds share
    // one fixture.
    for (const Case& c : {Case{"host takes it", true, 1, 0}, Case{"host leaves it", false, 0, 1}}) {
        SCOPED_TRACE(c.what);
        FakeLoaderState* state = LoadLoader(c.registered);
        callback_.calls = 0;
        EXPECT_EQ(1, GetHelpInstance()->ShowContextHelp(1043, L"/help/a.chm", 15));
        EXPECT_EQ(c.callbacks, callback_.calls);
        EXPECT_EQ(c.htmlHelpCalls, state->helpCalls);
        if (c.registered) {
            EXPECT_EQ(1043, callback_.lastTopic);
        } else {
            // The arguments arrive unchanged: the file, 15 as the command and topic 1043 as the
            // data.
            EXPECT_EQ(L"/help/a.chm", state->helpFile);
            EXPECT_EQ(15u, state->helpCommand);
            EXPECT_EQ(1043u, state->helpData);
        }
        ReleaseHelpInstance();
        FreeLibrary(loader_);
        // Cleared so that TearDown does not free the same module a second time.
        loader_ = nullptr;
    }
}

TEST_F(ContextHelpTest, AZeroCookieEndsTheRequest) {
    FakeLoaderState* state = LoadLoader(true);
    // The callback stays registered, so only the zero cookie can explain why neither the host's
    // callback nor HTML Help is reached.
    state->cookie = 0;
    EXPECT_EQ(0, GetHelpInstance()->ShowContextHelp(1043, L"/help/a.chm", 15));
    EXPECT_EQ(0, callback_.calls);
    EXPECT_EQ(0, state->helpCalls);
}

} // namespace
