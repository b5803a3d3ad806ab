// A test add-in: starts with the application, registers a callback object, builds a command group
// with two items and a spacer, opens a task pane holding the test control from a command, and
// shows a PropertyManager page with one text box from its automation method OpenPage.
#include "host/api/ICommandManager.h"
#include "host/api/IKelvane.h"
#include "host/api/IPropertyManagerPage.h"
#include "host/api/ITaskPaneView.h"
#include "host/api/iids_pages.h"
#include "host/ui/tests/TestIds.h"
#include "platform/base/Export.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Guid.h"
#include "platform/win32/Registry.h"

#include <atomic>
#include <string>

namespace {

TestAddInState state;
kv::ComPtr<IKelvane> application;
kv::ComPtr<ICommandGroup> group;
kv::ComPtr<ITaskPaneView> pane;

/// A BSTR argument that frees itself.
struct Text {
    explicit Text(const wchar_t* text) : value(SysAllocString(text)) {}
    ~Text() { SysFreeString(value); }
    BSTR value;
};

/// The last page OpenPage showed; the callback object is its handler.
kv::ComPtr<IPropertyManagerPage> page;

/// The add-in's callback object, and the handler of its page: keeps what the user typed there.
class Callbacks final : public IDispatch, public IPropertyManagerPage2Handler3 {
public:
    Callbacks() { ++state.liveCallbacks; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_IPropertyManagerPage2Handler3)
            *object = static_cast<IPropertyManagerPage2Handler3*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return Table().GetIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override {
        try {
            return Table().Invoke(static_cast<Callbacks*>(this), id, flags, params, result, argError);
        } catch (...) {
            return kv::com::ExceptionToDispatchError(exception);
        }
    }

    void OnRunTest() {
        ++state.commandRuns;
        Text line(L"' Run test ran");
        VARIANT_BOOL done = 0;
        application->RecordLine(line.value, &done);
    }
    LONG OnUpdateRunTest() { return state.enableAnswer; }
    void OnOpenPane() {
        Text bitmap(L"pane.bmp");
        Text tip(L"Test pane");
        if (FAILED(application->CreateTaskPaneView(bitmap.value, tip.value, &pane)) || !pane)
            return;
        Text progId(kTestControlProgId);
        Text license(L"");
        kv::ComPtr<IUnknown> control;
        if (FAILED(pane->AddControl(progId.value, license.value, &control)) || !control)
            return;
        kv::ComPtr<IDispatch> automation;
        if (FAILED(control.As(&automation)))
            return;
        VARIANT answer;
        VariantInit(&answer);
        if (SUCCEEDED(kv::com::InvokeByName(automation.Get(), L"Ping", DISPATCH_METHOD, &answer)) &&
            answer.vt == VT_I4)
            state.controlPing = answer.lVal;
        VariantClear(&answer);
    }

    // IPropertyManagerPage2Handler3
    HRESULT OnClose(LONG reason) override {
        ++state.pagesClosed;
        state.pageCloseReason = reason;
        return S_OK;
    }
    HRESULT OnTextboxChanged(LONG, BSTR text) override {
        typed_ = text ? text : L"";
        return S_OK;
    }
    HRESULT AfterClose() override { return S_OK; }
    HRESULT OnHelp(VARIANT_BOOL*) override { return S_OK; }
    HRESULT OnControlFlag(LONG, VARIANT_BOOL) override { return S_OK; }
    HRESULT OnGroupCheck(LONG, VARIANT_BOOL) override { return S_OK; }
    HRESULT OnCheckboxCheck(LONG, VARIANT_BOOL) override { return S_OK; }
    HRESULT OnOptionCheck(LONG) override { return S_OK; }
    HRESULT OnButtonPress(LONG) override { return S_OK; }
    HRESULT OnNumberboxChanged(LONG, double) override { return S_OK; }
    HRESULT OnComboboxSelectionChanged(LONG, LONG) override { return S_OK; }
    HRESULT OnListboxSelectionChanged(LONG, LONG) override { return S_OK; }
    HRESULT OnControlNotification(LONG) override { return S_OK; }
    HRESULT OnSelectionListChanged(LONG, LONG) override { return S_OK; }
    HRESULT Unused15() override { return S_OK; }
    HRESULT Unused16() override { return S_OK; }
    HRESULT OnComboboxEditChanged(LONG, BSTR) override { return S_OK; }
    HRESULT OnControlData(LONG, VARIANT_BOOL, IUnknown*) override { return S_OK; }
    HRESULT OnPageNotification(IUnknown*) override { return S_OK; }
    HRESULT Unused20() override { return S_OK; }
    HRESULT Unused21() override { return S_OK; }
    HRESULT Unused22() override { return S_OK; }
    HRESULT Unused23() override { return S_OK; }
    HRESULT OnValueChanged(LONG, double) override { return S_OK; }
    HRESULT OnDocumentRequest() override { return S_OK; }
    HRESULT Unused26() override { return S_OK; }
    HRESULT Unused27() override { return S_OK; }

