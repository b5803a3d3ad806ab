// Callouts and the factory that makes them (header only: the host library's sources are
// compiled in fixed batches). The view draws a callout's text at its row 0 target, or at the
// entity it was selected with when it has none.
#pragma once

#include "host/api/ICallout.h"
#include "host/model/HostObject.h"
#include "host/model/VariantArrays.h"
#include "platform/com/ComPtr.h"

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace kv::host {

class Callout final : public HostObject<ICallout> {
public:
    Callout(LONG rows, IDispatch* handler) : HostObject("callout"), rows_(size_t(rows)) {
        if (handler)
            handler->QueryInterface(IID_IKvCalloutHandler, reinterpret_cast<void**>(handler_.GetAddressOf()));
    }

    /// The handler the tool gave, when it answered IKvCalloutHandler.
    IKvCalloutHandler* Handler() const { return handler_.Get(); }

    // ISelectData: the text is row 0's.
    HRESULT put_Text(BSTR text) override { return put_Label(0, text); }
    HRESULT get_Text(BSTR* text) override {
        if (!text)
            return E_POINTER;
        std::wstring shown = rows_[0].label;
        if (!rows_[0].value.empty())
            shown += L" " + rows_[0].value;
        *text = SysAllocString(shown.c_str());
        return S_OK;
    }
    HRESULT SetOption(LONG id, LONG value) override {
        options_[id] = value;
        return S_OK;
    }
    HRESULT GetOption(LONG id, LONG* value) override {
        if (!value)
            return E_POINTER;
        auto found = options_.find(id);
        *value = found == options_.end() ? 0 : found->second;
        return S_OK;
    }
    HRESULT put_Mark(LONG mark) override {
        mark_ = mark;
        return S_OK;
    }
    HRESULT get_Mark(LONG* mark) override {
        if (!mark)
            return E_POINTER;
        *mark = mark_;
        return S_OK;
    }

    // ICallout
    HRESULT put_Label(LONG row, BSTR text) override {
        if (!Valid(row))
            return Log("put_Label", E_INVALIDARG, row);
        rows_[size_t(row)].label = InText(text);
        return Log("put_Label", S_OK, row, text);
    }
    HRESULT get_Label(LONG row, BSTR* text) override {
        if (!text)
            return E_POINTER;
        if (!Valid(row))
            return E_INVALIDARG;
        *text = SysAllocString(rows_[size_t(row)].label.c_str());
        return S_OK;
    }
    HRESULT put_Value(LONG row, BSTR text) override {
        if (!Valid(row))
            return Log("put_Value", E_INVALIDARG, row);
        rows_[size_t(row)].value = InText(text);
        return Log("put_Value", S_OK, row, text);
    }
    HRESULT SetTargetPoint(LONG row, double x, double y, double z) override {
        if (!Valid(row))
            return Log("SetTargetPoint", E_INVALIDARG, row);
        rows_[size_t(row)].target = std::array<double, 3>{x, y, z};
        return Log("SetTargetPoint", S_OK, row, x, y, z);
    }
    HRESULT GetTargetPoint(LONG row, double* point) override {
        if (!point)
            return E_POINTER;
        if (!Valid(row))
            return E_INVALIDARG;
        if (!rows_[size_t(row)].target)
            return S_FALSE;
        std::copy(rows_[size_t(row)].target->begin(), rows_[size_t(row)].target->end(), point);
        return S_OK;
    }
    HRESULT put_RowFlag(LONG row, SHORT flag) override {
        return Log("put_RowFlag", Valid(row) ? S_OK : E_INVALIDARG, row, LONG(flag));
    }
    HRESULT put_Flag(SHORT flag) override { return Log("put_Flag", S_OK, LONG(flag)); }
    HRESULT SetCalloutOption(LONG id, LONG value) override {
        return Log("SetCalloutOption", S_OK, id, value);
    }
    HRESULT Display(SHORT show) override { return Log("Display", S_OK, LONG(show)); }
    HRESULT get_RowCount(LONG* rows) override {
        if (!rows)
            return E_POINTER;
        *rows = LONG(rows_.size());
        return S_OK;
    }

private:
    struct Row {
        std::wstring label, value;
        std::optional<std::array<double, 3>> target;
    };
    bool Valid(LONG row) const { return row >= 0 && size_t(row) < rows_.size(); }

    std::vector<Row> rows_;
    kv::ComPtr<IKvCalloutHandler> handler_;
    std::map<LONG, LONG> options_;
    LONG mark_ = 0;
};

class CalloutFactory final : public HostObject<ICalloutFactory> {
public:
    CalloutFactory() : HostObject("callout factory") {}

    HRESULT CreateCallout(LONG rows, IDispatch* handler, ICallout** callout) override {
        if (!callout)
            return E_POINTER;
        *callout = nullptr;
        if (rows < 1 || rows > 32)
            return Log("CreateCallout", E_INVALIDARG, rows);
        *callout = new Callout(rows, handler);
        return Log("CreateCallout", S_OK, rows);
    }
};

} // namespace kv::host
