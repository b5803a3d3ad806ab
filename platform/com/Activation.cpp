/*
 * Finds COM class factories, creates objects through them, and writes or removes the registry
 * entries that lead to them. CoGetClassObject tries factories registered in this process first,
 * then the built-in shell classes, then the server module named in the registry, which is loaded
 * on first use; CoCreateInstance goes through it. Registrations, loaded servers and the init count
 * share one mutex, which is released before a factory is queried or released and before module
 * code runs, since either may call back in here. ModuleFactories is the module's side: it holds a
 * server's factories and registers them.
 */
#include "platform/com/Activation.h"

#include "platform/base/Utf.h"
#include "platform/com/Guid.h"
#include "platform/com/TypeLib.h"
#include "platform/ui/FolderPicker.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <climits>
#include <cstdlib>
#include <cwchar>
#include <dlfcn.h>
#include <mutex>

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using CanUnloadNowFunction = HRESULT (*)();

/// Exports are looked up as FARPROC; the real signature comes back through a plain pointer.
template <class Function> Function ExportOf(HMODULE module, const char* name) {
    // The step through void* avoids a direct cast between unrelated function types. A null result
    // stays null, so callers can test for a missing export.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The entry owns one reference to the factory, taken in RegisterClassFactory and given back by
// RevokeClassFactory or ResetActivationForTests.
struct Registration {
    CLSID clsid;
    IClassFactory* factory;
};

// The path is the resolved one and is compared exactly, so two spellings of the same file make two
// entries.
struct LoadedServer {
    std::wstring path;
    HMODULE module;
};

// The mutex guards the three members below it. It is not recursive, so a function holding it must
// not call another one here that locks.
struct ActivationState {
    std::mutex mutex;
    std::vector<Registration> registrations;
    std::vector<LoadedServer> servers;
    int initCount = 0;
};

ActivationState& State() {
    static ActivationState state;
    return state;
}

// ---- registry access ----

DWORD Utf16Bytes(const std::wstring& text) {
    // Registry sizes count UTF-16 bytes with the terminating zero: abc gives (3 + 1) * 2 = 8. A
    // character outside the basic plane counts as two units, which is why the text is converted
    // before it is measured.
    return DWORD((kv::ToUtf16(text).size() + 1) * 2);
}

// Asks for type and size first and for the data second. An empty name means the default value of
// the key. The result is false, with text left unchanged, when the key or value is missing or the
// value is not a string; variables in a REG_EXPAND_SZ are not expanded.
bool ReadString(HKEY root, const std::wstring& path, const wchar_t* name, std::wstring& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0, size = 0;
    bool found = false;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // Sizes count UTF-16 bytes; the buffer holds wchar_t, so half the size plus one always fits.
        std::wstring buffer(size / 2 + 1, L'\0');
        DWORD bytes = DWORD(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) ==
            ERROR_SUCCESS) {
            // Assigning up to the first zero drops the terminator and the unused end of the
            // buffer.
            text.assign(buffer.c_str());
            found = true;
        }
    }
    RegCloseKey(key);
    return found;
}

// Creates the key if needed and replaces an existing value. An empty text is still written, which
// the marker keys of RegisterServerClass rely on.
bool WriteString(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    LONG status =
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), Utf16Bytes(text));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::wstring ClsidKey(REFCLSID clsid) {
    return L"CLSID\\" + kv::com::GuidToString(clsid);
}

// ---- server modules ----

std::wstring ResolveServerPath(const std::wstring& path) {
    // An empty path would come out as the installation folder itself; CoGetClassObject turns empty
    // values down before calling this.
    if (!path.empty() && path[0] == L'/')
        return path;
    // A relative server path names a file of the installation, never of the current directory.
    return kv::InstallationFolder() + L"/" + path;
}

