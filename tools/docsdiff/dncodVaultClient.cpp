#include "tools/docsdiff/dncodVaultClient.h"

#include <filesystem>

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "framework/base/dnSplitPath.h"
#include "host/api/IVault.h"
#include "platform/base/FsPath.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"
#include "tools/docsdiff/dncodDefs.h"

namespace {

IKvVault* Vault(IUnknown* held) {
    return static_cast<IKvVault*>(held);
}

/// The text of a BSTR the callee allocated, freed here.
CString Take(BSTR text) {
    CString value(text ? text : L"");
    SysFreeString(text);
    return value;
}

} // namespace

dncodVaultClient::~dncodVaultClient() {
    if (m_pVault)
        m_pVault->Release();
}

int dncodVaultClient::Connect() {
    if (m_pVault) {
        m_pVault->Release();
        m_pVault = nullptr;
    }
    kv::ComPtr<IUnknown> server;
    if (FAILED(CoCreateInstance(CLSID_KvVault, nullptr, CLSCTX_ALL, IID_IUnknown,
                                reinterpret_cast<void**>(server.GetAddressOf()))) ||
        !server || FAILED(OleRun(server.Get())))
        return 0;
    IKvVault* vault = nullptr;
    if (FAILED(server->QueryInterface(IID_IKvVault, reinterpret_cast<void**>(&vault))) || !vault)
        return 0;
    m_pVault = vault;
    return 1;
}

int dncodVaultClient::EnsureLoggedIn(const CString& path) {
    if (!m_pVault)
        return 1;
    BSTR pathText = path.AllocSysString();
    BSTR name = nullptr;
    const HRESULT named = Vault(m_pVault)->GetVaultName(pathText, &name);
    SysFreeString(pathText);
    if (FAILED(named))
        return 0;
    m_strVaultName = Take(name);
    VARIANT_BOOL loggedIn = VARIANT_FALSE;
    if (FAILED(Vault(m_pVault)->IsLoggedIn(&loggedIn)))
        return 0;
    if (loggedIn)
        return 1;
    BSTR vaultName = m_strVaultName.AllocSysString();
    const HRESULT login = Vault(m_pVault)->LoginAuto(vaultName, 0);
    SysFreeString(vaultName);
    return SUCCEEDED(login) ? 1 : 0;
}

std::vector<CString> dncodVaultClient::ListVersions(const CString& path) {
    std::vector<CString> entries;
    if (!m_pVault)
        return entries;
    BSTR pathText = path.AllocSysString();
    kv::ComPtr<IKvVaultFile> file;
    const HRESULT found = Vault(m_pVault)->GetFileFromPath(pathText, nullptr, file.GetAddressOf());
    SysFreeString(pathText);
    kv::ComPtr<IKvVaultVersionEnum> versions;
    kv::ComPtr<IKvVaultPosition> position;
    if (FAILED(found) || !file || FAILED(file.As(versions)) ||
        FAILED(versions->GetFirstVersionPosition(position.GetAddressOf())) || !position)
        return {};
    CString firstText;
    {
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
    VARIANT version;
    VariantInit(&version);
    version.vt = VT_BSTR;
    version.bstrVal = label.AllocSysString();
    const int fetched = FetchVersion(path, version, label, copyPath);
    VariantClear(&version);
    return fetched;
}

int dncodVaultClient::GetVersionByNumber(const CString& path, int number, CString& copyPath) {
    VARIANT version;
    VariantInit(&version);
    version.vt = VT_I4;
    version.lVal = number;
    CString text;
    text.Format(L"%d", number);
    return FetchVersion(path, version, text, copyPath);
}

int dncodVaultClient::FetchVersion(const CString& path, const VARIANT& version, const CString& versionText,
                                   CString& copyPath) {
    if (!m_pVault)
        return 0;
    // The copy goes to this process's private folder, under a name no label can lead elsewhere.
    const std::wstring folder = kv::fs::TempFolder();
    if (folder.empty())
        return 0;
    BSTR pathText = path.AllocSysString();
    kv::ComPtr<IKvVaultFile> file;
    const HRESULT found = Vault(m_pVault)->GetFileFromPath(pathText, nullptr, file.GetAddressOf());
    SysFreeString(pathText);
    kv::ComPtr<IKvVaultFileCopy> copier;
    if (FAILED(found) || !file || FAILED(file.As(copier)))
        return 0;
    const dnSplitPath split(path);
    const CString name = WithoutNameSeparators(split.GetFileTitle()) + L"_" +
                         WithoutNameSeparators(versionText) + split.GetExtension();
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(folder.c_str());
    BSTR nameText = name.AllocSysString();
    const HRESULT copied = copier->GetFileCopy(0, version, target, 0, nameText);
    SysFreeString(nameText);
    VariantClear(&target);
    if (FAILED(copied))
        return 0;
    copyPath = CString(folder.c_str()) + name;
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(kv::FsPath(copyPath.GetString()), ec);
    kv::fs::RecordCreatedPath(ec ? std::wstring(copyPath.GetString()) : kv::WidePath(canonical));
    return 1;
}
