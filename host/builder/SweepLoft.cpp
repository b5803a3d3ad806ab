// Sweeps (a profile along a path) and lofts (through profiles in order), bosses and cuts, solid
// and thin.
#include "host/builder/BuildState.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepOffsetAPI_MakePipe.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

namespace {

/// The path a reference names as one wire: a sketch's first chain, a sketch segment or an edge.
std::optional<TopoDS_Wire> PathWire(const BuildState& state, const EntityRef& ref) {
    if (ref.kind == 10 || ref.kind == 1) {
        const TopoDS_Shape edge = state.Resolve(ref);
        if (edge.IsNull() || edge.ShapeType() != TopAbs_EDGE)
            return std::nullopt;
        return BRepBuilderAPI_MakeWire(TopoDS::Edge(edge)).Wire();
    }
    const SketchData* sketch = state.SketchOf(ref);
    if (!sketch)
        return std::nullopt;
    std::vector<TopoDS_Wire> wires = SketchWires(*sketch);
    if (wires.empty())
        return std::nullopt;
    return wires.front();
}

/// Adds or removes the tool the feature made.
LONG Apply(BuildState& state, const FeatureInput& input, const TopoDS_Shape& tool, bool cut) {
    if (tool.IsNull())
        return error::kFailed;
    if (cut)
        return state.RemoveMaterial(tool) ? 0 : error::kNothingToAct;
    return state.AddMaterial(tool, input.Flag(L"MergeResult", true)) ? 0 : error::kFailed;
}

/// The sketch children of a feature after its first (the profile).
std::vector<const SketchData*> LaterSketches(const FeatureData& feature) {
    std::vector<const SketchData*> sketches;
    for (const FeatureData& child : feature.children)
        if (child.sketch)
            sketches.push_back(&*child.sketch);
    if (!sketches.empty())
        sketches.erase(sketches.begin());
    return sketches;
}

LONG BuildSweep(BuildState& state, const FeatureInput& input, bool cut, bool thin) {
    const SketchData* profile = nullptr;
    if (const auto& refs = input.References(L"Profile"); !refs.empty())
        profile = state.SketchOf(refs.front());
    else if (const FeatureData* child = input.ProfileSketch())
        profile = &*child->sketch;
    if (!profile)
        return error::kNoProfile;
    std::optional<TopoDS_Wire> path;
    if (const auto& refs = input.References(L"Path"); !refs.empty()) {
        path = PathWire(state, refs.front());
    } else if (auto later = LaterSketches(input.feature); !later.empty()) {
        std::vector<TopoDS_Wire> wires = SketchWires(*later.front());
        if (!wires.empty())
            path = wires.front();
    }
    if (!path)
        return error::kBadReference;
    LONG code = 0;
    std::vector<TopoDS_Face> regions = ProfileRegions(input, *profile, thin, &code);
    if (regions.empty())
        return code;
    std::vector<TopoDS_Shape> solids;
    for (const TopoDS_Face& face : regions) {
        BRepOffsetAPI_MakePipe pipe(*path, face);
        pipe.Build();
        if (!pipe.IsDone())
            return error::kFailed;
        solids.push_back(pipe.Shape());
    }
    return Apply(state, input, Fused(solids), cut);
}

/// A profile's section: the outer loop of its sketch's first region.
std::optional<TopoDS_Wire> Section(const SketchData& sketch) {
    std::vector<TopoDS_Face> regions = SketchRegions(sketch);
    if (regions.empty())
        return std::nullopt;
    return BRepTools::OuterWire(regions.front());
}

/// Lofts the wires in order into a solid; null when the loft fails.
TopoDS_Shape LoftThrough(const std::vector<TopoDS_Wire>& wires) {
    // Between two profiles the faces are ruled: smoothing has nothing more to follow.
    BRepOffsetAPI_ThruSections loft(Standard_True, wires.size() == 2);
    for (const TopoDS_Wire& wire : wires)
        loft.AddWire(wire);
    loft.Build();
    return loft.IsDone() ? loft.Shape() : TopoDS_Shape();
}

/// A thin loft: the wall of each profile (ThinType and ThinThickness as for the other thin
/// kinds) lofted from profile to profile. The walls' outer boundaries make the solid; when every
/// wall is a ring (closed profiles), the lofted inner boundaries are taken out of it.
TopoDS_Shape ThinLoft(const FeatureInput& input, const std::vector<const SketchData*>& profiles, LONG* code) {
    std::vector<TopoDS_Wire> outer;
    std::vector<TopoDS_Wire> inner;
    for (const SketchData* profile : profiles) {
        std::vector<TopoDS_Face> walls = ProfileRegions(input, *profile, true, code);
        if (walls.empty())
            return TopoDS_Shape();
        const TopoDS_Wire boundary = BRepTools::OuterWire(walls.front());
        outer.push_back(boundary);
        for (TopExp_Explorer w(walls.front(), TopAbs_WIRE); w.More(); w.Next())
            if (!w.Current().IsSame(boundary)) {
                inner.push_back(TopoDS::Wire(w.Current().Reversed()));
                break;
            }
    }
    TopoDS_Shape solid = LoftThrough(outer);
    if (solid.IsNull() || inner.size() != outer.size())
        return solid;
    TopoDS_Shape hollow = LoftThrough(inner);
    if (hollow.IsNull())
        return TopoDS_Shape();
    BRepAlgoAPI_Cut wall(solid, hollow);
    return wall.IsDone() ? wall.Shape() : TopoDS_Shape();
}

LONG BuildLoft(BuildState& state, const FeatureInput& input, bool cut, bool thin) {
    std::vector<const SketchData*> profiles;
    for (const EntityRef& ref : input.References(L"Profiles"))
        if (const SketchData* sketch = state.SketchOf(ref))
            profiles.push_back(sketch);
    if (profiles.empty())
        for (const FeatureData& child : input.feature.children)
            if (child.sketch)
                profiles.push_back(&*child.sketch);
    if (profiles.size() < 2)
        return error::kNoProfile;
    if (thin) {
        LONG code = error::kFailed;
        TopoDS_Shape wall = ThinLoft(input, profiles, &code);
        return wall.IsNull() ? code : Apply(state, input, wall, cut);
    }
    std::vector<TopoDS_Wire> sections;
    for (const SketchData* profile : profiles) {
        std::optional<TopoDS_Wire> section = Section(*profile);
        if (!section)
            return error::kNoProfile;
        sections.push_back(*section);
    }
    TopoDS_Shape solid = LoftThrough(sections);
    return solid.IsNull() ? error::kFailed : Apply(state, input, solid, cut);
}

const bool sweepLoftRegistered = [] {
    RegisterKind(L"Sweep",
                 [](BuildState& s, const FeatureInput& i) { return BuildSweep(s, i, false, false); });
    RegisterKind(L"SweepThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildSweep(s, i, false, true); });
    RegisterKind(L"SweepCut",
                 [](BuildState& s, const FeatureInput& i) { return BuildSweep(s, i, true, false); });
    RegisterKind(L"SweepCutThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildSweep(s, i, true, true); });
    RegisterKind(L"Blend",
                 [](BuildState& s, const FeatureInput& i) { return BuildLoft(s, i, false, false); });
    RegisterKind(L"BlendThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildLoft(s, i, false, true); });
    RegisterKind(L"BlendCut",
                 [](BuildState& s, const FeatureInput& i) { return BuildLoft(s, i, true, false); });
    RegisterKind(L"BlendCutThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildLoft(s, i, true, true); });
    return true;
}();

} // namespace

} // namespace kv::host::builder
