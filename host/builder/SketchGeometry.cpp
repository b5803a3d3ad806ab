// Sketch segments as OCCT edges, wires and planar regions.
#include "host/builder/BuildState.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Parabola.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TColgp_HArray1OfPnt.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Parab.hxx>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv::host::builder {

namespace {

constexpr double kPointTolerance = 1e-9; // metres: sketch points that meet

// Reads three consecutive numbers without a range check, so callers test the vector's size first.
gp_Pnt At(const std::vector<double>& v, std::size_t i) {
    return gp_Pnt(v[i], v[i + 1], v[i + 2]);
}
// The vector is normalised on construction, and a zero-length one raises an OCCT exception.
gp_Dir Direction(const std::vector<double>& v, std::size_t i) {
    return gp_Dir(v[i], v[i + 1], v[i + 2]);
}

/// The parameter of `p` on a closed conic, in (first, first + 2π].
double After(double first, double parameter) {
    // The tolerance makes an end that coincides with the start count as a full turn: for first =
    // 0, a parameter of 0 becomes 2π and -π/2 becomes 3π/2.
    while (parameter <= first + kPointTolerance)
        parameter += 2 * std::numbers::pi;
    while (parameter > first + 2 * std::numbers::pi + kPointTolerance)
        parameter -= 2 * std::numbers::pi;
    return parameter;
}

// Values hold the centre, start, end and normal as triples, then the sense of rotation at index
// 12.
TopoDS_Shape Arc(const std::vector<double>& v) {
    if (v.size() < 13)
        return {};
    const gp_Pnt centre = At(v, 0), start = At(v, 3), end = At(v, 6);
    gp_Dir normal = Direction(v, 9);
    // OCCT runs a circle counter-clockwise about its normal, so a negative sense is expressed by
    // flipping the normal. From (1, 0) to (0, 1) about the origin, with +Z as the normal, a
    // positive sense gives the quarter arc and a negative one the other three quarters.
    if (v[12] < 0)
        normal.Reverse();
    const double radius = centre.Distance(start);
    // The X axis points at the start, which puts the start at parameter 0. The trimmed edge below
    // relies on that.
    const gp_Circ circle(gp_Ax2(centre, normal, gp_Vec(centre, start)), radius);
    if (start.Distance(end) < kPointTolerance)
        return BRepBuilderAPI_MakeEdge(circle).Edge();
    return BRepBuilderAPI_MakeEdge(circle, 0.0, After(0.0, ElCLib::Parameter(circle, end))).Edge();
}

TopoDS_Shape Ellipse(const std::vector<double>& v) {
    if (v.size() < 15)
        return {};
    const gp_Pnt centre = At(v, 0), major = At(v, 3), minor = At(v, 6), start = At(v, 9), end = At(v, 12);
    gp_Vec a(centre, major), b(centre, minor);
    // Taken before the possible swap, so exchanging the axes doesn't reverse the direction of
    // travel.
    const gp_Dir normal = a.Crossed(b);
    double r1 = a.Magnitude(), r2 = b.Magnitude();
    // gp_Elips demands a major radius no smaller than the minor one, whichever way the sketch
    // names them.
    if (r2 > r1) {
        std::swap(a, b);
        std::swap(r1, r2);
    }
    const gp_Elips ellipse(gp_Ax2(centre, normal, a), r1, r2);
    if (start.Distance(end) < kPointTolerance && start.Distance(major) < kPointTolerance)
        return BRepBuilderAPI_MakeEdge(ellipse).Edge();
    const double first = ElCLib::Parameter(ellipse, start);
    // A closed ellipse starting elsewhere runs one full period from its own start, so its vertex
    // stays at the sketched point.
    if (start.Distance(end) < kPointTolerance)
        return BRepBuilderAPI_MakeEdge(ellipse, first, first + 2 * std::numbers::pi).Edge();
    return BRepBuilderAPI_MakeEdge(ellipse, first, After(first, ElCLib::Parameter(ellipse, end))).Edge();
}

TopoDS_Shape Spline(const std::vector<double>& v) {
    std::vector<gp_Pnt> points;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        points.push_back(At(v, i));
    // Periodic interpolation closes the curve itself and must not receive the repeated last point.
    // Requiring more than three points leaves at least three after it is dropped.
    const bool closed = points.size() > 3 && points.front().Distance(points.back()) < kPointTolerance;
    if (closed)
        points.pop_back();
    if (points.size() < 2)
        return {};
    Handle(TColgp_HArray1OfPnt) array = new TColgp_HArray1OfPnt(1, static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i)
        array->SetValue(static_cast<int>(i) + 1, points[i]);
    GeomAPI_Interpolate interpolate(array, closed, kPointTolerance);
    interpolate.Perform();
    if (!interpolate.IsDone())
        return {};
    return BRepBuilderAPI_MakeEdge(interpolate.Curve()).Edge();
}

TopoDS_Shape Parabola(const std::vector<double>& v, const gp_Dir& sketchNormal) {
    if (v.size() < 12)
        return {};
    const gp_Pnt start = At(v, 0), end = At(v, 3), focus = At(v, 6), apex = At(v, 9);
    const double focal = apex.Distance(focus);
    if (focal < kPointTolerance)
        return {};
    // The X axis runs from apex to focus, the direction in which an OCCT parabola opens.
    const gp_Parab parabola(gp_Ax2(apex, sketchNormal, gp_Vec(apex, focus)), focal);
    const double u0 = ElCLib::Parameter(parabola, start), u1 = ElCLib::Parameter(parabola, end);
    // An edge needs increasing parameters, so it may run from the sketch's end to its start.
    return BRepBuilderAPI_MakeEdge(parabola, std::min(u0, u1), std::max(u0, u1)).Edge();
}

// Yields a null shape for unknown kinds and for values that are too short or degenerate;
// SketchEdges skips these. Only the parabola needs the sketch normal, as arcs and ellipses derive
// theirs from their own values.
TopoDS_Shape SegmentEdge(const SketchSegmentData& segment, const gp_Dir& normal) {
    switch (segment.kind) {
    case 0:
        if (segment.values.size() < 6 ||
            At(segment.values, 0).Distance(At(segment.values, 3)) < kPointTolerance)
            return {};
        return BRepBuilderAPI_MakeEdge(At(segment.values, 0), At(segment.values, 3)).Edge();
    case 1:
        return Arc(segment.values);
    case 2:
        return Ellipse(segment.values);
    case 3:
        return Spline(segment.values);
    case 5:
        return Parabola(segment.values, normal);
    default:
        return {};
    }
}

double Area(const TopoDS_Face& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    return std::abs(props.Mass());
}

/// True when the wire's first vertex lies inside the face.
bool Inside(const TopoDS_Wire& wire, const TopoDS_Face& face) {
    TopExp_Explorer e(wire, TopAbs_VERTEX);
    if (!e.More())
        return false;
    // One vertex is enough as long as loops don't cross. A vertex lying on the face's boundary is
    // classified as ON and so doesn't count as inside.
    BRepClass_FaceClassifier classifier(face, BRep_Tool::Pnt(TopoDS::Vertex(e.Current())), kPointTolerance);
    return classifier.State() == TopAbs_IN;
}

} // namespace

