// The per-module stub: each module gets its own ModuleState.
#include "platform/base/ModuleState.h"

kv::ModuleState* KvThisModuleState() {
    static kv::ModuleState state;
    return &state;
}
