/*
 * Places the copies of a circular pattern as rotations about an axis. CircularPlacementsOf reads
 * the definition, CircularStep turns the spacing into the angle between neighbours, and
 * CircularPlacements makes a rotation for the instances that are not skipped. The seed is instance
 * 0 and gets no placement.
 */
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

#include <cmath>
#include <numbers>

namespace kv::host::builder {

double CircularStep(double spacing, int count, bool equalSpacing) {
    if (!equalSpacing || count < 2)
        return spacing;
    // A full turn (within a nanoradian) closes on the seed: the last gap is the seed's.
    const bool fullTurn = std::abs(std::abs(spacing) - 2 * std::numbers::pi) < 1e-9;
    // Four instances over a full turn stand 90° apart; over 180° they stand 60° apart, with the
    // last one on the end angle. The early return for fewer than two keeps count - 1 from being
    // zero.
    return spacing / (fullTurn ? count : count - 1);
}

std::vector<gp_Trsf> CircularPlacements(const gp_Ax1& axis, double step, int count,
                                        const std::set<int>& skipped) {
    std::vector<gp_Trsf> placements;
    for (int i = 1; i < count; ++i) {
        if (skipped.count(i) != 0)
            continue;
        gp_Trsf t;
        // The angle comes from i, so a skipped instance leaves a gap.
        t.SetRotation(axis, step * i);
        placements.push_back(t);
    }
    return placements;
}

std::optional<std::vector<gp_Trsf>> CircularPlacementsOf(const FeatureData& definition,
                                                         const AppliedContext& context, const gp_Pnt&) {
    const int count = static_cast<int>(Integer(definition, L"InstanceCount", 2));
    const std::vector<EntityRef>& refs = References(definition, L"Axis");
    const std::optional<gp_Ax1> axis = refs.empty() ? std::nullopt : AxisOf(refs.front(), context);
    // A count of 1 passes and yields an empty list, which differs from the empty optional of a
    // refused definition.
    if (count < 1 || !axis)
        return std::nullopt;
    double step = CircularStep(Number(definition, L"Spacing", 2 * std::numbers::pi), count,
                               Flag(definition, L"EqualSpacing", true));
    if (Flag(definition, L"ReverseDirection", false))
        step = -step;
    return CircularPlacements(*axis, step, count, Indices(definition, L"SkippedInstances"));
}

namespace {

const bool circularPatternRegistered =
    RegisterAppliedKind(L"CirPattern", [](BuildState& state, const FeatureInput& input) {
        return BuildPattern(state, input, CircularPlacementsOf);
    });

} // namespace

} // namespace kv::host::builder
