// Host bodies for the recognition and edge chain tests, built by the host's part builder, and
// their spline copies.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLSurface.h"

namespace sr_test {

/// The body's copy with every face and edge a B-spline (null when the host makes none).
MDLBody SplineCopy(const MDLBody& body);
/// A cylinder of radius 0.01 along z from 0 to 0.04, cut by the plane through (0, 0, 0.02) tilted
/// 30 degrees about x: its edge on that plane is an ellipse.
MDLBody SlantCutCylinder();
/// A half disk of radius 0.01 (x >= 0) in the xy plane extruded 0.005 along z: each cap has one
/// loop of two edges, an arc and a line.
MDLBody HalfDiskPlate();

/// An ellipse of semi-axes 0.02 (x) and 0.01 (y) in the xy plane extruded 0.03 along z, its side
/// drafted inwards by draft radians (0: a straight extrusion).
MDLBody EllipticPrism(double draft);
/// An ellipse of semi-axes 0.005 (x) and 0.01 (y) about (0.02, 0) in the xy plane revolved a full
/// turn about the y axis: a surface of revolution that is no torus.
MDLBody EllipticRing();
/// The surface of the spline copy's face that stands where body's first face of the MIL kind
/// stands; *keep holds the copy. Null when body has no such face.
MDLSurface SplineSurfaceOfKind(const MDLBody& body, int kind, MDLBody* keep);

} // namespace sr_test
