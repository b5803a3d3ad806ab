/*
 * Implements the Windows module calls over dlopen, with one table of rows behind integer tokens
 * that serve as handles. A name is first mapped to a Linux file name, then looked for among the
 * loaded rows, the built-ins and the search folders. What is found becomes a row, and a code
 * module also has its attach function run before the handle is returned. Libraries the loader
 * brought in by itself are adopted as pinned rows, so they can be found by name too. The
 * handle-based calls hold one recursive lock while they use the table, because attach and detach
 * functions run inside it and may call back in.
 */
#include "platform/win32/Module.h"

#include "platform/base/LastError.h"
#include "platform/base/NoCase.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Program is the running executable, Code a dlopened library, Resource a folder without code,
// Record a registered name and path, and Builtin a list of exports held in memory. Program, Code
// and adopted rows have a library handle; the other kinds leave it null.
enum class ModuleKind { Program, Code, Resource, Record, Builtin };

/// One row of the module table.
struct ModuleRecord {
    // The default matters: AdoptDependencies and OpenCode fill in a row without setting the kind.
    ModuleKind kind = ModuleKind::Code;
    std::string path;  ///< absolute: the .so, the resource folder, the recorded path, the program
    std::wstring name; ///< a recorded module's own name (mapped), matched by GetModuleHandleW
    // The dlopen handle, one loader reference owned by this row. FreeLibrary gives it back with
    // dlclose after the row is erased.
    void* library = nullptr;
    // The loader's own entry for the library, compared by address to tell the module's symbols
    // from those of its dependencies.
    void* linkMap = nullptr;
    // Counts successful loads, starting with the one that made the row. Zero means that the detach
    // is running.
    int references = 1;
    // Set just before the attach function is called and cleared just before the detach function,
    // so one attach is followed by at most one detach.
    bool attached = false;
    bool pinned = false; ///< loaded as another module's dependency: never unloaded by FreeLibrary
    std::vector<kv::BuiltinExport> exports; ///< a built-in pseudo-module's exports
};

using AttachFunction = BOOL (*)(HMODULE);
using DetachFunction = void (*)(HMODULE);

// Token 0 is kept free because a null handle means the program in most calls; Find turns null into
// this token.
constexpr uintptr_t kProgramToken = 1;

struct ModuleTable {
    // Being a std::map, it keeps a row at the same address while other rows come and go, so a
    // ModuleRecord pointer survives nested loads until its own row is erased.
    std::map<uintptr_t, ModuleRecord> modules;
    // Counts up and is not rewound on unload, so the token of a released module finds no row
    // instead of reaching a newer module.
    uintptr_t nextToken = kProgramToken + 1;
    // Empty when no extra folder is set; LookIn skips an empty folder, so the search list needs no
    // special case.
    std::string dllDirectory;
    std::set<std::string> foreign; ///< loaded libraries already found not to be modules
    std::map<std::string, std::vector<kv::BuiltinExport>> builtins; ///< by mapped file name, lower case
    // Makes the adoption of libraries linked into the program a one-time step.
    bool startupAdopted = false;
};

// Recursive because an attach or detach function runs with the lock held and may itself load, look
// up or release modules on the same thread.
std::recursive_mutex& Lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

// Resolves links and dots, so two spellings of one file compare equal as strings in FindLoaded.
// Empty when the path does not exist or cannot be resolved. With a null buffer realpath allocates
// the result, which has to be freed here.
std::string RealPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// "/app/Sample.so" gives "/app", "/Sample.so" gives "/", and a name without a slash gives an empty
// string.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ProgramPath() {
    return RealPath("/proc/self/exe");
}

// Builds the table on first use with the program as its first row. The initializer must not call
// anything that comes back to Table(), since the static is still being constructed.
ModuleTable& Table() {
    static ModuleTable table = [] {
        ModuleTable t;
        ModuleRecord program;
        program.kind = ModuleKind::Program;
        program.path = ProgramPath();
        // A null name gives a handle for the main program. Its link map is the head of the
        // loader's list, which AdoptDependencies walks.
        program.library = dlopen(nullptr, RTLD_NOW);
        if (program.library)
            dlinfo(program.library, RTLD_DI_LINKMAP, &program.linkMap);
        program.pinned = true;
        t.modules[kProgramToken] = std::move(program);
        return t;
    }();
    return table;
}

