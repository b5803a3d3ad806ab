// Holes: the simple hole and the wizard's common kinds (plain, counterbored, countersunk, tapped
// as its drill diameter), drilled against the placement sketch's normal.
#include "host/builder/BuildState.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <Bnd_Box.hxx>
#include <gp_Circ.hxx>

#include <cmath>

namespace kv::host::builder {

namespace {

/// One hole's shape, every length in metres, angles in radians (full cone angles).
struct HoleShape {
    double diameter = 0;
    // Length of the straight or tapered wall from the surface; a drill point goes beyond it. Not
    // used when `through` is set.
    double depth = 0;
    bool through = false;
    double tipAngle = 0;     ///< drill point; 0 = flat bottom
    // A tapered hole gets no drill point, whatever `tipAngle` says.
    double taper = 0;        ///< draft: the wall leans in by this angle (out when negative)
    // Takes effect only when wider than `diameter` and with a real depth, so 0 means no
    // counterbore.
    double boreDiameter = 0; ///< counterbore
    double boreDepth = 0;
    // Takes effect only when wider than `diameter` and with a positive angle.
    double sinkDiameter = 0; ///< countersink at the surface
    double sinkAngle = 0;
};

/// The solid a hole removes at `centre`, going along `down`.
TopoDS_Shape HoleTool(const HoleShape& hole, const gp_Pnt& centre, const gp_Dir& down, double through) {
    // The parts below are all built on the same axis from the surface down, apart from the drill
    // point, and overlap or touch so that they can be fused into one tool.
    const double r = hole.diameter / 2;
    const double depth = hole.through ? through : hole.depth;
    const gp_Ax2 axis(centre, down);
    std::vector<TopoDS_Shape> parts;
    if (std::abs(hole.taper) > 0) {
        // Radius at the far end. With r = 0.005, a depth of 0.02 and a taper of 0.1 rad it is
        // about 0.003; a negative taper makes it larger than r. For a through hole the depth is
        // the whole through length.
        const double bottom = r - depth * std::tan(hole.taper);
        // Past this limit the wall would meet itself before the bottom and the cone would have no
        // valid end radius. Drill does not catch the exception.
        if (bottom < kShortestLength)
            throw Standard_Failure("draft closes the hole");
        parts.push_back(BRepPrimAPI_MakeCone(axis, r, bottom, depth).Shape());
    } else {
        parts.push_back(BRepPrimAPI_MakeCylinder(axis, r, depth).Shape());
    }
    // The point starts where the cylinder ends. Half the full angle gives its height: a diameter
    // of 0.01 with a 90 degree point adds 0.005 below `depth`. A through hole has no bottom to put
    // it on.
    if (!hole.through && hole.tipAngle > 0 && std::abs(hole.taper) == 0) {
        const gp_Ax2 tip(centre.Translated(gp_Vec(down) * depth), down);
        parts.push_back(BRepPrimAPI_MakeCone(tip, r, 0, r / std::tan(hole.tipAngle / 2)).Shape());
    }
    if (hole.boreDiameter > hole.diameter && hole.boreDepth > kShortestLength)
        parts.push_back(BRepPrimAPI_MakeCylinder(axis, hole.boreDiameter / 2, hole.boreDepth).Shape());
    if (hole.sinkDiameter > hole.diameter && hole.sinkAngle > 0) {
        // Depth at which the countersink has narrowed to the hole's own radius. From a sink
        // diameter of 0.02 to a hole of 0.01 at 90 degrees it is (0.01 - 0.005) / tan 45° = 0.005.
        const double height = (hole.sinkDiameter / 2 - r) / std::tan(hole.sinkAngle / 2);
        parts.push_back(BRepPrimAPI_MakeCone(axis, hole.sinkDiameter / 2, r, height).Shape());
    }
    return Fused(parts);
}

// Twice the diagonal of the box around all bodies plus a millimetre, or 1.0 when there are no
// bodies.
double ThroughLength(const BuildState& state) {
    Bnd_Box box;
    const TopoDS_Shape all = state.AllBodies();
    if (!all.IsNull())
        BRepBndLib::Add(all, box);
    return box.IsVoid() ? 1.0 : 2.0 * std::sqrt(box.SquareExtent()) + 1e-3;
}

/// The hole's disc at `centre` across `down`, swept to the end `end` names (conditions 2 to 6).
LONG DrillToEnd(BuildState& state, const FeatureInput& input, const HoleShape& hole, LONG end,
                const std::vector<gp_Pnt>& centres, const gp_Dir& normal) {
    if (centres.empty())
        return error::kNoProfile;
    if (hole.diameter < kShortestLength)
        return error::kBadValue;
    // The sketch normal points out of the material, so drilling goes against it.
    const gp_Dir down = normal.Reversed();
    SweepDirection d;
    d.along = gp_Vec(down);
    // SweepProfile has no mid plane case, so that condition goes in as blind and the start point
    // is moved instead.
    d.condition = end == kMidPlane ? kBlind : end;
    // Read as the hole's length for mid plane and as the offset for an offset from a surface; the
    // other ends reached here find their own length.
    d.depth = hole.depth;
    d.end = input.References(L"EndReference");
    d.reverseOffset = input.Flag(L"OffsetReverse", false);
    if (end == kMidPlane && hole.depth < kShortestLength)
        return error::kBadValue;
    std::vector<TopoDS_Shape> tools;
    for (const gp_Pnt& centre : centres) {
        // Mid plane: the hole reaches half its depth to each side of the sketch.
        const gp_Pnt start = end == kMidPlane ? centre.Translated(gp_Vec(down) * (-hole.depth / 2)) : centre;
        // Each hole gets its own placement, because SweepProfile measures the distance to the end
        // from this origin.
        const gp_Ax3 placement(start, down);
        const TopoDS_Face disc =
            BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(
                                                                gp_Ax2(start, down), hole.diameter / 2)))
                                        .Wire())
                .Face();
        LONG code = 0;
        // Passing true for `cut` makes up-to-next go through the first material it meets instead
        // of stopping in front of it.
        const TopoDS_Shape tool = SweepProfile(state, {disc}, placement, d, true, &code);
        // One centre that fails ends the feature before any material is removed, so the holes are
        // made all together or not at all.
        if (tool.IsNull())
            return code ? code : error::kFailed;
        tools.push_back(tool);
    }
    return state.RemoveMaterial(Fused(tools)) ? 0 : error::kNothingToAct;
}

