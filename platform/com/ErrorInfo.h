// The thread's error object of the component runtime: a member that fails describes why with
// CreateErrorInfo and SetErrorInfo, its caller (or the dispatch core, into EXCEPINFO) takes the
// description with GetErrorInfo.
#pragma once

#include "platform/com/Unknown.h"

#include <string_view>

/// A failure described: read by the caller of the member that failed.
struct IErrorInfo : IUnknown {
    virtual HRESULT GetGUID(GUID* iid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* helpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* helpContext) = 0;
};

/// Fills in the error object CreateErrorInfo makes.
struct ICreateErrorInfo : IUnknown {
    virtual HRESULT SetGUID(REFGUID iid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR helpFile) = 0;
    virtual HRESULT SetHelpContext(DWORD helpContext) = 0;
};

/// Answered by an object whose failing members of an interface set the thread's error object.
struct ISupportErrorInfo : IUnknown {
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID iid) = 0;
};

inline constexpr IID IID_IErrorInfo = {
    0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ICreateErrorInfo = {
    0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
inline constexpr IID IID_ISupportErrorInfo = {
    0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

KV_DECLARE_INTERFACE_ID(IErrorInfo, IID_IErrorInfo);
KV_DECLARE_INTERFACE_ID(ICreateErrorInfo, IID_ICreateErrorInfo);
KV_DECLARE_INTERFACE_ID(ISupportErrorInfo, IID_ISupportErrorInfo);

/// A new, empty error object (it answers IErrorInfo too).
HRESULT CreateErrorInfo(ICreateErrorInfo** created);
/// Makes `info` (or none, for null) the calling thread's error object, replacing the one before.
HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info);
/// Hands the calling thread's error object to the caller and clears it: S_FALSE and null when
/// there is none.
HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info);

namespace kv::com {

/// Sets the thread's error object to `description` from `source` and answers `hr`: a failing
/// member's `return ReportError(E_FAIL, L"Kelvane", why);`.
HRESULT ReportError(HRESULT hr, std::wstring_view source, std::wstring_view description);

} // namespace kv::com