// Null stands for the program here. Callers that must not treat null that way, such as
// FreeLibrary, test for it first. An unknown or released token gives nullptr.
ModuleRecord* Find(HMODULE module) {
    auto& modules = Table().modules;
    auto it = modules.find(module ? reinterpret_cast<uintptr_t>(module) : kProgramToken);
    return it == modules.end() ? nullptr : &it->second;
}

// Compares addresses, not contents, so the argument must be a reference to the row inside the
// table; a copy would give nullptr.
HMODULE TokenOf(const ModuleRecord& record) {
    for (auto& [token, row] : Table().modules)
        if (&row == &record)
            return reinterpret_cast<HMODULE>(token);
    return nullptr;
}

// Takes over the row and hands out the next token. It does not attach anything; OpenCode and
// AdoptDependencies do that afterwards, through the row's final address.
HMODULE Add(ModuleRecord record) {
    ModuleTable& table = Table();
    uintptr_t token = table.nextToken++;
    table.modules[token] = std::move(record);
    return reinterpret_cast<HMODULE>(token);
}

/// A Windows module name split into its folder (may be empty) and the file name it maps to:
/// ".dll"/".ocx" become ".so", ".exe" is dropped, a name without extension is a ".dll".
struct MappedName {
    std::string folder;
    std::string file; ///< e.g. "Sample.so"
    std::string stem; ///< e.g. "Sample": also the name of a resource module's folder
};

// "bin\Sample.dll" gives folder "bin", stem "Sample" and file "Sample.so"; "Sample" gives the same
// file through the added ".dll"; "Sample.exe" and "Sample." both give "Sample". Another extension
// stays, so "Sample.v2" keeps its file name while its stem is "Sample". On false the folder may
// already have been filled in.
bool MapName(const std::wstring& windowsName, MappedName& mapped) {
    std::string name = kv::ToUtf8(windowsName);
    for (char& c : name)
        if (c == '\\')
            c = '/';
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        mapped.folder = slash == 0 ? "/" : name.substr(0, slash);
        name = name.substr(slash + 1);
    }
    if (!name.empty() && name.back() == '.')
        name.pop_back(); // a trailing dot means "no extension", as on Windows
    else if (name.find('.') == std::string::npos)
        name += ".dll";
    // "." has lost its dot by now and is empty, and ".." has become "."; neither can name a
    // module.
    if (name.empty() || name == "." || name == "..")
        return false;
    size_t dot = name.rfind('.');
    std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (kv::CompareNoCase(ext, std::string_view(".dll")) == 0 ||
        kv::CompareNoCase(ext, std::string_view(".ocx")) == 0)
        ext = ".so";
    else if (kv::CompareNoCase(ext, std::string_view(".exe")) == 0)
        ext.clear();
    // Catches ".dll", and also a name that ended in a slash: its empty last part was given ".dll"
    // above.
    if (stem.empty())
        return false;
    mapped.stem = stem;
    mapped.file = stem + ext;
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

/// The entry of `folder` named `name` without case, preferring the exact spelling.
std::string FindEntry(const std::string& folder, const std::string& name) {
    // The result is used as a full path by LookIn, and is empty when nothing matches.
    std::wstring found = kv::fs::FindNoCase(kv::FromUtf8(folder), kv::FromUtf8(name));
    return kv::ToUtf8(found);
}

/// What a mapped name denotes in one folder: the module file, else a resource folder.
bool LookIn(const std::string& folder, const MappedName& mapped, ModuleKind& kind, std::string& path) {
    // The search list may hold an empty or missing folder, for instance when no DLL directory is
    // set.
    if (folder.empty() || !IsFolder(folder))
        return false;
    std::string file = FindEntry(folder, mapped.file);
    if (!file.empty() && IsFile(file)) {
        kind = ModuleKind::Code;
        // Stored resolved, because FindLoaded compares paths exactly.
        path = RealPath(file);
        return !path.empty();
    }
    std::string data = FindEntry(folder, mapped.stem);
    if (!data.empty() && IsFolder(data)) {
        kind = ModuleKind::Resource;
        path = RealPath(data);
        return !path.empty();
    }
    return false;
}

