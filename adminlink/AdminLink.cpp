// AdminLink's exports besides the admin class: the admin object by ordinal 3, and the suite's
// type library registered from beside the library.
#include "adminlink/dnkvAdminInterface.h"
#include "frameworkbase/dnSplitPath.h"
#include "platform/com/TypeLib.h"
#include "platform/win32/Module.h"

KV_EXPORT_ORDINAL(3, GetAdmin);

namespace {

constexpr const wchar_t* kTypeLibraryName = L"dnzeDudavarad.tlb";
constexpr const wchar_t* kHelpFolder = L"<KV>/API";
constexpr DWORD kPathCharacters = 1000;

} // namespace

KV_EXPORT HRESULT DllRegisterServer() {
    wchar_t path[kPathCharacters] = {};
    GetModuleFileNameW(GetModuleHandleW(L"AdminLink"), path, kPathCharacters - 1);
    CString library = dnSplitPath(CString(path)).GetFolder() + kTypeLibraryName;
    ITypeLib* typeLibrary = nullptr;
    HRESULT hr = LoadTypeLibEx(library.GetString(), REGKIND_NONE, &typeLibrary);
    if (FAILED(hr) || !typeLibrary)
        return hr;
    hr = RegisterTypeLib(typeLibrary, library.GetString(), kHelpFolder);
    typeLibrary->Release();
    return hr;
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return S_OK;
}
