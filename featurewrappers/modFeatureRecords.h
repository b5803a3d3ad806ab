// The record class of a host feature chosen by its type name: what the comparing and painting
// tools create for each feature of a part.
#pragma once

#include "featurewrappers/modFeature.h"

/// The record of `feature` (with its parameter object) for its host type name; sub-features of
/// sheet-metal bends get `parent`. Null for a type without a record class (sketches, reference
/// geometry, folders).
modFeature* CreateFeatureRecord(IFeature* feature, IModelDoc* document, modFeature* parent = nullptr);
