// Walking the documents open in the host.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComPtr.h"

#include <utility>

/// Calls `visit` with every document open in the host (each released after the visit).
template <class Visit> void dnForEachHostDocument(IKelvane* host, Visit visit) {
    kv::ComPtr<IModelDoc2> doc;
    if (!host || FAILED(host->GetFirstDocument(&doc)))
        return;
    while (doc) {
        visit(doc.Get());
        kv::ComPtr<IModelDoc2> next;
        doc->GetNext(&next);
        doc = std::move(next);
    }
}
