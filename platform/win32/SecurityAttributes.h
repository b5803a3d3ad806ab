// SECURITY_ATTRIBUTES: accepted by the creating calls for their signatures; there are no
// access-control lists here, so its content is ignored.
#pragma once

#include "platform/base/WinTypes.h"

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef const SECURITY_ATTRIBUTES* LPCSECURITY_ATTRIBUTES;
