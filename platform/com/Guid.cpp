/*
 * Converts GUIDs to and from their braced text. ParseGuid and GuidToString do the work, and the
 * COM-style functions wrap them with null checks, HRESULTs and caller-supplied or task-allocated
 * buffers. Parsing walks a single position through the text with Expect and ReadHex, and the first
 * mismatch ends it.
 */
#include "platform/com/Guid.h"

#include "platform/com/Activation.h"

#include <cwchar>

namespace {

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Needs exactly `digits` hex digits and advances `pos` past them; the end of the text counts as a
// bad digit. The longest group read here has 12 digits (48 bits), so `value` cannot overflow.
bool ReadHex(std::wstring_view text, std::size_t& pos, int digits, uint64_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i, ++pos) {
        int digit = pos < text.size() ? HexValue(text[pos]) : -1;
        if (digit < 0)
            return false;
        value = value * 16 + unsigned(digit);
    }
    return true;
}

bool Expect(std::wstring_view text, std::size_t& pos, wchar_t c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

namespace kv::com {

bool ParseGuid(std::wstring_view text, GUID& guid) {
    std::size_t pos = 0;
    uint64_t d1, d2, d3, d4, d5;
    // The final position check rejects trailing text. `guid` is written only after the whole text
    // has matched.
    if (!Expect(text, pos, L'{') || !ReadHex(text, pos, 8, d1) || !Expect(text, pos, L'-') ||
        !ReadHex(text, pos, 4, d2) || !Expect(text, pos, L'-') || !ReadHex(text, pos, 4, d3) ||
        !Expect(text, pos, L'-') || !ReadHex(text, pos, 4, d4) || !Expect(text, pos, L'-') ||
        !ReadHex(text, pos, 12, d5) || !Expect(text, pos, L'}') || pos != text.size())
        return false;
    guid.Data1 = uint32_t(d1);
    guid.Data2 = uint16_t(d2);
    guid.Data3 = uint16_t(d3);
    // Data4 holds the last two groups in text order, high byte first: "C000" gives C0, 00, and for
    // "000000000046" the shifts run from 40 down to 0, leaving 46 in the last byte.
    guid.Data4[0] = uint8_t(d4 >> 8);
    guid.Data4[1] = uint8_t(d4);
    for (int i = 0; i < 6; ++i)
        guid.Data4[2 + i] = uint8_t(d5 >> (8 * (5 - i)));
    return true;
}

std::wstring GuidToString(REFGUID guid) {
    // 38 characters (32 digits, 4 hyphens, 2 braces) and the NUL.
    wchar_t buffer[39];
    std::swprintf(buffer, 39, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(guid.Data1),
                  unsigned(guid.Data2), unsigned(guid.Data3), guid.Data4[0], guid.Data4[1], guid.Data4[2],
                  guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return buffer;
}

} // namespace kv::com

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    if (!clsid)
        return E_INVALIDARG;
    if (!text) {
        *clsid = GUID_NULL;
        return S_OK;
    }
    if (kv::com::ParseGuid(text, *clsid))
        return S_OK;
    // Text that opens with a brace is never tried as a ProgID, so a malformed GUID fails at once.
    if (text[0] != L'{' && SUCCEEDED(CLSIDFromProgID(text, clsid)))
        return S_OK;
    *clsid = GUID_NULL;
    return CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
    if (!iid)
        return E_INVALIDARG;
    if (!text) {
        *iid = GUID_NULL;
        return S_OK;
    }
    if (kv::com::ParseGuid(text, *iid))
        return S_OK;
    *iid = GUID_NULL;
    return E_INVALIDARG;
}

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity) {
    std::wstring text = kv::com::GuidToString(guid);
    // The NUL counts: a capacity of 39 is enough, 38 writes nothing and returns 0.
    if (!buffer || capacity < int(text.size()) + 1)
        return 0;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return int(text.size()) + 1;
}

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
    if (!text)
        return E_INVALIDARG;
    std::wstring value = kv::com::GuidToString(clsid);
    *text = static_cast<LPOLESTR>(CoTaskMemAlloc((value.size() + 1) * sizeof(OLECHAR)));
    if (!*text)
        return E_OUTOFMEMORY;
    std::wmemcpy(*text, value.c_str(), value.size() + 1);
    return S_OK;
}

HRESULT StringFromIID(REFIID iid, LPOLESTR* text) {
    return StringFromCLSID(iid, text);
}