/// Drills `hole` at each centre against the sketch normal.
LONG Drill(BuildState& state, const HoleShape& hole, const std::vector<gp_Pnt>& centres,
           const gp_Dir& normal) {
    if (centres.empty())
        return error::kNoProfile;
    // The depth is checked only for holes that use it; a through hole may come without one.
    if (hole.diameter < kShortestLength || (!hole.through && hole.depth < kShortestLength))
        return error::kBadValue;
    // Measured once, since the bodies do not change until the joint tool is removed below.
    const double through = ThroughLength(state);
    std::vector<TopoDS_Shape> tools;
    for (const gp_Pnt& centre : centres)
        tools.push_back(HoleTool(hole, centre, normal.Reversed(), through));
    return state.RemoveMaterial(Fused(tools)) ? 0 : error::kNothingToAct;
}

// The first three values are the centre. The caller must have checked that they are there.
gp_Pnt ArcCentre(const SketchSegmentData& segment) {
    return gp_Pnt(segment.values[0], segment.values[1], segment.values[2]);
}

// Drills one hole, at the first usable circle in the sketch; both branches inside the loop return,
// so later circles are not looked at.
LONG BuildSimpleHole(BuildState& state, const FeatureInput& input) {
    const FeatureData* sketch = input.ProfileSketch();
    if (!sketch)
        return error::kNoProfile;
    const LONG end = input.Integer(L"EndCondition", kBlind);
    // Relies on kBlind and kMidPlane being the lowest and highest conditions. The tests against
    // kThroughAll further down depend on the same ordering.
    if (end < kBlind || end > kMidPlane)
        return error::kBadValue;
    HoleShape hole;
    hole.diameter = input.Number(L"Diameter", 0.01);
    hole.depth = input.Number(L"Depth", 0.01);
    hole.through = end == kThroughAll;
    // The sign carries the direction: outward draft turns the angle negative, which HoleTool reads
    // as a wall that widens with depth.
    if (input.Flag(L"DraftOn", false))
        hole.taper = input.Number(L"DraftAngle", 0) * (input.Flag(L"DraftOutward", false) ? -1 : 1);
    for (const SketchSegmentData& segment : sketch->sketch->segments) {
        // Twelve values are required because the circle's normal is read from places 9 to 11.
        if (segment.kind != 1 || segment.values.size() < 12)
            continue;
        const gp_Dir normal(segment.values[9], segment.values[10], segment.values[11]);
        if (end > kThroughAll)
            return DrillToEnd(state, input, hole, end, {ArcCentre(segment)}, normal);
        return Drill(state, hole, {ArcCentre(segment)}, normal);
    }
    return error::kNoProfile;
}

