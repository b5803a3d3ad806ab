// A small module for the module-table tests: exports by name and by ordinal, a DllMain that
// counts attach and detach in environment variables (they outlive the unloaded module), and a
// call into its dependency so that the dependency stays linked.
#include "platform/base/Export.h"
#include "platform/base/ModuleState.h"
#include "platform/win32/Module.h"

#include <cstdlib>
#include <string>

KV_EXPORT int DependencyOnly();

namespace {

void Bump(const char* name) {
    const char* value = std::getenv(name);
    int count = value ? std::atoi(value) : 0;
    setenv(name, std::to_string(count + 1).c_str(), 1);
}

} // namespace

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH)
        Bump("KV_SAMPLE_ATTACHES");
    else if (reason == DLL_PROCESS_DETACH)
        Bump("KV_SAMPLE_DETACHES");
    return TRUE;
}

KV_EXPORT int InitUserDLL3() {
    return 42 + DependencyOnly() - 7;
}

/// The handle the entry glue gave this module's own state.
KV_EXPORT HMODULE SampleOwnHandle() {
    return KvThisModuleState()->module;
}

KV_EXPORT int GetAdmin() {
    return 3;
}

KV_EXPORT int GetToolObject1() {
    return 1;
}

KV_EXPORT_ORDINAL(3, GetAdmin);
KV_EXPORT_ORDINAL(1, GetToolObject1);