    /// Shows the page "Test page" with the text box 10, as a tool's command does, and returns at
    /// once: the page stays open for the user.
    void OpenPage() {
        Text title(L"Test page");
        LONG errors = 0;
        page = nullptr;
        if (FAILED(application->CreatePropertyManagerPage(title.value, 0, static_cast<IDispatch*>(this),
                                                          &errors, &page)) ||
            !page)
            return;
        Text caption(L"Name");
        Text tip(L"");
        kv::ComPtr<IPropertyManagerPageControl> box;
        page->AddControl(10, kv::host::page_control::kTextbox, caption.value, 0, 0, tip.value, &box);
        LONG shown = 0;
        if (SUCCEEDED(page->Show(&shown)))
            ++state.pagesOpened;
    }
    /// What the user did on the last page: "<close reason> <text typed>", or "open" while it is.
    BSTR PageResult() {
        std::wstring result = state.pagesClosed < state.pagesOpened
                                  ? std::wstring(L"open")
                                  : std::to_wstring(state.pageCloseReason) + L" " + typed_;
        return SysAllocString(result.c_str());
    }

private:
    ~Callbacks() { --state.liveCallbacks; }

    std::wstring typed_;

    static const kv::com::DispatchTable& Table() {
        using namespace kv::com;
        static const DispatchTable table(
            nullptr, {Method<Callbacks, &Callbacks::OnRunTest>(L"OnRunTest", VTS_NONE),
                      Method<Callbacks, &Callbacks::OnUpdateRunTest, VT_I4>(L"OnUpdateRunTest", VTS_NONE),
                      Method<Callbacks, &Callbacks::OnOpenPane>(L"OnOpenPane", VTS_NONE),
                      Method<Callbacks, &Callbacks::OpenPage>(L"OpenPage", VTS_NONE),
                      Method<Callbacks, &Callbacks::PageResult, VT_BSTR>(L"PageResult", VTS_NONE)});
        return table;
    }

    std::atomic<ULONG> refs_{0};
};

void BuildCommands(LONG cookie) {
    kv::ComPtr<ICommandManager> manager;
    if (FAILED(application->GetCommandManager(cookie, &manager)) || !manager)
        return;
    Text title(L"Test tools");
    Text empty(L"");
    if (FAILED(manager->CreateCommandGroup(59536, title.value, title.value, empty.value, 3, &group)) ||
        !group)
        return;
    LONG index = -1;
    Text run(L"Run test");
    Text runCommand(L"OnRunTest");
    Text runEnable(L"OnUpdateRunTest");
    group->AddItem(run.value, -1, run.value, run.value, 0, runCommand.value, runEnable.value, 1, 3, &index);
    VARIANT_BOOL done = 0;
    group->AddSpacer(-1, &done);
    Text open(L"Open pane");
    Text openCommand(L"OnOpenPane");
    group->AddItem(open.value, -1, open.value, open.value, 1, openCommand.value, empty.value, 2, 3, &index);
    group->Activate(&done);
}

} // namespace

KV_EXPORT TestAddInState* KvTestAddInState() {
    return &state;
}

/// A menu command and its enable state, called by name from a menu item's callback text.
KV_EXPORT void KvTestMenuCommand() {
    ++state.menuRuns;
}

KV_EXPORT int KvTestMenuEnable() {
    return state.enableAnswer;
}

KV_EXPORT int InitUserDLL3(IDispatch* app) {
    ++state.starts;
    if (!app || FAILED(app->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&application))))
        return -1;
    state.sawApplication = true;
    kv::ComPtr<IDispatch> callbacks(new Callbacks);
    Text progId(kTestAddInProgId);
    LONG cookie = 0;
    if (FAILED(application->SetAddinCallbackInfo(progId.value, nullptr, callbacks.Get(), &cookie)))
        return -1;
    BuildCommands(cookie);
    if (state.startAnswer != 0) {
        group = nullptr;
        application = nullptr;
    }
    return state.startAnswer;
}

KV_EXPORT int ExitUserDLL() {
    ++state.exits;
    if (pane)
        pane->DeleteView();
    pane = nullptr;
    page = nullptr;
    group = nullptr;
    application = nullptr;
    return 0;
}

/// Registers the add-in as kelvane finds it: its class under the add-in key, this library as the
/// class's in-process server.
KV_EXPORT HRESULT DllRegisterServer() {
    kv::com::ServerClass entry;
    entry.clsid = kTestAddInClsid;
    entry.description = L"Test add-in";
    entry.modulePath = kv::com::ThisModulePath();
    if (FAILED(kv::com::RegisterServerClass(entry)))
        return SELFREG_E_CLASS;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kelvane\\Applications\\Kelvane Test Add-in", 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    std::wstring clsid = kv::com::GuidToString(kTestAddInClsid);
    LONG result = RegSetValueExW(key, L"CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                                 static_cast<DWORD>((clsid.size() + 1) * 2));
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}
