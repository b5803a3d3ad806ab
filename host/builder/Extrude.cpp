// Extrusions: boss and cut, solid and thin, in one or two directions with their end conditions.
#include "host/builder/BuildState.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepOffsetAPI_ThruSections.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace kv::host::builder {

namespace {

// A null shape gives a void box rather than an error, so callers test IsVoid() to learn that there
// was nothing to measure.
Bnd_Box BoxOf(const TopoDS_Shape& shape) {
    Bnd_Box box;
    if (!shape.IsNull())
        BRepBndLib::Add(shape, box);
    return box;
}

/// A length that takes a prism from the profile past every body.
double ThroughLength(const BuildState& state, const std::vector<TopoDS_Face>& profile) {
    // The profile counts as well as the bodies, because a sketch may lie far from them and the
    // sweep still has to cross the gap. With everything inside a 0.3 by 0.4 flat box the diagonal
    // is about 0.5 and the length about 1.001.
    Bnd_Box box = BoxOf(state.AllBodies());
    for (const TopoDS_Face& face : profile)
        BRepBndLib::Add(face, box);
    // The diagonal of the common box bounds the distance between two points in it, so twice that
    // passes the last body in whatever direction the sweep goes. With nothing to measure, a length
    // of 1.0 stands in.
    return box.IsVoid() ? 1.0 : 2.0 * std::sqrt(box.SquareExtent()) + 1e-3;
}

// The copy flag makes the moved shape carry its own geometry, so the original can still be swept
// or cut from its old place.
TopoDS_Shape Translated(const TopoDS_Shape& shape, const gp_Vec& by) {
    gp_Trsf move;
    move.SetTranslation(by);
    return BRepBuilderAPI_Transform(shape, move, Standard_True).Shape();
}

/// The faces swept straight along `along` (from the profile moved by `start`).
TopoDS_Shape Prism(const std::vector<TopoDS_Face>& profile, const gp_Vec& start, const gp_Vec& along) {
    // One solid per region. The length of the sweep is the length of `along`, so callers scale a
    // unit direction by the depth before they come here.
    std::vector<TopoDS_Shape> solids;
    for (const TopoDS_Face& face : profile)
        solids.push_back(BRepPrimAPI_MakePrism(Translated(face, start), along, Standard_True).Shape());
    // A single region needs no boolean operation and is returned as swept.
    if (solids.size() == 1)
        return solids.front();
    // Several regions are united in one operation, the first as argument and the rest as tools. If
    // the union does not finish, the solids are handed on side by side in a compound, so the
    // caller still gets a shape.
    BRepAlgoAPI_Fuse fuse;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(solids.front());
    for (std::size_t i = 1; i < solids.size(); ++i)
        tools.Append(solids[i]);
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.Build();
    return fuse.IsDone() ? fuse.Shape() : Compound(solids);
}

/// A drafted prism: each region's outer loop narrows by depth·tan(angle) (widens when
/// `outward`), its inner loops the other way, ruled between the two ends.
TopoDS_Shape DraftedPrism(const std::vector<TopoDS_Face>& profile, const gp_Vec& along, double angle,
                          bool outward) {
    // The signed offset of the far end's outer loop. A depth of 0.02 at 0.1 rad gives about 0.002:
    // -0.002 when narrowing, +0.002 when `outward`. A negative angle swaps the two.
    const double grow = (outward ? 1.0 : -1.0) * along.Magnitude() * std::tan(angle);
    std::vector<TopoDS_Shape> pieces;
    for (const TopoDS_Face& face : profile) {
        const TopoDS_Wire outer = BRepTools::OuterWire(face);
        // Builds one solid between a loop in the sketch plane and its offset copy moved by
        // `along`. The two flags ask for a closed solid and for ruled walls, which keeps the draft
        // straight from end to end.
        auto loft = [&](const TopoDS_Wire& wire, double by) {
            BRepOffsetAPI_ThruSections sections(Standard_True, Standard_True);
            sections.AddWire(wire);
            sections.AddWire(TopoDS::Wire(Translated(OffsetWire(face, wire, by), along)));
            sections.Build();
            // This function has no error code to fill, so a loft that cannot be built leaves by
            // exception and passes through SweepProfile, which does not catch it.
            if (!sections.IsDone())
                throw Standard_Failure("draft failed");
            return sections.Shape();
        };
        TopoDS_Shape piece = loft(outer, grow);
        // The explorer also visits the outer loop, which has to be skipped or the piece would be
        // cut by its own outline. IsSame ignores orientation, so the loop is recognised even if it
        // comes back reversed.
        for (TopExp_Explorer w(face, TopAbs_WIRE); w.More(); w.Next()) {
            if (w.Current().IsSame(outer))
                continue;
            const TopoDS_Wire hole = TopoDS::Wire(w.Current());
            // Holes take the opposite sign so that the material between the loops drafts on both
            // walls: where the outer loop moves by -0.002, each hole's loop moves by +0.002.
            piece = BRepAlgoAPI_Cut(piece, loft(hole, -grow)).Shape();
        }
        pieces.push_back(piece);
    }
    return pieces.size() == 1 ? pieces.front() : Compound(pieces);
}

} // namespace

