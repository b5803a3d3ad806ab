/*
 * Answers the vault interfaces from a tab-separated text file. AddVault and AddVersion append
 * lines to it, and Install registers a Factory that hands out Server objects. A Server keeps only
 * the file's path and a login flag and reads the file again for each lookup, so lines added after
 * Install count at the next call. GetFileFromPath copies the matching versions into a File, which
 * from then on answers from that copy through Position cursors and Version objects.
 */
#include "host/app/VaultFake.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/api/IVault.h"
#include "host/model/CallLog.h"
#include "platform/base/FsPath.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/com/RefCounted.h"
#include "platform/com/Variant.h"

namespace kv::host::vault {

namespace {

struct VaultRecord {
    std::wstring name;
    std::wstring root;
};

/// The store as read from its file: one line per vault or version, fields separated by tabs.
struct Store {
    std::vector<VaultRecord> vaults;
    std::vector<VersionRecord> versions;
};

// An empty text gives no parts at all, while neighbouring separators give an empty part between
// them, so an empty field in the middle keeps its place.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::wstring part;
    std::wstringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last field is added here.
    // Without it "vault\tA\t" would split into two fields instead of three, and Read would skip
    // the line.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The store has no escaping: a tab inside a field would shift the fields after it, and a line
// break would start a new record.
bool HasSeparators(const std::wstring& field) {
    return field.find_first_of(L"\t\n\r") != std::wstring::npos;
}

// A file that cannot be opened gives an empty Store, the same as an empty file. Lines with another
// tag or another number of fields are skipped without an error.
Store Read(const std::wstring& path) {
    Store store;
    std::ifstream file{kv::FsPath(path)};
    std::string line;
    while (std::getline(file, line)) {
        const std::vector<std::wstring> fields = Split(kv::FromUtf8(line), L'\t');
        if (fields.size() == 3 && fields[0] == L"vault") {
            store.vaults.push_back({fields[1], fields[2]});
        } else if (fields.size() == 6 && fields[0] == L"version") {
            // The line "version\tp.prt\t2\tfixed\tA,B\tv2.bin" becomes file p.prt, number 2,
            // comment "fixed", labels A and B, content v2.bin. A number field that is not numeric
            // reads as 0.
            VersionRecord version{
                fields[1], std::wcstol(fields[2].c_str(), nullptr, 10), fields[3], {}, fields[5]};
            if (!fields[4].empty())
                version.labels = Split(fields[4], L',');
            store.versions.push_back(version);
        }
    }
    return store;
}

// Append mode creates a missing file but not a missing folder; a failed open leaves the stream in
// a failed state, which the return value reports as false.
bool Append(const std::wstring& path, const std::wstring& line) {
    std::ofstream file{kv::FsPath(path), std::ios::app};
    file << kv::ToUtf8(line) << '\n';
    return bool(file);
}

// Compares spelling only, without touching the disk: "a/./b" and "a/x/../b" both equal "a/b", but
// symbolic links are not followed.
bool SamePath(const std::wstring& a, const std::wstring& b) {
    std::error_code ec;
    return kv::FsPath(a).lexically_normal() == kv::FsPath(b).lexically_normal();
}

/// True when `path` lies below the folder `root`.
bool Below(const std::wstring& path, const std::wstring& root) {
    // The test goes by path elements, not by text prefix. With root "/v", "/v/a/b" gives "a/b" and
    // lies below; "/v2/a" gives "../v2/a" and does not. The root itself gives "." and counts as
    // below, and paths with no relation to each other give an empty result.
    const std::filesystem::path folder = kv::FsPath(root).lexically_normal();
    const std::filesystem::path relative = kv::FsPath(path).lexically_normal().lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

void Log(const char* method, std::string args, HRESULT result) {
    CallLog::Instance().Record("vault", method, std::move(args), result);
}

// A cursor that knows a count but not the list it runs over, so it must go back to the object that
// made it.
class Position : public kv::com::RefCounted<IKvVaultPosition> {
public:
    explicit Position(size_t count) : m_count(count) {}
    HRESULT IsEndPosition(VARIANT_BOOL* end) override {
        if (!end)
            return E_POINTER;
        *end = m_next >= m_count ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    /// The index the position stands at, then moves on; false past the end.
    bool Take(size_t& index) {
        if (m_next >= m_count)
            return false;
        // With a count of 2 the calls give 0, then 1, then false; on false the caller's index is
        // left as it was.
        index = m_next++;
        return true;
    }

private:
    size_t m_count;
    size_t m_next = 0;
};

// The cast is unchecked, so the pointer must come from one of the GetFirst…Position methods here.
Position* PositionOf(IKvVaultPosition* position) {
    return static_cast<Position*>(position);
}

// Holds its own copy of the record and so stays usable after the File that made it is gone.
class Version : public kv::com::RefCounted<IKvVaultVersion> {
public:
    explicit Version(VersionRecord record) : m_record(std::move(record)) {}
    HRESULT get_VersionNo(LONG* number) override {
        if (!number)
            return E_POINTER;
        *number = m_record.number;
        return S_OK;
    }
    // The string is newly allocated for the caller, who frees it with SysFreeString.
    HRESULT get_Comment(BSTR* comment) override {
        if (!comment)
            return E_POINTER;
        *comment = SysAllocString(m_record.comment.c_str());
        return S_OK;
    }
    HRESULT HasLabels(VARIANT_BOOL* any) override {
        if (!any)
            return E_POINTER;
        *any = m_record.labels.empty() ? VARIANT_FALSE : VARIANT_TRUE;
        return S_OK;
    }
    HRESULT GetFirstLabelPosition(IKvVaultPosition** position) override {
        if (!position)
            return E_POINTER;
        *position = new Position(m_record.labels.size());
        return S_OK;
    }
    // Moves the cursor on by one at each call. Past the last label it answers E_FAIL and leaves
    // `name` unset, so callers ask IsEndPosition first or stop at the failure.
    HRESULT GetNextLabel(IKvVaultPosition* position, BSTR* name) override {
        size_t index = 0;
        if (!position || !name)
            return E_POINTER;
        if (!PositionOf(position)->Take(index))
            return E_FAIL;
        *name = SysAllocString(m_record.labels[index].c_str());
        return S_OK;
    }

private:
    VersionRecord m_record;
};

/// A file of the vault: its versions, their enumeration and their copies.
class File final : public IKvVaultFile, public IKvVaultVersionEnum, public IKvVaultFileCopy {
public:
    File(std::wstring path, std::vector<VersionRecord> versions)
        : m_path(std::move(path)), m_versions(std::move(versions)) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        // Each base has its own address inside the object, so the casts must name the interface
        // before the pointer becomes void*. IUnknown is answered through IKvVaultFile whichever
        // interface is asked, because COM compares that pointer to tell whether two interfaces
        // belong to one object.
        if (iid == IID_IUnknown || iid == IID_IKvVaultFile)
            *object = static_cast<IKvVaultFile*>(this);
        else if (iid == IID_IKvVaultVersionEnum)
            *object = static_cast<IKvVaultVersionEnum*>(this);
        else if (iid == IID_IKvVaultFileCopy)
            *object = static_cast<IKvVaultFileCopy*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override {
        // The new count is kept in a local because m_refs no longer exists once the object has
        // deleted itself.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT get_Name(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(kv::WidePath(kv::FsPath(m_path).filename()).c_str());
        return S_OK;
    }
    HRESULT GetFirstVersionPosition(IKvVaultPosition** position) override {
        if (!position)
            return E_POINTER;
        *position = new Position(m_versions.size());
        return S_OK;
    }
    // Versions come in the order of their lines in the store, each as a new object that the caller
    // releases.
    HRESULT GetNextVersion(IKvVaultPosition* position, IKvVaultVersion** version) override {
        size_t index = 0;
        if (!position || !version)
            return E_POINTER;
        if (!PositionOf(position)->Take(index))
            return E_FAIL;
        *version = new Version(m_versions[index]);
        return S_OK;
    }
    HRESULT GetFileCopy(LONG, VARIANT version, VARIANT folder, LONG, BSTR name) override {
        const VersionRecord* found = nullptr;
        // A string picks a version by label, a VT_I4 by its stored number, not by its index; other
        // variant types match nothing. The loop runs to the end, so the last match wins: a label
        // on versions 1 and 3 copies version 3.
        for (const VersionRecord& record : m_versions) {
            if (version.vt == VT_BSTR && version.bstrVal) {
                for (const std::wstring& label : record.labels)
                    if (label == version.bstrVal)
                        found = &record;
            } else if (version.vt == VT_I4 && record.number == version.lVal) {
                found = &record;
            }
        }
        // A null BSTR stands for an empty string in COM, and a std::wstring must not be built from
        // null. The empty name then fails the test below.
        const std::wstring fileName = name ? name : L"";
        // The copy goes into the given folder under a plain name, never elsewhere.
        const bool plain = !fileName.empty() && fileName.find_first_of(L"/\\") == std::wstring::npos &&
                           fileName != L"." && fileName != L"..";
        // Stays the answer when the version, the name or the folder does not fit; `target` is then
        // empty and is logged as "".
        HRESULT result = E_INVALIDARG;
        std::wstring target;
        if (found && plain && folder.vt == VT_BSTR && folder.bstrVal) {
            target = kv::WidePath(kv::FsPath(folder.bstrVal) / kv::FsPath(fileName));
            // With an error code copy_file reports a missing source or folder without throwing, so
            // the failure reaches the COM caller as E_FAIL.
            std::error_code ec;
            std::filesystem::copy_file(kv::FsPath(found->content), kv::FsPath(target),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            result = ec ? E_FAIL : S_OK;
        }
        Log("GetFileCopy", "\"" + kv::ToUtf8(target) + "\"", result);
        return result;
    }

private:
    std::wstring m_path;
    std::vector<VersionRecord> m_versions;
    std::atomic<ULONG> m_refs{1};
};

// The login flag belongs to this object, so another Server starts logged out.
class Server : public kv::com::RefCounted<IKvVault> {
public:
    explicit Server(std::wstring store) : m_store(std::move(store)) {}

    HRESULT GetVaultName(BSTR path, BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        const std::wstring file = path ? path : L"";
        // The loop may run over a member of a temporary: binding to `vaults` keeps the whole Store
        // alive until the loop ends. When roots are nested, the vault added first answers.
        for (const VaultRecord& vault : Read(m_store).vaults)
            if (!file.empty() && Below(file, vault.root)) {
                *name = SysAllocString(vault.name.c_str());
                return S_OK;
            }
        return E_FAIL;
    }
    HRESULT IsLoggedIn(VARIANT_BOOL* loggedIn) override {
        if (!loggedIn)
            return E_POINTER;
        *loggedIn = m_loggedIn ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT LoginAuto(BSTR vaultName, LONG) override {
        bool known = false;
        for (const VaultRecord& vault : Read(m_store).vaults)
            known = known || (vaultName && vault.name == vaultName);
        // One flag serves all vaults, and an unknown name does not undo an earlier login.
        m_loggedIn = m_loggedIn || known;
        const HRESULT result = known ? S_OK : E_FAIL;
        Log("LoginAuto", "\"" + kv::ToUtf8(vaultName ? vaultName : L"") + "\"", result);
        return result;
    }
    HRESULT GetFileFromPath(BSTR path, IUnknown** folder, IKvVaultFile** file) override {
        if (!file)
            return E_POINTER;
        *file = nullptr;
        // The folder is optional and comes back null even on success; both outputs are cleared
        // before the lookup so that a failure leaves no stale pointer.
        if (folder)
            *folder = nullptr;
        const std::wstring wanted = path ? path : L"";
        std::vector<VersionRecord> versions;
        for (const VersionRecord& version : Read(m_store).versions)
            if (SamePath(version.file, wanted))
                versions.push_back(version);
        // A path without versions is a failure, so a File made here has at least one.
        if (versions.empty())
            return E_FAIL;
        *file = new File(wanted, std::move(versions));
        return S_OK;
    }

private:
    std::wstring m_store;
    bool m_loggedIn = false;
};

class Factory : public kv::com::RefCounted<IClassFactory> {
public:
    explicit Factory(std::wstring store) : m_store(std::move(store)) {}
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        Server* server = new Server(m_store);
        // QueryInterface takes the caller's reference, and the Release after it gives up the one
        // held here. When the interface is not supported, that Release destroys the new Server.
        const HRESULT result = server->QueryInterface(iid, object);
        server->Release();
        return result;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }

private:
    std::wstring m_store;
};

} // namespace

// The root may be empty but the name may not. Names already in the store are not looked up, so
// adding the same vault twice writes two lines.
bool AddVault(const std::wstring& store, const std::wstring& name, const std::wstring& root) {
    if (name.empty() || HasSeparators(name) || HasSeparators(root))
        return false;
    return Append(store, L"vault\t" + name + L"\t" + root);
}

bool AddVersion(const std::wstring& store, const VersionRecord& version) {
    std::wstring labels;
    for (const std::wstring& label : version.labels) {
        // Labels are joined with commas, A and B as "A,B", so a comma inside one would come back
        // from Read as two labels.
        if (label.find(L',') != std::wstring::npos || HasSeparators(label))
            return false;
        labels += (labels.empty() ? L"" : L",") + label;
    }
    if (HasSeparators(version.file) || HasSeparators(version.comment) || HasSeparators(version.content))
        return false;
    // The order and number of fields must match what Read expects: tag, file, number, comment,
    // labels, content.
    return Append(store, L"version\t" + version.file + L"\t" + std::to_wstring(version.number) + L"\t" +
                             version.comment + L"\t" + labels + L"\t" + version.content);
}

bool Install(const std::wstring& store) {
    Factory* factory = new Factory(store);
    // The store file is not opened here, so it may be written later. Only S_OK counts as
    // installed; another success code such as S_FALSE gives false.
    const HRESULT result = kv::com::RegisterClassFactory(CLSID_KvVault, factory);
    factory->Release();
    return result == S_OK;
}

// Servers already handed out hold their own path to the store and go on answering.
void Remove() {
    kv::com::RevokeClassFactory(CLSID_KvVault);
}

} // namespace kv::host::vault
