// The kind objects of the annotations other than notes and tables, each reached from its generic
// annotation (`IAnnotation::GetSpecificAnnotation`): display dimensions, tolerance frames,
// surface finish, datum feature, datum target and weld symbols. Texts are numbered as each kind
// numbers them; a number outside the kind's range is E_INVALIDARG (outs untouched). Every write
// marks the document modified; nothing regenerates.
#pragma once

#include "host/api/IAnnotation.h"
#include "host/api/iids_annotations.h"

/// The model dimension a display dimension shows.
struct IDimension : IDispatch {
    using ChainBase = IDispatch;
    /// "D1@Sketch1".
    virtual HRESULT get_Name(BSTR* name) = 0;
};

struct IDisplayDimension : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetDimension(IDimension** dimension) = 0;
    /// Texts 1 prefix, 2 suffix, 3 above, 4 below.
    virtual HRESULT GetText(LONG number, BSTR* text) = 0;
    virtual HRESULT SetText(LONG number, BSTR text) = 0;
    /// 1 when the dimension is a hole callout.
    virtual HRESULT IsHoleCallout(VARIANT_BOOL* callout) = 0;
    virtual HRESULT GetAnnotation(IAnnotation** annotation) = 0;
};

/// A tolerance frame symbol: frames 1 … count of five texts each, then two additional texts.
struct IToleranceFrame : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetFrameCount(LONG* count) = 0;
    /// The five texts of frame `frame` (1-based).
    virtual HRESULT GetFrame(LONG frame, BSTR* t1, BSTR* t2, BSTR* t3, BSTR* t4, BSTR* t5) = 0;
    virtual HRESULT SetFrame(LONG frame, BSTR t1, BSTR t2, BSTR t3, BSTR t4, BSTR t5) = 0;
    /// Additional text 0 or 1.
    virtual HRESULT GetAdditionalText(LONG index, BSTR* text) = 0;
    /// Writes both additional texts; `which` must be 1.
    virtual HRESULT SetAdditionalTexts(LONG which, BSTR text0, BSTR text1) = 0;
};

/// Texts 1 … 10.
struct ISurfaceFinish : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetText(LONG number, BSTR* text) = 0;
    virtual HRESULT SetText(LONG number, BSTR text) = 0;
};

struct IDatumFeature : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetText(BSTR* text) = 0;
    virtual HRESULT SetText(BSTR text) = 0;
};

/// Texts 0 … count-1.
struct IDatumTarget : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetTextCount(LONG* count) = 0;
    virtual HRESULT GetText(LONG index, BSTR* text) = 0;
    virtual HRESULT SetText(LONG index, BSTR text) = 0;
};

/// Texts 1 … 9: 1–4 the arrow side, 5–8 the other side, 9 the symbol's own.
struct IWeldSymbol : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetText(LONG number, BSTR* text) = 0;
    /// The side's extra value (side non-zero: the arrow side).
    virtual HRESULT GetSideValue(VARIANT_BOOL side, LONG* value) = 0;
    /// Writes one side's four texts and its extra value (side -1: texts 1–4, 0: texts 5–8).
    virtual HRESULT SetSide(BSTR t1, BSTR t2, BSTR t3, BSTR t4, VARIANT_BOOL side, LONG value) = 0;
    /// The two values that go with text 9.
    virtual HRESULT GetText9Values(LONG* first, LONG* second) = 0;
    virtual HRESULT SetText9(LONG second, BSTR text, LONG first) = 0;
};

KV_DECLARE_INTERFACE_ID(IDimension, IID_IDimension);
KV_DECLARE_INTERFACE_ID(IDisplayDimension, IID_IDisplayDimension);
KV_DECLARE_INTERFACE_ID(IToleranceFrame, IID_IToleranceFrame);
KV_DECLARE_INTERFACE_ID(ISurfaceFinish, IID_ISurfaceFinish);
KV_DECLARE_INTERFACE_ID(IDatumFeature, IID_IDatumFeature);
KV_DECLARE_INTERFACE_ID(IDatumTarget, IID_IDatumTarget);
KV_DECLARE_INTERFACE_ID(IWeldSymbol, IID_IWeldSymbol);
