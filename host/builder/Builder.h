// Regeneration of a part from its feature tree. The interface is free of OCCT so that host/model
// can call it; shapes travel as GeometryShapePtr.
#pragma once

#include "host/model/DocumentData.h"

#include <map>
#include <string>
#include <vector>

namespace kv::host::builder {

/// What regeneration made of one feature.
struct FeatureOutcome {
    /// 0 when the feature built (or has nothing to build); otherwise why it did not.
    LONG errorCode = 0;
    /// The result bodies (indices into BuildResult::bodies) the feature acted on.
    std::vector<std::size_t> bodies;
};

/// A body of the regenerated part.
struct BuiltBody {
    std::wstring name;
    GeometryShapePtr shape;
    /// Per face, in the body's face order: the feature that made the face.
    std::vector<std::wstring> faceOwners;
    /// Per face, in the body's face order: every feature that made or changed the face.
    std::vector<std::vector<std::wstring>> faceFeatures;
};

struct BuildResult {
    std::vector<BuiltBody> bodies;
    /// Every feature of the tree by name; suppressed and rolled-back ones are absent.
    std::map<std::wstring, FeatureOutcome> features;
};

/// Builds the part: the top-level features in tree order up to (not including) the feature named
/// `rollbackBefore` ("" = all), skipping those suppressed in `configuration`, with the values of
/// that configuration.
BuildResult Regenerate(const std::vector<FeatureData>& features, const std::wstring& configuration,
                       const std::wstring& rollbackBefore);

/// True when the tree holds anything bodies are made from (a feature the builder builds or one
/// with stored bodies); otherwise a part keeps the bodies its file holds.
bool HasGeometry(const std::vector<FeatureData>& features);

} // namespace kv::host::builder
