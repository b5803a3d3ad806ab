// The regeneration driver and the kind registry.
#include "host/builder/Builder.h"
#include "host/builder/BuildState.h"
#include "host/geometry/GeometryShapeData.h"
#include "host/geometry/ShapeMatching.h"

#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <algorithm>

namespace kv::host::builder {

namespace {

std::map<std::wstring, KindFunction>& Registry() {
    static std::map<std::wstring, KindFunction> registry;
    return registry;
}

std::map<std::wstring, KindCondition>& Conditions() {
    static std::map<std::wstring, KindCondition> conditions;
    return conditions;
}

bool SuppressedIn(const FeatureData& feature, const std::wstring& configuration) {
    return std::find(feature.suppressedIn.begin(), feature.suppressedIn.end(), configuration) !=
           feature.suppressedIn.end();
}

/// A kind the builder does not make: the bodies its file stored, faces that match the previous
/// bodies' keeping their records. A feature marked kAddsStoredBodies stores only its own bodies
/// and adds them to those before it, which keep their faces as they are.
void ApplyStoredBodies(BuildState& state, const FeatureData& feature) {
    std::vector<TopoDS_Shape> next;
    const auto adds = feature.values.find(kAddsStoredBodies);
    const bool adding = adds != feature.values.end() && std::holds_alternative<bool>(adds->second) &&
                        std::get<bool>(adds->second);
    if (adding)
        for (const StateBody& body : state.Bodies())
            next.push_back(body.shape);
    for (const BodyData& body : feature.storedBodies)
        if (body.shape)
            next.push_back(body.shape->Shape());
    if (adding)
        state.Commit(next, [](const TopoDS_Shape& face) { return std::vector<TopoDS_Shape>{face}; });
    else
        state.Commit(next, MatchingImages(state.AllBodies(), Compound(next)));
}

LONG BuildKind(BuildState& state, const FeatureData& feature, const std::wstring& configuration) {
    const KindFunction* kind = FindKindFor(state, feature);
    if (!kind) {
        if (!feature.storedBodies.empty())
            ApplyStoredBodies(state, feature);
        return 0;
    }
    FeatureInput input{feature, feature.values};
    if (auto overrides = feature.configurationValues.find(configuration);
        overrides != feature.configurationValues.end())
        for (const auto& [name, value] : overrides->second)
            input.values[name] = value;
    return (*kind)(state, input);
}

/// Builds one feature; whatever the kernel throws becomes the feature's failure.
LONG BuildFeature(BuildState& state, const FeatureData& feature, const std::wstring& configuration) {
    state.Begin(feature.name);
    try {
        return BuildKind(state, feature, configuration);
    } catch (const Standard_Failure&) {
        return error::kFailed;
    } catch (...) {
        return error::kFailed;
    }
}

void Collect(const std::vector<FeatureData>& features, const std::wstring& configuration,
             std::map<std::wstring, FeatureOutcome>* outcomes) {
    for (const FeatureData& feature : features) {
        if (SuppressedIn(feature, configuration))
            continue;
        outcomes->emplace(feature.name, FeatureOutcome{});
        Collect(feature.children, configuration, outcomes);
    }
}

} // namespace

bool RegisterKind(const std::wstring& typeName, KindFunction function, KindCondition condition) {
    Registry()[typeName] = std::move(function);
    if (condition)
        Conditions()[typeName] = std::move(condition);
    return true;
}

const KindFunction* FindKindFor(const BuildState& state, const FeatureData& feature) {
    const KindFunction* kind = FindKind(feature.typeName);
    auto condition = Conditions().find(feature.typeName);
    if (kind && condition != Conditions().end() && !condition->second(state, feature))
        return nullptr;
    return kind;
}

const KindFunction* FindKind(const std::wstring& typeName) {
    auto found = Registry().find(typeName);
    return found == Registry().end() ? nullptr : &found->second;
}

BuildResult Regenerate(const std::vector<FeatureData>& features, const std::wstring& configuration,
                       const std::wstring& rollbackBefore) {
    BuildResult result;
    BuildState state;
    state.Index(features);
    state.SetConfiguration(configuration);
    for (const FeatureData& feature : features) {
        if (!rollbackBefore.empty() && feature.name == rollbackBefore)
            break;
        if (SuppressedIn(feature, configuration))
            continue;
        Collect({feature}, configuration, &result.features);
        result.features[feature.name].errorCode = BuildFeature(state, feature, configuration);
    }
    std::map<std::wstring, std::size_t> bodyIndex;
    for (const StateBody& body : state.Bodies()) {
        BuiltBody built;
        built.name = body.name;
        built.shape = std::make_shared<GeometryShape>(body.shape);
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(body.shape, TopAbs_FACE, faces);
        for (int f = 1; f <= faces.Extent(); ++f) {
            const FaceRecord* record = state.Record(faces(f));
            built.faceOwners.push_back(record ? record->owner : std::wstring());
            built.faceFeatures.push_back(record ? record->features : std::vector<std::wstring>{});
        }
        bodyIndex[body.name] = result.bodies.size();
        result.bodies.push_back(std::move(built));
    }
    for (const auto& [feature, names] : state.Touched()) {
        auto outcome = result.features.find(feature);
        if (outcome == result.features.end())
            continue;
        for (const std::wstring& name : names)
            if (auto index = bodyIndex.find(name); index != bodyIndex.end())
                outcome->second.bodies.push_back(index->second);
        std::sort(outcome->second.bodies.begin(), outcome->second.bodies.end());
    }
    return result;
}

bool HasGeometry(const std::vector<FeatureData>& features) {
    BuildState state;
    state.Index(features);
    return std::any_of(features.begin(), features.end(), [&](const FeatureData& feature) {
        return !feature.storedBodies.empty() || FindKindFor(state, feature) != nullptr;
    });
}

} // namespace kv::host::builder
