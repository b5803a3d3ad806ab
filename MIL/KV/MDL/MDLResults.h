// The result records that carry an entity holder: the status first, then the holder, which
// releases its reference when the record goes.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLCoEdge.h"
#include "MIL/KV/MDL/MDLCurve.h"
#include "MIL/KV/MDL/MDLEdge.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLLoop.h"
#include "MIL/KV/MDL/MDLSurface.h"
#include "MIL/KV/MDL/MDLVertex.h"
#include "MIL/MilBox.h"
#include "host/api/IEntity.h"

/// Holder of the host's generic entity interface.
typedef kv::ComPtr<IEntity> MDLEntity;

struct mil_entity_result {
    int status;
    MDLEntity value;
};
struct mil_body_result {
    int status;
    MDLBody value;
};
struct mil_face_result {
    int status;
    MDLFace value;
};
struct mil_loop_result {
    int status;
    MDLLoop value;
};
struct mil_coedge_result {
    int status;
    MDLCoEdge value;
};
struct mil_edge_result {
    int status;
    MDLEdge value;
};
struct mil_vertex_result {
    int status;
    MDLVertex value;
};
struct mil_curve_result {
    int status;
    MDLCurve value;
};
struct mil_surface_result {
    int status;
    MDLSurface value;
};
/// A box result; the box starts empty.
struct mil_box_result {
    int status;
    mil_box value;
};