/// The first of the hole parameters `names` the definition holds (as "Dimension.<name>"), else 0.
double FirstOf(const FeatureInput& input, std::initializer_list<const wchar_t*> names) {
    // The order of the names is their priority, and being present is what counts: a name held with
    // the value 0 ends the search and returns 0.
    for (const wchar_t* name : names) {
        const std::wstring key = std::wstring(L"Dimension.") + name;
        if (input.values.count(key))
            return input.Number(key, 0);
    }
    return 0;
}

LONG BuildWizardHole(BuildState& state, const FeatureInput& input) {
    const FeatureData* sketch = input.ProfileSketch();
    if (!sketch)
        return error::kNoProfile;
    const LONG end = input.Integer(L"EndCondition", kBlind);
    if (end < kBlind || end > kMidPlane)
        return error::kBadValue;
    HoleShape hole;
    // If none of the names is held the diameter is 0, which the drilling functions refuse with
    // kBadValue.
    hole.diameter = FirstOf(input, {L"Diameter", L"Hole Dia.", L"Thru Hole Dia.", L"Tap Drill Dia.",
                                    L"Thru Tap Drill Dia.", L"Minor Diameter"});
    hole.depth = FirstOf(
        input, {L"Depth", L"Hole Depth", L"Thru Hole Depth", L"Tap Drill Depth", L"Thru Tap Drill Depth"});
    hole.through = end == kThroughAll;
    // Stays 0 when the definition has no drill angle, which gives a flat bottom.
    hole.tipAngle = FirstOf(input, {L"Drill Angle"});
    hole.boreDiameter = FirstOf(input, {L"C-Bore Diameter", L"C'Bore Dia."});
    hole.boreDepth = FirstOf(input, {L"C-Bore Depth", L"C'Bore Depth"});
    hole.sinkDiameter = FirstOf(input, {L"C-Sink Diameter", L"C'Sink Dia.", L"Near C'Sink Dia."});
    hole.sinkAngle = FirstOf(input, {L"C-Sink Angle", L"C'Sink Angle", L"Near C'Sink Angle"});
    // The wizard places a hole at each sketch point, or at each circle's centre when there are none.
    std::vector<gp_Pnt> centres;
    // Once there is a single point, circles are ignored, so a sketch holding both is drilled at
    // its points only.
    for (const auto& point : sketch->sketch->points)
        centres.emplace_back(point[0], point[1], point[2]);
    if (centres.empty())
        for (const SketchSegmentData& segment : sketch->sketch->segments)
            if (segment.kind == 1 && segment.values.size() >= 3)
                centres.push_back(ArcCentre(segment));
    // Sketch points carry no direction of their own, so every hole shares the normal of the sketch
    // plane.
    const gp_Dir normal = SketchPlacement(*sketch->sketch).Direction();
    if (end > kThroughAll)
        return DrillToEnd(state, input, hole, end, centres, normal);
    return Drill(state, hole, centres, normal);
}

// The second kind is registered only if the first call returns true.
const bool holesRegistered =
    RegisterKind(L"SketchHole", BuildSimpleHole) && RegisterKind(L"HoleWzd", BuildWizardHole);

} // namespace

} // namespace kv::host::builder
