#include "host/model/features/EntityReferences.h"

#include "host/model/Document.h"

namespace kv::host::features {

IDispatch* ResolveEntity(Document*, const EntityRef&) {
    return nullptr;
}

bool ReferEntity(Document*, IDispatch*, EntityRef*) {
    return false;
}

} // namespace kv::host::features
