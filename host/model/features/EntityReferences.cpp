/*
 * Maps selection type numbers to the small codes that each kind of definition answers, and
 * converts between stored references and live entities. The code functions are plain lookups with
 * no state, and DirectionKind falls back on AxisKind. ResolveEntity and ReferEntity are opposite
 * directions of one conversion, and both leave the work to the document.
 */
#include "host/model/features/EntityReferences.h"

#include "host/model/Document.h"

namespace kv::host::features {

LONG AxisKind(LONG selectionType) {
    switch (selectionType) {
    case 5:
        return 0;
    case 1:
        return 1;
    // Without these cases 0 and -1 would fall to the default and be answered as 2.
    case 0:
    case -1:
        return -1;
    default:
        return 2;
    }
}

LONG DirectionKind(LONG selectionType) {
    // Type 10 has to be caught first, because AxisKind would answer 2 for it.
    return selectionType == 10 ? 3 : AxisKind(selectionType);
}

LONG MirrorEntityKind(LONG selectionType) {
    return selectionType == 2 ? 0 : selectionType == 4 ? 1 : -1;
}

LONG PointReferenceKind(LONG selectionType) {
    switch (selectionType) {
    case 1:
        return 0;
    case 3:
    case 6:
        return 1;
    case 11:
        return 2;
    default:
        return -1;
    }
}

LONG EndReferenceKind(LONG selectionType) {
    switch (selectionType) {
    case 3:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    case 4:
        return 4;
    case 27:
        return 5;
    case 6:
    case 11:
        return 6;
    case 76:
        return 7;
    default:
        return -1;
    }
}

IDispatch* ResolveEntity(Document* document, const EntityRef& ref) {
    // Detach hands over the smart pointer's reference without releasing it, so the caller must
    // release the result.
    return document->ResolveReference(ref).Detach();
}

bool ReferEntity(Document* document, IDispatch* entity, EntityRef* ref) {
    EntityRef named = document->ReferenceTo(entity);
    // A kind of 0 means the document could not name the entity; `*ref` then keeps its old content.
    if (named.kind == 0)
        return false;
    *ref = named;
    return true;
}

} // namespace kv::host::features
