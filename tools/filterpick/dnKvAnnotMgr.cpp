#include "tools/filterpick/dnKvAnnotMgr.h"

#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ILoop.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/iids.h"
#include "tools/filterpick/dnpslFilter.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"

dnKvAnnotMgr::dnKvAnnotMgr(dnpslKvDoc* doc) : m_doc(doc) {}

dnKvAnnotMgr::~dnKvAnnotMgr() {
    ClearEntities();
}

void dnKvAnnotMgr::ClearEntities() {
    dnpslReleaseAll(m_entities);
}

void dnKvAnnotMgr::CollectSelection() {
    ClearEntities();
    IModelDoc2* host = m_doc ? m_doc->GetModelDoc2() : nullptr;
    kv::ComPtr<ISelectionManager> selection;
    if (!host || FAILED(host->GetSelectionManager(selection.GetAddressOf())) || !selection)
        return;
    LONG count = 0;
    if (FAILED(selection->GetSelectedObjectCount(-1, &count)))
        return;
    for (LONG i = 1; i <= count; ++i) {
        kv::ComPtr<IDispatch> object;
        IEntity* entity = nullptr;
        if (FAILED(selection->GetSelectedObject(i, -1, object.GetAddressOf())) || !object ||
            FAILED(object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))) || !entity)
            continue;
        if (dnpslContains(m_entities, entity))
            entity->Release();
        else
            m_entities.Add(entity);
    }
}

bool dnKvAnnotMgr::SelectEntity(CString text, IEntity* entity, bool withNote, unsigned char) {
    if (withNote)
        DeleteAllNotes();
    if (entity && !dnpslContains(m_entities, entity)) {
        VARIANT_BOOL selected = 0;
        if (SUCCEEDED(entity->SelectWithData(1, nullptr, &selected)) && selected == 1) {
            entity->AddRef();
            m_entities.Add(entity);
        }
    }
    const bool listed = entity && dnpslContains(m_entities, entity);
    return withNote ? AddNote(text) : listed;
}

bool dnKvAnnotMgr::SelectAsEntity(CString text, IDispatch* object, bool withNote, unsigned char unused) {
    kv::ComPtr<IEntity> entity;
    if (!object ||
        FAILED(object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()))) ||
        !entity)
        return false;
    return SelectEntity(text, entity.Get(), withNote, unused);
}

bool dnKvAnnotMgr::SelectEdgeAsEntity(CString text, IDispatch* object, bool withNote, unsigned char unused) {
    return SelectAsEntity(text, object, withNote, unused);
}

bool dnKvAnnotMgr::SelectFace(CString text, IFace2* face, bool withNote, unsigned char unused) {
    if (!withNote)
        return SelectAsEntity(text, face, false, unused);
    DeleteAllNotes();
    LONG count = 0;
    VARIANT array;
    VariantInit(&array);
    std::vector<IEdge*> edges;
    if (face && SUCCEEDED(face->GetEdgeCount(&count)) && count > 0 && SUCCEEDED(face->GetEdges(&array)))
        edges = dnpslObjectsOf<IEdge>(array, IID_IEdge);
    VariantClear(&array);
    if (edges.empty())
        return false;
    const bool result = SelectEdgeAsEntity(text, edges.front(), true, unused);
    dnpslReleaseVector(edges);
    return result;
}

bool dnKvAnnotMgr::SelectLoop(CString text, ILoop2* loop, bool withNote, unsigned char unused) {
    if (withNote)
        DeleteAllNotes();
    dnpslEdgeList edges;
    EdgesOfLoop(loop, edges);
    bool all = true;
    for (int i = 0; i < edges.GetSize(); ++i)
        all = SelectAsEntity(text, *edges.ElementAt(i), withNote, unused) && all;
    dnpslReleaseAll(edges);
    return withNote ? AddNote(text) : all;
}

bool dnKvAnnotMgr::SelectFeature(CString text, IFeature* feature, bool withNote, unsigned char unused) {
    if (!feature)
        return false;
    if (!withNote) {
        BSTR name = nullptr;
        const HRESULT named = feature->get_Name(&name);
        dnpslTakeText(named, name);
        VARIANT_BOOL selected = 0;
        feature->Select(1, 0, &selected);
        return true;
    }
    DeleteAllNotes();
    LONG count = 0;
    VARIANT array;
    VariantInit(&array);
    std::vector<IFace2*> faces;
    if (SUCCEEDED(feature->GetFaceCount(&count)) && count > 0 && SUCCEEDED(feature->GetFaces(&array)))
        faces = dnpslObjectsOf<IFace2>(array, IID_IFace2);
    VariantClear(&array);
    if (faces.empty())
        return false;
    const bool result = SelectFace(text, faces.front(), true, unused);
    dnpslReleaseVector(faces);
    return result;
}

bool dnKvAnnotMgr::AddNote(CString) {
    return false;
}

INote* dnKvAnnotMgr::FindNoteByText(const CString&) const {
    return nullptr;
}

short dnKvAnnotMgr::DeleteNote(CString) {
    return 0;
}

short dnKvAnnotMgr::DeleteAllNotes() {
    m_notes.clear();
    return 0;
}
