// Small host walks and window calls the Compare BOMs classes share.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComPtr.h"

#include <functional>

namespace dnbom {

/// Sets the window state of the document's active view (0 normal, 1 maximised, 2 minimised);
/// nothing for null or a document without a view.
void SetActiveViewFrameState(IModelDoc2* doc, long state);
/// Has the host activate `doc` by its title; the activated document, or null.
kv::ComPtr<IModelDoc2> ActivateByTitle(IKelvane* host, IModelDoc2* doc);

} // namespace dnbom
