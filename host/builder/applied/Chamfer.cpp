/*
 * Cuts chamfers along edges, or slices one corner off a body, from a feature definition.
 * ChamferFromDefinition resolves the referenced shapes, sorts them into edges and vertices, and
 * routes the type code either to ChamferVertex or, after pairing edges with ChamferFace, to
 * ChamferEdges. Both builders test the result with IsSoundSolid before EditOf turns it into the
 * edit, and they answer empty on refused input or a kernel exception.
 */
#include "host/builder/applied/Chamfer.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepPrimAPI_MakeHalfSpace.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>
#include <numbers>

namespace kv::host::builder {

TopoDS_Face ChamferFace(const TopoDS_Shape& body, const TopoDS_Edge& edge, bool flip) {
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    TopExp::MapShapesAndAncestors(body, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    const TopTools_ListOfShape* faces = edgeFaces.Seek(edge);
    if (faces == nullptr || faces->IsEmpty())
        return {};
    // With one face in the list there is nothing to flip to, so the first is taken. The seam of a
    // cylinder lists the same face twice, and flipping leaves the reference face unchanged.
    if (flip && faces->Extent() > 1)
        return TopoDS::Face(faces->Last());
    return TopoDS::Face(faces->First());
}

std::optional<ShapeEdit> ChamferEdges(const TopoDS_Shape& body, const std::vector<ChamferEdge>& edges,
                                      ChamferType type, double distance, double secondDistance,
                                      double angle) {
    if (edges.empty() || distance <= 0)
        return std::nullopt;
    if (type == kChamferDistanceDistance && secondDistance <= 0)
        return std::nullopt;
    // On a square edge the second leg is distance × tan(angle), which is zero at 0 and unbounded
    // at 90°, so both ends are refused; 1 mm at 45° gives 1 mm.
    if (type == kChamferAngleDistance && (angle <= 0 || angle >= std::numbers::pi / 2))
        return std::nullopt;
    try {
        BRepFilletAPI_MakeChamfer chamfer(body);
        for (const ChamferEdge& e : edges) {
            if (e.face.IsNull())
                return std::nullopt;
            if (type == kChamferAngleDistance)
                chamfer.AddDA(distance, angle, e.edge, e.face);
            else if (type == kChamferDistanceDistance)
                chamfer.Add(distance, secondDistance, e.edge, e.face);
            else
                return std::nullopt;
        }
        chamfer.Build();
        if (!chamfer.IsDone() || !IsSoundSolid(chamfer.Shape()))
            return std::nullopt;
        return EditOf(body, chamfer);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

namespace {

/// The point at `distance` along `edge` away from `vertex`; false when the edge is shorter.
bool PointAlong(const TopoDS_Edge& edge, const TopoDS_Vertex& vertex, double distance, gp_Pnt* point) {
    const BRepAdaptor_Curve curve(edge);
    // The curve adaptor ignores the edge's orientation and FirstVertex returns the forward vertex,
    // which sits at the first parameter, so the two agree on a reversed edge too.
    const bool fromStart = TopExp::FirstVertex(edge).IsSame(vertex);
    const double start = fromStart ? curve.FirstParameter() : curve.LastParameter();
    const double length = GCPnts_AbscissaPoint::Length(curve);
    if (distance <= 0 || distance >= length)
        return false;
    // A negative abscissa walks back from the start parameter, which is how a vertex at the
    // curve's end measures into the edge.
    const GCPnts_AbscissaPoint at(curve, fromStart ? distance : -distance, start);
    if (!at.IsDone())
        return false;
    *point = curve.Value(at.Parameter());
    return true;
}

} // namespace

std::optional<ShapeEdit> ChamferVertex(const TopoDS_Shape& body, const TopoDS_Vertex& vertex,
                                       const std::array<double, 3>& distances) {
    try {
        TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
        // Unique ancestors matter here: an edge of a solid is met once through each of its faces,
        // so the plain map would list a box corner's three edges six times and fail the count.
        TopExp::MapShapesAndUniqueAncestors(body, TopAbs_VERTEX, TopAbs_EDGE, vertexEdges);
        const TopTools_ListOfShape* edges = vertexEdges.Seek(vertex);
        if (edges == nullptr || edges->Extent() != 3)
            return std::nullopt;
        gp_Pnt points[3];
        int i = 0;
        for (const TopoDS_Shape& e : *edges) {
            if (!PointAlong(TopoDS::Edge(e), vertex, distances[i], &points[i]))
                return std::nullopt;
            ++i;
        }
        const gp_Vec normal = gp_Vec(points[0], points[1]).Crossed(gp_Vec(points[0], points[2]));
        // The cross product vanishes when the points are collinear and fix no plane, and gp_Dir
        // throws on a zero vector. Distances of 1 mm on a box corner give about 1.7e-6, far above
        // the limit.
        if (normal.Magnitude() < 1e-12)
            return std::nullopt;
        const TopoDS_Face plane = BRepBuilderAPI_MakeFace(gp_Pln(points[0], gp_Dir(normal))).Face();
        // The half-space on the corner's side of the plane is the material to take away.
        const TopoDS_Solid corner = BRepPrimAPI_MakeHalfSpace(plane, BRep_Tool::Pnt(vertex)).Solid();
        BRepAlgoAPI_Cut cut(body, corner);
        if (!cut.IsDone() || !IsSoundSolid(cut.Shape()))
            return std::nullopt;
        return EditOf(body, cut);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

std::optional<ShapeEdit> ChamferFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                               const AppliedContext& context) {
    const LONG type = Integer(definition, L"Type", kChamferAngleDistance);
    TopTools_IndexedMapOfShape edges, vertices;
    // The resolved shape's kind, not the list it came from, decides where it goes: a vertex is
    // kept as it is, and a face or loop contributes its edges. The map merges an edge named both
    // directly and through its face.
    for (const wchar_t* list : {L"Edges", L"Faces", L"Loops", L"Vertices", L"Vertex"}) {
        for (const EntityRef& ref : References(definition, list)) {
            const TopoDS_Shape shape = context.entity(ref);
            if (shape.IsNull())
                continue;
            if (shape.ShapeType() == TopAbs_VERTEX)
                vertices.Add(shape);
            else
                TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        }
    }
    if (type == kChamferVertex || type == kChamferEqualVertex) {
        if (vertices.Extent() != 1)
            return std::nullopt;
        // The equal vertex chamfer takes its first distance along all three edges.
        std::array<double, 3> distances{};
        for (int i = 0; i < 3; ++i)
            distances[i] =
                Number(definition, Indexed(L"VertexDistance", type == kChamferEqualVertex ? 0 : i), 0.001);
        return ChamferVertex(body, TopoDS::Vertex(vertices(1)), distances);
    }
    if (type == kChamferEqualDistance) {
        std::vector<ChamferEdge> chamfered;
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
            chamfered.push_back({edge, ChamferFace(body, edge, false)});
        }
        const double distance = Number(definition, Indexed(L"Distance", 0), 0.001);
        return ChamferEdges(body, chamfered, kChamferDistanceDistance, distance, distance, 0);
    }
    // Past this point the type is 1 or 2, which makes the cast to ChamferType below valid; other
    // codes, 17 among them, end here.
    if (type != kChamferAngleDistance && type != kChamferDistanceDistance)
        return std::nullopt;
    const bool flip = Flag(definition, L"FlipDirection", false);
    std::vector<ChamferEdge> chamfered;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
        chamfered.push_back({edge, ChamferFace(body, edge, flip)});
    }
    const double distance = Number(definition, Indexed(L"Distance", 0), 0.001);
    // For angle-distance this value is passed along but not used; for distance-distance,
    // EqualDistance makes both legs the first distance, whatever Distance[1] holds.
    const double second = Flag(definition, L"EqualDistance", false)
                              ? distance
                              : Number(definition, Indexed(L"Distance", 1), 0.001);
    return ChamferEdges(body, chamfered, static_cast<ChamferType>(type), distance, second,
                        Number(definition, L"Angle", std::numbers::pi / 4));
}

namespace {

// The lambda runs during static initialisation, so the kind is registered without a call from
// elsewhere; returning true just gives the constant a value.
const bool chamferRegistered = [] {
    RegisterAppliedKind(L"Chamfer", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, ChamferFromDefinition);
    });
    return true;
}();

} // namespace

} // namespace kv::host::builder
