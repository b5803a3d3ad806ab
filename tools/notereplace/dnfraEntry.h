// The work behind NoteReplace's exports: start-up, the Find/Replace command, its enable
// states and the automation object.
#pragma once

#include "platform/mfc/Afx.h"

int dnfraInitUserDLL3(IDispatch* application);
void dnfraOnFRAnnot();
int dnfraUpdateMenuState();
int dnfraUpdateButtonState();
HRESULT dnfraGetToolObject(IDispatch* application, IDispatch** object);
