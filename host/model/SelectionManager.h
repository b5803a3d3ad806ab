// The selection manager of a document.
#pragma once

#include "host/api/ISelectionManager.h"
#include "host/model/HostObject.h"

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

private:
    ~SelectionManager() override = default;
    /// The `index`-th (from 1) item carrying `mark` (-1: any); null when there is none.
    SelectionItem* Item(LONG index, LONG mark) const;

    Document* document_;
};

} // namespace kv::host
