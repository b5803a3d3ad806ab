// An enumerator over a snapshot of the open documents.
#pragma once

#include "host/api/IEnumDocuments.h"
#include "host/api/IModelDoc.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace kv::host {

// The ComPtr list holds a reference to each document for the enumerator's lifetime, so entries
// stay valid between calls.
class EnumDocuments final : public HostObject<IEnumDocuments> {
public:
    explicit EnumDocuments(std::vector<kv::ComPtr<IModelDoc2>> documents, std::size_t position = 0)
        : HostObject("document enumerator"), documents_(std::move(documents)), position_(position) {}

    HRESULT Next(ULONG count, IModelDoc2** documents, ULONG* fetched) override;
    HRESULT Skip(ULONG count) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumDocuments** copy) override;

private:
    // Private, so outside code cannot delete the enumerator through this type or place it on the
    // stack.
    ~EnumDocuments() override = default;
    std::vector<kv::ComPtr<IModelDoc2>> documents_;
    // Index of the next document to hand out; equals the list size once exhausted.
    std::size_t position_;
};

} // namespace kv::host
