// The module table: loading modules by their Windows names over dlopen, exports by name and by
// ordinal, module handles and file names, and the DllMain attach/detach entry.
//
// ".dll"/".ocx" names map to "<Base>.so" and ".exe" names to "<Base>"; a name without an
// extension gets ".dll" first; base names compare without case. Bare names are found in the
// caller's folder, then the installation folder, then the folder set with SetDllDirectoryW,
// never in the current directory. When no such file exists but a folder of the same base name
// does, the name loads as a data-only resource module. Handles are table tokens, never
// dlopen handles; a released handle is detected as stale.
#pragma once

#include "platform/base/Export.h"
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

// DllMain reasons.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// LoadLibraryExW flags.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE 0x00000040

#ifndef ERROR_DLL_INIT_FAILED
#define ERROR_DLL_INIT_FAILED 1114L
#endif

/// A module's optional entry point; the module stub calls it on attach and detach.
extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

/// Loads a module (or adds a reference to a loaded one); NULL and ERROR_MOD_NOT_FOUND when
/// it cannot be found, without any message.
HMODULE LoadLibraryW(LPCWSTR name);
/// As LoadLibraryW; LOAD_LIBRARY_AS_DATAFILE and LOAD_LIBRARY_AS_IMAGE_RESOURCE load a code
/// module as data only (its resources, no code run).
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags);
/// Drops a reference; the last one runs the module's detach, then unloads it.
BOOL FreeLibrary(HMODULE module);
/// An export of the module by name, or by ordinal when `name` is a value below 0x10000.
/// Symbols that only a dependency of the module defines are not the module's exports.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
/// The handle of a loaded module (no reference added, nothing loaded); NULL = the program.
HMODULE GetModuleHandleW(LPCWSTR name);
/// The absolute path of a module (the program for NULL) truncated to `size` characters with
/// the terminator, as Windows does (ERROR_INSUFFICIENT_BUFFER when truncated).
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
/// Sets the extra folder searched for bare names; NULL or "" removes it.
BOOL SetDllDirectoryW(LPCWSTR folder);

/// One row of a module's ordinal table, exported by KV_EXPORT_ORDINAL.
struct KvOrdinalEntry {
    unsigned ordinal;
    const char* name;
    const void* address;
};

/// Declares `function` (defined in this module) as the export with ordinal `n`; each use emits
/// one exported row named after the ordinal, so a duplicate ordinal fails to link.
#define KV_EXPORT_ORDINAL(n, function)                                                                       \
    extern "C" __attribute__((visibility("default"), used))                                                  \
    const KvOrdinalEntry KvOrdinal_##n = {n, #function, reinterpret_cast<const void*>(&function)}

namespace kv {

/// The folder of the running program, without a trailing separator.
std::wstring InstallationFolder();
/// The data folder of a resource module, or "<dir>/<Base>.res" beside a code module;
/// empty for an unknown handle.
std::wstring ModuleResourceFolder(HMODULE module);
/// True for a module loaded as data only.
bool IsResourceModule(HMODULE module);
/// One export of a built-in pseudo-module.
struct BuiltinExport {
    const char* name;
    unsigned ordinal; ///< 0: by name only
    FARPROC address;
};
/// Makes `name` (e.g. "hhctrl.ocx") a built-in pseudo-module of the platform: LoadLibraryW of a
/// bare name that maps to the same file loads it without any file, GetProcAddress answers its
/// exports by name or ordinal, FreeLibrary counts its references. Its file name is
/// "<installation>/<mapped name>". False when the name is not a module name or already built in.
bool RegisterBuiltinModule(const std::wstring& name, std::vector<BuiltinExport> exports);

/// Registers a module that has no code (name to path), so that GetModuleHandleW(name) and
/// GetModuleFileNameW find it; FreeLibrary removes it. Used by tests that need a loader folder.
HMODULE RegisterModuleRecord(const std::wstring& name, const std::wstring& path);

} // namespace kv
