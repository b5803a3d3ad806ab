/*
 * Turns a fillet definition into a list of edges with start and end radii, then has the kernel
 * round the whole list in one operation. FilletFromDefinition gathers the edges from the
 * definition's items or, for face sets, from where the listed faces meet, and settles each edge's
 * radii. RoundEdges takes that list, tries LocalFillet first and falls back on a fillet of the
 * whole body. A refusal at any step comes back as an empty optional, never as a partly described
 * edit. The registrations at the end lead both fillet kinds into this path.
 */
#include "host/builder/applied/Fillet.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"
#include "host/builder/applied/LocalFillet.h"

#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

std::optional<ShapeEdit> RoundEdges(const TopoDS_Shape& body, const std::vector<FilletEdge>& edges) {
    if (edges.empty())
        return std::nullopt;
    // LocalFillet also gives nothing when the body or the edges merely don't suit its shortcut, so
    // an empty result here is no failure yet: the whole body is tried next.
    if (std::optional<ShapeEdit> local = LocalFillet(body, edges))
        return local;
    try {
        BRepFilletAPI_MakeFillet fillet(body);
        for (const FilletEdge& e : edges) {
            // One radius of zero or less refuses the whole list; the edge is not just left out.
            if (e.startRadius <= 0 || e.endRadius <= 0)
                return std::nullopt;
            if (e.startRadius == e.endRadius)
                fillet.Add(e.startRadius, e.edge);
            else
                fillet.Add(e.startRadius, e.endRadius, e.edge);
        }
        fillet.Build();
        // The kernel can report success on a shape that is no sound solid, so both are checked
        // before the result is used.
        if (!fillet.IsDone() || !IsSoundSolid(fillet.Shape()))
            return std::nullopt;
        return EditOf(body, fillet);
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

namespace {

/// Fillet types by their definition codes.
constexpr LONG kFilletConstant = 0;
// Every item takes "DefaultRadius", even when the definition carries item radii.
constexpr LONG kFilletItemsAtDefault = 2;
constexpr LONG kFilletFaceSets = 3;

/// The edges where two of the definition's faces meet, each once.
std::vector<TopoDS_Edge> SharedEdges(const std::vector<TopoDS_Shape>& items) {
    // The map ignores orientation, so an edge that two neighbouring faces run in opposite
    // directions is one entry with both faces in its list.
    TopTools_IndexedDataMapOfShapeListOfShape owners;
    for (const TopoDS_Shape& item : items) {
        if (item.IsNull() || item.ShapeType() != TopAbs_FACE)
            continue;
        for (TopExp_Explorer e(item, TopAbs_EDGE); e.More(); e.Next()) {
            const int index = owners.FindIndex(e.Current());
            TopTools_ListOfShape* faces = index > 0 ? &owners.ChangeFromIndex(index) : nullptr;
            if (!faces) {
                owners.Add(e.Current(), TopTools_ListOfShape());
                faces = &owners.ChangeFromKey(e.Current());
            }
            // A seam edge, as on a cylinder, comes up twice in its own face. Listing the face once
            // keeps the seam from passing for an edge between two faces.
            bool listed = false;
            for (const TopoDS_Shape& face : *faces)
                listed = listed || face.IsSame(item);
            if (!listed)
                faces->Append(item);
        }
    }
    std::vector<TopoDS_Edge> shared;
    // The map counts from 1. A degenerated edge, such as the one at a cone's apex, has no 3D curve
    // to round.
    for (int i = 1; i <= owners.Extent(); ++i)
        if (owners(i).Extent() > 1 && !BRep_Tool::Degenerated(TopoDS::Edge(owners.FindKey(i))))
            shared.push_back(TopoDS::Edge(owners.FindKey(i)));
    return shared;
}

/// The edges an item stands for: the edge itself, or every edge of a face.
std::vector<TopoDS_Edge> EdgesOfItem(const TopoDS_Shape& item) {
    std::vector<TopoDS_Edge> edges;
    if (item.IsNull())
        return edges;
    TopTools_IndexedMapOfShape found;
    TopExp::MapShapes(item, TopAbs_EDGE, found);
    for (int i = 1; i <= found.Extent(); ++i) {
        if (!BRep_Tool::Degenerated(TopoDS::Edge(found(i))))
            edges.push_back(TopoDS::Edge(found(i)));
    }
    return edges;
}

/// The definition's items in order: its items (edges or faces, the order "ItemRadius" follows),
/// then its edges and faces.
std::vector<TopoDS_Shape> Items(const FeatureData& definition, const AppliedContext& context) {
    std::vector<TopoDS_Shape> items;
    for (const wchar_t* list : {L"Items", L"Edges", L"Faces"}) {
        // A reference that resolves to a null shape keeps its place, because the position in this
        // list is the index that picks the item's radii. EdgesOfItem later gives no edges for it.
        for (const EntityRef& ref : References(definition, list))
            items.push_back(context.entity(ref));
    }
    return items;
}

/// The radius a variable fillet gives the edge end at `vertex`: the radius the definition set at
/// that vertex ("Vertices" with "RadiusAtVertex[i]"), else the one listed for it ("RadiusVertices"
/// with "VertexRadii" in the same order), else `fallback`.
double RadiusAt(const FeatureData& definition, const AppliedContext& context, const TopoDS_Vertex& vertex,
                double fallback) {
    const gp_Pnt at = BRep_Tool::Pnt(vertex);
    const std::vector<EntityRef>& set = References(definition, L"Vertices");
    for (std::size_t j = 0; j < set.size(); ++j) {
        const TopoDS_Shape listed = context.entity(set[j]);
        // A missing radius reads as -1, which fails the test below and leaves the vertex to the
        // second pair of lists.
        const double radius = Number(definition, Indexed(L"RadiusAtVertex", static_cast<int>(j)), -1);
        if (radius > 0 && !listed.IsNull() && listed.ShapeType() == TopAbs_VERTEX &&
            BRep_Tool::Pnt(TopoDS::Vertex(listed)).Distance(at) < 1e-6)
            return radius;
    }
    const std::vector<EntityRef>& vertices = References(definition, L"RadiusVertices");
    const std::vector<double> radii = Numbers(definition, L"VertexRadii");
    // Stops at the shorter list. A radius found here is returned as it stands, so one of zero or
    // less makes RoundEdges refuse the fillet.
    for (std::size_t j = 0; j < vertices.size() && j < radii.size(); ++j) {
        const TopoDS_Shape listed = context.entity(vertices[j]);
        // Within a micrometre the listed vertex is this end.
        if (!listed.IsNull() && listed.ShapeType() == TopAbs_VERTEX &&
            BRep_Tool::Pnt(TopoDS::Vertex(listed)).Distance(at) < 1e-6)
            return radii[j];
    }
    return fallback;
}

} // namespace

std::optional<ShapeEdit> FilletFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                              const AppliedContext& context) {
    const bool variable = definition.typeName == L"VarFillet";
    // A variable fillet takes the item by item path whatever its "Type" says.
    const LONG type = variable ? kFilletConstant : Integer(definition, L"Type", kFilletConstant);
    const double defaultRadius = Number(definition, L"DefaultRadius", 0.001);
    if (type == kFilletFaceSets) {
        std::vector<FilletEdge> shared;
        // Item and vertex radii play no part for face sets. Faces that share no edge give an empty
        // list, which RoundEdges refuses.
        for (const TopoDS_Edge& edge : SharedEdges(Items(definition, context)))
            shared.push_back({edge, defaultRadius, defaultRadius});
        return RoundEdges(body, shared);
    }
    if (type != kFilletConstant && type != kFilletItemsAtDefault)
        return std::nullopt;
    const bool perItem =
        Flag(definition, L"PerItemRadius", false) || Flag(definition, L"MultipleRadius", false);
    std::vector<FilletEdge> edges;
    TopTools_IndexedMapOfShape taken; // an edge named twice (by itself and by its face) is rounded once
    const std::vector<TopoDS_Shape> items = Items(definition, context);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        double itemRadius = defaultRadius;
        // An item radius below zero is the definition's "not set".
        if (type == kFilletConstant && perItem && Number(definition, Indexed(L"ItemRadius", index), -1) > 0)
            itemRadius = Number(definition, Indexed(L"ItemRadius", index), -1);
        for (const TopoDS_Edge& edge : EdgesOfItem(items[i])) {
            // Each new edge is also pushed to `edges`, so the two run level: with 3 edges held, a
            // new one gets index 4 and goes on, while a repeat gets its old index, at most 3, and
            // is skipped. The first item to name an edge therefore sets its radii.
            if (taken.Add(edge) <= static_cast<int>(edges.size()))
                continue;
            FilletEdge e{edge, itemRadius, itemRadius};
            if (variable) {
                // The index is the item's, so all edges of one face share these fallbacks, and a
                // radius set at a vertex overrides them end by end.
                const double start = Number(definition, Indexed(L"StartRadius", index), 0.001);
                const double end = Number(definition, Indexed(L"EndRadius", index), 0.001);
                e.startRadius = RadiusAt(definition, context, TopExp::FirstVertex(edge), start);
                e.endRadius = RadiusAt(definition, context, TopExp::LastVertex(edge), end);
            }
            edges.push_back(e);
        }
    }
    return RoundEdges(body, edges);
}

namespace {

const bool filletRegistered = [] {
    RegisterAppliedKind(L"Fillet", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, FilletFromDefinition);
    });
    RegisterAppliedKind(L"VarFillet", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, FilletFromDefinition);
    });
    return true;
}();

} // namespace

} // namespace kv::host::builder
