// The debug mode of a run: a marker file in the diagnostics folder turns it on and says what the
// run's tables hold; the tables are written beside it.
#pragma once

#include "platform/base/CString.h"

class dntckRunController;

/// The diagnostics folder below the Kelvane home: where the marker file is looked for and the
/// debug tables go (never beside the user's document).
CString dntckGetDiagnosticsFolder();
/// True when the marker file "debug.tkz" exists.
bool dntckIsDebugMode();
/// Line `n` (from 1) of the marker file; empty when it has fewer lines.
CString dntckReadMarkerLine(int n);
/// Debug mode and line 2 is "detail", in any case.
bool dntckIsDetailWanted();
/// Debug mode and line 3 is "Show_Debug_UI", in any case.
bool dntckIsDebugUiWanted();
/// The debug file for the document titled `title` with `extension` (".tck", ".tckf"); empty
/// outside debug mode.
CString dntckGetDebugFilePath(const CString& title, const CString& extension);
/// Writes the ".tck" and ".tckf" tables of a finished run of the active session; nothing outside
/// debug mode or without a library body.
void dntckWriteRunFile(const dntckRunController& controller);
