/*
 * Places pattern instances along one or two path edges as pure translations, so copies keep the
 * seed's orientation. CurvePlacements measures along one path by arc length, DirectionSteps puts
 * the seed's identity in front of its result, and CurvePlacementsOf multiplies the two lists into
 * a grid numbered from the seed at 0. Skipped instances are dropped in that last step, because a
 * number depends on both directions.
 */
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
        // On a closed path the end is the seed again, so the length is split into count gaps: 0.1
        // m with 5 instances gives 0.02 m, against 0.025 m on an open path.
        const double step = equalSpacing ? length / (closed ? count : count - 1) : spacing;
        // A nanometre of slack keeps the last instance of an equally spaced open path on it.
        if (step <= 0 || step * (count - 1) > length + 1e-9)
            return {};
        const double origin = reverse ? curve.LastParameter() : curve.FirstParameter();
        // Offsets are taken from the path's own start point, so the path need not touch the seed.
        const gp_Pnt start = curve.Value(origin);
        for (int i = 1; i < count; ++i) {
            if (skipped.count(i) != 0)
                continue;
            // The slack allowed above can carry the last instance just past the end, so the
            // distance is clamped to the length.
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

namespace {

/// The translations of direction `d` from its seed, the seed's own (identity) first; empty when
/// the direction's path is missing or too short.
std::optional<std::vector<gp_Trsf>> DirectionSteps(const FeatureData& definition,
                                                   const AppliedContext& context, int d) {
    const int count = static_cast<int>(Integer(definition, Indexed(L"InstanceCount", d), 2));
    if (count < 1)
        return std::nullopt;
    std::vector<gp_Trsf> steps(1);
    if (count == 1)
        return steps;
    const std::vector<EntityRef>& refs = References(definition, Indexed(L"Path", d));
    const TopoDS_Shape path = refs.empty() ? TopoDS_Shape() : context.entity(refs.front());
    if (path.IsNull() || path.ShapeType() != TopAbs_EDGE)
        return std::nullopt;
    // No skipped set is passed: with count at least 2, an empty result then means the path failed
    // and cannot mean that instances were left out.
    std::vector<gp_Trsf> along =
        CurvePlacements(TopoDS::Edge(path), count, Number(definition, Indexed(L"Spacing", d), 0.01),
                        Flag(definition, Indexed(L"EqualSpacing", d), true),
                        Flag(definition, Indexed(L"Reverse", d), false), {});
    if (along.empty())
        return std::nullopt;
    steps.insert(steps.end(), along.begin(), along.end());
    return steps;
}

} // namespace

std::optional<std::vector<gp_Trsf>> CurvePlacementsOf(const FeatureData& definition,
                                                      const AppliedContext& context, const gp_Pnt&) {
    const std::optional<std::vector<gp_Trsf>> first = DirectionSteps(definition, context, 0);
    if (!first)
        return std::nullopt;
    // Without a second direction this single identity makes rows 1, and the instance number is
    // simply i.
    std::optional<std::vector<gp_Trsf>> second = std::vector<gp_Trsf>(1);
    if (Flag(definition, L"HasDirection2", false))
        second = DirectionSteps(definition, context, 1);
    if (!second)
        return std::nullopt;
    // Instance i along the first path and j along the second has the number i × second count + j
    // (the seed 0), the numbering of the skipped instances, as a linear pattern's.
    const std::set<int> skipped = Indices(definition, L"SkippedInstances");
    const int rows = static_cast<int>(second->size());
    std::vector<gp_Trsf> placements;
    for (std::size_t j = 0; j < second->size(); ++j) {
        for (std::size_t i = 0; i < first->size(); ++i) {
            // With 3 instances along the first path and 2 along the second, i = 2 and j = 1 give 2
            // × 2 + 1 = 5, the last number. The loops visit 0, 2, 4, 1, 3, 5, so the output is not
            // in numeric order.
            const int index = static_cast<int>(i) * rows + static_cast<int>(j);
            if (index == 0 || skipped.count(index) != 0)
                continue;
            placements.push_back((*second)[j] * (*first)[i]);
        }
    }
    return placements;
}

namespace {

const bool curvePatternRegistered =
    RegisterAppliedKind(L"CurvePattern", [](BuildState& state, const FeatureInput& input) {
        return BuildPattern(state, input, CurvePlacementsOf);
    });

} // namespace

} // namespace kv::host::builder
