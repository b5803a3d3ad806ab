#include "framework/app/dnResLoader.h"

#include "framework/app/CKvApp.h"

namespace {

CKvApp* g_app = nullptr;
/// The handle that was current before the first scope of the module began.
HINSTANCE g_firstHandle = nullptr;

} // namespace

void dnResLoader::SetApplication(CKvApp* app) {
    g_app = app;
}

CKvApp* dnResLoader::GetApplication() {
    return g_app;
}

HINSTANCE dnResLoader::GetFirstHandle() {
    return g_firstHandle;
}

void dnResLoader::ResetFirstHandleForTests() {
    g_firstHandle = nullptr;
}

dnResLoader::dnResLoader() : m_previous(AfxGetResourceHandle()) {
    if (!g_firstHandle)
        g_firstHandle = m_previous;
    AfxSetResourceHandle(g_app ? reinterpret_cast<HINSTANCE>(g_app->GetResourceLibrary()) : nullptr);
}

dnResLoader::~dnResLoader() {
    if (m_previous) {
        AfxSetResourceHandle(m_previous);
    } else if (g_firstHandle) {
        AfxSetResourceHandle(g_firstHandle);
        g_firstHandle = nullptr;
    }
}

CString dnLoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

CString dnLoadToolText(UINT id) {
    dnResLoader scope;
    return dnLoadText(id);
}
