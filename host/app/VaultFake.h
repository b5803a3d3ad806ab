// The document vault server's stand-in: a COM class registered in-process over a store file of
// vaults, file versions, comments and labels that tests seed. Without Install the server is
// absent, as on a machine where it is not installed.
#pragma once

#include <string>
#include <vector>

namespace kv::host::vault {

/// One version of a file kept in a vault.
struct VersionRecord {
    std::wstring file; ///< the file's path as the user sees it
    long number = 0;   ///< 1, 2, … in the order the versions were made
    std::wstring comment;
    std::vector<std::wstring> labels; ///< in the order they were put on the version
    std::wstring content;             ///< the file holding the version's contents
};

/// Adds a vault named `name` that keeps every file below `root` to the store at `store` (made
/// when missing).
bool AddVault(const std::wstring& store, const std::wstring& name, const std::wstring& root);
/// Adds a version to the store; the versions of one file are listed in the order added.
bool AddVersion(const std::wstring& store, const VersionRecord& version);

/// Registers the server over `store`; false when one is registered already. Nobody is logged in
/// at first.
bool Install(const std::wstring& store);
/// Unregisters the server: it is absent again.
void Remove();

} // namespace kv::host::vault
