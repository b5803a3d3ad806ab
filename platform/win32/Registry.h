// The registry: typed values in per-user hive files under $KELVANE_HOME/registry/, with the
// calling conventions and error codes of the Windows registry functions.
//
// HKEY_CURRENT_USER lives in HKCU.json, HKEY_LOCAL_MACHINE in HKLM.json; HKEY_CLASSES_ROOT is
// a view of HKLM "SOFTWARE\Classes". Key and value names keep their case and compare without
// it (ASCII). The default value is the name "". Each value is kept as (type, exact bytes);
// string values are UTF-16LE bytes, so sizes and missing terminators behave as on Windows.
// Every write is saved at once (or, within a WriteBatch, when the batch ends): lock, re-read if
// another process changed the file, apply, write a temporary file, fsync, rename. A hive file that cannot be
// parsed makes calls on that hive fail with ERROR_BADDB and is never overwritten.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/SecurityAttributes.h"

#include <string>

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

// Predefined keys, sign-extended like Windows so that a 32-bit truncation round-trips.
#define HKEY_CLASSES_ROOT ((HKEY)(LONG_PTR)(LONG)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(LONG_PTR)(LONG)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(LONG_PTR)(LONG)0x80000002)

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// Access rights.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Creation options and dispositions.
#define REG_OPTION_NON_VOLATILE 0
#define REG_OPTION_VOLATILE 1
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

/// Opens `subKey` below `key`, creating it and any missing parents.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPCSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
/// Opens an existing key; ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
/// Releases a handle from RegCreateKeyExW or RegOpenKeyExW.
LONG RegCloseKey(HKEY key);

/// Reads a value of any type. With `data` null only the size is returned; a buffer that is too
/// small gives ERROR_MORE_DATA and the needed size. String types (REG_SZ, REG_EXPAND_SZ,
/// REG_MULTI_SZ) are read into a wchar_t buffer of `*dataSize` bytes, while the sizes reported
/// count 2 bytes per UTF-16 unit as stored; the text is terminated when the buffer has room.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize);
/// Stores a value. For string types `data` is wchar_t text and `dataSize` counts 2 bytes per
/// UTF-16 unit (Windows sizes); the stored image stops after the first terminator.
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize);
/// Deletes a key without subkeys (a key with subkeys gives ERROR_ACCESS_DENIED).
LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey);
/// Deletes `subKey` with all its subkeys and values; a null or empty `subKey` is refused.
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);
/// Deletes one value.
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
/// The index-th subkey name, subkeys sorted without case; ERROR_NO_MORE_ITEMS past the end.
/// `*nameLength` is in characters (with room for the terminator on entry, without it on return).
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWriteTime);
/// The index-th value in the order values were first written; data as in RegQueryValueExW.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize);
/// Counts and longest names and data of a key; any pointer may be null.
LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptor,
                      LPFILETIME lastWriteTime);

namespace kv::registry {

/// Drops every loaded hive and open handle, so that the next call reads the files again as a
/// new process would (and picks up a changed $KELVANE_HOME).
void ResetForTests();

/// The folder holding the hive files: $KELVANE_HOME/registry (KELVANE_HOME defaults to ~/.kelvane).
std::string HiveFolder();

/// The process's registry writes from its start to its end saved as one: each hive keeps its
/// changes in memory, its lock held from its first change on, and writes its file once when the
/// outermost batch ends. A module's registration, a few hundred values, writes each file once so.
class WriteBatch {
public:
    WriteBatch();
    /// Ends the batch when End was not called.
    ~WriteBatch();
    WriteBatch(const WriteBatch&) = delete;
    WriteBatch& operator=(const WriteBatch&) = delete;
    /// Ends the batch: ERROR_SUCCESS, or the first error a hive's save met.
    LONG End();

private:
    bool open_ = true;
};

} // namespace kv::registry
