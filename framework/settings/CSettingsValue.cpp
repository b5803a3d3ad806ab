#include "framework/settings/CSettingsValue.h"

#include "framework/settings/CRegKeyHolder.h"
#include "framework/settings/CSettingsKey.h"

#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CSettingsValue, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

/// Reads up to `size` bytes of any stored type into `buffer`, which the caller has cleared, so
/// that shorter data comes out zero-extended. False when the key, the value or the room is missing.
bool QueryRaw(CSettingsKey* key, const CString& name, void* buffer, DWORD size) {
    CRegKeyHolder holder(key->OpenKey());
    if (!holder.Get())
        return false;
    return RegQueryValueExW(holder.Get(), name, nullptr, nullptr, static_cast<LPBYTE>(buffer), &size) ==
           ERROR_SUCCESS;
}

bool WriteRaw(CSettingsKey* key, const CString& name, DWORD type, const void* data, DWORD size) {
    CRegKeyHolder holder(key->OpenKey());
    if (!holder.Get())
        return false;
    return RegSetValueExW(holder.Get(), name, 0, type, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool LoadDword(CSettingsKey* key, const CString& name, DWORD& value) {
    DWORD buffer = 0;
    if (!QueryRaw(key, name, &buffer, sizeof(buffer)))
        return false;
    value = buffer;
    return true;
}

bool SaveDword(CSettingsKey* key, const CString& name, DWORD value) {
    return WriteRaw(key, name, REG_DWORD, &value, sizeof(value));
}

/// Stored sizes count UTF-16 units, so characters beyond the basic plane take two.
DWORD Utf16ByteCountWithTerminator(const CString& text) {
    DWORD units = 1;
    for (int i = 0; i < text.GetLength(); ++i)
        units += static_cast<DWORD>(text.GetAt(i)) > 0xFFFF ? 2 : 1;
    return units * 2;
}

bool SaveText(CSettingsKey* key, const CString& name, const CString& text) {
    return WriteRaw(key, name, REG_SZ, text.GetString(), Utf16ByteCountWithTerminator(text));
}

/// Reads any stored data as text up to its first zero character.
bool LoadText(CSettingsKey* key, const CString& name, CString& text) {
    CRegKeyHolder holder(key->OpenKey());
    if (!holder.Get())
        return false;
    DWORD size = 0;
    if (RegQueryValueExW(holder.Get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // Room for one character per stored byte is more than any stored form needs.
    std::vector<wchar_t> buffer(size_t(size) + 1, L'\0');
    DWORD capacity = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegQueryValueExW(holder.Get(), name, nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer.data()),
                         &capacity) != ERROR_SUCCESS)
        return false;
    buffer.back() = L'\0';
    text = CString(buffer.data());
    return true;
}

} // namespace

int CSettingsValue::Save(CSettingsKey*) {
    return 0;
}

int CSettingsValue::Load(CSettingsKey*) {
    return 0;
}

int CIntValue::Save(CSettingsKey* key) {
    return SaveDword(key, m_name, static_cast<DWORD>(m_value)) ? 1 : 0;
}

int CIntValue::Load(CSettingsKey* key) {
    DWORD stored = 0;
    if (!LoadDword(key, m_name, stored))
        return 0;
    m_value = static_cast<int>(stored);
    return 1;
}

int CColorValue::Save(CSettingsKey* key) {
    return SaveDword(key, m_name, m_value) ? 1 : 0;
}

int CColorValue::Load(CSettingsKey* key) {
    return LoadDword(key, m_name, m_value) ? 1 : 0;
}

int CShortValue::Save(CSettingsKey* key) {
    return SaveDword(key, m_name, static_cast<DWORD>(static_cast<int>(m_value))) ? 1 : 0;
}

int CShortValue::Load(CSettingsKey* key) {
    DWORD stored = 0;
    if (!LoadDword(key, m_name, stored))
        return 0;
    m_value = static_cast<short>(stored & 0xFFFF);
    return 1;
}

int CDoubleValue::Save(CSettingsKey* key) {
    return WriteRaw(key, m_name, REG_BINARY, &m_value, sizeof(m_value)) ? 1 : 0;
}

int CDoubleValue::Load(CSettingsKey* key) {
    unsigned char buffer[sizeof(double)] = {};
    if (!QueryRaw(key, m_name, buffer, sizeof(buffer)))
        return 0;
    std::memcpy(&m_value, buffer, sizeof(m_value));
    return 1;
}

int CPointValue::Save(CSettingsKey* key) {
    CString text;
    text.Format(L"%ld %ld", m_value.x, m_value.y);
    return SaveText(key, m_name, text) ? 1 : 0;
}

int CPointValue::Load(CSettingsKey* key) {
    CString text;
    if (!LoadText(key, m_name, text))
        return 0;
    // A text that parses only partly keeps the later fields: that is the stored form's contract.
    kv::Scan(text.GetString(), L"%d %d", &m_value.x, &m_value.y);
    return 1;
}

int CRectValue::Save(CSettingsKey* key) {
    CString text;
    text.Format(L"%ld %ld %ld %ld", m_value.left, m_value.top, m_value.right, m_value.bottom);
    return SaveText(key, m_name, text) ? 1 : 0;
}

int CRectValue::Load(CSettingsKey* key) {
    CString text;
    if (!LoadText(key, m_name, text))
        return 0;
    kv::Scan(text.GetString(), L"%ld %ld %ld %ld", &m_value.left, &m_value.top, &m_value.right,
             &m_value.bottom);
    return 1;
}

int CStringValue::Save(CSettingsKey* key) {
    return SaveText(key, m_name, m_value) ? 1 : 0;
}

int CStringValue::Load(CSettingsKey* key) {
    return LoadText(key, m_name, m_value) ? 1 : 0;
}
