// Makes the definition object of a feature.
#pragma once

#include "host/api/IFeatureData.h"
#include "host/model/DocumentData.h"

namespace kv::host {
class Document;
} // namespace kv::host

namespace kv::host::features {

class DefinitionCore;

/// A new definition object (one reference) over a snapshot of `feature`; null for a kind
/// without a definition.
IFeatureData* CreateDefinition(Document* document, const FeatureData& feature);
/// The definition behind an interface pointer when it is one of the host's; null otherwise.
DefinitionCore* CoreOf(IFeatureData* definition);

} // namespace kv::host::features
