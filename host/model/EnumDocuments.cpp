/*
 * Walks a fixed list of documents with one cursor that Next and Skip advance and Reset rewinds.
 * Clone copies both list and cursor, so the two enumerators then move independently.
 */
#include "host/model/EnumDocuments.h"

namespace kv::host {

HRESULT EnumDocuments::Next(ULONG count, IModelDoc2** documents, ULONG* fetched) {
    if (!documents || (count > 1 && !fetched))
        return E_POINTER;
    ULONG handed = 0;
    while (handed < count && position_ < documents_.size()) {
        documents[handed] = documents_[position_++].Get();
        documents[handed]->AddRef();
        ++handed;
    }
    if (fetched)
        *fetched = handed;
    return handed == count ? S_OK : S_FALSE;
}

HRESULT EnumDocuments::Skip(ULONG count) {
    std::size_t left = documents_.size() - position_;
    // Clamping keeps position_ within the list, so the subtraction above cannot wrap. With five
    // documents and position 3, Skip(4) stops at 5 and returns S_FALSE.
    position_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
}

HRESULT EnumDocuments::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT EnumDocuments::Clone(IEnumDocuments** copy) {
    if (!copy)
        return E_POINTER;
    *copy = new EnumDocuments(documents_, position_);
    return S_OK;
}

} // namespace kv::host
