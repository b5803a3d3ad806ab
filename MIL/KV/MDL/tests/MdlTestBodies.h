// Real host bodies for the entity wrapper tests, built by the host's part builder and modeler,
// and a recorder of the layer's failure texts.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLFace.h"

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

/// The body's faces in its order.
std::vector<MDLFace> Faces(const MDLBody& body);
/// The surface kind (MIL) of each face.
int KindOf(const MDLFace& face);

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
