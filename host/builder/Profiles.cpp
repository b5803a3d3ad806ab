// What sketch-based features sweep: a sketch's regions, or thin walls along its loops and chains.
#include "host/builder/BuildState.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepFilletAPI_MakeFillet2d.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffset.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <ChFi2d_FilletAPI.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <cmath>

namespace kv::host::builder {

namespace {

/// The band an offset puts round an open chain ends in half discs: cut them off square at the
/// chain's ends.
TopoDS_Face SquareEnds(const TopoDS_Face& band, const TopoDS_Wire& chain, const gp_Pln& plane, double half) {
    TopoDS_Vertex first, last;
    TopExp::Vertices(chain, first, last);
    TopoDS_Shape result = band;
    for (const TopoDS_Vertex& end : {first, last}) {
        for (TopExp_Explorer e(chain, TopAbs_EDGE); e.More(); e.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(e.Current());
            TopoDS_Vertex v0, v1;
            TopExp::Vertices(edge, v0, v1, Standard_True);
            if (!v0.IsSame(end) && !v1.IsSame(end))
                continue;
            BRepAdaptor_Curve curve(edge);
            const bool atStart = v0.IsSame(end);
            const double t = atStart ? curve.FirstParameter() : curve.LastParameter();
            gp_Pnt p;
            gp_Vec tangent;
            curve.D1(t, p, tangent);
            if (edge.Orientation() == TopAbs_REVERSED)
                tangent.Reverse();
            if (atStart == (edge.Orientation() != TopAbs_REVERSED))
                tangent.Reverse(); // point away from the chain
            tangent.Normalize();
            const gp_Vec side = gp_Vec(plane.Axis().Direction()).Crossed(tangent);
            const double w = 4 * half;
            BRepBuilderAPI_MakePolygon cap(p.Translated(side * w), p.Translated(side * w + tangent * w),
                                           p.Translated(-side * w + tangent * w), p.Translated(-side * w),
                                           Standard_True);
            result = BRepAlgoAPI_Cut(result, BRepBuilderAPI_MakeFace(plane, cap.Wire(), Standard_True).Face())
                         .Shape();
            break;
        }
    }
    TopExp_Explorer f(result, TopAbs_FACE);
    return f.More() ? TopoDS::Face(f.Current()) : band;
}

/// The band of half-width `half` centred on an open chain, its ends cut square; null when the
/// offset cannot be made.
TopoDS_Face CentredBand(const TopoDS_Wire& wire, const gp_Pln& plane, double half) {
    BRepOffsetAPI_MakeOffset make;
    make.Init(BRepBuilderAPI_MakeFace(plane).Face(), GeomAbs_Intersection, Standard_False);
    make.AddWire(wire);
    make.Perform(half);
    TopExp_Explorer w(make.IsDone() ? make.Shape() : TopoDS_Shape(), TopAbs_WIRE);
    if (!w.More())
        return {};
    BRepBuilderAPI_MakeFace band(plane, TopoDS::Wire(w.Current()), Standard_True);
    if (!band.IsDone())
        return {};
    return SquareEnds(band.Face(), wire, plane, half);
}

/// The part of a band on one side of the chain: left of its direction about the plane normal, or
/// right. Null when the chain does not split the band.
TopoDS_Face BandSide(const TopoDS_Face& band, const TopoDS_Wire& chain, const gp_Pln& plane, double width,
                     bool left) {
    BRepAlgoAPI_Splitter splitter;
    TopTools_ListOfShape arguments, tools;
    arguments.Append(band);
    tools.Append(chain);
    splitter.SetArguments(arguments);
    splitter.SetTools(tools);
    splitter.Build();
    if (!splitter.IsDone())
        return {};
    // A point just beside the middle of the chain's first edge tells the sides apart.
    BRepTools_WireExplorer first(chain);
    if (!first.More())
        return {};
    const TopoDS_Edge edge = first.Current();
    BRepAdaptor_Curve curve(edge);
    gp_Pnt p;
    gp_Vec tangent;
    curve.D1((curve.FirstParameter() + curve.LastParameter()) / 2, p, tangent);
    if (edge.Orientation() == TopAbs_REVERSED)
        tangent.Reverse();
    if (tangent.Magnitude() < 1e-12)
        return {};
    const gp_Vec side = gp_Vec(plane.Axis().Direction()).Crossed(tangent.Normalized());
    const gp_Pnt probe = p.Translated(side * ((left ? 1 : -1) * width / 2));
    for (TopExp_Explorer f(splitter.Shape(), TopAbs_FACE); f.More(); f.Next()) {
        const TopoDS_Face face = TopoDS::Face(f.Current());
        BRepClass_FaceClassifier classifier(face, probe, 1e-7);
        if (classifier.State() == TopAbs_IN)
            return face;
    }
    return {};
}

/// Two edges whose directions agree within this angle (radians) at their common vertex meet
/// smoothly: their corner is no corner and is not rounded.
constexpr double kSmoothCornerAngle = 1e-6;

/// The unit direction in which `edge`, as the wire runs, leaves (`atEnd` false) or reaches
/// (`atEnd` true) its vertex.
gp_Vec RunningDirection(const TopoDS_Edge& edge, bool atEnd) {
    BRepAdaptor_Curve curve(edge);
    const bool reversed = edge.Orientation() == TopAbs_REVERSED;
    const double t = atEnd != reversed ? curve.LastParameter() : curve.FirstParameter();
    gp_Pnt p;
    gp_Vec tangent;
    curve.D1(t, p, tangent);
    if (reversed)
        tangent.Reverse();
    return tangent.Magnitude() < 1e-12 ? tangent : tangent.Normalized();
}

/// True when `in` runs into `out` at an angle: a corner to round.
bool IsSharpCorner(const TopoDS_Edge& in, const TopoDS_Edge& out) {
    return RunningDirection(in, true).Angle(RunningDirection(out, false)) > kSmoothCornerAngle;
}

/// The arc of `radius` that rounds the corner where `first` runs into `second`, with both edges
/// trimmed to it; false when the arc does not fit.
bool RoundCorner(const gp_Pln& plane, double radius, TopoDS_Edge& first, TopoDS_Edge& second,
                 TopoDS_Edge& arc) {
    TopoDS_Vertex common;
    if (!TopExp::CommonVertex(first, second, common))
        return false;
    ChFi2d_FilletAPI fillet(first, second, plane);
    if (!fillet.Perform(radius))
        return false;
    const gp_Pnt corner = BRep_Tool::Pnt(common);
    if (fillet.NbResults(corner) < 1)
        return false;
    TopoDS_Edge trimmedFirst, trimmedSecond;
    arc = fillet.Result(corner, trimmedFirst, trimmedSecond);
    if (arc.IsNull() || trimmedFirst.IsNull() || trimmedSecond.IsNull())
        return false;
    first = trimmedFirst;
    second = trimmedSecond;
    return true;
}

/// A loop with each sharp corner rounded by an arc of `radius`, through the modeller's planar
/// fillets, which keep the loop closed; null when an arc does not fit.
TopoDS_Wire RoundLoopCorners(const TopoDS_Wire& wire, const std::vector<TopoDS_Edge>& edges,
                             const gp_Pln& plane, double radius) {
    const TopoDS_Face region = BRepBuilderAPI_MakeFace(plane, wire, Standard_True).Face();
    BRepFilletAPI_MakeFillet2d fillet(region);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const TopoDS_Edge& in = edges[i];
        const TopoDS_Edge& out = edges[(i + 1) % edges.size()];
        TopoDS_Vertex common;
        if (!IsSharpCorner(in, out) || !TopExp::CommonVertex(in, out, common))
            continue;
        fillet.AddFillet(common, radius);
        if (fillet.Status() != ChFi2d_IsDone)
            return {};
    }
    fillet.Build();
    if (!fillet.IsDone())
        return {};
    TopExp_Explorer face(fillet.Shape(), TopAbs_FACE);
    return face.More() ? BRepTools::OuterWire(TopoDS::Face(face.Current())) : TopoDS_Wire();
}

/// The wire with each sharp corner between two of its edges rounded by an arc of `radius`; null
/// when an arc does not fit between its corner's neighbours.
TopoDS_Wire RoundCorners(const TopoDS_Wire& wire, const gp_Pln& plane, double radius) {
    std::vector<TopoDS_Edge> edges;
    for (BRepTools_WireExplorer e(wire); e.More(); e.Next())
        edges.push_back(e.Current());
    if (edges.size() < 2)
        return wire;
    if (BRep_Tool::IsClosed(wire))
        return RoundLoopCorners(wire, edges, plane, radius);
    // Each corner trims the edge before it and the one after; `done` gathers the finished edges.
    std::vector<TopoDS_Edge> done;
    TopoDS_Edge current = edges.front();
    for (std::size_t i = 1; i < edges.size(); ++i) {
        TopoDS_Edge next = edges[i];
        TopoDS_Edge arc;
        const bool sharp = IsSharpCorner(current, next);
        if (sharp && !RoundCorner(plane, radius, current, next, arc))
            return {};
        done.push_back(current);
        if (sharp)
            done.push_back(arc);
        current = next;
    }
    done.push_back(current);
    BRepBuilderAPI_MakeWire make;
    for (const TopoDS_Edge& edge : done)
        make.Add(edge);
    return make.IsDone() ? make.Wire() : TopoDS_Wire();
}

/// Thin walls along a sketch's loops and open chains: `outside` wide away from the region a loop
/// bounds, `inside` wide into it. An open chain has no inside: `outside` is the width to the left
/// of its direction (about the sketch normal), `inside` the width to its right. With a
/// `cornerRadius`, the walls follow the loops and chains with their corners rounded.
std::vector<TopoDS_Face> ThinRegions(const SketchData& sketch, double outside, double inside,
                                     double cornerRadius) {
    const gp_Pln plane(SketchPlacement(sketch));
    std::vector<TopoDS_Face> regions;
    for (TopoDS_Wire wire : SketchWires(sketch)) {
        if (cornerRadius > 0) {
            wire = RoundCorners(wire, plane, cornerRadius);
            if (wire.IsNull())
                return {};
        }
        if (BRep_Tool::IsClosed(wire)) {
            TopoDS_Face region = BRepBuilderAPI_MakeFace(plane, wire, Standard_True).Face();
            const TopoDS_Wire loop = BRepTools::OuterWire(region);
            const TopoDS_Wire out = OffsetWire(region, loop, outside);
            const TopoDS_Wire in = OffsetWire(region, loop, -inside);
            BRepBuilderAPI_MakeFace ring(plane, out, Standard_True);
            ring.Add(TopoDS::Wire(in.Reversed()));
            if (!ring.IsDone())
                return {};
            regions.push_back(ring.Face());
            continue;
        }
        if (std::abs(outside - inside) <= kShortestLength) {
            const TopoDS_Face band = CentredBand(wire, plane, outside);
            if (band.IsNull())
                return {};
            regions.push_back(band);
            continue;
        }
        // A wall to one side, or of two widths: each side is the half of a centred band as wide.
        for (const auto& [width, left] : {std::pair{outside, true}, std::pair{inside, false}}) {
            if (width < kShortestLength)
                continue;
            const TopoDS_Face band = CentredBand(wire, plane, width);
            const TopoDS_Face half = band.IsNull() ? TopoDS_Face() : BandSide(band, wire, plane, width, left);
            if (half.IsNull())
                return {};
            regions.push_back(half);
        }
    }
    return regions;
}

} // namespace

