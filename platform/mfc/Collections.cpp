#include "platform/mfc/Collections.h"

bool kv::mfc::SameText(const CString& a, const CString& b) {
    int length = a.GetLength();
    if (length != b.GetLength())
        return false;
    const wchar_t* left = a.GetString();
    const wchar_t* right = b.GetString();
    for (int i = 0; i < length; ++i) {
        if (left[i] != right[i])
            return false;
    }
    return true;
}

KV_IMPLEMENT_PLATFORM_DYNAMIC(CObList, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CPtrList, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CStringList, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CObArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CPtrArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CStringArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CDWordArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CUIntArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CWordArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CByteArray, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapStringToString, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapStringToPtr, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapStringToOb, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapPtrToPtr, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapPtrToWord, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapWordToPtr, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMapWordToOb, CObject)
