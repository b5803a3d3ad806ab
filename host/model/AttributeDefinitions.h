// Attribute definitions (IKelvane::DefineAttribute) and their instances on entities. An instance
// is kept as the entity's text attribute named "AttributeDef:" and the definition's name, one
// "name=value" line per parameter, so that documents store it and body copies carry it.
#pragma once

#include "host/api/IAttribute.h"

#include <string>

namespace kv::host {

/// The definition named `name`, new and unregistered (one reference).
IAttributeDef* CreateAttributeDefinition(const std::wstring& name);
/// IEntity::FindAttribute for an entity that keeps text attributes.
HRESULT FindAttributeInstance(IEntity* entity, IAttributeDef* definition, LONG index, IAttribute** instance);

} // namespace kv::host
