// A holder of an IDispatch that calls members by dispatch id with typed C++ arguments.
#pragma once

#include "platform/com/DispArgs.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"
#include "platform/mfc/Exceptions.h"

#include <type_traits>

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    /// Holds `dispatch`; `autoRelease` releases it when the driver lets it go.
    explicit COleDispatchDriver(IDispatch* dispatch, BOOL autoRelease = TRUE)
        : m_lpDispatch(dispatch), m_bAutoRelease(autoRelease) {}
    /// Holds another reference to the same object.
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    ~COleDispatchDriver() { ReleaseDispatch(); }

    /// Lets the current object go, then holds `dispatch` (no reference is added).
    void AttachDispatch(IDispatch* dispatch, BOOL autoRelease = TRUE);
    /// Gives up the object without releasing it; returns it.
    IDispatch* DetachDispatch();
    /// Releases the object when the driver owns its reference, and forgets it.
    void ReleaseDispatch();
    /// Creates the object of `progId` and holds its IDispatch.
    BOOL CreateDispatch(LPCWSTR progId);

    /// Calls `dispid` with `args` and stores the result as `returnType` into `result` (a pointer
    /// to the C++ type of `returnType`: LONG* for VT_I4, BSTR* for VT_BSTR, VARIANT* for
    /// VT_VARIANT, IDispatch** for VT_DISPATCH, BOOL* for VT_BOOL; null or VT_EMPTY for none).
    /// The arguments travel as their C++ types and the callee converts them to its declared
    /// ones, so `paramInfo` (VTS_* text or null) is only accepted. Returns the call's HRESULT.
    template <class P, class... A>
    HRESULT InvokeHelper(DISPID dispid, WORD flags, VARTYPE returnType, void* result, P paramInfo,
                         const A&... args) {
        if (!m_lpDispatch)
            return E_POINTER;
        VARIANT value;
        VariantInit(&value);
        HRESULT hr = kv::com::Invoke(m_lpDispatch, dispid, flags, &value, args...);
        if (SUCCEEDED(hr))
            hr = StoreResult(value, returnType, result);
        VariantClear(&value);
        return hr;
    }

    /// InvokeHelper that raises a failure as a COleDispatchException carrying the HRESULT.
    template <class P, class... A>
    void InvokeHelperOrThrow(DISPID dispid, WORD flags, VARTYPE returnType, void* result, P paramInfo,
                             const A&... args) {
        HRESULT hr = InvokeHelper(dispid, flags, returnType, result, paramInfo, args...);
        if (FAILED(hr))
            ThrowFailure(hr);
    }

    HRESULT GetProperty(DISPID dispid, VARTYPE type, void* result) {
        return InvokeHelper(dispid, DISPATCH_PROPERTYGET, type, result, nullptr);
    }
    template <class T> HRESULT SetProperty(DISPID dispid, VARTYPE type, const T& value) {
        return InvokeHelper(dispid, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, nullptr, value);
    }

    operator IDispatch*() const { return m_lpDispatch; }

    IDispatch* m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;

private:
    static HRESULT StoreResult(VARIANT& value, VARTYPE type, void* result);
    [[noreturn]] static void ThrowFailure(HRESULT hr);
};
