// One registry hive: the key tree in memory and its JSON file, kept in step with other
// processes through a lock file and the file's identity (device, inode, size, time).
#pragma once

#include "platform/base/WinTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::registry {

/// A value: its type and the exact bytes stored.
struct Value {
    std::wstring name;
    DWORD type = 0;
    std::vector<BYTE> data;
    std::string unknown; ///< members of its file image this version does not know, as JSON text
};

/// A key: values in the order they were first written, subkeys sorted without case.
struct Key {
    std::wstring name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Key>> subkeys;
    std::string unknown; ///< members of its file image this version does not know, as JSON text

    Key* FindSubkey(std::wstring_view name) const;
    /// The subkey `name`, added in sorted position when missing.
    Key& AddSubkey(std::wstring_view name);
    bool RemoveSubkey(std::wstring_view name);
    Value* FindValue(std::wstring_view name);
    const Value* FindValue(std::wstring_view name) const;
    /// Replaces the data of an existing value (keeping its place and spelling) or appends one;
    /// false when the value already held exactly this type and data.
    bool SetValue(std::wstring_view name, DWORD type, std::vector<BYTE> data);
    bool RemoveValue(std::wstring_view name);
};

/// The identity of a hive file as last read or written; two equal stamps mean an unchanged file.
struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

/// An exclusive lock on a hive's lock file, held for its lifetime.
class HiveLock;

class RegistryHive {
public:
    /// A hive kept in `jsonPath` (its lock file is the same path with ".lock" for ".json").
    explicit RegistryHive(std::string jsonPath);
    ~RegistryHive();

    /// Reads the file when it is not loaded yet or changed since. ERROR_SUCCESS, or ERROR_BADDB
    /// when the file cannot be parsed (reported on stderr once per version of the file).
    LONG Refresh();
    /// The tree as last read; valid after a successful Refresh.
    const Key& Root() const { return root_; }

    /// A change applied under the hive's lock: returns an error code and sets `changed` when it
    /// altered the tree. It must leave the tree untouched when it fails.
    using Change = std::function<LONG(Key& root, bool& changed)>;
    /// Locks the file, re-reads it when another process changed it, applies `change` and saves
    /// atomically. A damaged file gives ERROR_BADDB and stays as it is.
    LONG Modify(const Change& change);

    /// Changes between BeginBatch and the matching EndBatch stay in memory, the lock held from the
    /// first of them on, and are saved together when the outermost batch ends: one write of the
    /// file for many changes. Other processes see none of them until then.
    void BeginBatch();
    /// Ends a batch; the outermost saves what the batch changed and releases the lock: the save's
    /// error, else ERROR_SUCCESS.
    LONG EndBatch();

    const std::string& Path() const { return path_; }

private:
    LONG Load(const FileStamp& stamp);
    LONG Save();
    void ReportDamage(const std::string& detail);

    std::string path_;
    std::string lockPath_;
    int batchDepth_ = 0;
    std::unique_ptr<HiveLock> batchLock_; ///< held by a batch once it changed something
    std::string tempPath_;
    Key root_;
    std::string unknown_; ///< members of the file this version does not know, as JSON text
    bool loaded_ = false;
    FileStamp stamp_;
    FileStamp reportedDamage_;
    bool damageReported_ = false;
};

/// The UTF-16LE image of wchar_t text (surrogate pairs above U+FFFF).
std::vector<BYTE> EncodeUtf16(std::wstring_view text);

} // namespace kv::registry