/// The folder of the module whose code holds `address` (the program's for the program).
std::string FolderOfCaller(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    // The main program's link map has an empty name, so a caller inside it falls through to the
    // program's folder, as does an address that belongs to no loaded object.
    if (address && dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) && map &&
        map->l_name && map->l_name[0] == '/')
        return FolderOf(RealPath(map->l_name));
    return FolderOf(ProgramPath());
}

/// True when `address` lies in the object loaded as `linkMap`.
bool IsInside(const void* address, void* linkMap) {
    Dl_info info{};
    void* map = nullptr;
    return address && dladdr1(address, &info, &map, RTLD_DL_LINKMAP) && map == linkMap;
}

/// A symbol defined by the module itself, not by one of its dependencies.
void* OwnSymbol(const ModuleRecord& record, const char* name) {
    if (!record.library)
        return nullptr;
    // dlsym on a handle also searches the library's dependencies. Without the check that follows,
    // a module lacking KvModuleAttach would run that of a library it links to.
    void* address = dlsym(record.library, name);
    return IsInside(address, record.linkMap) ? address : nullptr;
}

// Expects a path resolved as RealPath does. Bare records are passed over because their path names
// no loaded code.
ModuleRecord* FindLoaded(const std::string& path) {
    for (auto& [token, record] : Table().modules)
        if (record.kind != ModuleKind::Record && record.path == path)
            return &record;
    return nullptr;
}

/// A loaded module (not a bare record) whose file or folder name matches without case.
ModuleRecord* FindLoadedByName(const MappedName& mapped) {
    for (auto& [token, record] : Table().modules) {
        std::string base = BaseOf(record.path);
        // A resource module's path ends in a folder named by the stem, while a code module's ends
        // in the mapped file name.
        const std::string& wanted = record.kind == ModuleKind::Resource ? mapped.stem : mapped.file;
        if (record.kind != ModuleKind::Record && kv::CompareNoCase(base, wanted) == 0)
            return &record;
    }
    return nullptr;
}

// A module without the attach function counts as attached successfully. The flag is set before the
// call, so that OpenCode can run the detach even after the attach has refused.
bool Attach(ModuleRecord& record, HMODULE handle) {
    auto attach = reinterpret_cast<AttachFunction>(OwnSymbol(record, "KvModuleAttach"));
    record.attached = true;
    return !attach || attach(handle);
}

void Detach(ModuleRecord& record, HMODULE handle) {
    if (!record.attached)
        return;
    // Cleared first, so a detach function that leads back here does not run a second time.
    record.attached = false;
    if (auto detach = reinterpret_cast<DetachFunction>(OwnSymbol(record, "KvModuleDetach")))
        detach(handle);
}

// Changes only A to Z, whatever the locale. Registration and lookup both pass through it, which is
// what makes the keys of the built-in map agree.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

FARPROC BuiltinExportOf(const ModuleRecord& record, LPCSTR name) {
    for (const kv::BuiltinExport& entry : record.exports) {
        // A name below 0x10000 is an ordinal, not a pointer, and must not reach strcmp. Ordinal 0
        // marks an export found by name only, so it matches no request by number.
        const bool match = IS_INTRESOURCE(name)
                               ? entry.ordinal != 0 && entry.ordinal == reinterpret_cast<uintptr_t>(name)
                               : std::strcmp(entry.name, name) == 0;
        if (match)
            return entry.address;
    }
    return nullptr;
}

