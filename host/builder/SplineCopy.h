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
/// As CreateSplineCopy, but on every face with control points inside its boundary rows (the
/// curved ones) those points are moved `offset` metres along the face's normal at its middle:
/// faces that meet tangentially in `body` meet at an angle of about offset / radius, as the
/// approximated blends of parts from other systems do. The edges stay where they are. Null when
/// `body` is not a host body, `offset` is not finite, or the conversion fails.
IBody2* CreateSplineCopyOffTangent(IBody2* body, double offset);

} // namespace kv::host::builder
