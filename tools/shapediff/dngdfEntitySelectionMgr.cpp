/*
 * Keeps the entities and their documents in two parallel lists, linked by nothing but the index.
 * ClearSelection walks them in step, activates each document before deselecting its entity, then
 * redraws and empties both lists.
 */
#include "tools/shapediff/dngdfEntitySelectionMgr.h"

#include "host/api/IEntity.h"
#include "host/api/IModelDoc.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"

// Releases the entity references but deselects nothing in the host; that takes ClearSelection.
dngdfEntitySelectionMgr::~dngdfEntitySelectionMgr() = default;

void dngdfEntitySelectionMgr::Add(IEntity* entity, CAddInDoc* doc) {
    m_entities.emplace_back(entity);
    // Stored as a plain pointer, so the document must outlive this entry.
    m_documents.Add(doc);
}

void dngdfEntitySelectionMgr::ClearSelection() {
    for (int i = 0; i < int(m_entities.size()); ++i) {
        CAddInDoc* doc = i < m_documents.GetSize() ? *m_documents.ElementAt(i) : nullptr;
        if (doc && m_pTheApp)
            m_pTheApp->ActivateDoc(doc);
        kv::ComPtr<IEntity>& entity = m_entities[size_t(i)];
        if (!entity)
            continue;
        VARIANT_BOOL done = VARIANT_FALSE;
        entity->DeSelect(&done);
        entity = nullptr;
    }
    if (CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr)
        for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB})
            if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
                host->RedrawDocument();
    m_entities.clear();
    m_documents.RemoveAll();
}
