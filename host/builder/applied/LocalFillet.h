// Rounded edges worked out on the body's faces at the edges' vertices: what a fillet costs grows
// with what it touches, not with the body. Private to host/builder: it includes OCCT.
#pragma once

#include "host/builder/applied/Fillet.h"
#include "host/builder/applied/ShapeEdit.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kv::host::builder {

/// The body with the edges rounded, built from the faces holding the edges' vertices: the kernel's
/// fillet rounds the edges on an open shell of those faces (a planar face of many wires with its
/// outer wire and the wires near the edges only), and the faces it made and changed join the
/// others as they are. Each old face's images are those the whole fillet's history gives (a far
/// face itself, a changed face its new form, a removed one nothing); the result's faces run in the
/// body's order, each changed face replaced in place, then the new ones. Nothing when the body is
/// not one solid of one shell, those faces are more than a quarter of the body's, another face
/// comes within reach of the edges, the kernel would follow a tangent chain past the given edges,
/// a face the fillet made anew is a copy of the old, or the result does not close up with the
/// faces kept; the caller then takes the whole fillet.
///
/// When the fillet's kernel step has the same inputs as one kept on this thread (the same faces,
/// reduced alike, the same edges and radii, no tolerance raised since), its result is taken from
/// there instead of rounding again.
std::optional<ShapeEdit> LocalFillet(const TopoDS_Shape& body, const std::vector<FilletEdge>& edges);

/// Turns the local fillets on or off for the calling thread (on at first), so that a test can build
/// the same part both ways; how many gave a result so far, and how many of those took the kernel's
/// step from where it was kept.
void EnableLocalFillets(bool enabled);
std::size_t LocalFilletsTaken();
std::size_t KeptFilletStepsTaken();

} // namespace kv::host::builder
