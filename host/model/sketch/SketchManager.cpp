/*
 * Passes each call to the sketch editor and returns its result unchanged. The editor is held as a
 * plain pointer and not owned; once Detach has cleared it, calls return E_FAIL and leave *point
 * and *segment unwritten.
 */
#include "host/model/sketch/SketchManager.h"

#include "host/model/sketch/SketchEditor.h"

namespace kv::host {

HRESULT SketchManager::InsertSketch(VARIANT_BOOL updateEditRebuild) {
    return editor_ ? editor_->InsertSketch(updateEditRebuild) : E_FAIL;
}

HRESULT SketchManager::Insert3DSketch(VARIANT_BOOL updateEditRebuild) {
    return editor_ ? editor_->Insert3DSketch(updateEditRebuild) : E_FAIL;
}

HRESULT SketchManager::CreatePoint(double x, double y, double z, ISketchPoint** point) {
    return editor_ ? editor_->CreatePoint(x, y, z, point) : E_FAIL;
}

HRESULT SketchManager::CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                                  ISketchSegment** segment) {
    return editor_ ? editor_->CreateLine(x1, y1, z1, x2, y2, z2, segment) : E_FAIL;
}

} // namespace kv::host
