// What the library's exports do, callable without loading the library (the tests drive them so).
#pragma once

#include "platform/mfc/Afx.h"

/// 0 once the application was made and started (whatever the start answered); -1 when making it
/// threw.
int dngckInitUserDLL3(IDispatch* application);
/// The Geometry Analysis command: from the active part to its results page.
void dngckOnGeomCheck();
/// 1 when the command is available: an editable part with bodies, no tool running.
int dngckUpdateButtonState();
/// The same checks without the part test.
int dngckUpdateMenuState();
/// Writes "ToolVersion" and the report settings with their defaults; 0.
HRESULT dngckRegisterServer();
/// The automation object for `application`, making and starting the application when needed.
HRESULT dngckGetToolObject(IDispatch* application, IDispatch** object);
