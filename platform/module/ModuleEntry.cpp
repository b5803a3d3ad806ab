// The per-module stub: each module gets its own ModuleState and the entry glue the module
// table calls when the module is loaded and released.
#include "platform/base/Export.h"
#include "platform/base/ModuleState.h"

#include <cstdio>
#include <exception>

// The module's own DllMain, if it defines one. Hidden, so that a DllMain exported by a
// dependency is never taken for this module's.
extern "C" __attribute__((weak, visibility("hidden"))) BOOL DllMain(HINSTANCE instance, DWORD reason,
                                                                    LPVOID reserved);

namespace {

constexpr DWORD kProcessDetach = 0;
constexpr DWORD kProcessAttach = 1;

BOOL CallDllMain(HMODULE module, DWORD reason) {
    if (!DllMain)
        return TRUE;
    kv::ModuleStateScope scope(KvThisModuleState());
    try {
        return DllMain(module, reason, nullptr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvane: DllMain failed: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "kelvane: DllMain failed\n");
    }
    return FALSE;
}

} // namespace

kv::ModuleState* KvThisModuleState() {
    static kv::ModuleState state;
    return &state;
}

/// Called by LoadLibraryW once, when the module is first loaded.
KV_EXPORT BOOL KvModuleAttach(HMODULE module) {
    kv::ModuleState* state = KvThisModuleState();
    state->module = module;
    if (!state->resourceHandle)
        state->resourceHandle = module;
    state->attached = true;
    return CallDllMain(module, kProcessAttach);
}

/// Called by FreeLibrary on the last reference, before the module is unloaded.
KV_EXPORT void KvModuleDetach(HMODULE module) {
    CallDllMain(module, kProcessDetach);
    KvThisModuleState()->attached = false;
}
