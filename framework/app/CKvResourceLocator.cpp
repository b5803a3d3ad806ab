#include "framework/app/CKvResourceLocator.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "framework/app/CKvApp.h"

namespace {

const wchar_t kDefaultLanguage[] = L"english";

/// `folder` without trailing separators.
std::wstring Trimmed(std::wstring folder) {
    while (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    return folder;
}

/// The part of `path` before the folder `marker` (compared without case); `path` itself when
/// no such folder occurs.
std::wstring CutBeforeFolder(const std::wstring& path, const std::wstring& marker) {
    std::wstring upper = path;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    const std::wstring needle = L"/" + marker;
    for (size_t at = upper.find(needle); at != std::wstring::npos; at = upper.find(needle, at + 1)) {
        const size_t end = at + needle.size();
        if (end == upper.size() || upper[end] == L'/')
            return path.substr(0, at);
    }
    return path;
}

/// A language name is used as one folder name only.
bool IsPlainFolderName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos;
}

} // namespace

CString CKvResourceLocator::GetLoaderFolder() const {
    HMODULE loader = GetModuleHandleW(L"AddinHub.dll");
    std::wstring folder;
    if (loader) {
        wchar_t path[1000] = {};
        const DWORD length = GetModuleFileNameW(loader, path, 1000);
        folder.assign(path, length);
        const size_t slash = folder.find_last_of(L'/');
        folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
    }
    if (folder.empty())
        folder = kv::InstallationFolder();
    return CString((Trimmed(folder) + L"/").c_str());
}

CString CKvResourceLocator::GetHostLanguage() const {
    IKelvane* host = m_app ? m_app->GetHostApp() : nullptr;
    _bstr_t language;
    std::wstring name;
    if (host && SUCCEEDED(host->GetCurrentLanguage(language.GetAddress())) && !!language)
        name = language.GetBSTR();
    return CString(IsPlainFolderName(name) ? name.c_str() : kDefaultLanguage);
}

CString CKvResourceLocator::GetBuildSuffix() const {
    return CString(L"u");
}

CString CKvResourceLocator::GetResourceLibraryName() const {
    const CString base = m_app ? m_app->GetModuleBaseName() : CString();
    return base + L"Kv" + L"Res" + GetBuildSuffix() + L".dll";
}

CString CKvResourceLocator::GetResourceLibraryPath() const {
    const CString name = m_app ? m_app->GetResourceLibraryFileName() : GetResourceLibraryName();
    return GetLoaderFolder() + L"lang/" + GetHostLanguage() + L"/" + name;
}

CString CKvResourceLocator::GetLanguageFolder() const {
    const std::wstring loader = Trimmed(GetLoaderFolder().GetString());
    const std::wstring root = CutBeforeFolder(loader, L"VODOZOVU");
    return CString(root.c_str()) + L"/lang/" + GetHostLanguage() + L"/";
}

CString CKvResourceLocator::GetInstallRoot() const {
    const std::wstring loader = Trimmed(GetLoaderFolder().GetString());
    return CString(CutBeforeFolder(loader, L"I386").c_str());
}

CString CKvResourceLocator::GetModuleFileStem() const {
    const CString base = m_app ? m_app->GetModuleBaseName() : CString();
    return base + GetBuildSuffix();
}
