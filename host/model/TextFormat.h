// A document's text-format setting as an object: a copy of the setting taken when it was asked
// for.
#pragma once

#include "host/api/ITextFormat.h"
#include "host/model/HostObject.h"
#include "host/model/Preferences.h"

namespace kv::host {

// Read-only view of one TextFormatData: nothing here writes back, so a changed document setting
// shows only in an object made afterwards. Every getter refuses a null out pointer with E_POINTER.
class TextFormat final : public HostObject<ITextFormat> {
public:
    explicit TextFormat(const TextFormatData& data) : HostObject("textFormat"), data_(data) {}

    HRESULT get_CharHeight(double* height) override { return Out(height, data_.charHeight); }
    HRESULT get_CharHeightInPoints(VARIANT_BOOL* inPoints) override {
        return Out(inPoints, Flag(data_.charHeightInPoints));
    }
    HRESULT get_WidthFactor(double* factor) override { return Out(factor, data_.widthFactor); }
    HRESULT get_Spacing(double* spacing) override { return Out(spacing, data_.spacing); }
    HRESULT get_Slant(double* slant) override { return Out(slant, data_.slant); }
    HRESULT get_Italic(VARIANT_BOOL* italic) override { return Out(italic, Flag(data_.italic)); }
    HRESULT get_Bold(VARIANT_BOOL* bold) override { return Out(bold, Flag(data_.bold)); }
    HRESULT get_Underline(VARIANT_BOOL* underline) override { return Out(underline, Flag(data_.underline)); }
    HRESULT get_StrikeOut(VARIANT_BOOL* strikeOut) override { return Out(strikeOut, Flag(data_.strikeOut)); }
    HRESULT get_Vertical(VARIANT_BOOL* vertical) override { return Out(vertical, Flag(data_.vertical)); }
    HRESULT get_Backwards(VARIANT_BOOL* backwards) override { return Out(backwards, Flag(data_.backwards)); }
    // The BSTR is allocated afresh on each call and belongs to the caller, who frees it with
    // SysFreeString.
    HRESULT get_TypeFaceName(BSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = SysAllocString(data_.typeFace.c_str());
        return S_OK;
    }
    // The stored mode is passed on as a number instead of through Flag; the cast gives it the
    // exact type that Out needs.
    HRESULT get_SizeMode(VARIANT_BOOL* mode) override { return Out(mode, VARIANT_BOOL(data_.sizeMode)); }
    HRESULT get_LineSpacing(double* spacing) override { return Out(spacing, data_.lineSpacing); }
    HRESULT get_LineLength(double* length) override { return Out(length, data_.lineLength); }
    HRESULT get_PointSize(LONG* size) override { return Out(size, data_.pointSize); }

private:
    ~TextFormat() override = default;
    // True comes out as 1, not as VARIANT_TRUE (-1), so callers must test for nonzero.
    static VARIANT_BOOL Flag(bool on) { return on ? 1 : 0; }
    // T is deduced from both arguments, so the value's type must match the pointer's exactly: a
    // float behind a double* would not compile.
    template <class T> static HRESULT Out(T* out, T value) {
        if (!out)
            return E_POINTER;
        *out = value;
        return S_OK;
    }

    TextFormatData data_;
};

} // namespace kv::host
