// Switching between the tool's resource library and the host's resources without a scope, and
// language-dependent file paths.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

/// Makes the tool application's resource library the current resource module.
void SetToolResourceHandle();
/// Makes the handle that was current when the module's first dnResLoader began current again;
/// nothing when no scope has begun.
void RestoreHostResourceHandle();
/// The tool's language folder followed by the text of string `id` of its resource library; the
/// folder alone when the library lacks the string.
CString ResourceFilePath(UINT id);
