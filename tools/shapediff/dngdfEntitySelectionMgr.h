// The host objects Compare Geometry selected or highlighted for the user, with the document of
// each, so that the selection can be dropped again in one go.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "platform/base/Export.h"
#include "platform/com/ComPtr.h"

#include <vector>

class CAddInDoc;
struct IEntity;

class KV_EXPORT_CLASS dngdfEntitySelectionMgr {
public:
    dngdfEntitySelectionMgr() = default;
    ~dngdfEntitySelectionMgr();
    dngdfEntitySelectionMgr(const dngdfEntitySelectionMgr&) = delete;
    dngdfEntitySelectionMgr& operator=(const dngdfEntitySelectionMgr&) = delete;

    /// Keeps `entity` (its own reference) as selected in `doc`.
    void Add(IEntity* entity, CAddInDoc* doc);
    int GetCount() const { return int(m_entities.size()); }
    /// Drops every kept selection, document by document, and redraws the compared documents.
    void ClearSelection();

private:
    /// Null entries kept, in the order they were added.
    std::vector<kv::ComPtr<IEntity>> m_entities;
    DNFpArray<CAddInDoc*> m_documents;
};
