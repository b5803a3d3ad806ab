/*
 * Implements the Windows registry calls on two hives, each backed by a JSON file in one folder. A
 * handle is a number that stands for a hive, a path and the rights asked for, not for a key in
 * memory, so each call walks the path again. Reads refresh the hive and then copy data out;
 * changes go through the hive's Modify with a function that reports whether anything changed. Text
 * is stored as UTF-16 bytes and converted to and from the wider wchar_t at the edge. One lock
 * guards the handles, the hives and the count of open write batches.
 */
#include "platform/win32/Registry.h"

#include "platform/base/NoCase.h"
#include "platform/base/Utf.h"
#include "platform/win32/RegistryHive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace kv::registry {
namespace {

// There are only two stores; HKEY_CLASSES_ROOT is a path inside LocalMachine.
enum class HiveId { CurrentUser, LocalMachine };

using KeyPath = std::vector<std::wstring>;

/// An open key: the hive, the path from the hive's root and the rights it was opened with.
struct OpenKey {
    // The path is looked up afresh on each use. A key deleted behind a handle is thereby noticed,
    // and one made again at the same path is reached by the old handle.
    HiveId hive;
    KeyPath path;
    // Recorded as the caller asked for it and tested by the later calls on the handle.
    REGSAM access;
};

// In characters, without the terminator. RegDeleteTreeW's buffer of 256 is this limit plus one, so
// raising it means enlarging that buffer.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

struct RegistryState {
    // Null until the hive is first needed; Hive() creates it.
    std::unique_ptr<RegistryHive> currentUser;
    std::unique_ptr<RegistryHive> localMachine;
    std::map<uintptr_t, OpenKey> handles;
    // Starts at 1 so that no opened key gets a null handle, and only ResetForTests sets it back.
    uintptr_t nextHandle = 1;
    int batches = 0; ///< open WriteBatch scopes
};

// Taken by the public functions. Helpers such as Resolve, Hive, ReadKey and NewHandle do not lock,
// so a new caller must hold it first.
std::recursive_mutex& Lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

RegistryState& State() {
    static RegistryState state;
    return state;
}

RegistryHive& Hive(HiveId id) {
    RegistryState& state = State();
    auto& hive = id == HiveId::CurrentUser ? state.currentUser : state.localMachine;
    if (!hive) {
        // The folder is worked out when a hive is first used, so a change of environment after
        // that has no effect on it.
        hive = std::make_unique<RegistryHive>(HiveFolder() +
                                              (id == HiveId::CurrentUser ? "/HKCU.json" : "/HKLM.json"));
        // A hive first touched inside an open WriteBatch has missed its constructor's loop and
        // must join the batch here, or End would close a batch that was not begun on it.
        if (state.batches > 0)
            hive->BeginBatch();
    }
    return *hive;
}

// A function-local static, so it is built on first use and does not depend on the order in which
// globals are initialized.
const KeyPath& ClassesRootPath() {
    static const KeyPath path{L"SOFTWARE", L"Classes"};
    return path;
}

/// The open key a handle stands for, predefined keys included; nullopt for an unknown handle.
std::optional<OpenKey> Resolve(HKEY key) {
    if (key == HKEY_CURRENT_USER)
        return OpenKey{HiveId::CurrentUser, {}, KEY_ALL_ACCESS};
    if (key == HKEY_LOCAL_MACHINE)
        return OpenKey{HiveId::LocalMachine, {}, KEY_ALL_ACCESS};
    if (key == HKEY_CLASSES_ROOT)
        return OpenKey{HiveId::LocalMachine, ClassesRootPath(), KEY_ALL_ACCESS};
    auto& handles = State().handles;
    auto it = handles.find(reinterpret_cast<uintptr_t>(key));
    if (it == handles.end())
        return std::nullopt;
    return it->second;
}

/// The parts of a key path "A\B\C"; empty parts (doubled or outer backslashes) are skipped.
/// False when a part is longer than a key name may be.
bool SplitKeyPath(LPCWSTR text, KeyPath& parts) {
    if (!text)
        return true;
    std::wstring_view rest(text);
    while (!rest.empty()) {
        size_t end = rest.find(L'\\');
        std::wstring_view part = rest.substr(0, end);
        if (part.size() > kMaxKeyNameLength)
            return false;
        if (!part.empty())
            parts.emplace_back(part);
        if (end == std::wstring_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return true;
}

KeyPath Join(const KeyPath& base, const KeyPath& more) {
    KeyPath path = base;
    path.insert(path.end(), more.begin(), more.end());
    return path;
}

// These keys count as existing even when the hive has no entry for them, and they cannot be
// deleted. SOFTWARE\Classes is recognised in any letter case, also when reached through
// HKEY_LOCAL_MACHINE.
bool IsPredefinedRoot(HiveId hive, const KeyPath& path) {
    if (path.empty())
        return true;
    if (hive != HiveId::LocalMachine || path.size() != ClassesRootPath().size())
        return false;
    for (size_t i = 0; i < path.size(); ++i)
        if (!EqualNoCase(path[i], ClassesRootPath()[i]))
            return false;
    return true;
}

// An empty path gives the root itself; the first missing part ends the walk with nullptr.
const Key* FindKey(const Key& root, const KeyPath& path) {
    const Key* key = &root;
    for (const std::wstring& part : path) {
        key = key->FindSubkey(part);
        if (!key)
            return nullptr;
    }
    return key;
}

Key* FindKey(Key& root, const KeyPath& path) {
    // Casting const away is sound here because the root came in as non-const.
    return const_cast<Key*>(FindKey(std::as_const(root), path));
}

/// The key an open handle names, read from its hive. A predefined root that has no key yet
/// reads as an empty key; a key deleted since it was opened gives ERROR_KEY_DELETED.
LONG ReadKey(const OpenKey& open, const Key*& key) {
    RegistryHive& hive = Hive(open.hive);
    // Refreshed before each lookup, so the walk below works on the hive's current content.
    if (LONG status = hive.Refresh(); status != ERROR_SUCCESS)
        return status;
    key = FindKey(hive.Root(), open.path);
    if (key)
        return ERROR_SUCCESS;
    if (IsPredefinedRoot(open.hive, open.path)) {
        // Lets enumeration and queries on a fresh HKEY_CLASSES_ROOT report no entries instead of
        // an error.
        static const Key empty;
        key = &empty;
        return ERROR_SUCCESS;
    }
    return ERROR_KEY_DELETED;
}

// The caller gets the token, not a pointer; closing erases the row, after which the token resolves
// to nothing.
HKEY NewHandle(HiveId hive, KeyPath path, REGSAM access) {
    RegistryState& state = State();
    uintptr_t token = state.nextHandle++;
    state.handles[token] = OpenKey{hive, std::move(path), access};
    return reinterpret_cast<HKEY>(token);
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

/// The stored image of wchar_t text given with a Windows byte count (2 per UTF-16 unit). The
/// text is read up to its first terminator (the second one for REG_MULTI_SZ), never further.
std::vector<BYTE> StringImage(DWORD type, const BYTE* data, DWORD size) {
    std::wstring text;
    // An upper bound, one character for each two bytes begun. A character needing two UTF-16 units
    // makes the real number smaller, which the terminator test and the final cut take care of.
    size_t maxChars = (size_t(size) + 1) / 2;
    for (size_t i = 0; i < maxChars; ++i) {
        wchar_t c;
        // Copied through memcpy because a BYTE pointer need not be aligned for wchar_t.
        std::memcpy(&c, data + i * sizeof(wchar_t), sizeof c);
        text.push_back(c);
        if (c != L'\0')
            continue;
        // A REG_MULTI_SZ ends at two terminators in a row, so "a", 0, "b", 0, 0 is read whole. A
        // terminator as the very first character is an empty list and ends it at once.
        if (type != REG_MULTI_SZ || (text.size() >= 2 && text[text.size() - 2] == L'\0') || text.size() == 1)
            break;
    }
    std::vector<BYTE> image = EncodeUtf16(text);
    // Happens when the caller left the terminator out of the size or a character took two units.
    // One such character given as 4 bytes is read with its terminator, encoded to 6 bytes and cut
    // back to 4.
    if (image.size() > size)
        image.resize(size);
    return image;
}

/// Copies a value's data out as RegQueryValueExW does.
LONG CopyValueOut(const Value& value, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    if (type)
        *type = value.type;
    // Without a size there is no telling how much room the data buffer has, so asking for data
    // alone is refused.
    if (!dataSize)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD stored = static_cast<DWORD>(value.data.size());
    if (!IsStringType(value.type)) {
        if (data && *dataSize < stored) {
            *dataSize = stored;
            return ERROR_MORE_DATA;
        }
        if (data && stored)
            std::memcpy(data, value.data.data(), stored);
        *dataSize = stored;
        return ERROR_SUCCESS;
    }
    // Text goes out as wchar_t, one per character; a final odd byte is a unit with a zero high
    // byte, as it would sit in a zeroed Windows buffer.
    std::u16string units((stored + 1) / 2, u'\0');
    // Bytes are stored low half first: 0x41, 0x00 become the unit 0x0041. Five stored bytes make
    // three units, the last with a zero high byte.
    for (size_t i = 0; i < stored; ++i)
        units[i / 2] |= static_cast<char16_t>(value.data[i] << (i % 2 ? 8 : 0));
    std::wstring text;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        // Joins a surrogate pair into one character: 0xD83D, 0xDE00 give 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A surrogate without its partner is passed on as it is.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            text.push_back(wchar_t(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else {
            text.push_back(wchar_t(u));
        }
    }
    if (data) {
        size_t capacity = *dataSize / sizeof(wchar_t);
        if (text.size() > capacity) {
            *dataSize = stored;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, text.data(), text.size() * sizeof(wchar_t));
        // A terminator is added when there is room, since the stored text may lack one. The
        // reported size does not count it.
        if (text.size() < capacity)
            reinterpret_cast<wchar_t*>(data)[text.size()] = L'\0';
    }
    *dataSize = stored;
    return ERROR_SUCCESS;
}

/// Copies a name into a character buffer; ERROR_MORE_DATA when it does not fit with its terminator.
LONG CopyNameOut(const std::wstring& name, LPWSTR buffer, LPDWORD length) {
    if (!buffer || !length)
        return ERROR_INVALID_PARAMETER;
    // The length goes in counting the terminator and comes out without it: "Run" needs at least 4
    // and reports 3. On ERROR_MORE_DATA it is left as it was.
    if (name.size() + 1 > *length)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Shared by the create and open calls, which differ in the last argument. The result is cleared
// before anything can fail, so a caller does not keep an old handle value.
LONG OpenOrCreate(HKEY key, LPCWSTR subKey, REGSAM access, PHKEY result, LPDWORD disposition, bool create) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard guard(Lock());
    std::optional<OpenKey> parent = Resolve(key);
    if (!parent)
        return ERROR_INVALID_HANDLE;
    KeyPath more;
    if (!SplitKeyPath(subKey, more))
        return ERROR_INVALID_PARAMETER;
    KeyPath path = Join(parent->path, more);
    const Key* found = nullptr;
    // Done for its status: it refreshes the hive for the existence test below and refuses a parent
    // that has been deleted.
    if (LONG status = ReadKey(*parent, found); status != ERROR_SUCCESS)
        return status;
    bool exists = FindKey(Hive(parent->hive).Root(), path) != nullptr || IsPredefinedRoot(parent->hive, path);
    if (!exists && !create)
        return ERROR_FILE_NOT_FOUND;
    if (!exists) {
        // The right to create is needed only when a key is really missing; opening an existing one
        // through the create call does not ask for it.
        if (!(parent->access & KEY_CREATE_SUB_KEY))
            return ERROR_ACCESS_DENIED;
        LONG status = Hive(parent->hive).Modify([&](Key& root, bool& changed) {
            Key* at = &root;
            for (const std::wstring& part : path) {
                // Must be tested before AddSubkey, which leaves the part in place either way.
                // Creating "A\B\C" under an existing "A" adds B and C and reports one change.
                if (!at->FindSubkey(part))
                    changed = true;
                at = &at->AddSubkey(part);
            }
            return ERROR_SUCCESS;
        });
        if (status != ERROR_SUCCESS)
            return status;
    }
    if (disposition)
        *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(parent->hive, std::move(path), access);
    return ERROR_SUCCESS;
}

/// Runs `change` on the key an open handle names; the handle must hold `right`.
LONG ModifyKey(HKEY handle, REGSAM right,
               const std::function<LONG(Key& root, Key& key, bool& changed)>& change) {
    // Handle and rights are settled before the hive is touched. The function passed in sets
    // `changed` itself, and its status becomes the result of the whole call.
    std::optional<OpenKey> open = Resolve(handle);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (right && !(open->access & right))
        return ERROR_ACCESS_DENIED;
    return Hive(open->hive).Modify([&](Key& root, bool& changed) {
        Key* key = FindKey(root, open->path);
        if (!key && !IsPredefinedRoot(open->hive, open->path))
            return LONG(ERROR_KEY_DELETED);
        if (!key) {
            // HKEY_CLASSES_ROOT always exists, even before its key in the machine hive does.
            key = &root;
            for (const std::wstring& part : open->path)
                key = &key->AddSubkey(part);
        }
        return change(root, *key, changed);
    });
}

} // namespace

// With KELVANE_HOME=/tmp/t the folder is /tmp/t/registry; otherwise HOME=/home/u gives
// /home/u/.kelvane/registry. A variable set to nothing counts as unset, and without HOME the
// effective user's password entry supplies the home folder.
std::string HiveFolder() {
    const char* home = std::getenv("KELVANE_HOME");
    if (home && *home)
        return std::string(home) + "/registry";
    const char* user = std::getenv("HOME");
    std::string userHome = user && *user ? user : "";
    if (userHome.empty()) {
        if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_dir)
            userHome = entry->pw_dir;
    }
    return userHome + "/.kelvane/registry";
}

