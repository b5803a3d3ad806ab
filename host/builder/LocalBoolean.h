// A Boolean of one solid body and a small tool worked out on the body's faces near the tool: what
// it costs grows with what the tool touches, not with the body. Private to host/builder: it
// includes OCCT.
#pragma once

#include "host/geometry/BodyObject.h"

#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <optional>

namespace kv::host::builder {

enum class BooleanKind { kFuse, kCut };

/// The result of a Boolean and, per face of the body, its faces in it (as the kernel's history
/// of the whole Boolean gives them: a face far from the tool itself, a split face its pieces kept,
/// a face gone nothing).
struct LocalBooleanResult {
    TopoDS_Shape shape; ///< a compound holding the one result solid
    ShapeImages images;
    /// The tool's bounds with the room around them in which a face counts as near: no face outside
    /// could have changed the result.
    Bnd_Box reach;
};

/// The fuse of `tool` with `body`, or the cut of `tool` from it, built from the body's faces whose
/// bounds meet the tool's: the kernel's general fuse splits those faces and the tool, the pieces
/// are kept by where they lie and joined with the other faces as they are. Nothing when the body
/// or the tool is not one solid of one shell, the faces near the tool are more than a quarter of
/// the body's, or anything the whole Boolean might do otherwise is in doubt (a sub-shape of those
/// faces replaced without being split, a piece whose side cannot be told, a result that is not one
/// closed shell); the caller then takes the whole Boolean.
std::optional<LocalBooleanResult> LocalBoolean(const TopoDS_Shape& body, const TopoDS_Shape& tool,
                                               BooleanKind kind);

/// Turns the local Booleans on or off for the calling thread (on at first), so that a test can
/// build the same part both ways; and how many of them gave a result on it so far.
void EnableLocalBooleans(bool enabled);
std::size_t LocalBooleansTaken();

/// How many local Booleans on this thread took the kernel's split from where it was kept: the same
/// near faces (the same shapes, or a reduced face's same surface, placement, turn, tolerance and
/// wires) and a tool equal to the bit (the same structure, geometry, tolerances and flags; planes,
/// cylinders, cones, spheres, tori, lines and circles only), no tolerance raised since.
std::size_t KeptSplitsTaken();

} // namespace kv::host::builder
