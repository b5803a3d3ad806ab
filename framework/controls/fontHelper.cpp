/*
 * Chooses the dialog font name from the user's language and the host's English setting, then sends
 * the font to a window and its direct children. The setting is cached in one module-wide variable
 * once the registry key opens. WM_SETFONT does not hand over ownership, so the holder must outlive
 * the windows that use its font.
 */
#include "framework/controls/fontHelper.h"

#include "platform/base/Format.h"

namespace {

constexpr WORD kLangJapanese = 0x11;
int g_useEnglish = -1;

} // namespace

int IsEnglishUserInterface() {
    if (g_useEnglish != -1)
        return g_useEnglish;
    CString keyName;
    keyName.Format(L"Software\\Kelvane\\%s\\General", L"KELVANE 2026");
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return g_useEnglish; // tried again next time
    // A 4-byte number whatever the stored type, as the host writes it.
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A missing value, or one longer than 4 bytes, is cached as 0 and not read again.
    g_useEnglish = RegQueryValueExW(key, L"Use English language", nullptr, nullptr,
                                    reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS
                       ? static_cast<int>(value)
                       : 0;
    RegCloseKey(key);
    return g_useEnglish;
}

CString GetDialogFontName() {
    // The low 10 bits are the primary language: 0x0411 & 0x3FF = 0x11.
    if ((GetUserDefaultLangID() & 0x3FF) == kLangJapanese)
        return IsEnglishUserInterface() ? L"Segoe UI" : L"Tahoma";
    return L"Segoe UI";
}

void fontHelperImpl_c::ApplyDialogFont(CWnd* window) {
    if (!window)
        return;
    font_.DeleteObject();
    // The size is in tenths of a point, so 80 is 8 points.
    if (!font_.CreatePointFont(80, GetDialogFontName()) || !::IsWindow(window->GetSafeHwnd()))
        return;
    window->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_.GetSafeHandle()), TRUE);
    // Direct children only: grandchildren keep the font they have.
    for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        child->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_.GetSafeHandle()), TRUE);
}

fontHelperImpl_c::~fontHelperImpl_c() = default;

namespace kv::controls {
void ResetEnglishUserInterfaceForTests() {
    g_useEnglish = -1;
}
} // namespace kv::controls