// Loads the module on first use and asks its DllGetClassObject for the class. The module stays
// listed even if it lacks that export or refuses the class, until FreeServers takes it out.
HRESULT ServerClassObject(const std::wstring& path, REFCLSID clsid, REFIID iid, LPVOID* object) {
    ActivationState& state = State();
    HMODULE module = nullptr;
    {
        // Covers the search only. LoadLibraryW runs the module's initializers, and one that used a
        // locking function of this file would deadlock if the mutex were still held.
        std::lock_guard lock(state.mutex);
        for (const LoadedServer& server : state.servers)
            if (server.path == path)
                module = server.module;
    }
    if (!module) {
        module = LoadLibraryW(path.c_str());
        if (!module)
            return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
        std::lock_guard lock(state.mutex);
        state.servers.push_back({path, module});
    }
    auto get = ExportOf<GetClassObjectFunction>(module, "DllGetClassObject");
    if (!get)
        return CLASS_E_CLASSNOTAVAILABLE;
    return get(clsid, iid, object);
}

/// Unloads the listed servers that agree to it (all of them when `force` is set).
void FreeServers(bool force) {
    // Works on a copy of the list, because DllCanUnloadNow and FreeLibrary run module code that
    // may need the mutex.
    ActivationState& state = State();
    std::vector<LoadedServer> candidates;
    {
        std::lock_guard lock(state.mutex);
        candidates = state.servers;
    }
    for (const LoadedServer& server : candidates) {
        // Without force, a server that does not export DllCanUnloadNow counts as in use and stays
        // loaded.
        auto canUnload = ExportOf<CanUnloadNowFunction>(server.module, "DllCanUnloadNow");
        if (!force && (!canUnload || canUnload() != S_OK))
            continue;
        {
            std::lock_guard lock(state.mutex);
            // The entry goes before the module does, so a later search loads the file again
            // instead of finding a stale handle.
            std::erase_if(state.servers, [&](const LoadedServer& s) { return s.module == server.module; });
        }
        FreeLibrary(server.module);
    }
}

} // namespace

HRESULT CoInitialize(LPVOID reserved) {
    return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED);
}

// Both arguments are ignored, and the count belongs to the process rather than to a thread. The
// first call gives S_OK and later ones S_FALSE, which is also a success and needs its own
// CoUninitialize.
HRESULT CoInitializeEx(LPVOID, DWORD) {
    ActivationState& state = State();
    std::lock_guard lock(state.mutex);
    return state.initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    ActivationState& state = State();
    {
        std::lock_guard lock(state.mutex);
        // Surplus calls are ignored. With a count of 2 the first call leaves 1 and returns, and
        // the second reaches 0 and goes on to unload idle servers.
        if (state.initCount == 0 || --state.initCount > 0)
            return;
    }
    // Runs after the block above has released the mutex, because FreeServers locks it again.
    FreeServers(false);
}

LPVOID CoTaskMemAlloc(SIZE_T size) {
    // malloc(0) may return null, which a caller would take for lack of memory, so one byte is
    // requested instead.
    return std::malloc(size ? size : 1);
}

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) {
    // A size of 0 could free the block and return null; asking for one byte keeps it a plain
    // resize. A null block acts as a new allocation.
    return std::realloc(block, size ? size : 1);
}

void CoTaskMemFree(LPVOID block) {
    std::free(block);
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID iid, LPVOID* object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* registered = nullptr;
    {
        ActivationState& state = State();
        std::lock_guard lock(state.mutex);
        for (const Registration& entry : state.registrations)
            if (entry.clsid == clsid) {
                registered = entry.factory;
                // The reference is taken under the lock, so a RevokeClassFactory on another thread
                // cannot release the last one before the query below.
                registered->AddRef();
            }
    }
    // A registered factory has the final word: if it lacks the requested interface, its error is
    // returned and no other source is tried.
    if (registered) {
        HRESULT hr = registered->QueryInterface(iid, object);
        registered->Release();
        return hr;
    }
    // The shell's own classes are built in and answer before any registry lookup.
    if (const HRESULT hr = kv::shell::SystemClassObject(clsid, iid, object); hr != CLASS_E_CLASSNOTAVAILABLE)
        return hr;
    std::wstring path;
    // Only this last step looks at the context; registered and built-in classes have answered
    // before it. A missing or empty InprocServer32 value means that the class is not registered.
    if (!(context & CLSCTX_INPROC_SERVER) ||
        !ReadString(HKEY_CLASSES_ROOT, ClsidKey(clsid) + L"\\InprocServer32", L"", path) || path.empty())
        return REGDB_E_CLASSNOTREG;
    return ServerClassObject(ResolveServerPath(path), clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, iid, object);
    // Given back whether or not the creation succeeded, since the factory serves just this one
    // call.
    factory->Release();
    return hr;
}

