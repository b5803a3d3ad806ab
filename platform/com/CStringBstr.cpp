// The BSTR conversions of CString live with the BSTR functions they are written with.
#include "platform/base/CString.h"
#include "platform/com/Bstr.h"

BSTR CString::AllocSysString() const {
    return SysAllocStringLen(GetString(), UINT(GetLength()));
}

BSTR CString::SetSysString(BSTR* bstr) const {
    if (!bstr)
        return nullptr;
    SysReAllocStringLen(bstr, GetString(), UINT(GetLength()));
    return *bstr;
}
