/*
 * Talks to the document vault over COM. Connect has to succeed first, since the other calls work
 * through the vault pointer it stores. Without one, logging in counts as done, the version list is
 * empty and fetching a copy fails. Fetching by label and by number differ only in the variant they
 * build and share one routine for the copy.
 */
#include "tools/docsdiff/dncodVaultClient.h"

#include <filesystem>

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IVault.h"
#include "platform/base/FsPath.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"
#include "tools/docsdiff/dncodDefs.h"

namespace {

// The static cast is valid because Connect stores exactly the pointer that QueryInterface returned
// for IKvVault. It adds no reference, so the result must not outlive the member.
IKvVault* Vault(IUnknown* held) {
    return static_cast<IKvVault*>(held);
}

/// The text of a BSTR the callee allocated, freed here.
CString Take(BSTR text) {
    // Passing false makes the wrapper adopt the string instead of copying it, so its destructor
    // frees the callee's allocation. A null BSTR becomes an empty text.
    const _bstr_t held(text, false);
    return CString(!held ? L"" : static_cast<const wchar_t*>(held));
}

/// A BSTR copy of `text` held by its owner.
_bstr_t Owned(const CString& text) {
    return _bstr_t(text.GetString());
}

} // namespace

dncodVaultClient::~dncodVaultClient() = default;

int dncodVaultClient::Connect() {
    // An earlier vault is dropped first, so a failed attempt leaves the client unconnected.
    m_pVault = nullptr;
    kv::ComPtr<IUnknown> server;
    if (FAILED(CoCreateInstance(CLSID_KvVault, nullptr, CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(server.GetAddressOf()))) ||
        !server || FAILED(OleRun(server.Get())))
        return 0;
    IKvVault* vault = nullptr;
    if (FAILED(server->QueryInterface(IID_IKvVault, reinterpret_cast<void**>(&vault))) || !vault)
        return 0;
    // Attach takes over the reference QueryInterface added; assigning the pointer would count it
    // twice.
    m_pVault.Attach(vault);
    return 1;
}

int dncodVaultClient::EnsureLoggedIn(const CString& path) {
    if (!m_pVault)
        return 1;
    BSTR name = nullptr;
    const HRESULT named = Vault(m_pVault)->GetVaultName(Owned(path), &name);
    if (FAILED(named))
        return 0;
    // The name is kept even if the login below fails, and LoginAuto needs it.
    m_strVaultName = Take(name);
    VARIANT_BOOL loggedIn = VARIANT_FALSE;
    if (FAILED(Vault(m_pVault)->IsLoggedIn(&loggedIn)))
        return 0;
    if (loggedIn)
        return 1;
    const HRESULT login = Vault(m_pVault)->LoginAuto(Owned(m_strVaultName), 0);
    return SUCCEEDED(login) ? 1 : 0;
}

