/*
 * Loads string resources into a local CString and hands them on, either to the overload that calls
 * MessageBoxW or to kv::FormatInserts, whose result replaces the caller's string.
 */
#include "platform/mfc/AfxMessageBox.h"

#include "platform/base/FormatInserts.h"
#include "platform/mfc/CWinApp.h"
#include "platform/ui/UiDriver.h"

int AfxMessageBox(LPCWSTR text, UINT type, UINT helpId) {
    // The box has no owner window, and helpId is not used.
    return MessageBoxW(nullptr, text ? text : L"", AfxGetAppName(), type);
}

int AfxMessageBox(UINT textId, UINT type, UINT helpId) {
    CString text;
    text.LoadString(textId);
    return AfxMessageBox(text.GetString(), type, helpId);
}

void AfxFormatString1(CString& out, UINT id, LPCWSTR insert1) {
    CString pattern;
    pattern.LoadString(id);
    out = kv::FormatInserts(pattern, {insert1});
}

void AfxFormatString2(CString& out, UINT id, LPCWSTR insert1, LPCWSTR insert2) {
    CString pattern;
    pattern.LoadString(id);
    out = kv::FormatInserts(pattern, {insert1, insert2});
}