WriteBatch::WriteBatch() {
    std::lock_guard guard(Lock());
    RegistryState& state = State();
    // Only the outermost scope begins a batch. With two nested scopes the count goes 1, 2, 1, 0,
    // and the hives see one begin and one end.
    if (state.batches++ == 0)
        for (RegistryHive* hive : {state.currentUser.get(), state.localMachine.get()})
            if (hive)
                hive->BeginBatch();
}

WriteBatch::~WriteBatch() {
    // The status is lost here; a caller that needs to know whether the batch ended well calls
    // End() itself, after which this does nothing.
    End();
}

LONG WriteBatch::End() {
    if (!open_)
        return ERROR_SUCCESS;
    open_ = false;
    std::lock_guard guard(Lock());
    RegistryState& state = State();
    LONG result = ERROR_SUCCESS;
    // An inner scope only lowers the count and reports success, since the batch is still open. The
    // test for a positive count covers a scope that outlives ResetForTests.
    if (state.batches > 0 && --state.batches == 0)
        for (RegistryHive* hive : {state.currentUser.get(), state.localMachine.get()})
            if (hive)
                if (LONG status = hive->EndBatch(); result == ERROR_SUCCESS)
                    result = status;
    return result;
}

void ResetForTests() {
    std::lock_guard guard(Lock());
    // Drops both hives, the handles and the batch count. Tokens start again at 1, so handles kept
    // from before must not be used; the next access works out the hive folder anew.
    State() = RegistryState{};
}

} // namespace kv::registry

