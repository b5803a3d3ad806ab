// A text-format setting of a document (the font and spacing of one kind of annotation text),
// read attribute by attribute.
#pragma once

#include "host/api/iids_annotations.h"

struct ITextFormat : IDispatch {
    using ChainBase = IDispatch;
    /// Character height in metres.
    virtual HRESULT get_CharHeight(double* height) = 0;
    /// 1 when the height is given in points rather than in model units.
    virtual HRESULT get_CharHeightInPoints(VARIANT_BOOL* inPoints) = 0;
    virtual HRESULT get_WidthFactor(double* factor) = 0;
    /// Character spacing factor.
    virtual HRESULT get_Spacing(double* spacing) = 0;
    /// Slant angle in radians.
    virtual HRESULT get_Slant(double* slant) = 0;
    virtual HRESULT get_Italic(VARIANT_BOOL* italic) = 0;
    virtual HRESULT get_Bold(VARIANT_BOOL* bold) = 0;
    virtual HRESULT get_Underline(VARIANT_BOOL* underline) = 0;
    virtual HRESULT get_StrikeOut(VARIANT_BOOL* strikeOut) = 0;
    virtual HRESULT get_Vertical(VARIANT_BOOL* vertical) = 0;
    /// 1 when the text runs backwards (mirrored).
    virtual HRESULT get_Backwards(VARIANT_BOOL* backwards) = 0;
    virtual HRESULT get_TypeFaceName(BSTR* name) = 0;
    /// 0: the height is set with line spacing and length (the next two reads); 1: by point size.
    virtual HRESULT get_SizeMode(VARIANT_BOOL* mode) = 0;
    virtual HRESULT get_LineSpacing(double* spacing) = 0;
    virtual HRESULT get_LineLength(double* length) = 0;
    virtual HRESULT get_PointSize(LONG* size) = 0;
};

KV_DECLARE_INTERFACE_ID(ITextFormat, IID_ITextFormat);
