// The document's sketch-editing object: the 2D and 3D sketch toggles and the 3D drawing calls.
#pragma once

#include "host/api/iids_sketch.h"

struct ISketchPoint;
struct ISketchSegment;

struct ISketchManager : IDispatch {
    using ChainBase = IDispatch;
    /// The document's 2D sketch toggle (IModelDoc2::InsertSketch).
    virtual HRESULT InsertSketch(VARIANT_BOOL updateEditRebuild) = 0;
    /// Opens a new 3D sketch ("3DProfileFeature") or closes the open sketch.
    virtual HRESULT Insert3DSketch(VARIANT_BOOL updateEditRebuild) = 0;
    /// A free point in the open sketch, model coordinates.
    virtual HRESULT CreatePoint(double x, double y, double z, ISketchPoint** point) = 0;
    /// A line in the open sketch, model coordinates.
    virtual HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                               ISketchSegment** segment) = 0;
};

KV_DECLARE_INTERFACE_ID(ISketchManager, IID_ISketchManager);
