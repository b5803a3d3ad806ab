// Power Select's selection and note manager: puts results into the host's selection without
// selecting anything twice, and attaches notes to what it selects.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "host/api/INote.h"
#include "platform/base/CString.h"
#include "platform/com/ComPtr.h"

#include <vector>

struct IDispatch;
struct IEntity;
struct IFeature;
struct IFace2;
struct ILoop2;
struct INote;
class dnpslKvDoc;

/// The manager's operations (every select operation takes a byte it does not use).
class dnAnnotMgr {
public:
    virtual ~dnAnnotMgr() = default;
    virtual bool AddNote(CString text) = 0;
    virtual bool SelectFeature(CString text, IFeature* feature, bool withNote, unsigned char unused) = 0;
    virtual bool SelectLoop(CString text, ILoop2* loop, bool withNote, unsigned char unused) = 0;
    virtual bool SelectAsEntity(CString text, IDispatch* object, bool withNote, unsigned char unused) = 0;
    /// The same as SelectAsEntity; the edge path calls this one.
    virtual bool SelectEdgeAsEntity(CString text, IDispatch* object, bool withNote, unsigned char unused) = 0;
    virtual bool SelectFace(CString text, IFace2* face, bool withNote, unsigned char unused) = 0;
    virtual bool SelectEntity(CString text, IEntity* entity, bool withNote, unsigned char unused) = 0;
    virtual short DeleteNote(CString text) = 0;
    virtual short DeleteAllNotes() = 0;
};

/// The manager of one Power Select document.
class dnKvAnnotMgr : public dnAnnotMgr {
public:
    explicit dnKvAnnotMgr(dnpslKvDoc* doc);
    ~dnKvAnnotMgr() override;
    dnKvAnnotMgr(const dnKvAnnotMgr&) = delete;
    dnKvAnnotMgr& operator=(const dnKvAnnotMgr&) = delete;

    bool AddNote(CString text) override;
    bool SelectFeature(CString text, IFeature* feature, bool withNote, unsigned char unused) override;
    bool SelectLoop(CString text, ILoop2* loop, bool withNote, unsigned char unused) override;
    bool SelectAsEntity(CString text, IDispatch* object, bool withNote, unsigned char unused) override;
    bool SelectEdgeAsEntity(CString text, IDispatch* object, bool withNote, unsigned char unused) override;
    bool SelectFace(CString text, IFace2* face, bool withNote, unsigned char unused) override;
    bool SelectEntity(CString text, IEntity* entity, bool withNote, unsigned char unused) override;
    short DeleteNote(CString text) override;
    short DeleteAllNotes() override;

    /// Records the host's current selection (entities only, each once).
    void CollectSelection();
    /// Releases the recorded entities.
    void ClearEntities();
    /// The document's note with exactly this text, or null (a new reference).
    INote* FindNoteByText(const CString& text) const;

    /// Entities known to be selected (one reference each).
    const DNFpArray<IEntity*>& Entities() const { return m_entities; }

private:
    struct NoteRecord {
        kv::ComPtr<INote> note;
        CString text;
        CString selectName; ///< "<note name>@<annotations feature name>", as the host selects it
    };

    /// The name of the document's first "DetailCabinet" feature ("" when it has none).
    CString CabinetName() const;
    /// Selects every recorded note (the first in place of the selection) and deletes the
    /// selection; the host's answer.
    short DeleteRecorded(const std::vector<const NoteRecord*>& records);

    dnpslKvDoc* m_doc;
    std::vector<NoteRecord> m_notes;
    DNFpArray<IEntity*> m_entities;
};
