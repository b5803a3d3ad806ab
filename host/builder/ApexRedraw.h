// A test fixture: a body whose cones reach their apex as files of other systems often draw them,
// with no degenerate edge there. No OCCT here.
#pragma once

#include "host/api/IBody.h"

namespace kv::host::builder {

/// A new temporary body (one reference) with `body`'s geometry whose conical faces keep only their
/// seam and boundary edges: the apex is where the seam ends, so such a face shows no apex loop
/// (one loop fewer than the modeler's own cone). Its entities report `body`'s owner. Null when
/// `body` is not a host body.
IBody2* CreateCopyWithoutApexEdges(IBody2* body);

} // namespace kv::host::builder
