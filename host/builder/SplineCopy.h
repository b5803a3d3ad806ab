// A test fixture: the spline copy of a body, whose every face and edge carries B-spline
// geometry (the shape the recognition of analytic faces and edges works on). No OCCT here.
#pragma once

#include "host/api/IBody.h"

namespace kv::host::builder {

/// A new temporary body (one reference) with `body`'s topology whose surfaces and curves are all
/// converted to B-splines: its faces answer the B-spline surface identity and its edges the
/// B-spline curve identity. Its entities report `body`'s owner. Null when `body` is not a host
/// body or the conversion fails.
IBody2* CreateSplineCopy(IBody2* body);

} // namespace kv::host::builder
