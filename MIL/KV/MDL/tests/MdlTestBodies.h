// Real host bodies for the entity wrapper tests, built by the host's part builder and modeler,
// and a recorder of the layer's failure texts.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLFace.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "host/builder/PartBuilder.h"

#include <string>
#include <vector>

namespace mdl_test {

/// A body revolved a full turn about the y axis from a profile drawn in the xy plane (metres):
/// closed polyline corners, with arcs where a corner lists a centre.
struct Corner {
    double x;
    double y;
    bool arc = false; ///< the segment to the next corner is a counter-clockwise arc
    double cx = 0.0;
    double cy = 0.0;
};
MDLBody Revolved(const std::vector<Corner>& profile);
/// Sphere r 0.01 about (0, 0.03, 0), bottom disk, cylinder r 0.01 (y 0 to 0.02) and a bulge
/// between them (an arc about (0.01, 0.025) revolved: a general surface of revolution).
MDLBody CylinderBulgeSphere();
/// A torus of major radius 0.02 and minor radius 0.005 about the y axis, centred at y 0.01.
MDLBody Torus();
/// A shaft of radius 0.01 from y 0 to 0.04 with two grooves of radius 0.008 (y 0.01-0.015 and
/// 0.025-0.03): three faces on the r 0.01 cylinder, two on the r 0.008 one.
MDLBody GroovedShaft();
/// A ring: radii 0.01 (facing the axis) and 0.02, y 0 to 0.01.
MDLBody Ring();
/// A cone frustum: radius 0.01 at y 0, 0.005 at y 0.01 (apex at y 0.02).
MDLBody Frustum();
/// A 0.01 x 0.02 x 0.03 block from the host's modeler.
MDLBody Block();
/// A block from the host's modeler: centre (x, y), top at z, extents a x b x c (metres).
MDLBody BlockAt(double x, double y, double top, double a, double b, double c);
/// The entity interface of a host object (null holder when it answers none).
MDLEntity EntityOf(IUnknown* object);

/// Solids extruded along +z from sketches on the xy plane (metres):
/// a cylinder r 0.01, z 0 to 0.02 (one face, one loop per end circle);
MDLBody Cylinder(double radius = 0.01);
/// the same cylinder drawn as two half circles (two faces on one cylinder);
MDLBody SplitCylinder();
/// the cylinder with a hole of r 0.002 through its wall along x at z 0.01;
MDLBody DrilledCylinder();
/// a 0.04 x 0.04 plate, z 0 to 0.005, with a hole of r 0.005 at its centre;
MDLBody PlateWithHole();
/// the plate without its hole and with a boss of r 0.005, z 0.005 to 0.01, at its centre;
MDLBody PlateWithBoss();
/// an L: the 0.02 square (0, 0)-(0.02, 0.02) less its corner above (0.01, 0.01), z 0 to 0.01;
/// its edge along z at (0.01, 0.01) is concave;
MDLBody Step();
/// a 0.02 x 0.02 x 0.01 block with its top edge along y at x 0.01 rounded (r 0.003);
MDLBody FilletedBlock();
/// a cusp: the region above the x axis outside the circle r 0.01 about (0, 0.01), up to x 0.02
/// and y 0.005, extruded 0.01; its edge along z at the origin is a knife edge.
MDLBody Knife();
/// a square pyramid: base (-0.01, -0.01)-(0.01, 0.01) at z 0, apex (0, 0, 0.01), where its four
/// slopes meet (opposite slopes share only the apex); cut from a block by four wedges.
MDLBody Pyramid();
/// A cone revolved about the y axis: base radius 0.01 at y 0, apex at (0, 0.02, 0).
MDLBody Cone();
/// A body made with a PartBuilder sketch extruded by depth.
MDLBody Extruded(const kv::host::builder::Sketch& sketch, double depth);

/// The body's faces in its order.
std::vector<MDLFace> Faces(const MDLBody& body);
/// The faces of the mil_surface_kind.
std::vector<MDLFace> FacesOfKind(const MDLBody& body, int kind);
/// The first face through the point (within 1e-9); null when none.
MDLFace FaceAt(const MDLBody& body, double x, double y, double z);
/// The mil_surface_kind of each face.
int KindOf(const MDLFace& face);
/// The body's first face of the mil_surface_kind; null when it has none.
MDLFace FirstOfKind(const MDLBody& body, int kind);

/// Expects every component of v within tol of expected's.
void ExpectVector(const mil_vector& v, const mil_vector& expected, double tol = 1e-9);

/// Records every failure text while alive; installs itself as the layer's callback.
class FailureTexts {
public:
    FailureTexts();
    ~FailureTexts();
    std::vector<std::string> texts;
};

/// Whether report is the layer's failure text for message from source (any line).
bool IsReport(const std::string& report, const std::string& message, const std::string& source);

} // namespace mdl_test
