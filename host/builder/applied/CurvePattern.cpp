#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <BRepAdaptor_Curve.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>

namespace kv::host::builder {

std::vector<gp_Trsf> CurvePlacements(const TopoDS_Edge& path, int count, double spacing, bool equalSpacing,
                                     bool reverse, const std::set<int>& skipped) {
    std::vector<gp_Trsf> placements;
    if (count < 2)
        return placements;
    try {
        const BRepAdaptor_Curve curve(path);
        const double length = GCPnts_AbscissaPoint::Length(curve);
        const bool closed =
            curve.Value(curve.FirstParameter()).Distance(curve.Value(curve.LastParameter())) < 1e-9;
        const double step = equalSpacing ? length / (closed ? count : count - 1) : spacing;
        // A nanometre of slack keeps the last instance of an equally spaced open path on it.
        if (step <= 0 || step * (count - 1) > length + 1e-9)
            return {};
        const double origin = reverse ? curve.LastParameter() : curve.FirstParameter();
        const gp_Pnt start = curve.Value(origin);
        for (int i = 1; i < count; ++i) {
            if (skipped.count(i) != 0)
                continue;
            const double along = std::min(step * i, length);
            const GCPnts_AbscissaPoint at(curve, reverse ? -along : along, origin);
            if (!at.IsDone())
                return {};
            gp_Trsf t;
            t.SetTranslation(gp_Vec(start, curve.Value(at.Parameter())));
            placements.push_back(t);
        }
    } catch (const Standard_Failure&) {
        return {};
    }
    return placements;
}

std::optional<std::vector<gp_Trsf>> CurvePlacementsOf(const FeatureData& definition,
                                                      const AppliedContext& context, const gp_Pnt&) {
    const int count = static_cast<int>(Integer(definition, Indexed(L"InstanceCount", 0), 2));
    if (count < 1)
        return std::nullopt;
    if (count == 1)
        return std::vector<gp_Trsf>{};
    const std::vector<EntityRef>& refs = References(definition, Indexed(L"Path", 0));
    const TopoDS_Shape path = refs.empty() ? TopoDS_Shape() : context.entity(refs.front());
    if (path.IsNull() || path.ShapeType() != TopAbs_EDGE)
        return std::nullopt;
    std::vector<gp_Trsf> placements = CurvePlacements(
        TopoDS::Edge(path), count, Number(definition, Indexed(L"Spacing", 0), 0.01),
        Flag(definition, Indexed(L"EqualSpacing", 0), true), Flag(definition, Indexed(L"Reverse", 0), false),
        Indices(definition, L"SkippedInstances"));
    if (placements.empty())
        return std::nullopt;
    return placements;
}

namespace {

const bool registered = RegisterKind(L"CurvePattern", [](BuildState& state, const FeatureInput& input) {
    return BuildPattern(state, input, CurvePlacementsOf);
});

} // namespace

} // namespace kv::host::builder