/// Modules that came in as dependencies of a newly opened one (our modules carry the entry
/// glue) join the table, pinned, and are attached before it, deepest first.
void AdoptDependencies(void* exceptLinkMap) {
    std::vector<std::string> found;
    for (link_map* map = static_cast<link_map*>(Table().modules[kProgramToken].linkMap); map;
         map = map->l_next) {
        // The module being opened is already in the loader's list but not yet in the table;
        // skipping it keeps it from being pinned as a dependency. Entries without an absolute
        // path, such as the program itself, are skipped too.
        if (map == exceptLinkMap || !map->l_name || map->l_name[0] != '/')
            continue;
        std::string path = RealPath(map->l_name);
        if (!path.empty() && !FindLoaded(path) && !Table().foreign.count(path))
            found.push_back(path);
    }
    // The loader's list has a library ahead of the dependencies it pulled in, so walking it
    // backwards attaches those first.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // RTLD_NOLOAD only takes a reference to a library already in the process and gives null if
        // it has gone. For an adopted module that reference stays with the row and keeps it
        // loaded.
        void* library = dlopen(it->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (!library)
            continue;
        ModuleRecord record;
        record.path = *it;
        record.library = library;
        dlinfo(library, RTLD_DI_LINKMAP, &record.linkMap);
        if (!OwnSymbol(record, "KvModuleAttach")) {
            // Remembering system and other plain libraries spares them the dlopen and symbol check
            // on later loads.
            Table().foreign.insert(*it);
            dlclose(library);
            continue;
        }
        record.pinned = true;
        HMODULE handle = Add(std::move(record));
        Attach(*Find(handle), handle);
    }
}

/// Modules the program was linked with are in the process before any LoadLibraryW: they join
/// the table (and are attached) the first time a module is looked up by name.
void AdoptStartupModules() {
    ModuleTable& table = Table();
    if (table.startupAdopted)
        return;
    // Set before adopting, because an attach function run below may look up a module and come back
    // here.
    table.startupAdopted = true;
    AdoptDependencies(nullptr);
}

