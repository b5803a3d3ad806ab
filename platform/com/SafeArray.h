// SAFEARRAY: a descriptor, an element block and a lock count. One dimension is supported; callers
// use lower bound 0 but any lower bound works.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/com/Variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};
typedef SAFEARRAYBOUND* LPSAFEARRAYBOUND;

#define FADF_AUTO 0x0001
#define FADF_STATIC 0x0002
#define FADF_EMBEDDED 0x0004
#define FADF_FIXEDSIZE 0x0010
#define FADF_RECORD 0x0020
#define FADF_HAVEIID 0x0040
#define FADF_HAVEVARTYPE 0x0080
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800

struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};
typedef SAFEARRAY* LPSAFEARRAY;

/// Element types: the integer and floating types, VT_BOOL, VT_BSTR, VT_DISPATCH, VT_UNKNOWN,
/// VT_VARIANT, VT_ERROR, VT_CY and VT_DATE. Null for other types or more than one dimension.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dims, SAFEARRAYBOUND* bounds);
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG count);
/// Destroys the elements (frees BSTRs, releases interfaces, clears variants) and the array;
/// DISP_E_ARRAYISLOCKED while locked or accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
/// Destroys the elements and zeroes them, keeping the descriptor and the block.
HRESULT SafeArrayDestroyData(SAFEARRAY* array);
/// Stores a copy: for VT_BSTR, VT_DISPATCH and VT_UNKNOWN `value` is the BSTR or the interface
/// itself (the array keeps its own copy or reference), for other types it points at the value.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* value);
/// Copies an element out; the caller owns the copy (frees the BSTR, releases the interface, clears the
/// variant).
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* value);
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, LONG* indices, void** element);
/// Locks the array and hands out its element block until SafeArrayUnaccessData.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
HRESULT SafeArrayLock(SAFEARRAY* array);
/// E_UNEXPECTED when the array is not locked.
HRESULT SafeArrayUnlock(SAFEARRAY* array);
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound);
UINT SafeArrayGetDim(SAFEARRAY* array);
UINT SafeArrayGetElemsize(SAFEARRAY* array);
HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* type);
/// A deep copy (BSTRs duplicated, interfaces AddRef'd); the copy is unlocked.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
/// Changes the element count of the (unlocked) array; dropped elements are destroyed, new ones are zero.
HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound);

namespace kv::com {

/// Reads element `index` as a VARIANT of `type`: from an array of that type, or from a VT_VARIANT
/// array whose element holds (or converts to) that type, as script callers send. `out` is owned
/// by the caller. DISP_E_TYPEMISMATCH when the element does not fit, DISP_E_BADINDEX out of range.
HRESULT SafeArrayGetAs(SAFEARRAY* array, LONG index, VARTYPE type, VARIANT* out);
/// Number of elements of a one-dimensional array (0 for null).
ULONG SafeArrayCount(SAFEARRAY* array);

} // namespace kv::com