void CoFreeUnusedLibraries() {
    FreeServers(false);
}

// Reads the CLSID key under the name first. If there is none, CurVer is followed for one step:
// Name leads to Name.2, and its CLSID key is read. When no id is found or its text does not parse,
// the output is set to GUID_NULL.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
    if (!progId || !clsid)
        return E_INVALIDARG;
    std::wstring text;
    std::wstring current;
    bool found = ReadString(HKEY_CLASSES_ROOT, std::wstring(progId) + L"\\CLSID", L"", text);
    if (!found && ReadString(HKEY_CLASSES_ROOT, std::wstring(progId) + L"\\CurVer", L"", current))
        found = ReadString(HKEY_CLASSES_ROOT, current + L"\\CLSID", L"", text);
    if (!found || !kv::com::ParseGuid(text, *clsid)) {
        *clsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    return S_OK;
}

// On success the caller owns the string and frees it with CoTaskMemFree. On failure past the null
// check the output is null.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
    if (!progId)
        return E_INVALIDARG;
    *progId = nullptr;
    std::wstring text;
    if (!ReadString(HKEY_CLASSES_ROOT, ClsidKey(clsid) + L"\\ProgID", L"", text) || text.empty())
        return REGDB_E_CLASSNOTREG;
    *progId = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!*progId)
        return E_OUTOFMEMORY;
    std::wmemcpy(*progId, text.c_str(), text.size() + 1);
    return S_OK;
}

HRESULT OleRun(LPUNKNOWN object) {
    // There is no separate running state to enter, so only a null object is an error.
    return object ? S_OK : E_INVALIDARG;
}