// The record holds origin, normal and X direction in that order, and must have at least nine
// numbers.
gp_Ax3 PlacementFromRecord(const std::vector<double>& r) {
    return gp_Ax3(gp_Pnt(r[0], r[1], r[2]), gp_Dir(r[3], r[4], r[5]), gp_Dir(r[6], r[7], r[8]));
}

gp_Ax3 SketchPlacement(const SketchData& sketch) {
    return PlacementFromRecord(std::vector<double>(sketch.plane.begin(), sketch.plane.end()));
}

// Edges keep segment order, but skipped segments leave no gap, so an index here need not match the
// segment's index.
std::vector<TopoDS_Shape> SketchEdges(const SketchData& sketch, bool includeConstruction) {
    std::vector<TopoDS_Shape> edges;
    const gp_Dir normal = SketchPlacement(sketch).Direction();
    for (const SketchSegmentData& segment : sketch.segments) {
        if (segment.construction && !includeConstruction)
            continue;
        TopoDS_Shape edge = SegmentEdge(segment, normal);
        if (!edge.IsNull())
            edges.push_back(edge);
    }
    return edges;
}

std::vector<TopoDS_Wire> SketchWires(const SketchData& sketch) {
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape;
    for (const TopoDS_Shape& edge : SketchEdges(sketch, false))
        edges->Append(edge);
    Handle(TopTools_HSequenceOfShape) wires;
    // Each edge was built with its own vertices, so joining goes by distance (1e-7) instead of by
    // shared vertices.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, 1e-7, Standard_False, wires);
    std::vector<TopoDS_Wire> result;
    // The handle can remain null when there is nothing to join, and OCCT sequences count from 1.
    for (int i = 1; !wires.IsNull() && i <= wires->Length(); ++i)
        result.push_back(TopoDS::Wire(wires->Value(i)));
    return result;
}

