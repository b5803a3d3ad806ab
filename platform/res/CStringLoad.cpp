// CString::LoadString: the string resources of the modules AfxFindResourceHandle searches.
#include "platform/base/CString.h"
#include "platform/res/ModuleResources.h"

BOOL CString::LoadString(UINT id) {
    const std::wstring* text = kv::res::SearchString(id);
    if (!text) {
        Empty();
        return FALSE;
    }
    *this = *text;
    return TRUE;
}
