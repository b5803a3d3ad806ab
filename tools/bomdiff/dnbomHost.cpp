/*
 * Reaches a document's active view to set its frame state, and has the host activate a document by
 * its title. Null input or a failed lookup ends either call early, with nothing changed or a null
 * answer.
 */
#include "tools/bomdiff/dnbomHost.h"

#include "host/api/IModelView.h"
#include "platform/com/ComError.h"
#include "tools/bomdiff/dnbomDefs.h"

namespace dnbom {

void SetActiveViewFrameState(IModelDoc2* doc, long state) {
    kv::ComPtr<IModelView> view;
    if (!doc || FAILED(doc->GetActiveView(&view)) || !view)
        return;
    view->put_FrameState(state);
}

kv::ComPtr<IModelDoc2> ActivateByTitle(IKelvane* host, IModelDoc2* doc) {
    _bstr_t title;
    if (!host || !doc || FAILED(doc->GetTitle(title.GetAddress())) || !title)
        return nullptr;
    LONG errors = 0;
    kv::ComPtr<IDispatch> activated;
    host->ActivateDocument(title, 1, &errors, &activated);
    kv::ComPtr<IModelDoc2> result;
    if (activated)
        activated.As(result);
    return result;
}

} // namespace dnbom
