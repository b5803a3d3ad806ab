// How definitions find the entities their references name, and name the entities callers give.
#pragma once

#include "host/model/DocumentData.h"
#include "platform/com/Unknown.h"

namespace kv::host {
class Document;
} // namespace kv::host

namespace kv::host::features {

/// The entity `ref` names in the document's current state, with one reference; null when it is
/// gone.
IDispatch* ResolveEntity(Document* document, const EntityRef& ref);
/// The reference that finds `entity` again after regeneration; false for an object that is no
/// entity of the document.
bool ReferEntity(Document* document, IDispatch* entity, EntityRef* ref);

} // namespace kv::host::features
