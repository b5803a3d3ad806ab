/*
 * Turns failing HRESULTs into _com_error exceptions and implements the owning holders for BSTR and
 * VARIANT. Text enters a _bstr_t mostly through CopyOrThrow, which allocates or throws.
 * Assignments, Attach and GetAddress end in Assign, so freeing the old string and dropping the
 * cached UTF-8 text happen together. A _variant_t is itself the VARIANT: its destructor clears
 * whatever vt says it holds, so code that moves content out must reset the tag or pointer. Typed
 * reads work on a temporary made by Converted and leave the original as it was.
 */
#include "platform/com/ComError.h"

#include "platform/base/Utf.h"

#include <cwchar>
#include <utility>

// The texts are literals, so the pointer outlives the exception. Codes not listed, including
// success codes such as S_FALSE, get the default text.
const wchar_t* _com_error::ErrorMessage() const {
    switch (hr_) {
    case S_OK:
        return L"The operation completed successfully.";
    case E_OUTOFMEMORY:
        return L"Not enough memory resources are available to complete this operation.";
    case E_INVALIDARG:
        return L"The parameter is incorrect.";
    case E_NOINTERFACE:
        return L"No such interface supported.";
    case E_POINTER:
        return L"Invalid pointer.";
    case E_NOTIMPL:
        return L"Not implemented.";
    case E_UNEXPECTED:
        return L"Catastrophic failure.";
    case DISP_E_TYPEMISMATCH:
        return L"Type mismatch.";
    case DISP_E_OVERFLOW:
        return L"Out of present range.";
    case DISP_E_MEMBERNOTFOUND:
        return L"Member not found.";
    case DISP_E_UNKNOWNNAME:
        return L"Unknown name.";
    case DISP_E_BADPARAMCOUNT:
        return L"Invalid number of parameters.";
    case DISP_E_EXCEPTION:
        return L"Exception occurred.";
    case REGDB_E_CLASSNOTREG:
        return L"Class not registered.";
    case CLASS_E_CLASSNOTAVAILABLE:
        return L"ClassFactory cannot supply requested class.";
    default:
        return L"Unspecified error.";
    }
}

// Success codes other than S_OK pass as well: S_FALSE returns normally.
void _com_issue_error(HRESULT hr) {
    if (FAILED(hr))
        throw _com_error(hr);
}

namespace {

// The explicit length keeps embedded zeros, which is why copies of a BSTR pass SysStringLen
// instead of measuring the text.
BSTR CopyOrThrow(const wchar_t* text, UINT length) {
    BSTR copy = SysAllocStringLen(text, length);
    if (!copy)
        throw _com_error(E_OUTOFMEMORY);
    return copy;
}

// Null stays null and does not become an empty string. The length ends at the first zero, so
// L"ab\0cd" is copied as two characters.
BSTR CopyOrThrow(const wchar_t* text) {
    return text ? CopyOrThrow(text, UINT(std::wcslen(text))) : nullptr;
}

} // namespace

// ---- _bstr_t ----

_bstr_t::_bstr_t(const wchar_t* text) : bstr_(CopyOrThrow(text)) {}

_bstr_t::_bstr_t(const char* text) {
    if (text) {
        std::wstring wide = kv::FromUtf8(text);
        bstr_ = CopyOrThrow(wide.data(), UINT(wide.size()));
    }
}

// When `copy` is true, `bstr` must be a real BSTR, because SysStringLen reads the length stored in
// front of the text.
_bstr_t::_bstr_t(BSTR bstr, bool copy) : bstr_(copy && bstr ? CopyOrThrow(bstr, SysStringLen(bstr)) : bstr) {}

_bstr_t::_bstr_t(const _bstr_t& other)
    : bstr_(other.bstr_ ? CopyOrThrow(other.bstr_, SysStringLen(other.bstr_)) : nullptr) {}

_bstr_t::_bstr_t(_bstr_t&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}

// `text` is not cleared after a successful conversion: its string now belongs to this object, and
// clearing it would free that string.
_bstr_t::_bstr_t(const VARIANT& value) {
    VARIANT text;
    VariantInit(&text);
    _com_issue_error(VariantChangeType(&text, &value, 0, VT_BSTR));
    bstr_ = text.bstrVal;
}

_bstr_t::~_bstr_t() {
    SysFreeString(bstr_);
}

