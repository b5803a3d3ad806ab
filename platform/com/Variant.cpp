#include "platform/com/Variant.h"

#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

bool IsInterface(VARTYPE vt) {
    return vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

/// Copies a value of base type `vt` from `from` (pointing at it) into `to`.
HRESULT CopyPointee(VARIANT& to, VARTYPE vt, const void* from) {
    if (!from)
        return E_INVALIDARG;
    if (vt & VT_ARRAY) {
        SAFEARRAY* array = *static_cast<SAFEARRAY* const*>(from);
        to.parray = nullptr;
        if (array) {
            HRESULT hr = SafeArrayCopy(array, &to.parray);
            if (FAILED(hr))
                return hr;
        }
        to.vt = vt;
        return S_OK;
    }
    switch (vt) {
    case VT_BSTR: {
        BSTR text = *static_cast<const BSTR*>(from);
        to.bstrVal = text ? SysAllocStringLen(text, SysStringLen(text)) : nullptr;
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
        to.punkVal = *static_cast<IUnknown* const*>(from);
        if (to.punkVal)
            to.punkVal->AddRef();
        break;
    case VT_I1:
    case VT_UI1:
        std::memcpy(&to.llVal, from, 1);
        break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        std::memcpy(&to.llVal, from, 2);
        break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        std::memcpy(&to.llVal, from, 4);
        break;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        std::memcpy(&to.llVal, from, 8);
        break;
    default:
        return DISP_E_BADVARTYPE;
    }
    to.vt = vt;
    return S_OK;
}

// ---- the numeric domain used for conversions ----

struct Number {
    enum Kind { Signed, Unsigned, Real } kind = Signed;
    LONGLONG s = 0;
    ULONGLONG u = 0;
    double r = 0;
};

Number SignedNumber(LONGLONG value) {
    return {Number::Signed, value, 0, 0};
}
Number UnsignedNumber(ULONGLONG value) {
    return {Number::Unsigned, 0, value, 0};
}
Number RealNumber(double value) {
    return {Number::Real, 0, 0, value};
}

bool ParseText(const wchar_t* text, bool allowBoolWords, Number& number) {
    std::wstring_view view(text ? text : L"");
    while (!view.empty() && (view.front() == L' ' || view.front() == L'\t'))
        view.remove_prefix(1);
    while (!view.empty() && (view.back() == L' ' || view.back() == L'\t'))
        view.remove_suffix(1);
    std::string narrow;
    for (wchar_t c : view) {
        if (c > 0x7F)
            return false;
        narrow.push_back(char(c));
    }
    if (allowBoolWords) {
        std::string lower;
        for (char c : narrow)
            lower.push_back((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c);
        if (lower == "true" || lower == "false") {
            number = SignedNumber(lower == "true" ? -1 : 0);
            return true;
        }
    }
    std::string_view digits(narrow);
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (digits.empty())
        return false;
    const char* end = digits.data() + digits.size();
    LONGLONG s = 0;
    if (auto [p, ec] = std::from_chars(digits.data(), end, s); ec == std::errc() && p == end) {
        number = SignedNumber(s);
        return true;
    }
    ULONGLONG u = 0;
    if (auto [p, ec] = std::from_chars(digits.data(), end, u); ec == std::errc() && p == end) {
        number = UnsignedNumber(u);
        return true;
    }
    double r = 0;
    auto [p, ec] = std::from_chars(digits.data(), end, r, std::chars_format::general);
    if (p != end)
        return false;
    if (ec == std::errc::result_out_of_range) {
        number = RealNumber(std::numeric_limits<double>::infinity());
        return true;
    }
    if (ec != std::errc())
        return false;
    number = RealNumber(r);
    return true;
}

HRESULT ToNumber(const VARIANT& in, bool allowBoolWords, Number& number) {
    switch (in.vt) {
    case VT_EMPTY:
        number = SignedNumber(0);
        return S_OK;
    case VT_I1:
        number = SignedNumber(in.cVal);
        return S_OK;
    case VT_I2:
        number = SignedNumber(in.iVal);
        return S_OK;
    case VT_BOOL:
        number = SignedNumber(in.boolVal ? -1 : 0);
        return S_OK;
    case VT_I4:
    case VT_INT:
        number = SignedNumber(in.lVal);
        return S_OK;
    case VT_I8:
        number = SignedNumber(in.llVal);
        return S_OK;
    case VT_UI1:
        number = UnsignedNumber(in.bVal);
        return S_OK;
    case VT_UI2:
        number = UnsignedNumber(in.uiVal);
        return S_OK;
    case VT_UI4:
    case VT_UINT:
        number = UnsignedNumber(in.ulVal);
        return S_OK;
    case VT_UI8:
        number = UnsignedNumber(in.ullVal);
        return S_OK;
    case VT_R4:
        number = RealNumber(in.fltVal);
        return S_OK;
    case VT_R8:
    case VT_DATE:
        number = RealNumber(in.dblVal);
        return S_OK;
    case VT_CY:
        number = RealNumber(double(in.llVal) / 10000.0);
        return S_OK;
    case VT_BSTR:
        return ParseText(in.bstrVal, allowBoolWords, number) ? S_OK : DISP_E_TYPEMISMATCH;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

/// Rounds half to even, as the automation conversions do.
double RoundHalfEven(double value) {
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5)
        return floor + 1;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

template <class T> HRESULT ToInteger(const Number& number, T& out) {
    using Limits = std::numeric_limits<T>;
    switch (number.kind) {
    case Number::Signed:
        if (number.s < LONGLONG(Limits::min()) ||
            (number.s > 0 && ULONGLONG(number.s) > ULONGLONG(Limits::max())))
            return DISP_E_OVERFLOW;
        out = T(number.s);
        return S_OK;
    case Number::Unsigned:
        if (number.u > ULONGLONG(Limits::max()))
            return DISP_E_OVERFLOW;
        out = T(number.u);
        return S_OK;
    case Number::Real: {
        if (std::isnan(number.r))
            return DISP_E_OVERFLOW;
        double rounded = RoundHalfEven(number.r);
        // The limits as doubles: max()+1 is exact for every width used here.
        double low = double(Limits::min());
        double high = double(Limits::max()) + 1.0;
        if (rounded < low || rounded >= high)
            return DISP_E_OVERFLOW;
        out = T(rounded);
        return S_OK;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

double ToDouble(const Number& number) {
    switch (number.kind) {
    case Number::Signed:
        return double(number.s);
    case Number::Unsigned:
        return double(number.u);
    case Number::Real:
        return number.r;
    }
    return 0;
}

std::wstring FormatReal(double value, int precision) {
    if (std::isnan(value))
        return L"NaN";
    if (std::isinf(value))
        return value < 0 ? L"-Infinity" : L"Infinity";
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    std::wstring text;
    for (char* p = buffer; p != end; ++p)
        text.push_back(*p == 'e' ? L'E' : wchar_t(*p));
    return text;
}

HRESULT ToText(const VARIANT& in, USHORT flags, std::wstring& text) {
    switch (in.vt) {
    case VT_EMPTY:
        text.clear();
        return S_OK;
    case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
            text = in.boolVal ? L"True" : L"False";
        else
            text = in.boolVal ? L"-1" : L"0";
        return S_OK;
    case VT_R4:
        text = FormatReal(in.fltVal, 7);
        return S_OK;
    case VT_R8:
        text = FormatReal(in.dblVal, 15);
        return S_OK;
    case VT_CY:
        text = FormatReal(double(in.llVal) / 10000.0, 15);
        return S_OK;
    default:
        break;
    }
    Number number;
    HRESULT hr = ToNumber(in, false, number);
    if (FAILED(hr) || in.vt == VT_DATE)
        return DISP_E_TYPEMISMATCH;
    text = number.kind == Number::Signed ? std::to_wstring(number.s) : std::to_wstring(number.u);
    return S_OK;
}

HRESULT ConvertInterface(VARIANT& out, const VARIANT& in, VARTYPE type) {
    if (!IsInterface(in.vt))
        return DISP_E_TYPEMISMATCH;
    out.vt = type;
    out.punkVal = nullptr;
    if (!in.punkVal)
        return S_OK;
    void* result = nullptr;
    if (FAILED(in.punkVal->QueryInterface(type == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &result)))
        return DISP_E_TYPEMISMATCH;
    out.punkVal = static_cast<IUnknown*>(result);
    return S_OK;
}

HRESULT Convert(VARIANT& out, const VARIANT& in, USHORT flags, VARTYPE type);

/// An object converts to a plain value through its default member, as script callers expect.
HRESULT ConvertThroughValue(VARIANT& out, const VARIANT& in, USHORT flags, VARTYPE type) {
    if (in.vt != VT_DISPATCH || !in.pdispVal || (flags & VARIANT_NOVALUEPROP))
        return DISP_E_TYPEMISMATCH;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    HRESULT hr =
        in.pdispVal->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    if (SUCCEEDED(hr))
        hr = value.vt == VT_DISPATCH ? DISP_E_TYPEMISMATCH : Convert(out, value, flags, type);
    VariantClear(&value);
    return FAILED(hr) ? DISP_E_TYPEMISMATCH : hr;
}

HRESULT Convert(VARIANT& out, const VARIANT& in, USHORT flags, VARTYPE type) {
    if (in.vt == type)
        return VariantCopy(&out, &in);
    if ((type & (VT_BYREF | VT_ARRAY)) || (in.vt & VT_ARRAY) || in.vt == VT_NULL || type == VT_NULL)
        return DISP_E_TYPEMISMATCH;
    if (type == VT_EMPTY)
        return S_OK;
    if (type == VT_VARIANT)
        return VariantCopy(&out, &in);
    if (IsInterface(type))
        return ConvertInterface(out, in, type);
    if (IsInterface(in.vt))
        return ConvertThroughValue(out, in, flags, type);
    if (type == VT_BSTR) {
        std::wstring text;
        HRESULT hr = ToText(in, flags, text);
        if (FAILED(hr))
            return hr;
        out.bstrVal = SysAllocStringLen(text.data(), UINT(text.size()));
        out.vt = VT_BSTR;
        return out.bstrVal ? S_OK : E_OUTOFMEMORY;
    }
    Number number;
    HRESULT hr = ToNumber(in, type == VT_BOOL, number);
    if (FAILED(hr))
        return hr;
    switch (type) {
    case VT_BOOL:
        out.boolVal = ToDouble(number) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_I1:
        hr = ToInteger(number, out.cVal);
        break;
    case VT_UI1:
        hr = ToInteger(number, out.bVal);
        break;
    case VT_I2:
        hr = ToInteger(number, out.iVal);
        break;
    case VT_UI2:
        hr = ToInteger(number, out.uiVal);
        break;
    case VT_I4:
    case VT_INT:
        hr = ToInteger(number, out.lVal);
        break;
    case VT_UI4:
    case VT_UINT:
        hr = ToInteger(number, out.ulVal);
        break;
    case VT_I8:
        hr = ToInteger(number, out.llVal);
        break;
    case VT_UI8:
        hr = ToInteger(number, out.ullVal);
        break;
    case VT_R4: {
        double value = ToDouble(number);
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
            return DISP_E_OVERFLOW;
        out.fltVal = float(value);
        break;
    }
    case VT_R8:
    case VT_DATE:
        out.dblVal = ToDouble(number);
        break;
    case VT_CY: {
        double scaled = RoundHalfEven(ToDouble(number) * 10000.0);
        if (!(std::fabs(scaled) < 9.2e18))
            return DISP_E_OVERFLOW;
        out.llVal = LONGLONG(scaled);
        break;
    }
    default:
        return DISP_E_TYPEMISMATCH;
    }
    if (FAILED(hr))
        return hr;
    out.vt = type;
    return S_OK;
}

} // namespace

void VariantInit(VARIANTARG* v) {
    if (!v)
        return;
    v->vt = VT_EMPTY;
    v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
    v->llVal = 0;
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v)
        return E_INVALIDARG;
    if (!(v->vt & VT_BYREF)) {
        if (v->vt & VT_ARRAY) {
            if (v->parray) {
                HRESULT hr = SafeArrayDestroy(v->parray);
                if (FAILED(hr))
                    return hr;
            }
        } else if (v->vt == VT_BSTR) {
            SysFreeString(v->bstrVal);
        } else if (IsInterface(v->vt)) {
            if (v->punkVal)
                v->punkVal->Release();
        }
    }
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr))
        return hr;
    if ((src->vt & VT_BYREF) || src->vt == VT_EMPTY || src->vt == VT_NULL) {
        *dest = *src;
        return S_OK;
    }
    VARIANT copy;
    VariantInit(&copy);
    hr = CopyPointee(copy, src->vt, &src->llVal);
    if (FAILED(hr))
        return hr;
    *dest = copy;
    return S_OK;
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
    if (!dest || !src)
        return E_INVALIDARG;
    if (!(src->vt & VT_BYREF))
        return VariantCopy(dest, src);
    VARTYPE base = VARTYPE(src->vt & ~VT_BYREF);
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = base == VT_VARIANT ? (src->pvarVal ? VariantCopyInd(&copy, src->pvarVal) : E_INVALIDARG)
                                    : CopyPointee(copy, base, src->byref);
    if (FAILED(hr))
        return hr;
    if (dest == src) {
        *dest = copy;
        return S_OK;
    }
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *dest = copy;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE type) {
    if (!dest || !src)
        return E_INVALIDARG;
    VARIANT source;
    VariantInit(&source);
    HRESULT hr = VariantCopyInd(&source, src);
    if (FAILED(hr))
        return hr;
    VARIANT result;
    VariantInit(&result);
    hr = Convert(result, source, flags, type);
    VariantClear(&source);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID, USHORT flags, VARTYPE type) {
    return VariantChangeType(dest, src, flags, type);
}
