// What every page tool's module does around its own entries: the extension module that keeps the
// tool's resources on the search chain while the module is loaded, and the guards that keep an
// exception of a command, an enable state or the automation object from reaching the host.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"

/// The tool module's DllMain: on attach the extension module starts and joins the resource
/// chain (FALSE without a module handle); on detach `shutdown` (the tool's own, may be null) runs
/// first, then the extension module ends. TRUE otherwise.
BOOL dnToolModuleMain(HINSTANCE instance, DWORD reason, void (*shutdown)());

/// Runs a command entry; a command that throws leaves the host as it was.
void dnRunToolCommand(void (*command)());
/// An enable-state entry's answer; 0 (not available) when it throws.
int dnToolEnableState(int (*state)());
/// The automation object entry's answer; `onFault` when it throws.
HRESULT dnToolObject(HRESULT (*getObject)(IDispatch*, IDispatch**), IDispatch* application,
                     IDispatch** object, HRESULT onFault);
