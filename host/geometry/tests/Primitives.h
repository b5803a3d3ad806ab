// Small OCCT bodies the geometry tests share: the host's primitives and parts built in code, and
// the host's temporary body over a shape.
#pragma once

#include "host/api/IBody.h"
#include "platform/com/ComPtr.h"

#include <TopoDS_Shape.hxx>

#include <string>
#include <vector>

namespace kv::host::test {

/// 10 × 20 × 30 block with a corner at the origin.
TopoDS_Shape Block();
/// Radius 5, height 10, base centred at the origin, axis +z.
TopoDS_Shape Cylinder();
/// Base radius 5 on z = 3 around (1, 2), apex at (1, 2, 13).
TopoDS_Shape ConeWithApex();
/// Radius 5 at the origin.
TopoDS_Shape Sphere();
/// Major radius 10, minor radius 2, at the origin, axis +z.
TopoDS_Shape Torus();
/// The block with its edge along z at x = 10, y = 20 rounded with radius 2.
TopoDS_Shape FilletedBlock();
/// 100 × 50 × 10 plate with a radius 5 hole through it along z at (50, 25).
TopoDS_Shape PlateWithHole();
/// A 10·grid square plate 10 thick with a grid of radius 3 holes through it along z on a pitch of
/// 10, each moved by `shift` along x: two of them with different shifts make Booleans whose every
/// hole wall crosses another.
TopoDS_Shape PerforatedPlate(int grid, double shift);
/// A 10 × 20 planar face on z = 0 as a sheet body.
TopoDS_Shape Sheet();
/// The block [-10, 10] × [0, 10] × [0, 10] less a radius 5 cylinder along z at the origin (a
/// half-round groove), then less the slice x < 5, 4 < z < 6. The cylinder's seam (x = 5, y = 0)
/// lies on the block's face y = 0: the first cut keeps it as the edge between the groove and that
/// face, the second splits it, so that its middle piece bounds two planes while the two groove
/// faces left on the cylinder surface use only the outer pieces.
TopoDS_Shape GrooveOnCylinderSeam();

/// `shape` as a temporary body of no document (the pointer holds its one reference).
ComPtr<IBody2> Temporary(const TopoDS_Shape& shape);

} // namespace kv::host::test
