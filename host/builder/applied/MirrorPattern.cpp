/*
 * Gives a mirror pattern its single placement, the reflection in the plane that the definition
 * names, and hands it to BuildPattern through the same kind of callback as a linear pattern.
 */
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

namespace kv::host::builder {

std::optional<gp_Pln> MirrorPlaneOf(const FeatureData& definition, const AppliedContext& context) {
    const std::vector<EntityRef>& refs = References(definition, L"MirrorEntity");
    // Exactly one reference is accepted: none or several give no plane, and MirrorPlacementsOf
    // then refuses the pattern.
    return refs.size() == 1 ? PlaneOf(refs.front(), context) : std::nullopt;
}

std::optional<std::vector<gp_Trsf>> MirrorPlacementsOf(const FeatureData& definition,
                                                       const AppliedContext& context, const gp_Pnt&) {
    const std::optional<gp_Pln> plane = MirrorPlaneOf(definition, context);
    if (!plane)
        return std::nullopt;
    return std::vector<gp_Trsf>{MirrorPlacement(*plane)};
}

namespace {

const bool mirrorPatternRegistered =
    RegisterAppliedKind(L"MirrorPattern", [](BuildState& state, const FeatureInput& input) {
        return BuildPattern(state, input, MirrorPlacementsOf);
    });

} // namespace

} // namespace kv::host::builder
