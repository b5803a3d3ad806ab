// The document vault: a server outside the host that keeps the versions and labels of files.
// Reached only by its class id (CoCreateInstance, then OleRun); absent when not registered.
#pragma once

#include "host/api/iids.h"

/// A place in an enumeration of versions or labels; GetNext… calls move it on.
struct IKvVaultPosition : IUnknown {
    using ChainBase = IUnknown;
    /// True once the position is past the last element.
    virtual HRESULT IsEndPosition(VARIANT_BOOL* end) = 0;
};

/// One stored version of a file.
struct IKvVaultVersion : IUnknown {
    using ChainBase = IUnknown;
    virtual HRESULT get_VersionNo(LONG* number) = 0;
    virtual HRESULT get_Comment(BSTR* comment) = 0;
    virtual HRESULT HasLabels(VARIANT_BOOL* any) = 0;
    virtual HRESULT GetFirstLabelPosition(IKvVaultPosition** position) = 0;
    /// The label at `position`, which moves on; E_FAIL past the end.
    virtual HRESULT GetNextLabel(IKvVaultPosition* position, BSTR* name) = 0;
};

/// The versions of a file, oldest first (the file object answers it).
struct IKvVaultVersionEnum : IUnknown {
    using ChainBase = IUnknown;
    virtual HRESULT GetFirstVersionPosition(IKvVaultPosition** position) = 0;
    /// The version at `position`, which moves on; E_FAIL past the end.
    virtual HRESULT GetNextVersion(IKvVaultPosition* position, IKvVaultVersion** version) = 0;
};

/// A file kept in the vault.
struct IKvVaultFile : IUnknown {
    using ChainBase = IUnknown;
    virtual HRESULT get_Name(BSTR* name) = 0;
};

/// Copies one version of a file out of the vault.
struct IKvVaultFileCopy : IUnknown {
    using ChainBase = IUnknown;
    /// Writes the version (`version`: a text label or an integer number) into the folder
    /// `folder` (a text) as `name`; `parentWindow` and `flags` are 0. E_INVALIDARG for a name that
    /// is not a plain file name or a version the file lacks; the folder must exist.
    virtual HRESULT GetFileCopy(LONG parentWindow, VARIANT version, VARIANT folder, LONG flags,
                                BSTR name) = 0;
};

/// The vault server.
struct IKvVault : IUnknown {
    using ChainBase = IUnknown;
    /// The name of the vault that keeps `path`; E_FAIL for a path outside every vault.
    virtual HRESULT GetVaultName(BSTR path, BSTR* name) = 0;
    virtual HRESULT IsLoggedIn(VARIANT_BOOL* loggedIn) = 0;
    /// Logs in with the user's own session; never asks for or keeps a password.
    virtual HRESULT LoginAuto(BSTR vaultName, LONG parentWindow) = 0;
    /// The file object of `path` (`folder` gets nothing when null); E_FAIL when the vault lacks it.
    virtual HRESULT GetFileFromPath(BSTR path, IUnknown** folder, IKvVaultFile** file) = 0;
};

KV_DECLARE_INTERFACE_ID(IKvVaultPosition, IID_IKvVaultPosition);
KV_DECLARE_INTERFACE_ID(IKvVaultVersion, IID_IKvVaultVersion);
KV_DECLARE_INTERFACE_ID(IKvVaultVersionEnum, IID_IKvVaultVersionEnum);
KV_DECLARE_INTERFACE_ID(IKvVaultFile, IID_IKvVaultFile);
KV_DECLARE_INTERFACE_ID(IKvVaultFileCopy, IID_IKvVaultFileCopy);
KV_DECLARE_INTERFACE_ID(IKvVault, IID_IKvVault);
