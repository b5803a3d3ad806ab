#include "host/model/features/EntityReferences.h"

#include "host/model/Document.h"

namespace kv::host::features {

IDispatch* ResolveEntity(Document* document, const EntityRef& ref) {
    return document->ResolveReference(ref).Detach();
}

bool ReferEntity(Document* document, IDispatch* entity, EntityRef* ref) {
    EntityRef named = document->ReferenceTo(entity);
    if (named.kind == 0)
        return false;
    *ref = named;
    return true;
}

} // namespace kv::host::features
