// Ribs (a wall grown from a sketched line to the body) and domes (a cap on a circular face).
#include "host/builder/BuildState.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <numbers>

namespace kv::host::builder {

namespace {

constexpr double kTouch = 1e-7; // metres: a rib piece this close to its line grows from it

/// The rib: the sketch's straight line thickened across the sketch plane, grown in the plane
/// to the side of the line where the material is, as far as the bodies bound it.
LONG BuildRib(BuildState& state, const FeatureInput& input) {
    const FeatureData* sketch = input.ProfileSketch();
    if (!sketch || sketch->sketch->is3D)
        return error::kNoProfile;
    const std::vector<TopoDS_Shape> edges = SketchEdges(*sketch->sketch, false);
    if (edges.size() != 1)
        return error::kNoProfile;
    BRepAdaptor_Curve line(TopoDS::Edge(edges.front()));
    if (line.GetType() != GeomAbs_Line)
        return error::kNoProfile;
    const double thickness = input.Number(L"Thickness", 0.002);
    if (thickness <= 0)
        return error::kBadValue;
    const TopoDS_Shape bodies = state.AllBodies();
    if (bodies.IsNull())
        return error::kNothingToAct;
    Bnd_Box box;
    BRepBndLib::Add(bodies, box);
    const double reach = 2 * std::sqrt(box.SquareExtent());

    const gp_Ax3 placement = SketchPlacement(*sketch->sketch);
    const gp_Vec normal(placement.Direction());
    const gp_Pnt a = line.Value(line.FirstParameter()), b = line.Value(line.LastParameter());
    const gp_Vec along = gp_Vec(a, b).Normalized();
    gp_Vec side = normal.Crossed(along);
    if (input.Flag(L"FlipMaterialSide", false))
        side.Reverse();
    const bool sideA = input.Flag(L"SideA", true), sideB = input.Flag(L"SideB", false);
    // Both sides or neither: the wall is centred on the sketch plane.
    const double below = sideA == sideB ? thickness / 2 : (sideA ? 0 : thickness);
    const gp_Pnt s = a.Translated(-along * reach - normal * below),
                 e = b.Translated(along * reach - normal * below);
    BRepBuilderAPI_MakePolygon outline(s, e, e.Translated(side * reach), s.Translated(side * reach),
                                       Standard_True);
    const TopoDS_Shape slab =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face(),
                              normal * thickness)
            .Shape();
    const TopoDS_Shape pieces = BRepAlgoAPI_Cut(slab, bodies).Shape();
    std::vector<TopoDS_Shape> kept;
    for (const TopoDS_Shape& piece : SolidsOf(pieces)) {
        BRepExtrema_DistShapeShape distance(piece, edges.front());
        Bnd_Box pieceBox;
        BRepBndLib::Add(piece, pieceBox);
        // A piece that runs to the slab's far edge is not enclosed by the part.
        if (distance.IsDone() && distance.Value() < kTouch && !box.IsOut(pieceBox) &&
            std::sqrt(pieceBox.SquareExtent()) < reach / 2)
            kept.push_back(piece);
    }
    if (kept.empty())
        return error::kFailed;
    return state.AddMaterial(Fused(kept), true) ? 0 : error::kFailed;
}

/// The dome: a spherical cap of the given height (or a half ellipsoid when elliptical) on each
/// circular planar face, outward, or pressed in when reversed.
LONG BuildDome(BuildState& state, const FeatureInput& input) {
    const double height = input.Number(L"Height", 0.005);
    if (height <= 0)
        return error::kBadValue;
    const auto& refs = input.References(L"Faces");
    if (refs.empty())
        return error::kBadReference;
    const bool reverse = input.Flag(L"Reverse", false), elliptical = input.Flag(L"Elliptical", false);
    std::vector<TopoDS_Shape> caps;
    for (const EntityRef& ref : refs) {
        const TopoDS_Shape shape = state.Resolve(ref);
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE)
            return error::kBadReference;
        const TopoDS_Face face = TopoDS::Face(shape);
        Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        TopExp_Explorer edges(BRepTools::OuterWire(face), TopAbs_EDGE);
        if (plane.IsNull() || !edges.More())
            return error::kFailed;
        BRepAdaptor_Curve rim(TopoDS::Edge(edges.Current()));
        edges.Next();
        if (rim.GetType() != GeomAbs_Circle || edges.More())
            return error::kFailed;
        gp_Dir out = plane->Position().Direction();
        if (face.Orientation() == TopAbs_REVERSED)
            out.Reverse();
        if (reverse)
            out.Reverse();
        const gp_Pnt centre = rim.Circle().Location();
        const double a = rim.Circle().Radius();
        TopoDS_Shape cap;
        if (elliptical) {
            // A quarter ellipse from the rim to the top, turned about the face's axis.
            gp_Dir radial = gp_Dir(gp_Vec(centre, rim.Value(rim.FirstParameter())));
            const bool wide = a >= height;
            const gp_Dir major = wide ? radial : out, minor = wide ? out : radial;
            const gp_Elips ellipse(gp_Ax2(centre, major.Crossed(minor), major), std::max(a, height),
                                   std::min(a, height));
            const gp_Pnt side = centre.Translated(gp_Vec(radial) * a),
                         top = centre.Translated(gp_Vec(out) * height);
            BRepBuilderAPI_MakeWire outline(BRepBuilderAPI_MakeEdge(ellipse, 0, std::numbers::pi / 2).Edge(),
                                            BRepBuilderAPI_MakeEdge(top, centre).Edge(),
                                            BRepBuilderAPI_MakeEdge(centre, side).Edge());
            const TopoDS_Face section = BRepBuilderAPI_MakeFace(outline.Wire(), Standard_True).Face();
            cap = BRepPrimAPI_MakeRevol(section, gp_Ax1(centre, out)).Shape();
        } else {
            const double radius = (a * a + height * height) / (2 * height);
            const gp_Pnt sphereCentre = centre.Translated(gp_Vec(out) * (height - radius));
            const TopoDS_Shape ball = BRepPrimAPI_MakeSphere(sphereCentre, radius).Shape();
            const gp_Pnt inside = centre.Translated(-gp_Vec(out) * (2 * radius));
            const TopoDS_Shape half =
                BRepPrimAPI_MakeHalfSpace(BRepBuilderAPI_MakeFace(gp_Pln(centre, out)).Face(), inside)
                    .Solid();
            cap = BRepAlgoAPI_Cut(ball, half).Shape();
        }
        caps.push_back(cap);
    }
    const TopoDS_Shape tool = Fused(caps);
    if (reverse)
        return state.RemoveMaterial(tool) ? 0 : error::kFailed;
    return state.AddMaterial(tool, true) ? 0 : error::kFailed;
}

const bool ribDomeRegistered = RegisterKind(L"Rib", BuildRib) && RegisterKind(L"Dome", BuildDome);

} // namespace

} // namespace kv::host::builder
