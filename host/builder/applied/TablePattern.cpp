/*
 * Reads a pattern's copies from a flat list of coordinates and registers that reading as the
 * "TablePattern" kind, with BuildPattern doing the building.
 */
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

namespace kv::host::builder {

std::optional<std::vector<gp_Trsf>> TablePlacementsOf(const FeatureData& definition, const AppliedContext&,
                                                      const gp_Pnt& seedCentre) {
    const std::vector<double> coordinates = Numbers(definition, L"Coordinates");
    // Three numbers make a point: six give two points, seven are refused. The check also keeps the
    // loop's i + 2 inside the list.
    if (coordinates.size() % 3 != 0)
        return std::nullopt;
    std::vector<gp_Pnt> points;
    for (std::size_t i = 0; i < coordinates.size(); i += 3)
        points.emplace_back(coordinates[i], coordinates[i + 1], coordinates[i + 2]);
    return PointPlacements(PointOr(Numbers(definition, L"BasePoint"), seedCentre), points);
}

namespace {

const bool tablePatternRegistered =
    RegisterAppliedKind(L"TablePattern", [](BuildState& state, const FeatureInput& input) {
        return BuildPattern(state, input, TablePlacementsOf);
    });

} // namespace

} // namespace kv::host::builder
