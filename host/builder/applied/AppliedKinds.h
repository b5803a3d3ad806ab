// How the applied features run in the build: their definition with the configuration's values,
// their context over the build state, and the body they change.
#pragma once

#include "host/builder/BuildState.h"
#include "host/builder/applied/AppliedContext.h"
#include "host/builder/applied/Patterns.h"
#include "host/builder/applied/ShapeEdit.h"

#include <optional>

namespace kv::host::builder {

/// The feature's definition with the values of the configuration being built.
FeatureData EffectiveDefinition(const FeatureInput& input);

/// Registers an applied kind: its builder reads the values through EffectiveDefinition and the
/// schema's defaults (host/builder/applied/Definition.h).
bool RegisterAppliedKind(const std::wstring& typeName, KindFunction function);

/// Entities and features as the build state resolves them.
AppliedContext ContextOf(const BuildState& state);

/// Builds an operation on one body from a definition.
using BodyOperation = std::optional<ShapeEdit> (*)(const FeatureData& definition, const TopoDS_Shape& body,
                                                   const AppliedContext& context);

/// Runs `operation` on the body holding the definition's first face, edge or vertex (the only body
/// when it names none) and replaces that body with the result. Answers 0, or the error code when a
/// referenced entity is missing, the part has no body or the operation fails (the state is then
/// unchanged).
LONG EditBody(BuildState& state, const FeatureInput& input, BodyOperation operation);

/// Runs a pattern: the material its seed features ("SeedFeatures", and the features that made its
/// "SeedFaces") added or took away is copied to the placements `read` gives; its "SeedBodies" are
/// copied there as new bodies. Answers 0 or an error code (state unchanged).
LONG BuildPattern(BuildState& state, const FeatureInput& input, PlacementReader read);

/// Mirrors the "Bodies" listed (every body when none is) about "MirrorEntity": each image fused
/// with its body when "Merge" (the default), else a body of its own.
LONG BuildMirrorSolid(BuildState& state, const FeatureInput& input);

} // namespace kv::host::builder