// Builds the tool solid for one direction and changes no body; the caller adds or removes it. The
// failures detected here return a null shape with `*code` set, and success leaves `*code` alone.
// `d.along` has to be a unit vector, since depths are multiplied by it and dot products with it
// are read as distances. `cut` matters only for the up-to-next and up-to-body conditions. Mid
// plane has no case here: callers turn it into a blind sweep from a shifted start.
TopoDS_Shape SweepProfile(BuildState& state, const std::vector<TopoDS_Face>& profile, const gp_Ax3& placement,
                          const SweepDirection& d, bool cut, LONG* code) {
    // Only the conditions that reach past the bodies measure them.
    const auto through = [&] { return ThroughLength(state, profile); };
    const gp_Pnt origin = placement.Location();
    // The common end of the conditions that come down to one depth. The lower limit also refuses
    // negative depths, so an end vertex or plane behind the sketch gives kBadValue instead of a
    // sweep the other way.
    auto straight = [&](double depth) -> TopoDS_Shape {
        if (depth < kShortestLength) {
            *code = error::kBadValue;
            return {};
        }
        // A zero draft angle takes the plain prism, as there is nothing to offset or loft.
        if (d.draft && std::abs(d.draftAngle) > 0)
            return DraftedPrism(profile, d.along * depth, d.draftAngle, d.draftOutward);
        return Prism(profile, gp_Vec(0, 0, 0), d.along * depth);
    };
    switch (d.condition) {
    case kBlind:
        return straight(d.depth);
    case kThroughAll:
        return straight(through());
    case kUpToVertex: {
        if (d.end.empty()) {
            *code = error::kBadReference;
            return {};
        }
        // The point kept in the reference serves as the target unless the reference is of kind 3,
        // which is looked up in the current bodies so that the depth follows the vertex as it now
        // stands.
        gp_Pnt target(d.end[0].point[0], d.end[0].point[1], d.end[0].point[2]);
        if (d.end[0].kind == 3) {
            const TopoDS_Shape vertex = state.Resolve(d.end[0]);
            if (vertex.IsNull()) {
                *code = error::kBadReference;
                return {};
            }
            target = BRep_Tool::Pnt(TopoDS::Vertex(vertex));
        }
        // Only the part of the distance along the sweep counts. From an origin at zero going along
        // z, a vertex at (5, 2, 0.03) gives a depth of 0.03.
        return straight(gp_Vec(origin, target).Dot(d.along));
    }
    case kUpToSurface:
    case kOffsetFromSurface: {
        if (d.end.empty()) {
            *code = error::kBadReference;
            return {};
        }
        // Only references that yield a plane can end the sweep here; others are refused as bad
        // references.
        std::optional<gp_Ax3> surface = state.PlaneOf(d.end[0]);
        if (!surface) {
            *code = error::kBadReference;
            return {};
        }
        gp_Pln plane(*surface);
        // For this condition `d.depth` is the offset from the surface, not the length of the
        // sweep. With the plane 0.05 away and a depth of 0.01, the sweep ends at 0.04, or at 0.06
        // when reversed. The sign test makes this independent of which way the plane's normal
        // points.
        if (d.condition == kOffsetFromSurface) {
            // The offset plane lies back toward the sketch unless reversed.
            const double toward = plane.Axis().Direction().XYZ().Dot(d.along.XYZ()) > 0 ? -1.0 : 1.0;
            const double by = (d.reverseOffset ? -toward : toward) * d.depth;
            plane.Translate(gp_Vec(plane.Axis().Direction()) * by);
        }
        // The cosine between the plane's normal and the sweep. Near zero the plane runs alongside
        // the sweep and never ends it, and the division below would blow up.
        const double facing = gp_Vec(plane.Axis().Direction()).Dot(d.along);
        if (std::abs(facing) < 1e-12) {
            *code = error::kBadReference;
            return {};
        }
        // Distance along the sweep from the origin to the plane. The normal appears above and
        // below the line, so its sign cancels: a plane at 0.05 facing back gives -0.05 / -1 =
        // 0.05.
        const double reach = gp_Vec(origin, plane.Location()).Dot(gp_Vec(plane.Axis().Direction())) / facing;
        // A plane square to the sweep is the same distance from every point of the profile, so one
        // depth is enough and no boolean operation is needed.
        if (std::abs(std::abs(facing) - 1.0) < 1e-12)
            return straight(reach);
        // A slanted end plane: sweep past it and keep the side toward the sketch.
        TopoDS_Shape long_ = straight(through());
        if (long_.IsNull())
            return {};
        // The half space is the side of the plane that holds `beyond`, a point twice as far out as
        // the sweep reaches. Cutting it away leaves the sketch's side.
        const TopoDS_Face face = BRepBuilderAPI_MakeFace(plane).Face();
        const gp_Pnt beyond = origin.Translated(d.along * (2 * through()));
        const TopoDS_Shape half = BRepPrimAPI_MakeHalfSpace(face, beyond).Solid();
        return BRepAlgoAPI_Cut(long_, half).Shape();
    }
    case kUpToNext:
    case kUpToBody: {
        TopoDS_Shape target;
        if (d.condition == kUpToBody) {
            if (d.end.empty() || (target = state.Resolve(d.end[0])).IsNull()) {
                *code = error::kBadReference;
                return {};
            }
        } else {
            target = state.AllBodies();
        }
        if (target.IsNull()) {
            *code = error::kNothingToAct;
            return {};
        }
        const double length = through();
        // Swept past everything first; where it really ends is then read from how the target
        // divides it.
        const TopoDS_Shape long_ = Prism(profile, gp_Vec(0, 0, 0), d.along * length);
        if (!cut) {
            // The part of the sweep before it meets the body: the pieces the body leaves that
            // touch the sketch plane. A piece that runs the whole way met nothing.
            const TopoDS_Shape pieces = BRepAlgoAPI_Cut(long_, target).Shape();
            std::vector<TopoDS_Shape> kept;
            bool missed = false;
            for (const TopoDS_Shape& piece : SolidsOf(pieces)) {
                // `low` and `high` are the piece's extent along the sweep, measured from the
                // sketch plane at its vertices.
                double low = 1e300, high = -1e300;
                for (TopExp_Explorer v(piece, TopAbs_VERTEX); v.More(); v.Next()) {
                    const double t = gp_Vec(origin, BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))).Dot(d.along);
                    low = std::min(low, t);
                    high = std::max(high, t);
                }
                // With a body from 0.02 to 0.05 and a sweep of 0.2, the pieces are 0 to 0.02 and
                // 0.05 to 0.2. Only the first starts at the sketch and is kept.
                if (low < 1e-7) {
                    kept.push_back(piece);
                    missed = missed || high > length - 1e-7;
                }
            }
            // One region that misses the target fails the whole sweep, even if other regions meet
            // it; otherwise that region would stay as a bar of the full through length.
            if (kept.empty() || missed) {
                *code = error::kFailed;
                return {};
            }
            return Compound(kept);
        }
        // A cut goes through the first material it meets.
        const TopoDS_Shape inside = BRepAlgoAPI_Common(long_, target).Shape();
        // The nearest piece of shared material sets the depth. With walls at 0.01 to 0.02 and 0.05
        // to 0.06, `far` becomes 0.02 and the second wall is left uncut.
        double nearest = 1e300, far = 0;
        for (const TopoDS_Shape& piece : SolidsOf(inside)) {
            double low = 1e300, high = -1e300;
            for (TopExp_Explorer v(piece, TopAbs_VERTEX); v.More(); v.Next()) {
                const double t = gp_Vec(origin, BRep_Tool::Pnt(TopoDS::Vertex(v.Current()))).Dot(d.along);
                low = std::min(low, t);
                high = std::max(high, t);
            }
            if (low < nearest) {
                nearest = low;
                far = high;
            }
        }
        // `nearest` still holds its starting value, so the sweep shares no solid with the target.
        if (nearest > 1e299) {
            *code = error::kNothingToAct;
            return {};
        }
        // The tool starts at the sketch plane again rather than at the material; the empty stretch
        // before it removes nothing.
        return straight(far);
    }
    default:
        *code = error::kBadValue;
        return {};
    }
}