// With versions 1 and 2, the second labelled "A", the list is "A", "2. comment", "1. first-version
// text". A failed read on the way gives an empty list, not a partial one.
std::vector<CString> dncodVaultClient::ListVersions(const CString& path) {
    std::vector<CString> entries;
    if (!m_pVault)
        return entries;
    kv::ComPtr<IKvVaultFile> file;
    const HRESULT found = Vault(m_pVault)->GetFileFromPath(Owned(path), nullptr, file.GetAddressOf());
    kv::ComPtr<IKvVaultVersionEnum> versions;
    kv::ComPtr<IKvVaultPosition> position;
    if (FAILED(found) || !file || FAILED(file.As(versions)) ||
        FAILED(versions->GetFirstVersionPosition(position.GetAddressOf())) || !position)
        return {};
    CString firstText;
    {
        // The inner block ends the resource loader's life before the vault is read.
        dnResLoader resources;
        firstText = dnLoadText(dncod::kIdsFirstVersion);
    }
    bool first = true;
    // Every entry goes to the head: the entry read last comes first.
    auto atHead = [&entries](const CString& entry) { entries.insert(entries.begin(), entry); };
    for (VARIANT_BOOL end = VARIANT_FALSE; SUCCEEDED(position->IsEndPosition(&end)) && !end;) {
        kv::ComPtr<IKvVaultVersion> version;
        LONG number = 0;
        BSTR comment = nullptr;
        if (FAILED(versions->GetNextVersion(position.Get(), version.GetAddressOf())) || !version ||
            FAILED(version->get_VersionNo(&number)) || FAILED(version->get_Comment(&comment)))
            return {};
        // The comment is taken over even for the first version, whose text is then replaced,
        // because this is what frees the BSTR.
        CString text = Take(comment);
        if (first)
            text = firstText;
        first = false;
        CString entry;
        entry.Format(L"%d. %s", int(number), text.GetString());
        atHead(entry);
        VARIANT_BOOL labelled = VARIANT_FALSE;
        kv::ComPtr<IKvVaultPosition> labels;
        if (FAILED(version->HasLabels(&labelled)))
            return {};
        if (!labelled)
            continue;
        if (FAILED(version->GetFirstLabelPosition(labels.GetAddressOf())) || !labels)
            return {};
        for (VARIANT_BOOL last = VARIANT_FALSE; SUCCEEDED(labels->IsEndPosition(&last)) && !last;) {
            BSTR label = nullptr;
            if (FAILED(version->GetNextLabel(labels.Get(), &label)))
                return {};
            atHead(Take(label));
        }
    }
    return entries;
}

int dncodVaultClient::GetVersionByLabel(const CString& path, const CString& label, CString& copyPath) {
    const _variant_t version(label.GetString());
    return FetchVersion(path, version, label, copyPath);
}

// A plain VARIANT is enough: a VT_I4 value owns no memory, so nothing has to be cleared.
int dncodVaultClient::GetVersionByNumber(const CString& path, int number, CString& copyPath) {
    VARIANT version;
    VariantInit(&version);
    version.vt = VT_I4;
    version.lVal = number;
    CString text;
    text.Format(L"%d", number);
    return FetchVersion(path, version, text, copyPath);
}

// `copyPath` is written only after the copy was made; on failure the caller's value stays.
int dncodVaultClient::FetchVersion(const CString& path, const VARIANT& version, const CString& versionText,
                                   CString& copyPath) {
    if (!m_pVault)
        return 0;
    // The copy goes to this process's private folder, under a name no label can lead elsewhere.
    const std::wstring folder = kv::fs::TempFolder();
    if (folder.empty())
        return 0;
    kv::ComPtr<IKvVaultFile> file;
    const HRESULT found = Vault(m_pVault)->GetFileFromPath(Owned(path), nullptr, file.GetAddressOf());
    kv::ComPtr<IKvVaultFileCopy> copier;
    if (FAILED(found) || !file || FAILED(file.As(copier)))
        return 0;
    const dnSplitPath split(path);
    // Version 7 of "Gear.abc" becomes "Gear_7.abc".
    const CString name = WithoutNameSeparators(split.GetFileTitle()) + L"_" +
                         WithoutNameSeparators(versionText) + split.GetExtension();
    const _variant_t target(folder.c_str());
    const HRESULT copied = copier->GetFileCopy(0, version, target, 0, Owned(name));
    if (FAILED(copied))
        return 0;
    // Folder and name are joined without a separator, so TempFolder has to end with one.
    copyPath = CString(folder.c_str()) + name;
    std::error_code ec;
    // The error_code form reports failure without throwing; the path is then recorded as it was
    // built.
    const auto canonical = std::filesystem::weakly_canonical(kv::FsPath(copyPath.GetString()), ec);
    kv::fs::RecordCreatedPath(ec ? std::wstring(copyPath.GetString()) : kv::WidePath(canonical));
    return 1;
}
