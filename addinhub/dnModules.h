// The loader's module table at work: tool libraries loaded for their commands (directly or
// through the host), the list of what the loader loaded itself, and the probes of loaded modules.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace dnldr {

/// The module's full path: the loader folder and the module's file name.
CString ModulePath(int index);
/// -1 no file, 2 already on the loaded-libraries list, 0 otherwise (loaded and started through
/// its InitUserDLL3, or not loadable).
int LoadToolLibrary(int index);
/// -1 no file, else the host's LoadAddIn status; 0 and 2 put the module on the list.
int LoadLibraryThroughHost(int index);
/// Frees a library the loader loaded itself and takes it off the list; always -1.
int UnloadToolLibrary(int index);
/// -1 no file, else the host's UnloadAddIn status.
int UnloadLibraryThroughHost(int index);
/// The module already loaded in the process under the module's name, or null; never loads.
HMODULE FindLoadedModule(int index);
/// The answer of a loaded module's HasAutomationObject export, or 0.
int ProbeAutomationObject(int index);
/// Whether `index` is on the loaded-libraries list.
bool IsListed(int index);
/// The loaded-libraries list text ("3,7,").
const CString& LoadedLibraries();
/// Releases the libraries at shutdown: 3, 7, 8, 9 by the loader, 11 through the host.
void ReleaseToolLibraries();
/// Forgets the list (tests).
void ResetLoadedLibrariesForTests();

} // namespace dnldr
