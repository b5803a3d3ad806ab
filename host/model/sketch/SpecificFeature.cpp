// The feature and feature-manager calls the sketch editor answers: the object behind a feature
// (one per feature), whether a sketch is open for editing, reference planes from the selection.
#include "host/model/Document.h"
#include "host/model/DocumentObject.h"
#include "host/model/Feature.h"
#include "host/model/FeatureManager.h"
#include "host/model/annotations/TableObjects.h"
#include "host/model/sketch/SketchEditor.h"

namespace kv::host {

HRESULT Feature::GetSpecificFeature(IDispatch** specific) {
    if (!specific)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    // A bill of materials answers its own object; the other kinds are the sketch editor's.
    if (BomFeatureObject* bom = document_->Tables().BomOf(this))
        return HandOut(static_cast<IBomFeature*>(bom), specific);
    if (auto* assembly = dynamic_cast<DocumentObject<IAssemblyDoc>*>(document_->Interface()))
        if (IDispatch* mate = assembly->Assembly().MateOf(this))
            return HandOut(mate, specific);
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

HRESULT FeatureManager::InsertRefPlane(LONG constraint1, double value1, LONG constraint2, double value2,
                                       LONG constraint3, double value3, IRefPlane** plane) {
    if (!plane)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return document_->Sketches().InsertRefPlane(constraint1, value1, constraint2, value2, constraint3, value3,
                                                plane);
}

} // namespace kv::host