_bstr_t& _bstr_t::operator=(const _bstr_t& other) {
    if (this != &other)
        Assign(other.bstr_ ? CopyOrThrow(other.bstr_, SysStringLen(other.bstr_)) : nullptr);
    return *this;
}

_bstr_t& _bstr_t::operator=(_bstr_t&& other) noexcept {
    if (this != &other)
        Assign(std::exchange(other.bstr_, nullptr));
    return *this;
}

_bstr_t& _bstr_t::operator=(const wchar_t* text) {
    // The copy is made before Assign frees the old string, so `text` may point into this string,
    // and a failed allocation leaves the old value in place.
    Assign(CopyOrThrow(text));
    return *this;
}

_bstr_t& _bstr_t::operator=(const char* text) {
    *this = _bstr_t(text);
    return *this;
}

_bstr_t& _bstr_t::operator+=(const _bstr_t& other) {
    // Both parts are gathered before Assign frees anything, so appending a string to itself works:
    // "ab" becomes "abab". Two null strings give an allocated empty string, after which operator!
    // answers false.
    std::wstring joined(bstr_ ? bstr_ : L"", length());
    joined.append(other.bstr_ ? other.bstr_ : L"", other.length());
    Assign(CopyOrThrow(joined.data(), UINT(joined.size())));
    return *this;
}

_bstr_t _bstr_t::operator+(const _bstr_t& other) const {
    _bstr_t joined(*this);
    joined += other;
    return joined;
}

// The pointer refers to narrow_, so a later conversion of the same object may invalidate it too. A
// null string gives "" here, while the wide conversions give null.
_bstr_t::operator const char*() const {
    narrow_ = kv::ToUtf8(std::wstring_view(bstr_ ? bstr_ : L"", length()));
    return narrow_.c_str();
}

// Null and empty strings compare equal. Embedded zeros count, since the lengths come from the
// BSTRs.
bool _bstr_t::operator==(const _bstr_t& other) const {
    return std::wstring_view(bstr_ ? bstr_ : L"", length()) ==
           std::wstring_view(other.bstr_ ? other.bstr_ : L"", other.length());
}

BSTR* _bstr_t::GetAddress() {
    Assign(nullptr);
    return &bstr_;
}

BSTR _bstr_t::copy() const {
    return bstr_ ? CopyOrThrow(bstr_, length()) : nullptr;
}

void _bstr_t::Attach(BSTR bstr) {
    Assign(bstr);
}

BSTR _bstr_t::Detach() {
    return std::exchange(bstr_, nullptr);
}

// Takes ownership of `owned`, which may be null.
void _bstr_t::Assign(BSTR owned) {
    SysFreeString(std::exchange(bstr_, owned));
    narrow_.clear();
}

// ---- _variant_t ----

_variant_t::_variant_t() {
    VariantInit(this);
}

_variant_t::_variant_t(const VARIANT& value) {
    VariantInit(this);
    _com_issue_error(VariantCopy(this, &value));
}

_variant_t::_variant_t(const _variant_t& other) : _variant_t(static_cast<const VARIANT&>(other)) {}

// The bitwise copy takes over the string or reference; resetting `other` to VT_EMPTY keeps its
// destructor from freeing the same content.
_variant_t::_variant_t(_variant_t&& other) noexcept : tagVARIANT(other) {
    VariantInit(&other);
}

// A type other than VT_BOOL is stored as VT_I2. With VT_BOOL, 5 becomes VARIANT_TRUE, which is -1,
// not 1.
_variant_t::_variant_t(short value, VARTYPE type) {
    VariantInit(this);
    if (type == VT_BOOL) {
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vt = VT_I2;
        iVal = value;
    }
}

// Types other than VT_BOOL and VT_ERROR fall back to VT_I4, so asking for VT_I2 still yields a
// VT_I4.
_variant_t::_variant_t(LONG value, VARTYPE type) {
    VariantInit(this);
    switch (type) {
    case VT_BOOL:
        vt = VT_BOOL;
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_ERROR:
        vt = VT_ERROR;
        scode = value;
        break;
    default:
        vt = VT_I4;
        lVal = value;
        break;
    }
}

_variant_t::_variant_t(float value) {
    VariantInit(this);
    vt = VT_R4;
    fltVal = value;
}

_variant_t::_variant_t(double value, VARTYPE type) {
    VariantInit(this);
    // A DATE is a double in the same union, so the one write to dblVal serves both tags.
    vt = type == VT_DATE ? VT_DATE : VT_R8;
    dblVal = value;
}

