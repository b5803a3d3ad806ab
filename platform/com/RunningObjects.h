// The running-object table: objects published by CLSID for GetActiveObject, per process.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"

#define ACTIVEOBJECT_STRONG 0x0
#define ACTIVEOBJECT_WEAK 0x1

/// Publishes `object` under `clsid`; a strong entry holds a reference, a weak one does not (its
/// owner revokes it before it dies). `*registration` receives the handle for RevokeActiveObject.
HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration);
/// E_INVALIDARG for an unknown registration.
HRESULT RevokeActiveObject(DWORD registration, void* reserved);
/// The earliest live registration of `clsid` (AddRef'd); MK_E_UNAVAILABLE when there is none.
HRESULT GetActiveObject(REFCLSID clsid, void* reserved, IUnknown** object);
