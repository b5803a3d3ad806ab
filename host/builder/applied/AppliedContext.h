// What an applied feature reads from the build in progress, and the planes, axes and directions
// its references stand for.
#pragma once

#include "host/model/DocumentData.h"

#include <TopoDS_Shape.hxx>
#include <gp_Ax1.hxx>
#include <gp_Pln.hxx>

#include <functional>
#include <optional>
#include <string>

namespace kv::host::builder {

struct AppliedContext {
    /// The face, edge or vertex of the body being changed (or a sketch segment as an edge) that a
    /// reference names; null when there is none.
    std::function<TopoDS_Shape(const EntityRef&)> entity;
    /// A feature of the tree by name (reference planes and axes, sketches, seeds); null when none.
    std::function<const FeatureData*(const std::wstring&)> feature;
};

/// The plane a reference names: a reference plane's record or a planar face.
std::optional<gp_Pln> PlaneOf(const EntityRef& ref, const AppliedContext& context);
/// The axis a reference names: a reference axis's record, a straight or circular edge, or the
/// axis of a cylindrical or conical face.
std::optional<gp_Ax1> AxisOf(const EntityRef& ref, const AppliedContext& context);
/// The direction a reference names: an axis's direction or a plane's normal.
std::optional<gp_Dir> DirectionOf(const EntityRef& ref, const AppliedContext& context);

} // namespace kv::host::builder
