// Revolved bosses and cuts, solid and thin, in one direction, about the mid plane or both ways.
#include "host/builder/BuildState.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <numbers>

namespace kv::host::builder {

namespace {

constexpr double kAngle = 1e-12; // radians: smaller is no turn

/// A revolve type: how the angle is laid out about the sketch plane.
enum RevolveType : LONG { kOneDirection = 0, kRevolveMidPlane = 1, kTwoDirections = 2 };

/// The axis: the definition's "Axis" reference, else the sketch's first construction line.
std::optional<gp_Ax1> RevolveAxis(const BuildState& state, const FeatureInput& input,
                                  const FeatureData& sketch) {
    // An explicit reference is final: when one is given, its result is returned as it stands and
    // the sketch's lines are not tried.
    const std::vector<EntityRef>& axis = input.References(L"Axis");
    if (!axis.empty())
        return state.AxisOf(axis.front());
    for (const SketchSegmentData& segment : sketch.sketch->segments) {
        if (segment.kind != 0 || !segment.construction || segment.values.size() < 6)
            continue;
        // The six values are two end points. The axis runs from the first to the second, so their
        // order sets which way a positive angle turns.
        const gp_Pnt a(segment.values[0], segment.values[1], segment.values[2]);
        const gp_Pnt b(segment.values[3], segment.values[4], segment.values[5]);
        // A direction cannot be made from coincident points, so a line this short is passed over
        // and the next one tried.
        if (a.Distance(b) > 1e-9)
            return gp_Ax1(a, gp_Dir(gp_Vec(a, b)));
    }
    return std::nullopt;
}

// Sweeps each region about the axis on its own and fuses the results into one tool.
TopoDS_Shape Revolved(const std::vector<TopoDS_Face>& regions, const gp_Ax1& axis, double angle) {
    std::vector<TopoDS_Shape> solids;
    for (const TopoDS_Face& face : regions) {
        // Within the tolerance of a full turn the sweep is made without an angle, so it closes on
        // itself instead of ending in two almost coincident faces.
        if (angle >= 2 * std::numbers::pi - kAngle)
            solids.push_back(BRepPrimAPI_MakeRevol(face, axis, Standard_True).Shape());
        else
            solids.push_back(BRepPrimAPI_MakeRevol(face, axis, angle, Standard_True).Shape());
    }
    return Fused(solids);
}

LONG BuildRevolution(BuildState& state, const FeatureInput& input, bool cut, bool thin) {
    const FeatureData* sketch = input.ProfileSketch();
    if (!sketch || sketch->sketch->is3D)
        return error::kNoProfile;
    std::optional<gp_Ax1> axis = RevolveAxis(state, input, *sketch);
    if (!axis)
        return error::kBadReference;
    // ProfileRegions sets this whenever it returns no regions, which is why it can be returned
    // unchecked below.
    LONG code = 0;
    std::vector<TopoDS_Face> regions = ProfileRegions(input, *sketch->sketch, thin, &code);
    if (regions.empty())
        return code;
    // Reversing the axis flips the sense of the turn; with two directions it swaps the sides the
    // two angles go to.
    if (input.Flag(L"ReverseDirection", false))
        axis->Reverse();
    const LONG type = input.Integer(L"RevolveType", kOneDirection);
    const double first = input.Number(L"Angle[0]", 2 * std::numbers::pi);
    const double second = input.Number(L"Angle[1]", 0);
    auto valid = [](double angle) { return angle > kAngle && angle <= 2 * std::numbers::pi + kAngle; };
    // The second angle counts only for two directions, where both sweeps together may not pass a
    // full turn: 270 and 90 degrees are accepted, 270 and 120 are refused.
    if (!valid(first) ||
        (type == kTwoDirections && (!valid(second) || first + second > 2 * std::numbers::pi + kAngle)))
        return error::kBadValue;
    TopoDS_Shape tool;
    // The regions are first turned back by half the angle, so 90 degrees runs from -45 to +45
    // about the sketch plane. A full turn covers the same space from any start and takes the last
    // branch.
    if (type == kRevolveMidPlane && first < 2 * std::numbers::pi - kAngle) {
        gp_Trsf back;
        back.SetRotation(*axis, -first / 2);
        std::vector<TopoDS_Face> turned;
        for (const TopoDS_Face& face : regions)
            turned.push_back(TopoDS::Face(BRepBuilderAPI_Transform(face, back, Standard_True).Shape()));
        tool = Revolved(turned, *axis, first);
    } else if (type == kTwoDirections) {
        // Both sweeps start at the sketch plane, the second about the opposite axis: 120 and 60
        // degrees span -60 to +120.
        tool = Fused({Revolved(regions, *axis, first), Revolved(regions, axis->Reversed(), second)});
    } else {
        tool = Revolved(regions, *axis, first);
    }
    if (cut)
        return state.RemoveMaterial(tool) ? 0 : error::kNothingToAct;
    return state.AddMaterial(tool, input.Flag(L"MergeResult", true)) ? 0 : error::kFailed;
}

const bool revolveRegistered = [] {
    RegisterKind(L"Revolution",
                 [](BuildState& s, const FeatureInput& i) { return BuildRevolution(s, i, false, false); });
    RegisterKind(L"RevolutionThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildRevolution(s, i, false, true); });
    RegisterKind(L"RevCut",
                 [](BuildState& s, const FeatureInput& i) { return BuildRevolution(s, i, true, false); });
    RegisterKind(L"RevCutThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildRevolution(s, i, true, true); });
    return true;
}();

} // namespace

} // namespace kv::host::builder
