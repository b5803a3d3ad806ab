// Walking the documents open in the host.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"

/// Calls `visit` with every document open in the host (each released after the visit).
template <class Visit> void dnForEachHostDocument(IKelvane* host, Visit visit) {
    IModelDoc2* doc = nullptr;
    if (!host || FAILED(host->GetFirstDocument(&doc)))
        return;
    while (doc) {
        visit(doc);
        IModelDoc2* next = nullptr;
        doc->GetNext(&next);
        doc->Release();
        doc = next;
    }
}
