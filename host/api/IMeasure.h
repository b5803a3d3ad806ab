// A measurement between two selected entities, asked of a document (IModelDoc2::CreateMeasure).
#pragma once

#include "host/api/iids_geometry.h"

struct IMeasure : IDispatch {
    using ChainBase = IDispatch;
    /// Measures between two planar entities (planar faces or reference planes): those of
    /// `entities` (a SAFEARRAY of entities) or, with VT_EMPTY, the document's first two selected
    /// objects. 1 when measured, 0 for anything else (the earlier answer is dropped).
    virtual HRESULT Calculate(VARIANT entities, VARIANT_BOOL* done) = 0;
    /// 1 when the last measured planes are parallel (either sense), 0 otherwise or before a
    /// measurement.
    virtual HRESULT get_IsParallel(VARIANT_BOOL* parallel) = 0;
};

KV_DECLARE_INTERFACE_ID(IMeasure, IID_IMeasure);