_variant_t::_variant_t(bool value) {
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

_variant_t::_variant_t(ULONG value) {
    VariantInit(this);
    vt = VT_UI4;
    ulVal = value;
}

_variant_t::_variant_t(LONGLONG value) {
    VariantInit(this);
    vt = VT_I8;
    llVal = value;
}

_variant_t::_variant_t(ULONGLONG value) {
    VariantInit(this);
    vt = VT_UI8;
    ullVal = value;
}

_variant_t::_variant_t(const wchar_t* text) {
    VariantInit(this);
    bstrVal = CopyOrThrow(text);
    vt = VT_BSTR;
}

_variant_t::_variant_t(const char* text) {
    VariantInit(this);
    // The temporary converts from UTF-8 and Detach moves its string here without a second copy.
    // Null text gives a VT_BSTR with a null string.
    bstrVal = _bstr_t(text).Detach();
    vt = VT_BSTR;
}

_variant_t::_variant_t(const _bstr_t& text) {
    VariantInit(this);
    bstrVal = text.copy();
    vt = VT_BSTR;
}

_variant_t::_variant_t(IDispatch* p, bool addRef) {
    VariantInit(this);
    vt = VT_DISPATCH;
    pdispVal = p;
    if (p && addRef)
        p->AddRef();
}

_variant_t::_variant_t(IUnknown* p, bool addRef) {
    VariantInit(this);
    vt = VT_UNKNOWN;
    punkVal = p;
    if (p && addRef)
        p->AddRef();
}

_variant_t::~_variant_t() {
    VariantClear(this);
}

_variant_t& _variant_t::operator=(const VARIANT& value) {
    _com_issue_error(VariantCopy(this, &value));
    return *this;
}

_variant_t& _variant_t::operator=(const _variant_t& other) {
    return *this = static_cast<const VARIANT&>(other);
}

_variant_t& _variant_t::operator=(_variant_t&& other) noexcept {
    if (this != &other) {
        // The old content must be cleared before the bitwise copy overwrites the only pointer to
        // it.
        VariantClear(this);
        static_cast<VARIANT&>(*this) = other;
        VariantInit(&other);
    }
    return *this;
}

// The result owns its converted string or reference, so callers that return a pointer must take it
// out before the temporary is destroyed.
_variant_t _variant_t::Converted(VARTYPE type) const {
    _variant_t result;
    _com_issue_error(VariantChangeType(&result, this, 0, type));
    return result;
}

// A value out of range throws: a VT_I4 of 40000 does not fit a short and gives DISP_E_OVERFLOW.
_variant_t::operator short() const {
    return Converted(VT_I2).iVal;
}
_variant_t::operator LONG() const {
    return Converted(VT_I4).lVal;
}
_variant_t::operator float() const {
    return Converted(VT_R4).fltVal;
}
_variant_t::operator double() const {
    return Converted(VT_R8).dblVal;
}
_variant_t::operator bool() const {
    return Converted(VT_BOOL).boolVal != 0;
}

_variant_t::operator _bstr_t() const {
    _variant_t text = Converted(VT_BSTR);
    return _bstr_t(std::exchange(text.bstrVal, nullptr), false);
}

_variant_t::operator IDispatch*() const {
    // Nulling the pointer in the temporary passes its reference to the caller; otherwise its
    // destructor would release it.
    _variant_t object = Converted(VT_DISPATCH);
    return std::exchange(object.pdispVal, nullptr);
}

_variant_t::operator IUnknown*() const {
    _variant_t object = Converted(VT_UNKNOWN);
    return std::exchange(object.punkVal, nullptr);
}

void _variant_t::Clear() {
    _com_issue_error(VariantClear(this));
}

// Without a `source` the conversion reads and writes this same VARIANT.
void _variant_t::ChangeType(VARTYPE type, const _variant_t* source) {
    _com_issue_error(VariantChangeType(this, source ? source : this, 0, type));
}

void _variant_t::Attach(VARIANT& value) {
    // If clearing throws, `value` is untouched and still belongs to the caller.
    _com_issue_error(VariantClear(this));
    static_cast<VARIANT&>(*this) = value;
    VariantInit(&value);
}

VARIANT _variant_t::Detach() {
    VARIANT content = *this;
    VariantInit(this);
    return content;
}

VARIANT* _variant_t::GetAddress() {
    // Clearing first leaves VT_EMPTY, so a callee that overwrites the slot leaks nothing.
    VariantClear(this);
    return this;
}
