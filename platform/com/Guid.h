// GUID text forms: the braced "{8-4-4-4-12}" form, parsed in any case and written in upper case.
#pragma once

#include "platform/base/WinTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

/// Parses a braced CLSID or, failing that, looks the text up as a ProgID; CO_E_CLASSSTRING when neither.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
/// Parses a braced IID; E_INVALIDARG on bad text.
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
/// Writes "{…}" in upper case; returns the characters written including the NUL, 0 if `capacity` is short.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity);
/// The braced text in a CoTaskMemAlloc block the caller frees with CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
HRESULT StringFromIID(REFIID iid, LPOLESTR* text);

namespace kv::com {

/// Parses "{8-4-4-4-12}" (braces required, hex digits in any case); false on anything else.
bool ParseGuid(std::wstring_view text, GUID& guid);
/// The braced upper-case form.
std::wstring GuidToString(REFGUID guid);

} // namespace kv::com

template <> struct std::hash<GUID> {
    std::size_t operator()(const GUID& guid) const noexcept {
        std::size_t value = guid.Data1 ^ (std::size_t(guid.Data2) << 32) ^ (std::size_t(guid.Data3) << 48);
        for (int i = 0; i < 8; ++i)
            value = value * 1099511628211ull ^ guid.Data4[i];
        return value;
    }
};
