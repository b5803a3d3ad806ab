// An entity's own level of the appearance cascade: nine values kept among the entity's
// attributes, so that they follow it through copies, transforms and regenerations.
#pragma once

#include "host/geometry/GeometryEntity.h"

namespace kv::host {

/// The own nine values as VT_ARRAY | VT_R8; S_FALSE and nothing written when there are none.
HRESULT ReadOwnAppearance(const AttributeValues* attributes, VARIANT* values);
/// Stores nine finite values within 0–1; E_INVALIDARG (nothing stored) for anything else.
HRESULT WriteOwnAppearance(AttributeValues* attributes, const VARIANT& values);
/// Drops the own values; true when there were some.
bool RemoveOwnAppearance(AttributeValues* attributes);

} // namespace kv::host
