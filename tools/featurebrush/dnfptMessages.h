// What Feature Paint tells the user goes through the host application's message call.
#pragma once

#include "platform/mfc/Afx.h"

/// String `id` of the tool's language resource library; empty when it is missing.
CString dnfptLoadToolString(UINT id);
/// Shows string `stringId` of the language resource library through the host.
void dnfptShowMessage(int stringId);
/// Shows `text` through the host (icon 2, buttons 2); the answer is not looked at.
void dnfptShowText(CString text);
