/*
 * Works out where the copies of a linear pattern go, as one translation per copy.
 * LinearPlacementsOf reads up to two directions with their counts and spacings, and
 * LinearPlacements spreads them into a grid, leaving out the seed and the skipped instances.
 * BuildPattern receives the reader as a callback when an "LPattern" is built.
 */
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

namespace kv::host::builder {

std::vector<gp_Trsf> LinearPlacements(const LinearStep& first, const LinearStep& second,
                                      bool seedOnlyInSecond, const std::set<int>& skipped) {
    std::vector<gp_Trsf> placements;
    const int columns = std::max(first.count, 1);
    const int rows = std::max(second.count, 1);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // Instance i along the first direction and j along the second has the number
            // i × second count + j (the seed 0), the numbering of the skipped instances.
            const int index = i * rows + j;
            // With 3 columns and 2 rows the placements come out numbered 2, 4, 1, 3, 5: row by
            // row, not in number order. Seed only drops 3 and 5, but the numbers of the others
            // stay as they were.
            if (index == 0 || skipped.count(index) != 0 || (seedOnlyInSecond && j > 0 && i > 0))
                continue;
            gp_Trsf t;
            t.SetTranslation(first.direction * (first.spacing * i) + second.direction * (second.spacing * j));
            placements.push_back(t);
        }
    }
    return placements;
}

std::optional<std::vector<gp_Trsf>> LinearPlacementsOf(const FeatureData& definition,
                                                       const AppliedContext& context, const gp_Pnt&) {
    LinearStep steps[2];
    for (int d = 0; d < 2; ++d) {
        steps[d].count = static_cast<int>(Integer(definition, Indexed(L"InstanceCount", d), 1));
        // A count below one refuses the pattern. A count of one needs no direction, as its only
        // step is multiplied by zero, so the reference is not even looked up.
        if (steps[d].count < 1)
            return std::nullopt;
        if (steps[d].count == 1)
            continue;
        const std::vector<EntityRef>& refs = References(definition, Indexed(L"Direction", d));
        const std::optional<gp_Dir> direction =
            refs.empty() ? std::nullopt : DirectionOf(refs.front(), context);
        if (!direction)
            return std::nullopt;
        steps[d].direction =
            gp_Vec(*direction) * (Flag(definition, Indexed(L"Reverse", d), false) ? -1.0 : 1.0);
        steps[d].spacing = Number(definition, Indexed(L"Spacing", d), 0.01);
    }
    return LinearPlacements(steps[0], steps[1], Flag(definition, L"SeedOnlyInDirection2", false),
                            Indices(definition, L"SkippedInstances"));
}

namespace {

const bool linearPatternRegistered =
    RegisterAppliedKind(L"LPattern", [](BuildState& state, const FeatureInput& input) {
        return BuildPattern(state, input, LinearPlacementsOf);
    });

} // namespace

} // namespace kv::host::builder
