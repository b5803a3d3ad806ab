#include "tools/bomdiff/dnbomHost.h"

#include "framework/base/dnHostDocuments.h"
#include "host/api/IModelView.h"
#include "tools/bomdiff/dnbomDefs.h"

namespace dnbom {

void SetActiveViewFrameState(IModelDoc2* doc, long state) {
    IModelView* view = nullptr;
    if (!doc || FAILED(doc->GetActiveView(&view)) || !view)
        return;
    view->put_FrameState(state);
    view->Release();
}

IModelDoc2* ActivateByTitle(IKelvane* host, IModelDoc2* doc) {
    BSTR title = nullptr;
    if (!host || !doc || FAILED(doc->GetTitle(&title)) || !title)
        return nullptr;
    LONG errors = 0;
    IDispatch* activated = nullptr;
    host->ActivateDocument(title, 1, &errors, &activated);
    SysFreeString(title);
    IModelDoc2* result = nullptr;
    if (activated) {
        activated->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&result));
        activated->Release();
    }
    return result;
}

void BlockAllOpenDocuments(IKelvane* host, bool block) {
    dnForEachHostDocument(host, [block](IModelDoc2* doc) {
        LONG state = 0;
        if (FAILED(doc->GetBlockingState(&state)))
            return;
        if (block && state == 0)
            doc->SetBlockingState(kBlockAllDocuments);
        else if (!block && state != 0)
            doc->ResetBlockingState();
    });
}

} // namespace dnbom
