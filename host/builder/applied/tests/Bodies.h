// The bodies the applied-feature tests start from, in millimetres, and the closed forms they share.
#pragma once

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>

namespace kv::host::builder::test {

/// 10 × 20 × 30 block with a corner at the origin.
inline const TopoDS_Shape kBlock = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
/// 100 × 50 × 10 plate with a corner at the origin.
inline const TopoDS_Shape kPlate = BRepPrimAPI_MakeBox(100, 50, 10).Shape();
/// The material of a radius 5 hole through the plate.
inline const double kHole = M_PI * 25 * 10;
/// A round of radius r along a straight edge between perpendicular faces takes (1 − π/4) r² per
/// unit length.
inline const double kCorner = 1 - M_PI / 4;

} // namespace kv::host::builder::test