namespace {

// The shared builder behind all the kinds registered below. It makes a tool from one or two
// SweepProfile calls, then adds it to the bodies or removes it, so a sweep that fails returns
// before any body is touched.
LONG BuildExtrusion(BuildState& state, const FeatureInput& input, bool cut, bool thin) {
    const FeatureData* sketchFeature = input.ProfileSketch();
    // The sweep direction is the normal of the sketch plane, so a 3D sketch cannot serve as the
    // profile.
    if (!sketchFeature || sketchFeature->sketch->is3D)
        return error::kNoProfile;
    const SketchData& sketch = *sketchFeature->sketch;
    const gp_Ax3 placement = SketchPlacement(sketch);
    LONG code = 0;
    // Corner rounding applies to thin features only; for the others the flag is not read and the
    // radius stays 0.
    const bool rounded = thin && input.Flag(L"ThinFilletCorners", false);
    const double cornerRadius = rounded ? input.Number(L"ThinFilletRadius", 0.001) : 0.0;
    if (rounded && cornerRadius < kShortestLength)
        return error::kBadValue;
    std::vector<TopoDS_Face> profile = ProfileRegions(input, sketch, thin, &code, cornerRadius);
    if (profile.empty())
        return code;

    const gp_Vec normal(placement.Direction());
    SweepDirection first;
    first.along = normal;
    first.condition = input.Integer(L"EndCondition[0]", kBlind);
    first.depth = input.Number(L"Depth[0]", 0.01);
    first.draft = input.Flag(L"DraftOn[0]", false);
    first.draftAngle = input.Number(L"DraftAngle[0]", 0);
    first.draftOutward = input.Flag(L"DraftOutward[0]", false);
    first.end = input.References(L"EndReference[0]");
    first.reverseOffset = input.Flag(L"ReverseOffset[0]", false);

    TopoDS_Shape tool;
    // Mid plane becomes a blind sweep of the full depth from a profile moved back by half of it: a
    // depth of 0.04 runs from -0.02 to +0.02. The second direction is not read in this case.
    if (first.condition == kMidPlane) {
        if (first.depth < kShortestLength)
            return error::kBadValue;
        first.condition = kBlind;
        std::vector<TopoDS_Face> shifted;
        for (const TopoDS_Face& face : profile)
            shifted.push_back(TopoDS::Face(Translated(face, -normal * (first.depth / 2))));
        tool = SweepProfile(state, shifted, placement, first, cut, &code);
    } else {
        tool = SweepProfile(state, profile, placement, first, cut, &code);
        if (!tool.IsNull() && input.Flag(L"BothDirections", false)) {
            SweepDirection second;
            second.along = -normal;
            second.condition = input.Integer(L"EndCondition[1]", kBlind);
            // The second direction falls back on the first one's depth, while its other settings
            // have their own defaults.
            second.depth = input.Number(L"Depth[1]", first.depth);
            second.draft = input.Flag(L"DraftOn[1]", false);
            second.draftAngle = input.Number(L"DraftAngle[1]", 0);
            second.draftOutward = input.Flag(L"DraftOutward[1]", false);
            second.end = input.References(L"EndReference[1]");
            second.reverseOffset = input.Flag(L"ReverseOffset[1]", false);
            // Both sweeps start from the same unmoved profile, so they meet at the sketch plane
            // and can be fused into one tool.
            const TopoDS_Shape back = SweepProfile(state, profile, placement, second, cut, &code);
            if (back.IsNull())
                return code ? code : error::kFailed;
            tool = BRepAlgoAPI_Fuse(tool, back).Shape();
        }
    }
    if (tool.IsNull())
        return code ? code : error::kFailed;
    // Bosses end here. Merging with the existing bodies is the default when the feature says
    // nothing about it.
    if (!cut)
        return state.AddMaterial(tool, input.Flag(L"MergeResult", true)) ? 0 : error::kFailed;
    if (input.Flag(L"FlipSideToCut", false)) {
        // Keep what the profile sweeps, cut everything around it.
        Bnd_Box box = BoxOf(state.AllBodies());
        // The box takes in the tool as well as the bodies, and the margin added below lets the
        // block stick out past their outer faces instead of sharing planes with them.
        BRepBndLib::Add(tool, box);
        if (box.IsVoid())
            return error::kNothingToAct;
        box.Enlarge(1e-3);
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        const TopoDS_Shape block = BRepPrimAPI_MakeBox(gp_Pnt(x0, y0, z0), gp_Pnt(x1, y1, z1)).Shape();
        // Removing the block less the tool leaves just what the bodies and the tool have in
        // common.
        tool = BRepAlgoAPI_Cut(block, tool).Shape();
    }
    return state.RemoveMaterial(tool) ? 0 : error::kNothingToAct;
}

// Runs during static initialisation; the constant exists only to trigger the calls. The two flags
// passed on are `cut` and `thin`, in that order.
const bool extrudeRegistered = [] {
    for (const wchar_t* type : {L"Boss", L"Extrusion"})
        RegisterKind(type,
                     [](BuildState& s, const FeatureInput& i) { return BuildExtrusion(s, i, false, false); });
    for (const wchar_t* type : {L"BossThin", L"ExtruThin"})
        RegisterKind(type,
                     [](BuildState& s, const FeatureInput& i) { return BuildExtrusion(s, i, false, true); });
    RegisterKind(L"Cut",
                 [](BuildState& s, const FeatureInput& i) { return BuildExtrusion(s, i, true, false); });
    RegisterKind(L"CutThin",
                 [](BuildState& s, const FeatureInput& i) { return BuildExtrusion(s, i, true, true); });
    return true;
}();

} // namespace

} // namespace kv::host::builder
