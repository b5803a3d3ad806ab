// What the library's exports do, callable without loading the library (the tests drive them so).
#pragma once

#include "platform/mfc/Afx.h"

/// 0 once the application was made and started (whatever the start answered); -1 when making it
/// threw.
int dntckInitUserDLL3(IDispatch* application);
/// The Thickness Analysis command: opens the analysis session on the active part.
void dntckOnThickCheck();
/// 1 when the command is available: an editable part with a solid body, no tool running.
int dntckUpdateButtonState();
/// The same checks without the part test.
int dntckUpdateMenuState();
/// Writes the analysis and report settings with their defaults; 0.
HRESULT dntckRegisterServer();
/// The automation object for `application`, making and starting the application when needed.
HRESULT dntckGetToolObject(IDispatch* application, IDispatch** object);
/// 1 while the automation object exists, that is while a client holds it; else 0.
int dntckHasAutomationObject();
/// The automation object's dispatch interface with a reference for the caller, made on first
/// use; null when it cannot be made. The first client takes over the reference the object is
/// born with: the object goes with its last client, whose release closes the session.
IDispatch* dntckGetAutomationDispatch();
