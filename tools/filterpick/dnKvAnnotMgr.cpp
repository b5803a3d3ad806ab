/*
 * Puts entities into the host's selection once each and manages the notes attached to them. A
 * request for a feature or face with a note narrows down to a first face, then a first edge, and
 * ends in SelectEntity, which consults the list of known entities before asking the host. Each
 * select operation that is given a note first deletes the recorded notes, then AddNote inserts the
 * new one and records the name under which it can be selected for deletion. CollectSelection
 * brings the entity list in line with what the host has selected, so it belongs before selecting
 * when the user may have changed the selection.
 */
#include "tools/filterpick/dnKvAnnotMgr.h"

#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ILoop.h"
#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "host/api/ISelectionManager.h"
#include "host/api/iids.h"
#include "platform/mfc/Exceptions.h"
#include "tools/filterpick/dnpslFilter.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"

dnKvAnnotMgr::dnKvAnnotMgr(dnpslKvDoc* doc) : m_doc(doc) {}

dnKvAnnotMgr::~dnKvAnnotMgr() {
    ClearEntities();
}

void dnKvAnnotMgr::ClearEntities() {
    dnReleaseReferences(m_entities);
}

void dnKvAnnotMgr::CollectSelection() {
    // The old list goes first, so a failure further down leaves it empty and not outdated.
    ClearEntities();
    IModelDoc2* host = m_doc ? m_doc->GetModelDoc2() : nullptr;
    kv::ComPtr<ISelectionManager> selection;
    if (!host || FAILED(host->GetSelectionManager(selection.GetAddressOf())) || !selection)
        return;
    LONG count = 0;
    if (FAILED(selection->GetSelectedObjectCount(-1, &count)))
        return;
    // The host's selection indexes start at 1, so the last one is count itself.
    for (LONG i = 1; i <= count; ++i) {
        kv::ComPtr<IDispatch> object;
        kv::ComPtr<IEntity> entity;
        if (FAILED(selection->GetSelectedObject(i, -1, object.GetAddressOf())) || !object ||
            FAILED(object.As(entity)) || !entity)
            continue;
        // Detach hands the reference to the list. An entity that is already listed keeps its
        // pointer here, and the reference is released at the end of the pass.
        if (!dnpslContains(m_entities, entity.Get()))
            m_entities.Add(entity.Detach());
    }
}

bool dnKvAnnotMgr::SelectEntity(CString text, IEntity* entity, bool withNote, unsigned char) {
    if (withNote)
        DeleteAllNotes();
    if (entity && !dnpslContains(m_entities, entity)) {
        VARIANT_BOOL selected = 0;
        // The entity is listed only after the host confirms the selection. The caller keeps its
        // own reference; the temporary pointer takes a second one for the list.
        if (SUCCEEDED(entity->SelectWithData(1, nullptr, &selected)) && selected == 1)
            m_entities.Add(kv::ComPtr<IEntity>(entity).Detach());
    }
    // Without a note the answer is true for an entity that was listed before as well as for one
    // selected just now. With a note it is AddNote's result alone.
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
    // Only without a note is the face itself selected; otherwise its first edge is selected in its
    // place and the note goes with that.
    if (!withNote)
        return SelectAsEntity(text, face, false, unused);
    DeleteAllNotes();
    LONG count = 0;
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IEdge>> edges;
    if (face && SUCCEEDED(face->GetEdgeCount(&count)) && count > 0 && SUCCEEDED(face->GetEdges(&array)))
        edges = kv::com::ObjectsOf<IEdge>(array);
    // The edge pointers hold references of their own, so the array can be released before they are
    // used.
    VariantClear(&array);
    if (edges.empty())
        return false;
    return SelectEdgeAsEntity(text, edges.front().Get(), true, unused);
}

bool dnKvAnnotMgr::SelectLoop(CString text, ILoop2* loop, bool withNote, unsigned char unused) {
    if (withNote)
        DeleteAllNotes();
    dnpslEdgeList edges;
    EdgesOfLoop(loop, edges);
    bool all = true;
    // The call stands left of && so that every edge is tried even after one has failed. With the
    // operands swapped, a failure at the second of four edges would skip the last two. A loop
    // without edges gives true when no note is asked for.
    for (int i = 0; i < edges.GetSize(); ++i)
        all = SelectAsEntity(text, *edges.ElementAt(i), withNote, unused) && all;
    dnReleaseReferences(edges);
    return withNote ? AddNote(text) : all;
}

bool dnKvAnnotMgr::SelectFeature(CString text, IFeature* feature, bool withNote, unsigned char unused) {
    if (!feature)
        return false;
    if (!withNote) {
        _bstr_t name;
        feature->get_Name(name.GetAddress());
        VARIANT_BOOL selected = 0;
        // The feature goes straight to the host and is not entered in m_entities; the answer is
        // true whatever the host reports.
        feature->Select(1, 0, &selected);
        return true;
    }
    DeleteAllNotes();
    LONG count = 0;
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IFace2>> faces;
    if (SUCCEEDED(feature->GetFaceCount(&count)) && count > 0 && SUCCEEDED(feature->GetFaces(&array)))
        faces = kv::com::ObjectsOf<IFace2>(array);
    VariantClear(&array);
    // A feature without faces cannot carry a note this way, and the earlier notes are already
    // deleted by then.
    if (faces.empty())
        return false;
    return SelectFace(text, faces.front().Get(), true, unused);
}

