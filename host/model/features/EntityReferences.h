// How definitions find the entities their references name, and name the entities callers give.
#pragma once

#include "host/model/DocumentData.h"
#include "platform/com/Unknown.h"

namespace kv::host {
class Document;
} // namespace kv::host

namespace kv::host::features {

/// The end-reference code of an entity of selection type `selectionType`, as the definitions
/// answer it for the entity an end condition reaches to: 1 vertex, 2 edge, 3 face, 4 reference
/// plane, 5 other surface, 6 point (reference or sketch point), 7 body; -1 for any other entity.
LONG EndReferenceKind(LONG selectionType);

/// The reference kinds the pattern and mirror definitions answer for the entity they reference
/// (selection type `selectionType`); -1 for an entity the kind has no code for.
/// Circular pattern "AxisType": 0 reference axis, 1 edge, 2 any other named entity.
LONG AxisKind(LONG selectionType);
/// Linear pattern "DirectionType": 0 reference axis, 1 edge, 3 sketch segment, 2 any other entity.
LONG DirectionKind(LONG selectionType);
/// Mirror "MirrorEntityKind": 0 face, 1 plane.
LONG MirrorEntityKind(LONG selectionType);
/// Sketch and table pattern "ReferenceKind": 0 edge, 1 vertex or reference point, 2 sketch point.
LONG PointReferenceKind(LONG selectionType);

/// The entity `ref` names in the document's current state, with one reference; null when it is
/// gone.
IDispatch* ResolveEntity(Document* document, const EntityRef& ref);
/// The reference that finds `entity` again after regeneration; false for an object that is no
/// entity of the document.
bool ReferEntity(Document* document, IDispatch* entity, EntityRef* ref);

} // namespace kv::host::features
