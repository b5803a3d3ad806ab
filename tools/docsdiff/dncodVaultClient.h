// The client of the host's document vault: logging in to the vault that holds a file, listing the
// file's versions and labels, and copying one version into the private temporary folder.
#pragma once

#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

struct IUnknown;

class dncodVaultClient {
public:
    dncodVaultClient() = default;
    ~dncodVaultClient();
    dncodVaultClient(const dncodVaultClient&) = delete;
    dncodVaultClient& operator=(const dncodVaultClient&) = delete;

    /// Starts the vault server; 0 (and no vault) when it cannot be started.
    int Connect();
    bool IsConnected() const { return bool(m_pVault); }
    /// 1 when no vault is held or the user is (or now gets) logged in to the vault holding `path`;
    /// 0 on any failure (a path outside every vault among them).
    int EnsureLoggedIn(const CString& path);
    /// The version entries of `path`, the entry read last first: "n. comment" per version (the
    /// first version read shows text 2988) and each label's name on its own; empty on failure.
    std::vector<CString> ListVersions(const CString& path);
    /// Copies the version with `label` (or number `version`) of `path` into the private temporary
    /// folder as "<title>_<label or number><extension>", the label cleaned of separators and "..";
    /// 1 with the copy's path in `copyPath` (recorded as this process's), else 0.
    int GetVersionByLabel(const CString& path, const CString& label, CString& copyPath);
    int GetVersionByNumber(const CString& path, int version, CString& copyPath);
    /// The name of the vault that holds the last path looked up.
    const CString& GetVaultName() const { return m_strVaultName; }

private:
    int FetchVersion(const CString& path, const VARIANT& version, const CString& versionText,
                     CString& copyPath);

    kv::ComPtr<IUnknown> m_pVault;
    CString m_strVaultName;
};
