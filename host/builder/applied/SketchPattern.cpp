/*
 * Turns the points of a sketch into the placements of a pattern's copies. Registration ties the
 * "SketchPattern" kind to BuildPattern, which is handed SketchPlacementsOf as its source of
 * transforms. That function finds the driving sketch, picks the point the seed is measured from
 * and leaves the transforms to PointPlacements.
 */
#include "host/builder/applied/Patterns.h"

#include "host/builder/applied/AppliedKinds.h"
#include "host/builder/applied/Definition.h"

namespace kv::host::builder {

namespace {

/// The sketch whose points drive the pattern: the first referenced feature holding a sketch, else
/// the first child sketch.
const SketchData* DrivingSketch(const FeatureData& definition, const AppliedContext& context) {
    // With several sketches referenced, the first in the order of the definition's reference lists
    // wins. A reference that names no feature, or a context without a feature lookup, leaves the
    // choice to the child sketches.
    for (const auto& [name, refs] : definition.references) {
        for (const EntityRef& ref : refs) {
            if (ref.feature.empty() || ref.kind == 10 || ref.kind == 11 || !context.feature)
                continue;
            const FeatureData* feature = context.feature(ref.feature);
            if (feature != nullptr && feature->sketch)
                return &*feature->sketch;
        }
    }
    for (const FeatureData& child : definition.children) {
        if (child.sketch)
            return &*child.sketch;
    }
    return nullptr;
}

} // namespace

std::optional<std::vector<gp_Trsf>>
SketchPlacementsOf(const FeatureData& definition, const AppliedContext& context, const gp_Pnt& seedCentre) {
    const SketchData* sketch = DrivingSketch(definition, context);
    if (sketch == nullptr)
        return std::nullopt;
    std::vector<gp_Pnt> points;
    for (const std::array<double, 3>& p : sketch->points)
        points.emplace_back(p[0], p[1], p[2]);
    // Without the seeds' centre the seed sits at the reference point.
    gp_Pnt reference = seedCentre;
    // A whole ReferencePoint list is tried first; the separate components, each 0 when absent, are
    // its fallback.
    if (!Flag(definition, L"UseCentroid", true)) {
        reference = PointOr(Numbers(definition, L"ReferencePoint"),
                            gp_Pnt(Number(definition, L"ReferencePoint[0]", 0),
                                   Number(definition, L"ReferencePoint[1]", 0),
                                   Number(definition, L"ReferencePoint[2]", 0)));
    }
    return PointPlacements(reference, points);
}

namespace {

const bool sketchPatternRegistered =
    RegisterAppliedKind(L"SketchPattern", [](BuildState& state, const FeatureInput& input) {
        return BuildPattern(state, input, SketchPlacementsOf);
    });

} // namespace

} // namespace kv::host::builder
