#include "tools/shapediff/dngdfEntitySelectionMgr.h"

#include "host/api/IEntity.h"
#include "host/api/IModelDoc.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"

dngdfEntitySelectionMgr::~dngdfEntitySelectionMgr() {
    for (int i = 0; i < m_entities.GetSize(); ++i)
        if (IEntity* entity = *m_entities.ElementAt(i))
            entity->Release();
}

void dngdfEntitySelectionMgr::Add(IEntity* entity, CAddInDoc* doc) {
    if (entity)
        entity->AddRef();
    m_entities.Add(entity);
    m_documents.Add(doc);
}

void dngdfEntitySelectionMgr::ClearSelection() {
    for (int i = 0; i < m_entities.GetSize(); ++i) {
        CAddInDoc* doc = i < m_documents.GetSize() ? *m_documents.ElementAt(i) : nullptr;
        if (doc && m_pTheApp)
            m_pTheApp->ActivateDoc(doc);
        IEntity*& entity = *m_entities.ElementAt(i);
        if (!entity)
            continue;
        VARIANT_BOOL done = VARIANT_FALSE;
        entity->DeSelect(&done);
        entity->Release();
        entity = nullptr;
    }
    if (CDiffSet* set = m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr)
        for (CAddInDoc* doc : {set->m_pDocA, set->m_pDocB})
            if (IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr)
                host->RedrawDocument();
    m_entities.RemoveAll();
    m_documents.RemoveAll();
}
