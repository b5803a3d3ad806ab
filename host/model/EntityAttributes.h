// Text attributes of entities. Attribute names and ids are application-wide: an id defined
// through one entity works on entities of every document.
#pragma once

#include "platform/base/WinTypes.h"

#include <map>
#include <string>
#include <vector>

namespace kv::host {

/// Defines an attribute name; its new id (from 1), or 0 when the name is already defined.
LONG DefineAttributeName(const std::wstring& name);
/// True when `id` was handed out by DefineAttributeName.
bool IsAttributeId(LONG id);
/// The id of a defined name, defining it first when it is new (documents re-define the names of
/// the attributes they stored as they open); 0 for an empty name.
LONG AttributeIdOfName(const std::wstring& name);
/// The name an id was defined under; empty for an id DefineAttributeName never handed out.
std::wstring AttributeNameOf(LONG id);

/// One stored text attribute of a body's entity, by definition name, as a document file keeps it.
struct EntityAttributeText {
    LONG entity = 0; ///< entity type code: 76 the body itself, 2 face, 1 edge, 3 vertex, …
    LONG index = 0;  ///< the entity's index in its body's topology (0 for the body)
    std::wstring name;
    std::wstring text;
    bool operator==(const EntityAttributeText&) const = default;
};

/// The attribute texts one entity carries.
class EntityAttributes {
public:
    /// False for an id that was never defined.
    bool Set(LONG id, const std::wstring& text);
    /// False (text untouched) when the entity has no attribute `id`.
    bool Get(LONG id, std::wstring* text) const;
    bool Remove(LONG id);

private:
    std::map<LONG, std::wstring> texts_;
};

} // namespace kv::host
