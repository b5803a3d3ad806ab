// Per-module state: each module (a deliverable .so, a program, a test program) carries its own
// copy through the kvplatform_module stub; the process keeps a stack of current states that
// entry points switch (AFX_MANAGE_STATE and the platform's own dispatch thunks).
#pragma once

#include "platform/base/Export.h"
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

class CWinApp;
struct CRuntimeClass;

namespace kv {

struct ModuleState {
    HMODULE module = nullptr;            ///< this module, set when it is attached
    HINSTANCE resourceHandle = nullptr;  ///< where LoadString and friends look first
    CWinApp* app = nullptr;              ///< the module's application object, if any
    std::wstring appName;                ///< caption of the module's message boxes
    std::vector<CRuntimeClass*> classes; ///< run-time classes declared in this module
    bool attached = false;
    long oleLockCount = 0; ///< live automation objects and locks (AfxOleLockApp)
};

/// The current module state: the top of the process stack, or the program's own state.
ModuleState* CurrentModuleState();
/// The program's own state (the executable's stub registers it at start).
ModuleState* ProgramModuleState();
/// Makes `state` the program's own state: the executable's stub calls it with its own state, so
/// that the program's application object and resources are found outside any scope.
void SetProgramModuleState(ModuleState* state);
/// True when `address` lies in the executable rather than in a shared library.
bool IsProgramAddress(const void* address);
void PushModuleState(ModuleState* state);
void PopModuleState();

/// Makes `state` current for the lifetime of the scope.
class ModuleStateScope {
public:
    explicit ModuleStateScope(ModuleState* state) { PushModuleState(state); }
    ~ModuleStateScope() { PopModuleState(); }
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;
};

} // namespace kv

/// This module's own state (defined once per module by the kvplatform_module stub).
KV_HIDDEN kv::ModuleState* KvThisModuleState();
