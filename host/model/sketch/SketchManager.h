// The document's sketch-editing object: forwards to the document's sketch editor.
#pragma once

#include "host/api/ISketchManager.h"
#include "host/model/HostObject.h"

namespace kv::host {

class SketchEditor;

class SketchManager final : public HostObject<ISketchManager> {
public:
    explicit SketchManager(SketchEditor* editor) : HostObject("sketch manager"), editor_(editor) {}
    /// The document closed: every call answers E_FAIL from now on.
    void Detach() { editor_ = nullptr; }

    HRESULT InsertSketch(VARIANT_BOOL updateEditRebuild) override;
    HRESULT Insert3DSketch(VARIANT_BOOL updateEditRebuild) override;
    HRESULT CreatePoint(double x, double y, double z, ISketchPoint** point) override;
    HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                       ISketchSegment** segment) override;

private:
    ~SketchManager() override = default;

    SketchEditor* editor_;
};

} // namespace kv::host
