// Break corners: the corner edges (and the edges of the corner faces) cut off by the corner size
// (type 1) or rounded with it (type 2).
#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Chamfer.h"
#include "host/builder/applied/Definition.h"
#include "host/builder/applied/Fillet.h"

#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

namespace {

// The underlying type is LONG to match what Integer returns, so the enumerators serve both as its
// fallback and as case labels.
enum CornerType : LONG { kCornerChamfer = 1, kCornerRound = 2 };

std::optional<ShapeEdit> BreakCornerFromDefinition(const FeatureData& definition, const TopoDS_Shape& body,
                                                   const AppliedContext& context) {
    // The map keeps one entry for an edge reached twice, whatever its orientation: two adjacent
    // box faces give 4 + 4 edges but 7 entries, since the shared one is added once. Its indices
    // start at 1.
    TopTools_IndexedMapOfShape edges;
    for (const EntityRef& ref : References(definition, L"Entities")) {
        const TopoDS_Shape entity = context.entity(ref);
        // One unresolved reference, or one that is neither edge nor face, refuses the whole
        // feature instead of breaking the remaining corners.
        if (entity.IsNull())
            return std::nullopt;
        if (entity.ShapeType() == TopAbs_EDGE)
            edges.Add(entity);
        else if (entity.ShapeType() == TopAbs_FACE)
            for (TopExp_Explorer edge(entity, TopAbs_EDGE); edge.More(); edge.Next())
                edges.Add(edge.Current());
        else
            return std::nullopt;
    }
    if (edges.IsEmpty())
        return std::nullopt;
    const double size = Number(definition, L"CornerSize", 0.001);
    switch (Integer(definition, L"CornerType", kCornerChamfer)) {
    case kCornerChamfer: {
        std::vector<ChamferEdge> chamfered;
        for (int i = 1; i <= edges.Extent(); ++i) {
            const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
            // An edge that does not belong to the body gets a null face here, which makes
            // ChamferEdges return empty.
            chamfered.push_back({edge, ChamferFace(body, edge, false)});
        }
        return ChamferEdges(body, chamfered, kChamferDistanceDistance, size, size, 0);
    }
    case kCornerRound: {
        std::vector<FilletEdge> rounded;
        for (int i = 1; i <= edges.Extent(); ++i)
            rounded.push_back({TopoDS::Edge(edges(i)), size, size});
        return RoundEdges(body, rounded);
    }
    default:
        return std::nullopt;
    }
}

// Initialising this constant registers the kind while static objects are constructed.
const bool breakCornerRegistered =
    RegisterAppliedKind(L"BreakCornerFeat", [](BuildState& state, const FeatureInput& input) {
        return EditBody(state, input, BreakCornerFromDefinition);
    });

} // namespace

} // namespace kv::host::builder
