#include "platform/mfc/COleDispatchDriver.h"

#include "platform/com/Activation.h"

#include <cwchar>

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
    if (m_lpDispatch)
        m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
    if (this == &other)
        return *this;
    if (other.m_lpDispatch)
        other.m_lpDispatch->AddRef();
    ReleaseDispatch();
    m_lpDispatch = other.m_lpDispatch;
    m_bAutoRelease = TRUE;
    return *this;
}

void COleDispatchDriver::AttachDispatch(IDispatch* dispatch, BOOL autoRelease) {
    ReleaseDispatch();
    m_lpDispatch = dispatch;
    m_bAutoRelease = autoRelease;
}

IDispatch* COleDispatchDriver::DetachDispatch() {
    IDispatch* dispatch = m_lpDispatch;
    m_lpDispatch = nullptr;
    return dispatch;
}

void COleDispatchDriver::ReleaseDispatch() {
    IDispatch* dispatch = DetachDispatch();
    if (dispatch && m_bAutoRelease)
        dispatch->Release();
}

BOOL COleDispatchDriver::CreateDispatch(LPCWSTR progId) {
    CLSID clsid{};
    if (!progId || FAILED(CLSIDFromProgID(progId, &clsid)))
        return FALSE;
    void* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object)))
        return FALSE;
    AttachDispatch(static_cast<IDispatch*>(object), TRUE);
    return TRUE;
}

HRESULT COleDispatchDriver::StoreResult(VARIANT& value, VARTYPE type, void* result) {
    if (type == VT_EMPTY || !result)
        return S_OK;
    if (type == VT_VARIANT) {
        auto* out = static_cast<VARIANT*>(result);
        VariantClear(out);
        *out = value;
        VariantInit(&value);
        return S_OK;
    }
    HRESULT hr = VariantChangeType(&value, &value, 0, type);
    if (FAILED(hr))
        return hr;
    switch (type) {
    case VT_I2:
        *static_cast<SHORT*>(result) = value.iVal;
        break;
    case VT_I4:
    case VT_ERROR:
        *static_cast<LONG*>(result) = value.lVal;
        break;
    case VT_UI4:
        *static_cast<ULONG*>(result) = value.ulVal;
        break;
    case VT_I8:
        *static_cast<LONGLONG*>(result) = value.llVal;
        break;
    case VT_UI8:
        *static_cast<ULONGLONG*>(result) = value.ullVal;
        break;
    case VT_R4:
        *static_cast<FLOAT*>(result) = value.fltVal;
        break;
    case VT_R8:
    case VT_DATE:
        *static_cast<DOUBLE*>(result) = value.dblVal;
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(result) = value.boolVal ? TRUE : FALSE;
        break;
    case VT_UI1:
        *static_cast<BYTE*>(result) = value.bVal;
        break;
    case VT_BSTR:
        *static_cast<BSTR*>(result) = value.bstrVal;
        VariantInit(&value);
        break;
    case VT_DISPATCH:
        *static_cast<IDispatch**>(result) = value.pdispVal;
        VariantInit(&value);
        break;
    case VT_UNKNOWN:
        *static_cast<IUnknown**>(result) = value.punkVal;
        VariantInit(&value);
        break;
    default:
        return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

void COleDispatchDriver::ThrowFailure(HRESULT hr) {
    wchar_t text[64];
    std::swprintf(text, 64, L"Automation call failed (0x%08X).", static_cast<unsigned>(hr));
    auto* error = new COleDispatchException(text, 0, 0);
    error->m_scError = hr;
    throw error;
}
