// Owning holders for BSTR and VARIANT, and _com_error, which carries an HRESULT. Only the
// conversions of _variant_t and allocation failures throw, for code that catches _com_error.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <string>

class _com_error {
public:
    explicit _com_error(HRESULT hr) : hr_(hr) {}
    HRESULT Error() const { return hr_; }
    /// A fixed English text naming the code.
    const wchar_t* ErrorMessage() const;

private:
    HRESULT hr_;
};

/// Throws _com_error(hr) when hr is a failure.
void _com_issue_error(HRESULT hr);

/// An owned BSTR. Copies duplicate the string.
class _bstr_t {
public:
    _bstr_t() = default;
    _bstr_t(const wchar_t* text);
    /// UTF-8 text (the ANSI code page).
    _bstr_t(const char* text);
    /// Adopts `bstr` when `copy` is false, otherwise duplicates it.
    _bstr_t(BSTR bstr, bool copy);
    _bstr_t(const _bstr_t& other);
    _bstr_t(_bstr_t&& other) noexcept;
    explicit _bstr_t(const VARIANT& value);
    ~_bstr_t();
    _bstr_t& operator=(const _bstr_t& other);
    _bstr_t& operator=(_bstr_t&& other) noexcept;
    _bstr_t& operator=(const wchar_t* text);
    _bstr_t& operator=(const char* text);
    _bstr_t& operator+=(const _bstr_t& other);
    _bstr_t operator+(const _bstr_t& other) const;

    operator const wchar_t*() const { return bstr_; }
    operator wchar_t*() const { return bstr_; }
    /// UTF-8 form, kept until the next change of the string.
    operator const char*() const;
    bool operator!() const { return bstr_ == nullptr; }
    bool operator==(const _bstr_t& other) const;
    bool operator!=(const _bstr_t& other) const { return !(*this == other); }

    unsigned int length() const { return SysStringLen(bstr_); }
    BSTR GetBSTR() const { return bstr_; }
    /// Frees the current string and exposes the slot for an out-parameter.
    BSTR* GetAddress();
    /// A new copy the caller frees.
    BSTR copy() const;
    void Attach(BSTR bstr);
    BSTR Detach();

private:
    void Assign(BSTR owned);
    BSTR bstr_ = nullptr;
    mutable std::string narrow_;
};

/// An owned VARIANT.
class _variant_t : public tagVARIANT {
public:
    _variant_t();
    _variant_t(const VARIANT& value);
    _variant_t(const _variant_t& other);
    _variant_t(_variant_t&& other) noexcept;
    _variant_t(short value, VARTYPE type = VT_I2);
    _variant_t(LONG value, VARTYPE type = VT_I4);
    _variant_t(float value);
    _variant_t(double value, VARTYPE type = VT_R8);
    _variant_t(bool value);
    _variant_t(ULONG value);
    _variant_t(LONGLONG value);
    _variant_t(ULONGLONG value);
    _variant_t(const wchar_t* text);
    _variant_t(const char* text);
    _variant_t(const _bstr_t& text);
    /// Takes a new reference on `p` when `addRef` is true, otherwise adopts the caller's.
    _variant_t(IDispatch* p, bool addRef = true);
    _variant_t(IUnknown* p, bool addRef = true);
    ~_variant_t();

    _variant_t& operator=(const VARIANT& value);
    _variant_t& operator=(const _variant_t& other);
    _variant_t& operator=(_variant_t&& other) noexcept;

    /// Conversions through VariantChangeType; they throw _com_error when the value does not convert.
    operator short() const;
    operator LONG() const;
    operator float() const;
    operator double() const;
    operator bool() const;
    operator _bstr_t() const;
    /// A new reference the caller releases.
    operator IDispatch*() const;
    operator IUnknown*() const;

    void Clear();
    /// Converts in place; throws _com_error on failure.
    void ChangeType(VARTYPE type, const _variant_t* source = nullptr);
    /// Adopts `value` (which is left VT_EMPTY).
    void Attach(VARIANT& value);
    /// Hands the content to the caller (this becomes VT_EMPTY).
    VARIANT Detach();
    VARIANT* GetAddress();

private:
    _variant_t Converted(VARTYPE type) const;
};
