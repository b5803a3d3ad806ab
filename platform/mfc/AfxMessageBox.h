// Message boxes of the framework and the "%1" resource texts they often show.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/DialogCodes.h"
#include "platform/base/WinTypes.h"

/// Shows `text` through the UI driver with the current application's name as caption; returns
/// the button the user (or the driver's default) chose.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
/// The same with string resource `textId` of the current module.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));

/// String resource `id` with "%1" replaced by `insert1`.
void AfxFormatString1(CString& out, UINT id, LPCWSTR insert1);
/// String resource `id` with "%1" and "%2" replaced.
void AfxFormatString2(CString& out, UINT id, LPCWSTR insert1, LPCWSTR insert2);