/// A closed planar wire grown outward by `offset` (inward when negative) in the plane of `face`,
/// corners kept sharp.
TopoDS_Wire OffsetWire(const TopoDS_Face& face, const TopoDS_Wire& wire, double offset) {
    if (std::abs(offset) < kShortestLength)
        return wire;
    // A lone circle is offset by hand: the modeller's bisector construction has nothing to work
    // on there and brings the process down.
    TopExp_Explorer edges(wire, TopAbs_EDGE);
    if (edges.More()) {
        const TopoDS_Edge edge = TopoDS::Edge(edges.Current());
        edges.Next();
        BRepAdaptor_Curve curve(edge);
        if (!edges.More() && curve.GetType() == GeomAbs_Circle && BRep_Tool::IsClosed(edge)) {
            gp_Circ circle = curve.Circle();
            const double radius = circle.Radius() + offset;
            if (radius < kShortestLength)
                throw Standard_Failure("offset failed");
            circle.SetRadius(radius);
            return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire();
        }
    }
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    TopoDS_Face region = BRepBuilderAPI_MakeFace(surface, wire, Standard_True).Face();
    GProp_GProps props;
    BRepGProp::SurfaceProperties(region, props);
    if (props.Mass() < 0)
        region = BRepBuilderAPI_MakeFace(surface, TopoDS::Wire(wire.Reversed()), Standard_True).Face();
    BRepOffsetAPI_MakeOffset make(region, GeomAbs_Intersection);
    make.Perform(offset);
    TopExp_Explorer w(make.IsDone() ? make.Shape() : TopoDS_Shape(), TopAbs_WIRE);
    if (!w.More())
        throw Standard_Failure("offset failed");
    return TopoDS::Wire(w.Current());
}

std::vector<TopoDS_Face> ProfileRegions(const FeatureInput& input, const SketchData& sketch, bool thin,
                                        LONG* code, double cornerRadius) {
    std::vector<TopoDS_Face> regions;
    if (!thin) {
        regions = SketchRegions(sketch);
    } else {
        const LONG type = input.Integer(L"ThinType", 0);
        const double first = input.Number(L"ThinThickness[0]", 0.001);
        const double second = input.Number(L"ThinThickness[1]", first);
        if (first < kShortestLength || (type == 3 && second < kShortestLength) || cornerRadius < 0) {
            *code = error::kBadValue;
            return {};
        }
        switch (type) {
        case 1:
            regions = ThinRegions(sketch, 0, first, cornerRadius);
            break;
        case 2:
            regions = ThinRegions(sketch, first / 2, first / 2, cornerRadius);
            break;
        case 3:
            regions = ThinRegions(sketch, first, second, cornerRadius);
            break;
        default:
            regions = ThinRegions(sketch, first, 0, cornerRadius);
        }
    }
    if (regions.empty())
        *code = error::kNoProfile;
    return regions;
}

} // namespace kv::host::builder
