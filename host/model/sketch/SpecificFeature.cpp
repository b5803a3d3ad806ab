// The feature calls the sketch editor answers: the object behind a feature (one per feature) and
// whether a sketch is open for editing.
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

HRESULT Feature::GetState(LONG, VARIANT_BOOL* state) {
    if (!state)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *state = document_->Sketches().OpenSketch() == this ? 1 : 0;
    return S_OK;
}

} // namespace kv::host
