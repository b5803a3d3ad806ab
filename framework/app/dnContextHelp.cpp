#include "framework/app/dnContextHelp.h"

#include "host/api/IKelvane.h"
#include "platform/com/ArrayVariant.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <memory>
#include <string>

namespace {

using HostProc = IKelvane* (*)();
using CookieProc = int (*)();
using HtmlHelpProc = HWND (*)(HWND, LPCWSTR, UINT, DWORD_PTR);

/// The host command that hands a help request to the add-in's help callback.
constexpr LONG kContextHelpCommand = 99995;
/// HTML Help: show the topic of a context number; its entry point's ordinal.
constexpr UINT kHelpContext = 15;
constexpr WORD kHtmlHelpOrdinal = 15;
constexpr const wchar_t* kLoaderModule = L"addinhub.dll";
constexpr const wchar_t* kHtmlHelpServerKey =
    L"CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

std::unique_ptr<dnContextHelp> g_help;
bool g_created = false;
IKelvane* g_host = nullptr;
int g_cookie = 0;

HtmlHelpProc g_htmlHelp = nullptr;
bool g_htmlHelpTried = false;
/// Held for the rest of the process once loaded: the entry point lives in it.
HMODULE g_htmlHelpLibrary = nullptr;

/// The registered path of the HTML Help control, or "" when none is registered.
std::wstring RegisteredHtmlHelpPath() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kHtmlHelpServerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    std::wstring path;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
        size > 0) {
        std::wstring buffer(size / 2 + 1, L'\0');
        DWORD bytes = DWORD(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) ==
            ERROR_SUCCESS)
            path.assign(buffer.c_str());
    }
    RegCloseKey(key);
    return path;
}

/// HTML Help's entry point, loaded on first use; null, without a further attempt, once that failed.
HtmlHelpProc HtmlHelp() {
    if (g_htmlHelpTried)
        return g_htmlHelp;
    g_htmlHelpTried = true;
    HMODULE library = nullptr;
    const std::wstring registered = RegisteredHtmlHelpPath();
    if (!registered.empty())
        library = LoadLibraryW(registered.c_str());
    if (!library)
        library = LoadLibraryW(L"hhctrl.ocx");
    g_htmlHelpLibrary = library;
    if (library)
        g_htmlHelp = reinterpret_cast<HtmlHelpProc>(
            GetProcAddress(library, reinterpret_cast<LPCSTR>(ULONG_PTR(kHtmlHelpOrdinal))));
    return g_htmlHelp;
}

/// The six-text request of a help offer to the host: "1", the help file, the topic, a null text,
/// the add-in cookie and the add-in's callback name.
_variant_t HelpRequest(const CString& path, unsigned topic, int cookie) {
    CString topicText, cookieText;
    topicText.Format(L"%d", int(topic));
    cookieText.Format(L"%d", cookie);
    const wchar_t* items[6] = {L"1",    path.GetString(),       topicText.GetString(),
                               nullptr, cookieText.GetString(), L"HelpErrCallback"};
    return kv::com::MakeArray(items);
}

} // namespace

dnContextHelp* GetHelpInstance() {
    if (!g_created) {
        g_created = true;
        g_help = std::make_unique<dnContextHelp>();
    }
    return g_help.get();
}

void ReleaseHelpInstance() {
    g_help.reset();
    g_created = false;
    g_host = nullptr;
    g_cookie = 0;
}

int dnContextHelp::ShowContextHelp(unsigned topic, const CString& path, int command) {
    HMODULE loader = GetModuleHandleW(kLoaderModule);
    if (!loader)
        return 0;
    if (!g_host) {
        auto hostProc = reinterpret_cast<HostProc>(GetProcAddress(loader, "GetKelvanePtr"));
        g_host = hostProc ? hostProc() : nullptr;
        if (!g_host)
            return 0;
    }
    if (g_cookie == 0) {
        auto cookieProc = reinterpret_cast<CookieProc>(GetProcAddress(loader, "GetRUZAddinCookie"));
        g_cookie = cookieProc ? cookieProc() : 0;
        if (g_cookie == 0)
            return 0;
    }
    const _variant_t request = HelpRequest(path, topic, g_cookie);
    _variant_t answer;
    answer.vt = VT_BOOL;
    answer.boolVal = VARIANT_FALSE;
    HRESULT hr = g_host->RunCommand(kContextHelpCommand, request, &answer);
    const bool taken = SUCCEEDED(hr) && answer.vt == VT_BOOL && answer.boolVal != VARIANT_FALSE;
    if (!taken)
        if (HtmlHelpProc htmlHelp = HtmlHelp())
            htmlHelp(GetDesktopWindow(), path.GetString(), UINT(command), DWORD_PTR(topic));
    return 1;
}

int dnContextHelp::ShowHtmlHelpTopic(int, const CString& path, unsigned topic) {
    if (HtmlHelpProc htmlHelp = HtmlHelp())
        htmlHelp(GetDesktopWindow(), path.GetString(), kHelpContext, DWORD_PTR(topic));
    return 1;
}

namespace kv::framework {
void ResetHtmlHelpForTests() {
    if (g_htmlHelpLibrary)
        FreeLibrary(g_htmlHelpLibrary);
    g_htmlHelpLibrary = nullptr;
    g_htmlHelp = nullptr;
    g_htmlHelpTried = false;
}
} // namespace kv::framework