HMODULE OpenCode(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // The file exists but cannot be loaded (a missing dependency or symbol): say why, as
        // nothing else will.
        const char* why = dlerror();
        std::fprintf(stderr, "kelvane: cannot load the module %s: %s\n", path.c_str(),
                     why ? why : "unknown error");
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ModuleRecord record;
    record.path = path;
    record.library = library;
    dlinfo(library, RTLD_DI_LINKMAP, &record.linkMap);
    // Dependencies are adopted and attached before this module gets its row, so its attach
    // function can rely on them.
    AdoptDependencies(record.linkMap);
    HMODULE handle = Add(std::move(record));
    if (!Attach(*Find(handle), handle)) {
        // A refused attach is undone in the order FreeLibrary uses: detach, drop the row, close
        // the library. Dependencies adopted on the way stay in the table, pinned.
        Detach(*Find(handle), handle);
        Table().modules.erase(reinterpret_cast<uintptr_t>(handle));
        dlclose(library);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

HMODULE Load(LPCWSTR name, DWORD flags, const void* caller) {
    MappedName mapped;
    if (!name || !MapName(name, mapped)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard guard(Lock());
    AdoptStartupModules();
    ModuleTable& table = Table();
    // Any one of these three flags asks for resources without running code.
    bool dataOnly = flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE |
                             LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    std::vector<std::string> folders;
    std::string callerFolder = FolderOfCaller(caller);
    std::string installation = kv::ToUtf8(kv::InstallationFolder());
    // An absolute folder is the one place searched; the caller's and installation folders play no
    // part.
    if (!mapped.folder.empty() && mapped.folder.front() == '/') {
        folders.push_back(mapped.folder);
    } else if (!mapped.folder.empty()) {
        // A relative path is taken from the trusted folders, never from the current directory.
        folders.push_back(callerFolder + "/" + mapped.folder);
        folders.push_back(installation + "/" + mapped.folder);
    } else {
        // Reuse by name alone is for bare names. A name with a folder is first resolved to a file,
        // then compared by full path further down.
        if (ModuleRecord* loaded = FindLoadedByName(mapped); loaded && !dataOnly) {
            ++loaded->references;
            SetLastError(ERROR_SUCCESS);
            return TokenOf(*loaded);
        }
        // Built-ins come before any file on disk. Later loads of the same bare name find this row
        // by its path's file name and only add a reference.
        if (auto builtin = table.builtins.find(LowerAscii(mapped.file)); builtin != table.builtins.end()) {
            ModuleRecord record;
            record.kind = ModuleKind::Builtin;
            record.path = installation + "/" + mapped.file;
            record.exports = builtin->second;
            SetLastError(ERROR_SUCCESS);
            return Add(std::move(record));
        }
        folders = {callerFolder, installation, table.dllDirectory};
    }
    ModuleKind kind = ModuleKind::Code;
    std::string path;
    bool found = false;
    // The first folder holding either form wins, so a resource folder beside the caller is taken
    // before a code file in the installation folder.
    for (const std::string& folder : folders)
        if ((found = LookIn(folder, mapped, kind, path)))
            break;
    if (!found) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (kind == ModuleKind::Code && dataOnly) {
        // As data only, a code module stands for its resources beside it.
        kind = ModuleKind::Resource;
        // "/app/Sample.so" asked for as "Sample.dll" becomes "/app/Sample.res", with nothing
        // opened by dlopen.
        path = FolderOf(path) + "/" + mapped.stem + ".res";
    }
    // The kind must agree as well: a built-in's path is made up from the installation folder and
    // may equal that of a real file.
    if (ModuleRecord* loaded = FindLoaded(path); loaded && (loaded->kind == kind)) {
        ++loaded->references;
        SetLastError(ERROR_SUCCESS);
        return TokenOf(*loaded);
    }
    HMODULE handle = nullptr;
    if (kind == ModuleKind::Resource) {
        ModuleRecord record;
        record.kind = ModuleKind::Resource;
        record.path = path;
        handle = Add(std::move(record));
    } else {
        handle = OpenCode(path);
    }
    if (handle)
        SetLastError(ERROR_SUCCESS);
    return handle;
}

// For a code module in "/app/Sample.so" this gives "/app/Sample.res"; for the program "/app/Tool"
// it gives "/app/Tool.res". It does not check that the folder exists.
std::wstring ResourceFolderOf(const ModuleRecord& record) {
    if (record.kind == ModuleKind::Resource)
        return kv::FromUtf8(record.path);
    std::string base = BaseOf(record.path);
    if (base.size() > 3 && base.ends_with(".so"))
        base.resize(base.size() - 3);
    return kv::FromUtf8(FolderOf(record.path) + "/" + base + ".res");
}

} // namespace

// Must stay out of line: the return address tells Load which module is calling, and so which
// folder to search first. Inlined, it would be the address of a caller further out.
__attribute__((noinline)) HMODULE LoadLibraryW(LPCWSTR name) {
    return Load(name, 0, __builtin_return_address(0));
}

__attribute__((noinline)) HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags) {
    return Load(name, flags, __builtin_return_address(0));
}

// Null is refused here, although other calls take it for the program.
BOOL FreeLibrary(HMODULE module) {
    std::lock_guard guard(Lock());
    ModuleRecord* record = module ? Find(module) : nullptr;
    if (!record) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    // A module already on its way out (a release from inside its own detach) is left alone.
    if (record->kind == ModuleKind::Program || record->references <= 0)
        return TRUE;
    if (--record->references > 0 || record->pinned) {
        // Puts a pinned row back to 1 when its count reaches 0, so extra releases cannot bring it
        // down. An unpinned row at 3 simply stays at the 2 just computed.
        record->references = std::max(record->references, record->pinned ? 1 : 0);
        return TRUE;
    }
    Detach(*record, module);
    // Copied out because erasing the row destroys it. The row goes before dlclose, so destructors
    // run by the unload no longer find the module in the table.
    void* library = record->library;
    Table().modules.erase(reinterpret_cast<uintptr_t>(module));
    if (library)
        dlclose(library);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    std::lock_guard guard(Lock());
    ModuleRecord* record = Find(module);
    if (!record) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = nullptr;
    // Tested before IS_INTRESOURCE, which would take a null name for ordinal 0.
    if (!name) {
        address = nullptr;
    } else if (record->kind == ModuleKind::Builtin) {
        address = reinterpret_cast<void*>(BuiltinExportOf(*record, name));
    } else if (IS_INTRESOURCE(name)) {
        // Ordinal 12 is looked up as the symbol "KvOrdinal_12", the row that KV_EXPORT_ORDINAL(12,
        // ...) emits; the export is the address inside that row, not the row itself.
        std::string row = "KvOrdinal_" + std::to_string(reinterpret_cast<uintptr_t>(name));
        if (auto* entry = static_cast<const KvOrdinalEntry*>(OwnSymbol(*record, row.c_str())))
            address = const_cast<void*>(entry->address);
    } else {
        address = OwnSymbol(*record, name);
    }
    if (!address) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return reinterpret_cast<FARPROC>(address);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    std::lock_guard guard(Lock());
    if (!name) {
        Table();
        SetLastError(ERROR_SUCCESS);
        return reinterpret_cast<HMODULE>(kProgramToken);
    }
    AdoptStartupModules();
    MappedName mapped;
    if (MapName(name, mapped)) {
        // Rows come in token order, so the program is tried first and, among equal names, the
        // module added earliest wins.
        for (auto& [token, record] : Table().modules) {
            // A record answers to its registered name, a loaded module to its file or folder name;
            // a name with a folder must also name the module's folder.
            MappedName own;
            std::string base = BaseOf(record.path);
            if (record.kind == ModuleKind::Record && MapName(record.name, own))
                base = own.file;
            const std::string& wanted = record.kind == ModuleKind::Resource ? mapped.stem : mapped.file;
            bool match = kv::CompareNoCase(base, wanted) == 0 &&
                         (mapped.folder.empty() || FolderOf(record.path) == mapped.folder ||
                          FolderOf(record.path) == RealPath(mapped.folder));
            if (match) {
                SetLastError(ERROR_SUCCESS);
                return reinterpret_cast<HMODULE>(token);
            }
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
    std::wstring path;
    {
        std::lock_guard guard(Lock());
        ModuleRecord* record = Find(module);
        if (!record) {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
        path = kv::FromUtf8(record->path);
    }
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The size counts characters including the terminator. A path of 10 characters fits in 11 and
    // returns 10; with 10 it is cut to 9 plus the terminator and returns 10, so the last error is
    // what tells the two apart.
    if (path.size() < size) {
        std::memcpy(fileName, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        SetLastError(ERROR_SUCCESS);
        return DWORD(path.size());
    }
    std::memcpy(fileName, path.data(), (size - 1) * sizeof(wchar_t));
    fileName[size - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

BOOL SetDllDirectoryW(LPCWSTR folder) {
    std::lock_guard guard(Lock());
    // The folder is stored without checking that it exists; LookIn tests it at each search.
    Table().dllDirectory = folder && *folder ? kv::ToUtf8(folder) : std::string();
    for (char& c : Table().dllDirectory)
        if (c == '\\')
            c = '/';
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace kv {

std::wstring InstallationFolder() {
    return FromUtf8(FolderOf(ProgramPath()));
}

std::wstring ModuleResourceFolder(HMODULE module) {
    std::lock_guard guard(Lock());
    ModuleRecord* record = Find(module);
    return record ? ResourceFolderOf(*record) : std::wstring();
}

bool IsResourceModule(HMODULE module) {
    std::lock_guard guard(Lock());
    ModuleRecord* record = module ? Find(module) : nullptr;
    return record && record->kind == ModuleKind::Resource;
}

bool RegisterBuiltinModule(const std::wstring& name, std::vector<BuiltinExport> exports) {
    MappedName mapped;
    // A built-in answers to bare names, so a name with a folder is refused.
    if (!MapName(name, mapped) || !mapped.folder.empty())
        return false;
    std::lock_guard guard(Lock());
    // emplace keeps the first registration of a name and reports false for a second. The exports
    // hold plain pointers to their names, so those strings must outlive the table.
    return Table().builtins.emplace(LowerAscii(mapped.file), std::move(exports)).second;
}

HMODULE RegisterModuleRecord(const std::wstring& name, const std::wstring& path) {
    MappedName mapped;
    if (!MapName(name, mapped))
        return nullptr;
    std::lock_guard guard(Lock());
    ModuleRecord record;
    record.kind = ModuleKind::Record;
    record.name = name;
    record.path = ToUtf8(path);
    // Each call adds a row, even for a name already registered; GetModuleHandleW then returns the
    // earlier one.
    return Add(std::move(record));
}

} // namespace kv