// Builds faces by nesting depth: loops at even depth bound material and their direct children are
// holes. Three concentric circles of radius 3, 2 and 1 give a ring between 3 and 2 and a separate
// disc of radius 1.
std::vector<TopoDS_Face> SketchRegions(const SketchData& sketch) {
    const gp_Pln plane(SketchPlacement(sketch));
    struct Loop {
        TopoDS_Wire wire;
        TopoDS_Face face;
        double area;
        int depth = 0;
    };
    std::vector<Loop> loops;
    for (const TopoDS_Wire& wire : SketchWires(sketch)) {
        // An open chain bounds no area and is left out.
        if (!BRep_Tool::IsClosed(wire))
            continue;
        BRepBuilderAPI_MakeFace make(plane, wire, Standard_True);
        if (!make.IsDone())
            continue;
        TopoDS_Face face = make.Face();
        // A loop drawn clockwise gives a face whose area integrates negative: turn it round.
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props);
        if (props.Mass() < 0) {
            TopoDS_Wire reversed = TopoDS::Wire(wire.Reversed());
            face = BRepBuilderAPI_MakeFace(plane, reversed, Standard_True).Face();
        }
        loops.push_back({TopoDS::Wire(wire), face, Area(face)});
    }
    // Largest first, so a loop that contains another comes before it.
    std::sort(loops.begin(), loops.end(), [](const Loop& a, const Loop& b) { return a.area > b.area; });
    std::vector<int> parent(loops.size(), -1);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // Walking back from i - 1 meets the smallest enclosing loop first, which is the direct
        // parent. Its depth is already final because it was handled earlier.
        for (std::size_t j = i; j-- > 0;) {
            if (Inside(loops[i].wire, loops[j].face)) {
                parent[i] = static_cast<int>(j);
                loops[i].depth = loops[j].depth + 1;
                break;
            }
        }
    }
    std::vector<TopoDS_Face> regions;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // Odd depths are holes, cut below while their parent's region is built.
        if (loops[i].depth % 2 != 0)
            continue;
        TopoDS_Face region = loops[i].face;
        for (std::size_t j = i + 1; j < loops.size(); ++j) {
            if (parent[j] != static_cast<int>(i))
                continue;
            // A hole runs the other way round from its outer loop.
            BRepBuilderAPI_MakeFace make(region);
            // The wire comes from the face and not from the loop's own wire, because only the face
            // was turned to a known direction. Reversing it then gives a hole whichever way it was
            // drawn.
            make.Add(TopoDS::Wire(BRepTools::OuterWire(loops[j].face).Reversed()));
            if (make.IsDone())
                region = make.Face();
        }
        regions.push_back(region);
    }
    return regions;
}

} // namespace kv::host::builder
