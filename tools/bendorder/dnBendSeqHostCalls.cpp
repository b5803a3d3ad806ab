/*
 * Turns answers of the host and the file system into plain values, so that callers need no null
 * checks of their own: a null document, a missing configuration or a text the host did not fill
 * all come back as an empty string.
 */
#include "tools/bendorder/dnBendSeqHostCalls.h"

#include "host/api/IConfiguration.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"

bool dnBendSeqFileExists(const CString& path) {
    if (path.IsEmpty())
        return false;
    // A folder has attributes too, so finding some is not enough: the directory bit must also be
    // clear.
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString dnBendSeqDocTitle(IModelDoc2* doc) {
    _bstr_t title;
    if (doc)
        doc->GetTitle(title.GetAddress());
    // A _bstr_t that was not filled converts to a null pointer, which becomes an empty text here.
    return CString(static_cast<const wchar_t*>(title) ? static_cast<const wchar_t*>(title) : L"");
}

CString dnBendSeqDocPath(IModelDoc2* doc) {
    _bstr_t path;
    if (doc)
        doc->GetPathName(path.GetAddress());
    return CString(static_cast<const wchar_t*>(path) ? static_cast<const wchar_t*>(path) : L"");
}

CString dnBendSeqActiveConfigurationName(IModelDoc2* doc) {
    if (!doc)
        return CString();
    kv::ComPtr<IConfiguration> configuration;
    doc->GetActiveConfiguration(configuration.GetAddressOf());
    _bstr_t name;
    if (configuration)
        configuration->get_Name(name.GetAddress());
    return CString(static_cast<const wchar_t*>(name) ? static_cast<const wchar_t*>(name) : L"");
}

void dnBendSeqShowConfiguration(IModelDoc2* doc, const CString& name) {
    if (!doc)
        return;
    VARIANT_BOOL shown = VARIANT_FALSE;
    doc->ShowConfiguration(_bstr_t(name.GetString()), &shown);
}