using namespace kv::registry;

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM access,
                     LPCSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    // The class, options and security arguments have no effect here.
    return OpenOrCreate(key, subKey, access, result, disposition, true);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    return OpenOrCreate(key, subKey, access, result, nullptr, false);
}

LONG RegCloseKey(HKEY key) {
    // Predefined keys have no row in the handle table, so closing one succeeds and changes
    // nothing.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    std::lock_guard guard(Lock());
    // A second close of the same handle finds no row and gives ERROR_INVALID_HANDLE.
    return State().handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD dataSize) {
    std::lock_guard guard(Lock());
    std::optional<OpenKey> open = Resolve(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    const Key* found = nullptr;
    if (LONG status = ReadKey(*open, found); status != ERROR_SUCCESS)
        return status;
    // A null name means the key's default value, which is held under the empty name.
    const Value* value = found->FindValue(valueName ? valueName : L"");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    return CopyValueOut(*value, type, data, dataSize);
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD dataSize) {
    // Null data with a size of 0 is allowed and stores an empty value.
    if (!data && dataSize)
        return ERROR_INVALID_PARAMETER;
    std::wstring name = valueName ? valueName : L"";
    if (name.size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> image;
    // Only text is converted; other types are kept byte for byte. This works on the caller's
    // memory alone, so it is done before taking the lock.
    if (IsStringType(type) && data)
        image = StringImage(type, data, dataSize);
    else if (data)
        image.assign(data, data + dataSize);
    std::lock_guard guard(Lock());
    return ModifyKey(key, KEY_SET_VALUE, [&](Key&, Key& target, bool& changed) {
        // Setting a value to what it holds already leaves the file alone.
        changed = target.SetValue(name, type, std::move(image));
        return LONG(ERROR_SUCCESS);
    });
}

// Deletes depth first, because RegDeleteKeyW refuses a key that still has subkeys. Each step locks
// for itself, and a failure part way leaves the children already removed gone.
LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) {
    // An empty name would mean the key behind the handle itself, so it is refused here, unlike in
    // RegDeleteKeyW.
    if (!subKey || !*subKey)
        return ERROR_INVALID_PARAMETER;
    HKEY tree = nullptr;
    LONG status = RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, &tree);
    if (status != ERROR_SUCCESS)
        return status;
    // The names are gathered before anything is deleted: removing a child during the enumeration
    // would shift the later ones down and some would be skipped.
    std::vector<std::wstring> children;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Set again on each round, because the call overwrites it with the length of the name
        // found.
        DWORD length = 256;
        if (RegEnumKeyExW(tree, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        children.emplace_back(name, length);
    }
    for (const std::wstring& child : children) {
        status = RegDeleteTreeW(tree, child.c_str());
        if (status != ERROR_SUCCESS)
            break;
    }
    RegCloseKey(tree);
    return status == ERROR_SUCCESS ? RegDeleteKeyW(key, subKey) : status;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    KeyPath more;
    if (!SplitKeyPath(subKey, more))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard guard(Lock());
    std::optional<OpenKey> open = Resolve(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    KeyPath path = Join(open->path, more);
    // Also guarantees that the path has at least one part, which taking its last part below relies
    // on. An empty subkey name passes and deletes the key behind the handle.
    if (IsPredefinedRoot(open->hive, path))
        return ERROR_ACCESS_DENIED;
    return Hive(open->hive).Modify([&](Key& root, bool& changed) {
        KeyPath parentPath(path.begin(), path.end() - 1);
        Key* parent = FindKey(root, parentPath);
        Key* target = parent ? parent->FindSubkey(path.back()) : nullptr;
        if (!target)
            return LONG(ERROR_FILE_NOT_FOUND);
        // A key with children is left alone. Its values do not matter and go with it.
        if (!target->subkeys.empty())
            return LONG(ERROR_ACCESS_DENIED);
        parent->RemoveSubkey(path.back());
        changed = true;
        return LONG(ERROR_SUCCESS);
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::wstring name = valueName ? valueName : L"";
    std::lock_guard guard(Lock());
    return ModifyKey(key, KEY_SET_VALUE, [&](Key&, Key& target, bool& changed) {
        // One flag serves both purposes: nothing removed means nothing to write and
        // ERROR_FILE_NOT_FOUND for the caller.
        changed = target.RemoveValue(name);
        return changed ? LONG(ERROR_SUCCESS) : LONG(ERROR_FILE_NOT_FOUND);
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved, LPWSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWriteTime) {
    std::lock_guard guard(Lock());
    std::optional<OpenKey> open = Resolve(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_ENUMERATE_SUB_KEYS))
        return ERROR_ACCESS_DENIED;
    const Key* found = nullptr;
    if (LONG status = ReadKey(*open, found); status != ERROR_SUCCESS)
        return status;
    // The index is a position in the key's current list, so adding or removing subkeys between
    // calls can make an enumeration skip or repeat one.
    if (index >= found->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    if (LONG status = CopyNameOut(found->subkeys[index]->name, name, nameLength); status != ERROR_SUCCESS)
        return status;
    if (keyClass && classLength && *classLength > 0)
        keyClass[0] = L'\0';
    if (classLength)
        *classLength = 0;
    // No write time is kept for keys, so callers get zero.
    if (lastWriteTime)
        *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameLength, LPDWORD reserved,
                   LPDWORD type, LPBYTE data, LPDWORD dataSize) {
    std::lock_guard guard(Lock());
    std::optional<OpenKey> open = Resolve(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    const Key* found = nullptr;
    if (LONG status = ReadKey(*open, found); status != ERROR_SUCCESS)
        return status;
    if (index >= found->values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& value = found->values[index];
    // The name is copied before the data, so when the data does not fit the caller already has the
    // name, and the required size comes from CopyValueOut.
    if (LONG status = CopyNameOut(value.name, valueName, valueNameLength); status != ERROR_SUCCESS)
        return status;
    return CopyValueOut(value, type, data, dataSize);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                      LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                      LPDWORD maxValueNameLength, LPDWORD maxValueLength, LPDWORD securityDescriptor,
                      LPFILETIME lastWriteTime) {
    std::lock_guard guard(Lock());
    std::optional<OpenKey> open = Resolve(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    const Key* found = nullptr;
    if (LONG status = ReadKey(*open, found); status != ERROR_SUCCESS)
        return status;
    // Name lengths are in characters without the terminator, so a buffer for RegEnumKeyExW needs
    // one more. The data length is in stored bytes, where text takes two per UTF-16 unit.
    DWORD longestKey = 0, longestName = 0, longestData = 0;
    for (const auto& subkey : found->subkeys)
        longestKey = std::max<DWORD>(longestKey, DWORD(subkey->name.size()));
    for (const Value& value : found->values) {
        longestName = std::max<DWORD>(longestName, DWORD(value.name.size()));
        longestData = std::max<DWORD>(longestData, DWORD(value.data.size()));
    }
    if (keyClass && classLength && *classLength > 0)
        keyClass[0] = L'\0';
    if (classLength)
        *classLength = 0;
    // Each output is optional and skipped when null, so a caller can ask for a single figure.
    if (subKeys)
        *subKeys = DWORD(found->subkeys.size());
    if (maxSubKeyLength)
        *maxSubKeyLength = longestKey;
    if (maxClassLength)
        *maxClassLength = 0;
    if (values)
        *values = DWORD(found->values.size());
    if (maxValueNameLength)
        *maxValueNameLength = longestName;
    if (maxValueLength)
        *maxValueLength = longestData;
    if (securityDescriptor)
        *securityDescriptor = 0;
    if (lastWriteTime)
        *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}
