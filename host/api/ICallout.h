// Callouts: boxes of text rows with a leader to a point of the model, made by a document's
// callout factory and shown at the entity they are selected or attached with. A callout is
// selection data as well: its text is the text of its first row.
#pragma once

#include "host/api/ISelectionManager.h"

/// What a tool gives the factory to hear about edits of a callout's rows.
struct IKvCalloutHandler : IUnknown {
    /// The user changed the text of `row` of `callout` to `text`; the host ignores the answer.
    virtual HRESULT OnStringValueChanged(IDispatch* callout, LONG row, BSTR text) = 0;
};

struct ICallout : ISelectData {
    using ChainBase = ISelectData;
    /// The label and the value of `row` (0 to the row count - 1; E_INVALIDARG outside). The
    /// callout shows "label" or "label value" on each row.
    virtual HRESULT put_Label(LONG row, BSTR text) = 0;
    virtual HRESULT get_Label(LONG row, BSTR* text) = 0;
    virtual HRESULT put_Value(LONG row, BSTR text) = 0;
    /// Where the leader of `row` points, model coordinates; without one the callout points at the
    /// entity it is shown with.
    virtual HRESULT SetTargetPoint(LONG row, double x, double y, double z) = 0;
    /// The target of `row` into `point` (3 values); S_FALSE (point untouched) when none is set.
    virtual HRESULT GetTargetPoint(LONG row, double* point) = 0;
    /// Recorded only: a row's flag, the callout's flag, its options and its display switch.
    virtual HRESULT put_RowFlag(LONG row, SHORT flag) = 0;
    virtual HRESULT put_Flag(SHORT flag) = 0;
    virtual HRESULT SetCalloutOption(LONG id, LONG value) = 0;
    virtual HRESULT Display(SHORT show) = 0;
    virtual HRESULT get_RowCount(LONG* rows) = 0;
};

struct ICalloutFactory : IDispatch {
    using ChainBase = IDispatch;
    /// A callout of `rows` empty rows (1 to 32); `handler` (may be null) is asked for
    /// IKvCalloutHandler and kept.
    virtual HRESULT CreateCallout(LONG rows, IDispatch* handler, ICallout** callout) = 0;
};

inline constexpr IID IID_IKvCalloutHandler = {
    0xAE0FE0B2, 0x2217, 0x4610, {0x8C, 0x0F, 0xAC, 0x76, 0x19, 0xC0, 0xCA, 0xFE}};
inline constexpr IID IID_ICallout = kv::host::iid::Own(0x1080);
inline constexpr IID IID_ICalloutFactory = kv::host::iid::Own(0x1081);

KV_DECLARE_INTERFACE_ID(IKvCalloutHandler, IID_IKvCalloutHandler);
KV_DECLARE_INTERFACE_ID(ICallout, IID_ICallout);
KV_DECLARE_INTERFACE_ID(ICalloutFactory, IID_ICalloutFactory);
