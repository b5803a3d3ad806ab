#include "platform/com/TypeLib.h"

#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/RefCounted.h"
#include "platform/win32/Registry.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kHeader = "KVTYPELIB 1";

/// The identity of a loaded library file; it has no type information.
class TypeLibRecord final : public kv::com::RefCounted<ITypeLib> {
public:
    TypeLibRecord(const GUID& guid, WORD major, WORD minor, std::wstring name)
        : guid_(guid), major_(major), minor_(minor), name_(std::move(name)) {}

    UINT GetTypeInfoCount() override { return 0; }
    HRESULT GetTypeInfo(UINT, ITypeInfo** info) override {
        if (info)
            *info = nullptr;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    HRESULT GetTypeInfoOfGuid(REFGUID, ITypeInfo** info) override { return GetTypeInfo(0, info); }
    HRESULT GetLibAttr(TLIBATTR** attr) override {
        if (!attr)
            return E_POINTER;
        *attr = new TLIBATTR{guid_, 0, SYS_WIN64, major_, minor_, 0};
        return S_OK;
    }
    HRESULT GetDocumentation(INT index, BSTR* name, BSTR* docString, DWORD* helpContext,
                             BSTR* helpFile) override {
        if (index != -1)
            return TYPE_E_ELEMENTNOTFOUND;
        if (name)
            *name = SysAllocString(name_.c_str());
        if (docString)
            *docString = nullptr;
        if (helpContext)
            *helpContext = 0;
        if (helpFile)
            *helpFile = nullptr;
        return S_OK;
    }
    void ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

private:
    ~TypeLibRecord() = default;
    GUID guid_;
    WORD major_;
    WORD minor_;
    std::wstring name_;
};

bool ParseVersion(const std::string& text, WORD& major, WORD& minor) {
    unsigned a = 0, b = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%u.%u%c", &a, &b, &extra) != 2 || a > 0xFFFF || b > 0xFFFF)
        return false;
    major = WORD(a);
    minor = WORD(b);
    return true;
}

std::wstring VersionKey(REFGUID guid, WORD major, WORD minor) {
    wchar_t version[16];
    std::swprintf(version, 16, L"%x.%x", unsigned(major), unsigned(minor));
    return L"TypeLib\\" + kv::com::GuidToString(guid) + L"\\" + version;
}

bool WriteString(const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    DWORD bytes = DWORD((kv::ToUtf16(text).size() + 1) * 2);
    LONG status = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool HasSubkeys(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD count = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(key);
    return count > 0;
}

} // namespace

HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** library) {
    if (!library)
        return E_POINTER;
    *library = nullptr;
    if (!file || !*file)
        return E_INVALIDARG;
    std::ifstream in(kv::ToUtf8(file), std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return TYPE_E_CANTLOADLIBRARY;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line != kHeader)
        return TYPE_E_CANTLOADLIBRARY;
    GUID guid = GUID_NULL;
    WORD major = 0, minor = 0;
    std::wstring name;
    bool haveGuid = false, haveVersion = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string field = line.substr(0, equals), value = line.substr(equals + 1);
        if (field == "guid")
            haveGuid = kv::com::ParseGuid(kv::FromUtf8(value), guid);
        else if (field == "version")
            haveVersion = ParseVersion(value, major, minor);
        else if (field == "name")
            name = kv::FromUtf8(value);
    }
    if (!haveGuid || !haveVersion)
        return TYPE_E_CANTLOADLIBRARY;
    auto* record = new TypeLibRecord(guid, major, minor, name);
    if (kind != REGKIND_NONE) {
        HRESULT hr = RegisterTypeLib(record, file, nullptr);
        if (FAILED(hr)) {
            record->Release();
            return hr;
        }
    }
    *library = record;
    return S_OK;
}

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library) {
    return LoadTypeLibEx(file, REGKIND_DEFAULT, library);
}

HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR fullPath, LPCOLESTR helpDir) {
    if (!library || !fullPath)
        return E_INVALIDARG;
    TLIBATTR* attr = nullptr;
    HRESULT hr = library->GetLibAttr(&attr);
    if (FAILED(hr))
        return hr;
    BSTR name = nullptr;
    library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    std::wstring key = VersionKey(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum);
    bool ok = WriteString(key, L"", name ? name : L"") && WriteString(key + L"\\FLAGS", L"", L"0") &&
              WriteString(key + L"\\0\\win64", L"", fullPath) &&
              WriteString(key + L"\\HELPDIR", L"", helpDir ? helpDir : L"");
    SysFreeString(name);
    library->ReleaseTLibAttr(attr);
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID, SYSKIND) {
    std::wstring key = VersionKey(guid, major, minor);
    HKEY probe = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &probe) != ERROR_SUCCESS)
        return TYPE_E_REGISTRYACCESS;
    RegCloseKey(probe);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    std::wstring guidKey = L"TypeLib\\" + kv::com::GuidToString(guid);
    if (!HasSubkeys(guidKey))
        RegDeleteTreeW(HKEY_CLASSES_ROOT, guidKey.c_str());
    return S_OK;
}

namespace kv::com {

bool WriteTypeLibFile(const std::wstring& path, REFGUID guid, WORD major, WORD minor,
                      const std::wstring& name) {
    std::ofstream out(kv::ToUtf8(path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << kHeader << "\nguid=" << kv::ToUtf8(GuidToString(guid)) << "\nversion=" << major << "." << minor
        << "\nname=" << kv::ToUtf8(name) << "\n";
    return bool(out.flush());
}

} // namespace kv::com
