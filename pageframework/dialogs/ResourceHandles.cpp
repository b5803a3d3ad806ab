/*
 * Points the current resource handle at the tool's library or back at the host's, and builds file
 * paths in the tool's language folder.
 */
#include "pageframework/dialogs/ResourceHandles.h"

#include "framework/app/CKvApp.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "platform/res/Resources.h"

void SetToolResourceHandle() {
    CKvApp* app = dnResLoader::GetApplication();
    AfxSetResourceHandle(app ? reinterpret_cast<HINSTANCE>(app->GetResourceLibrary()) : nullptr);
}

void RestoreHostResourceHandle() {
    if (HINSTANCE first = dnResLoader::GetFirstHandle())
        AfxSetResourceHandle(first);
}

CString ResourceFilePath(UINT id) {
    CKvApp* app = dnResLoader::GetApplication();
    // Has to stay alive until LoadString below has run, since it governs which library the id is
    // looked up in.
    dnResLoader scope;
    CString path = CKvResourceLocator(app).GetLanguageFolder();
    CString name;
    if (name.LoadString(id))
        path += name;
    return path;
}