bool dnKvAnnotMgr::AddNote(CString text) {
    IModelDoc2* host = m_doc ? m_doc->GetModelDoc2() : nullptr;
    if (!host)
        return false;
    kv::ComPtr<INote> created;
    const HRESULT hr =
        host->InsertNote(_bstr_t(text.GetString()), 0, 0, 0, 0, 0, 0, 0, 1, created.GetAddressOf());
    // The note to record is looked up by its text, so it is the first one in the document with
    // exactly this text. If the insertion failed but such a note exists, it is still recorded and
    // the result is false.
    INote* found = FindNoteByText(text);
    if (!found)
        return false;
    NoteRecord record;
    // FindNoteByText returned a new reference, which the record takes over without adding another.
    record.note.Attach(found);
    record.text = text;
    _bstr_t name;
    const HRESULT named = found->get_Name(name.GetAddress());
    // A note named "N1" in a cabinet feature named "Notes" becomes "N1@Notes", the form
    // DeleteRecorded passes to SelectByName.
    record.selectName = dnpslTextOf(named, name) + L"@" + CabinetName();
    m_notes.push_back(record);
    return SUCCEEDED(hr);
}

CString dnKvAnnotMgr::CabinetName() const {
    IModelDoc2* host = m_doc ? m_doc->GetModelDoc2() : nullptr;
    kv::ComPtr<IFeature> feature;
    if (!host || FAILED(host->FirstFeature(feature.GetAddressOf())))
        return CString();
    while (feature) {
        if (dnpslTypeNameOf(feature.Get()) == L"DetailCabinet") {
            _bstr_t name;
            const HRESULT named = feature->get_Name(name.GetAddress());
            return dnpslTextOf(named, name);
        }
        kv::ComPtr<IFeature> next;
        if (FAILED(feature->GetNextFeature(next.GetAddressOf())))
            break;
        feature = next;
    }
    return CString();
}

INote* dnKvAnnotMgr::FindNoteByText(const CString& text) const {
    IModelDoc2* host = m_doc ? m_doc->GetModelDoc2() : nullptr;
    kv::ComPtr<IDispatch> first;
    if (!host || FAILED(host->GetFirstAnnotationOwner(first.GetAddressOf())) || !first)
        return nullptr;
    kv::ComPtr<IAnnotationOwner> owner;
    if (FAILED(first.As(owner)) || !owner)
        return nullptr;
    // The first owner that holds notes (kind 6) is the one the notes are in.
    for (int guard = 0; owner && guard < 100000; ++guard) {
        LONG kind = 0;
        if (SUCCEEDED(owner->GetKind(&kind)) && kind == 6)
            break;
        kv::ComPtr<IAnnotationOwner> next;
        // Only S_OK means there is another owner; a plain success test would also accept S_FALSE.
        if (owner->GetNext(next.GetAddressOf()) != S_OK)
            return nullptr;
        owner = next;
    }
    if (!owner)
        return nullptr;
    kv::ComPtr<INote> note;
    if (owner->GetFirstNote(note.GetAddressOf()) != S_OK)
        return nullptr;
    while (note) {
        _bstr_t value;
        const HRESULT read = note->GetText(value.GetAddress());
        bool ok = false;
        // The call on the left fills ok, so ok has to be tested after it. Detach passes the
        // reference on to the caller, who must release it.
        if (dnpslTextOf(read, value, &ok) == text && ok)
            return note.Detach();
        kv::ComPtr<INote> next;
        if (note->GetNext(next.GetAddressOf()) != S_OK)
            break;
        note = next;
    }
    return nullptr;
}

short dnKvAnnotMgr::DeleteRecorded(const std::vector<const NoteRecord*>& records) {
    IModelDoc2* host = m_doc ? m_doc->GetModelDoc2() : nullptr;
    if (!host)
        return 0;
    // With the selection emptied first, DeleteSelection cannot remove anything the user had
    // selected, even when there are no records to select.
    host->ClearSelection();
    _bstr_t type;
    type.Attach(SysAllocString(L"NOTE"));
    if (!type)
        AfxThrowMemoryException();
    bool first = true;
    for (const NoteRecord* record : records) {
        VARIANT_BOOL selected = 0;
        host->SelectByName(_bstr_t(record->selectName.GetString()), type, 0, 0, 0,
                           first ? VARIANT_FALSE : VARIANT_TRUE, &selected);
        first = false;
    }
    VARIANT_BOOL done = 0;
    host->DeleteSelection(0, &done);
    return done;
}

short dnKvAnnotMgr::DeleteNote(CString text) {
    for (const NoteRecord& record : m_notes)
        if (record.text == text)
            return DeleteRecorded({&record});
    return 0;
}

short dnKvAnnotMgr::DeleteAllNotes() {
    std::vector<const NoteRecord*> records;
    // These pointers refer into m_notes, so the vector must not change until DeleteRecorded has
    // returned.
    for (const NoteRecord& record : m_notes)
        records.push_back(&record);
    const short result = DeleteRecorded(records);
    // The records are dropped whatever the host answered, so a note it did not delete is no longer
    // tracked here.
    m_notes.clear();
    return result;
}