namespace kv::com {

// Takes its own reference, so the caller may release the factory afterwards. A second factory for
// the same class is refused and the first stays. Check and insertion share one lock, so two
// threads cannot both succeed.
HRESULT RegisterClassFactory(REFCLSID clsid, IClassFactory* factory) {
    if (!factory)
        return E_INVALIDARG;
    ActivationState& state = State();
    std::lock_guard lock(state.mutex);
    for (const Registration& entry : state.registrations)
        if (entry.clsid == clsid)
            return E_INVALIDARG;
    factory->AddRef();
    state.registrations.push_back({clsid, factory});
    return S_OK;
}

HRESULT RevokeClassFactory(REFCLSID clsid) {
    IClassFactory* factory = nullptr;
    {
        ActivationState& state = State();
        std::lock_guard lock(state.mutex);
        for (auto it = state.registrations.begin(); it != state.registrations.end(); ++it)
            if (it->clsid == clsid) {
                // Copied out first, because erasing invalidates the iterator; the loop must end
                // right after it.
                factory = it->factory;
                state.registrations.erase(it);
                break;
            }
    }
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    // May destroy the factory, so it waits until the mutex is free.
    factory->Release();
    return S_OK;
}

// Writes the entries group by group. Once a write fails, ok keeps the later ones from running, and
// what was written before stays in the registry. Optional parts are skipped when their field is
// empty, zero or false. The module path must be absolute, so the entry does not depend on an
// installation folder.
HRESULT RegisterServerClass(const ServerClass& entry) {
    if (entry.modulePath.empty() || entry.modulePath[0] != L'/')
        return SELFREG_E_CLASS;
    const std::wstring key = ClsidKey(entry.clsid);
    const std::wstring clsidText = GuidToString(entry.clsid);
    bool ok =
        WriteString(HKEY_CLASSES_ROOT, key, L"", entry.description) &&
        WriteString(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"", entry.modulePath) &&
        WriteString(HKEY_CLASSES_ROOT, key + L"\\InprocServer32", L"ThreadingModel", entry.threadingModel);
    if (ok && !entry.progId.empty())
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\ProgID", L"", entry.progId) &&
             WriteString(HKEY_CLASSES_ROOT, entry.progId, L"", entry.description) &&
             WriteString(HKEY_CLASSES_ROOT, entry.progId + L"\\CLSID", L"", clsidText);
    // The version-independent name carries the class id as well as CurVer, so CLSIDFromProgID
    // finds the id without following CurVer.
    if (ok && !entry.versionIndependentProgId.empty())
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\VersionIndependentProgID", L"",
                         entry.versionIndependentProgId) &&
             WriteString(HKEY_CLASSES_ROOT, entry.versionIndependentProgId, L"", entry.description) &&
             WriteString(HKEY_CLASSES_ROOT, entry.versionIndependentProgId + L"\\CLSID", L"", clsidText) &&
             WriteString(HKEY_CLASSES_ROOT, entry.versionIndependentProgId + L"\\CurVer", L"", entry.progId);
    // Containers test whether the Control and Insertable keys exist, so an empty default value is
    // enough.
    if (ok && entry.control)
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\Control", L"", L"");
    if (ok && entry.insertable)
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\Insertable", L"", L"");
    // The status applies to the content aspect (1), as containers read it.
    if (ok && entry.miscStatus != 0)
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\MiscStatus", L"", L"0") &&
             WriteString(HKEY_CLASSES_ROOT, key + L"\\MiscStatus\\1", L"", std::to_wstring(entry.miscStatus));
    if (ok && entry.typeLib != GUID_NULL)
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\TypeLib", L"", GuidToString(entry.typeLib));
    if (ok && !entry.version.empty())
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\Version", L"", entry.version);
    // The value is the module path, a comma and the resource number, as in /opt/app/server.so,
    // 101.
    if (ok && entry.toolboxBitmap != 0)
        ok = WriteString(HKEY_CLASSES_ROOT, key + L"\\ToolboxBitmap32", L"",
                         entry.modulePath + L", " + std::to_wstring(entry.toolboxBitmap));
    return ok ? S_OK : SELFREG_E_CLASS;
}

// Results of the deletions are ignored, so a class that is partly registered or not registered at
// all still gives S_OK.
HRESULT UnregisterServerClass(const ServerClass& entry) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, ClsidKey(entry.clsid).c_str());
    // An empty subkey would stand for the root key itself, not for a class, so empty names must be
    // left out.
    if (!entry.progId.empty())
        RegDeleteTreeW(HKEY_CLASSES_ROOT, entry.progId.c_str());
    if (!entry.versionIndependentProgId.empty())
        RegDeleteTreeW(HKEY_CLASSES_ROOT, entry.versionIndependentProgId.c_str());
    return S_OK;
}

// Asks the dynamic loader which module contains the address, then resolves links and relative
// parts. If the file cannot be resolved, the loader's own name is returned; an address in no
// module gives an empty string.
std::wstring ModulePathOf(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return kv::FromUtf8(info.dli_fname);
    return kv::FromUtf8(resolved);
}

// An entry added this way is served by GetClassObject but skipped when registering and
// unregistering. In both forms of Add no reference is taken, so the factory must outlive its use
// here.
void ModuleFactories::Add(REFCLSID clsid, IClassFactory* factory) {
    entries_.push_back({clsid, factory, false, {}});
}

