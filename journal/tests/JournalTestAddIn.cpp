// A test add-in that offers the suite's automation object to replayed journals.
#include "host/api/IKelvane.h"
#include "journal/tests/ToolAutomation.h"
#include "platform/base/Export.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/win32/Registry.h"

namespace {

constexpr CLSID kJournalAddInClsid = {
    0x6B1E4C30, 0x2A7F, 0x4D3B, {0x9E, 0x51, 0x0C, 0x8A, 0x77, 0x13, 0x4F, 0x63}};

// One list for the whole module: the suite object and its tools append to it, and the exported
// accessor hands its address to the test.
std::vector<std::wstring> calls;

} // namespace

/// The tool calls replayed so far, read by the tests.
KV_EXPORT std::vector<std::wstring>* KvJournalToolCalls() {
    return &calls;
}

// Returns 0 once the suite object is offered to the host, and -1 if `app` is null, lacks IKelvane
// or refuses the object.
KV_EXPORT int InitUserDLL3(IDispatch* app) {
    kv::ComPtr<IKelvane> application;
    if (!app ||
        FAILED(app->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(application.GetAddressOf()))))
        return -1;
    kv::ComPtr<IDispatch> suite;
    // The new object starts with a count of one, and Attach takes over that reference without
    // adding another.
    suite.Attach(new journal_test::SuiteObject(&calls));
    // Must be the same text that the recorded GetAddInObject line asks for, or playback would not
    // find this object.
    BSTR progId = SysAllocString(L"Utilities.UtilitiesApp");
    LONG cookie = 0;
    HRESULT hr = application->SetAddinCallbackInfo(progId, nullptr, suite.Get(), &cookie);
    SysFreeString(progId);
    return FAILED(hr) ? -1 : 0;
}

KV_EXPORT int ExitUserDLL() {
    return 0;
}

/// Registers the add-in where kelvane looks for add-ins to start.
KV_EXPORT HRESULT DllRegisterServer() {
    kv::com::ServerClass entry;
    entry.clsid = kJournalAddInClsid;
    entry.description = L"Journal test add-in";
    entry.modulePath = kv::com::ThisModulePath();
    if (FAILED(kv::com::RegisterServerClass(entry)))
        return SELFREG_E_CLASS;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Kelvane\\Applications\\Kelvane Journal Test", 0,
                        nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    std::wstring clsid = kv::com::GuidToString(kJournalAddInClsid);
    // The size is in bytes and includes the terminating null: 38 characters give (38 + 1) * 2 =
    // 78.
    LONG result = RegSetValueExW(key, L"CLSID", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                                 static_cast<DWORD>((clsid.size() + 1) * 2));
    // The key is closed before the result is examined, so a failed write does not leave it open.
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}
