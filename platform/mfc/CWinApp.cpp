#include "platform/mfc/CWinApp.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/Menu.h"

#include "platform/base/Utf.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/res/Resources.h"
#include "platform/win32/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

KV_IMPLEMENT_PLATFORM_DYNAMIC(CWinApp, CCmdTarget)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

std::wstring ProgramName() {
    return kv::FromUtf8(program_invocation_short_name ? program_invocation_short_name : "");
}

/// Opens (creating when asked) a profile key; null when it cannot be had.
HKEY OpenProfileKey(const std::wstring& path, bool create, REGSAM access = KEY_READ) {
    HKEY key = nullptr;
    LONG status = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr)
                         : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key);
    return status == ERROR_SUCCESS ? key : nullptr;
}

/// Reads a value of `type` into `bytes`; false when missing or of another type.
bool ReadValue(const std::wstring& path, LPCWSTR entry, DWORD wanted, std::vector<BYTE>& bytes) {
    HKEY key = OpenProfileKey(path, false);
    if (!key)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS && type == wanted) {
        // Text sizes count two bytes per unit, while the text comes out as wchar_t.
        bytes.assign(type == REG_SZ ? (size / 2 + 1) * sizeof(wchar_t) : size, 0);
        DWORD capacity = static_cast<DWORD>(bytes.size());
        status = RegQueryValueExW(key, entry, nullptr, &type, bytes.data(), &capacity);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == wanted;
}

bool WriteValue(const std::wstring& path, LPCWSTR entry, DWORD type, const BYTE* data, DWORD size) {
    HKEY key = OpenProfileKey(path, true);
    if (!key)
        return false;
    LONG status = RegSetValueExW(key, entry, 0, type, data, size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::vector<CDynLinkLibrary*>& Libraries() {
    static std::vector<CDynLinkLibrary*> libraries;
    return libraries;
}

} // namespace

CWinApp::CWinApp(LPCWSTR appName, kv::ModuleState* owner) : owner_(owner) {
    m_pModuleState = owner;
    if (appName) {
        appName_ = appName;
        owner->appName = appName_;
    }
    exeName_ = ProgramName();
    m_pszAppName = appName ? appName_.c_str() : nullptr;
    m_pszProfileName = m_pszAppName;
    m_pszRegistryKey = registryKey_.c_str();
    m_pszExeName = exeName_.c_str();
    m_hInstance = owner->module;
    owner->app = this;
    // An application made by the program itself is the program's: its state is the one found
    // outside any module scope.
    if (kv::IsProgramAddress(reinterpret_cast<const void*>(owner)))
        kv::SetProgramModuleState(owner);
}

CWinApp::~CWinApp() {
    if (owner_->app == this)
        owner_->app = nullptr;
}

int CWinApp::Run() {
    while (AfxPumpMessage()) {
    }
    return ExitInstance();
}

int kv::RunApp(CWinApp& app) {
    kv::ModuleStateScope scope(app.m_pModuleState);
    if (!app.InitInstance())
        return app.ExitInstance();
    return app.Run();
}

void CWinApp::SetRegistryKey(LPCWSTR company) {
    registryKey_ = company ? company : L"";
    m_pszRegistryKey = registryKey_.c_str();
}

std::wstring CWinApp::ProfileKey(LPCWSTR section) const {
    std::wstring path = L"Software\\";
    path += m_pszRegistryKey ? m_pszRegistryKey : L"Kelvane";
    path += L"\\";
    LPCWSTR profile = m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : m_pszExeName);
    path += profile ? profile : L"";
    if (section && *section) {
        path += L"\\";
        path += section;
    }
    return path;
}

UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) {
    std::vector<BYTE> bytes;
    if (!ReadValue(ProfileKey(section), entry, REG_DWORD, bytes) || bytes.size() < sizeof(DWORD))
        return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) {
    DWORD stored = static_cast<DWORD>(value);
    return WriteValue(ProfileKey(section), entry, REG_DWORD, reinterpret_cast<const BYTE*>(&stored),
                      sizeof stored);
}

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue) {
    std::vector<BYTE> bytes;
    if (!ReadValue(ProfileKey(section), entry, REG_SZ, bytes))
        return CString(defaultValue);
    return CString(reinterpret_cast<const wchar_t*>(bytes.data()));
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) {
    std::wstring path = ProfileKey(section);
    if (!entry) {
        HKEY parent = OpenProfileKey(ProfileKey(nullptr), false, KEY_ALL_ACCESS);
        if (!parent)
            return TRUE;
        LONG status = RegDeleteKeyW(parent, section);
        RegCloseKey(parent);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    if (!value) {
        HKEY key = OpenProfileKey(path, false, KEY_ALL_ACCESS);
        if (!key)
            return TRUE;
        LONG status = RegDeleteValueW(key, entry);
        RegCloseKey(key);
        return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    }
    DWORD size = static_cast<DWORD>((std::wcslen(value) + 1) * 2);
    return WriteValue(path, entry, REG_SZ, reinterpret_cast<const BYTE*>(value), size);
}

BOOL CWinApp::GetProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE* data, UINT* bytes) {
    if (!data || !bytes)
        return FALSE;
    *data = nullptr;
    *bytes = 0;
    std::vector<BYTE> stored;
    if (!ReadValue(ProfileKey(section), entry, REG_BINARY, stored))
        return FALSE;
    *data = new BYTE[stored.empty() ? 1 : stored.size()];
    std::copy(stored.begin(), stored.end(), *data);
    *bytes = static_cast<UINT>(stored.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE data, UINT bytes) {
    return WriteValue(ProfileKey(section), entry, REG_BINARY, data, bytes);
}

CWinApp* AfxGetApp() {
    return kv::CurrentModuleState()->app;
}

LPCWSTR AfxGetAppName() {
    kv::ModuleState* state = kv::CurrentModuleState();
    if (state->app && state->app->m_pszAppName)
        return state->app->m_pszAppName;
    if (state->appName.empty())
        state->appName = ProgramName();
    return state->appName.c_str();
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd)
        return app->m_pMainWnd;
    CWinApp* program = kv::ProgramModuleState()->app;
    if (program && program->m_pMainWnd)
        return program->m_pMainWnd;
    // A host program without an application object of its own shows its menus in this window.
    HWND frame = kv::wnd::ExistingMainFrameWindow();
    return frame ? CWnd::FromHandle(frame) : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return kv::CurrentModuleState()->module;
}

kv::ModuleState* AfxGetAppModuleState() {
    return kv::ProgramModuleState();
}

kv::ModuleState* AfxGetModuleState() {
    return kv::CurrentModuleState();
}

void AfxOleLockApp() {
    ++kv::CurrentModuleState()->oleLockCount;
}

void AfxOleUnlockApp() {
    kv::ModuleState* state = kv::CurrentModuleState();
    if (state->oleLockCount > 0)
        --state->oleLockCount;
}

BOOL AfxOleCanExitApp() {
    return kv::CurrentModuleState()->oleLockCount == 0;
}

HRESULT AfxDllCanUnloadNow() {
    return AfxOleCanExitApp() ? S_OK : S_FALSE;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE module) {
    if (!module)
        return FALSE;
    state.hModule = module;
    state.hResource = module;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all) {
    if (!state.bInitialized)
        return;
    std::vector<CDynLinkLibrary*> owned;
    for (CDynLinkLibrary* library : Libraries()) {
        if (all || library->m_hModule == state.hModule)
            owned.push_back(library);
    }
    for (CDynLinkLibrary* library : owned)
        delete library;
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(system) {
    Libraries().push_back(this);
    kv::res::RegisterExtensionModule(m_hModule);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    auto& libraries = Libraries();
    libraries.erase(std::remove(libraries.begin(), libraries.end(), this), libraries.end());
    kv::res::UnregisterExtensionModule(m_hModule);
}
