// IFeature::GetSpecificFeature: the feature's document hands out the object behind it, one per
// feature, from its sketch editor.
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/sketch/SketchEditor.h"

namespace kv::host {

HRESULT Feature::GetSpecificFeature(IDispatch** specific) {
    if (!specific)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(document_->Sketches().SpecificObject(this), specific);
}

} // namespace kv::host