void ModuleFactories::Add(IClassFactory* factory, ServerClass registration) {
    // Copied ahead of the move, so the entry's own id does not depend on the moved-from
    // registration.
    CLSID clsid = registration.clsid;
    entries_.push_back({clsid, factory, true, std::move(registration)});
}

// A relative library name is placed beside the module: /opt/app/server.so with server.tlb gives
// /opt/app/server.tlb.
std::wstring ModuleFactories::TypeLibraryPath() const {
    if (typeLibrary_.empty() || typeLibrary_[0] == L'/')
        return typeLibrary_;
    std::wstring module = ModulePath();
    return module.substr(0, module.find_last_of(L'/') + 1) + typeLibrary_;
}

HRESULT ModuleFactories::RegisterServer() const {
    // Called straight from a module's export: nothing may escape.
    try {
        return RegisterAll();
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

HRESULT ModuleFactories::RegisterAll() const {
    // A module writes a few hundred values: each hive file is written once, when all are made.
    kv::registry::WriteBatch batch;
    HRESULT result = RegisterEach();
    // The batch is ended after a failure too, but its own error replaces only a success, so an
    // earlier and more exact code is kept.
    if (batch.End() != ERROR_SUCCESS && SUCCEEDED(result))
        result = SELFREG_E_CLASS;
    return result;
}

// The type library comes first, and if it fails no class is written. The first class that fails
// ends the loop.
HRESULT ModuleFactories::RegisterEach() const {
    if (!typeLibrary_.empty()) {
        ITypeLib* library = nullptr;
        std::wstring path = TypeLibraryPath();
        // REGKIND_REGISTER makes loading write the registration; the library object itself is not
        // needed afterwards.
        if (FAILED(LoadTypeLibEx(path.c_str(), REGKIND_REGISTER, &library)))
            return SELFREG_E_TYPELIB;
        library->Release();
    }
    for (const Entry& entry : entries_) {
        if (!entry.registered)
            continue;
        // A copy, since the method is const and the module path may have to be filled in.
        ServerClass registration = entry.registration;
        if (registration.modulePath.empty())
            registration.modulePath = ModulePath();
        if (FAILED(RegisterServerClass(registration)))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT ModuleFactories::UnregisterServer() const {
    try {
        UnregisterAll();
        return S_OK;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

// Removes the classes first and then the type library. A library that cannot be loaded is passed
// over, and UnregisterServer still reports success.
void ModuleFactories::UnregisterAll() const {
    kv::registry::WriteBatch batch;
    for (const Entry& entry : entries_)
        if (entry.registered)
            UnregisterServerClass(entry.registration);
    if (!typeLibrary_.empty()) {
        ITypeLib* library = nullptr;
        std::wstring path = TypeLibraryPath();
        // Loaded without registering, only to learn the id, version and locale that
        // UnRegisterTypeLib needs.
        if (SUCCEEDED(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library))) {
            TLIBATTR* attr = nullptr;
            if (SUCCEEDED(library->GetLibAttr(&attr))) {
                UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, SYS_WIN64);
                // The attribute block belongs to the library and goes back before the library is
                // released.
                library->ReleaseTLibAttr(attr);
            }
            library->Release();
        }
    }
}

// The first entry with the class id answers, since Add does not check for duplicates. The query
// itself takes the reference that the caller must release.
HRESULT ModuleFactories::GetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) const {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (const Entry& entry : entries_)
        if (entry.clsid == clsid)
            return entry.factory->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

void ResetActivationForTests() {
    std::vector<Registration> registrations;
    {
        ActivationState& state = State();
        std::lock_guard lock(state.mutex);
        // Swapped out under the lock so that the releases below run without it.
        registrations.swap(state.registrations);
        state.initCount = 0;
    }
    for (const Registration& entry : registrations)
        entry.factory->Release();
    // Comes last, because the code of a released factory may live in one of these modules. Forced,
    // so servers that still report objects are unloaded too.
    FreeServers(true);
}

} // namespace kv::com
