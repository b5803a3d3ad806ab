/*
 * Keeps one process-wide table of attribute names and ids, and per-entity texts keyed by those
 * ids. The name functions each lock the table's mutex for their whole body; Set consults the table
 * through IsAttributeId, while Get and Remove look only at the entity's own texts, which that
 * mutex does not cover.
 */
#include "host/model/EntityAttributes.h"

#include <mutex>

namespace kv::host {

namespace {

struct Names {
    std::mutex mutex;
    std::map<std::wstring, LONG> ids;
};

Names& AttributeNames() {
    static Names names;
    return names;
}

} // namespace

LONG DefineAttributeName(const std::wstring& name) {
    Names& names = AttributeNames();
    std::lock_guard lock(names.mutex);
    if (name.empty() || names.ids.count(name))
        return 0;
    // Names are never erased, so size + 1 is always unused: after two names the next id is 3.
    // IsAttributeId's range test depends on this gapless numbering.
    LONG id = LONG(names.ids.size()) + 1;
    names.ids.emplace(name, id);
    return id;
}

bool IsAttributeId(LONG id) {
    Names& names = AttributeNames();
    std::lock_guard lock(names.mutex);
    return id >= 1 && id <= LONG(names.ids.size());
}

LONG AttributeIdOfName(const std::wstring& name) {
    Names& names = AttributeNames();
    std::lock_guard lock(names.mutex);
    if (name.empty())
        return 0;
    auto found = names.ids.find(name);
    if (found != names.ids.end())
        return found->second;
    LONG id = LONG(names.ids.size()) + 1;
    names.ids.emplace(name, id);
    return id;
}

std::wstring AttributeNameOf(LONG id) {
    Names& names = AttributeNames();
    std::lock_guard lock(names.mutex);
    // The map is keyed by name, so finding an id takes a linear scan.
    for (const auto& [name, defined] : names.ids)
        if (defined == id)
            return name;
    return std::wstring();
}

bool EntityAttributes::Set(LONG id, const std::wstring& text) {
    if (!IsAttributeId(id))
        return false;
    texts_[id] = text;
    return true;
}

bool EntityAttributes::Get(LONG id, std::wstring* text) const {
    auto found = texts_.find(id);
    if (found == texts_.end())
        return false;
    *text = found->second;
    return true;
}

bool EntityAttributes::Remove(LONG id) {
    return texts_.erase(id) > 0;
}

} // namespace kv::host
