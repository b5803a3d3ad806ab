// The selection manager of a document.
#pragma once

#include "host/api/ISelectionManager.h"
#include "host/model/HostObject.h"

#include <map>
#include <string>

namespace kv::host {

class Document;
struct SelectionItem;

class SelectionManager final : public HostObject<ISelectionManager> {
public:
    explicit SelectionManager(Document* document) : HostObject("selection manager"), document_(document) {}
    void Detach() { document_ = nullptr; }

    HRESULT GetSelectedObjectCount(LONG mark, LONG* count) override;
    HRESULT GetSelectedObject(LONG index, LONG mark, IDispatch** object) override;
    HRESULT GetSelectedObjectType(LONG index, LONG mark, LONG* type) override;
    HRESULT GetSelectedObjectMark(LONG index, LONG* mark) override;
    HRESULT SetSelectedObjectMark(LONG index, LONG mark, VARIANT_BOOL* done) override;
    HRESULT DeSelect(VARIANT indices, LONG* removed) override;
    HRESULT CreateSelectData(ISelectData** data) override;
    HRESULT ClearHighlight(LONG mode, double first, double second, VARIANT_BOOL flag1,
                           VARIANT_BOOL flag2) override;

private:
    ~SelectionManager() override = default;
    /// The `index`-th (from 1) item carrying `mark` (-1: any); null when there is none.
    SelectionItem* Item(LONG index, LONG mark) const;

    Document* document_;
};

/// A selection data object: its text, mark and options, read back by whoever it is handed to.
class SelectData final : public HostObject<ISelectData> {
public:
    SelectData() : HostObject("select data") {}

    HRESULT put_Text(BSTR text) override;
    HRESULT get_Text(BSTR* text) override;
    HRESULT SetOption(LONG id, LONG value) override;
    HRESULT GetOption(LONG id, LONG* value) override;
    HRESULT put_Mark(LONG mark) override;
    HRESULT get_Mark(LONG* mark) override;

    const std::wstring& Text() const { return text_; }

private:
    ~SelectData() override = default;

    std::wstring text_;
    LONG mark_ = 0;
    std::map<LONG, LONG> options_;
};

} // namespace kv::host
