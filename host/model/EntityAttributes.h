// Text attributes of entities. Attribute names and ids are application-wide: an id defined
// through one entity works on entities of every document.
#pragma once

#include "platform/base/WinTypes.h"

#include <map>
#include <string>

namespace kv::host {

/// Defines an attribute name; its new id (from 1), or 0 when the name is already defined.
LONG DefineAttributeName(const std::wstring& name);
/// True when `id` was handed out by DefineAttributeName.
bool IsAttributeId(LONG id);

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
