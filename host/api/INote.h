// Notes and the annotation owners that hold them. A note's generic annotation (`IAnnotation`,
// type 6) is a separate object reached through `GetAnnotation`; a part's notes belong to its
// "DetailCabinet" feature, whose owner object (kind 6) starts the note walk.
#pragma once

#include "host/api/IAnnotation.h"
#include "host/api/iids_annotations.h"

struct INote : IDispatch {
    using ChainBase = IDispatch;
    /// The plain text.
    virtual HRESULT GetText(BSTR* text) = 0;
    /// "Note1", "Note2", … in creation order within the document.
    virtual HRESULT get_Name(BSTR* name) = 0;
    /// The next note of the same owner; S_FALSE (and null) after the last.
    virtual HRESULT GetNext(INote** next) = 0;
    /// The note's generic annotation, with a reference.
    virtual HRESULT GetAnnotation(IAnnotation** annotation) = 0;
    /// The text with its format: "<FONT …>" tags before the runs they format and "$" fields; the
    /// plain text for a note without format.
    virtual HRESULT GetFormattedText(BSTR* text) = 0;
    /// Replace the formatted text (the plain text becomes it with the tags taken out) or the plain
    /// text (the format goes); 1 when written, 0 for a note of a document that is closed.
    virtual HRESULT SetFormattedText(BSTR text, VARIANT_BOOL* done) = 0;
    virtual HRESULT SetText(BSTR text, VARIANT_BOOL* done) = 0;
    /// 1 for a note of a note group's instance.
    virtual HRESULT IsInNoteGroup(VARIANT_BOOL* inGroup) = 0;
    /// 1 for a balloon.
    virtual HRESULT IsBalloon(VARIANT_BOOL* balloon) = 0;
};

/// One instance of a note group: its own copies of the group's notes.
struct INoteGroupInstance : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT GetNoteCount(LONG* count) = 0;
    /// The instance's notes in order (VT_ARRAY | VT_DISPATCH of INote; VT_EMPTY when none).
    virtual HRESULT GetNotes(VARIANT* notes) = 0;
    /// Writes `text` into the instance's note named `name`; 0 when it has none of that name.
    virtual HRESULT SetValueByName(BSTR name, BSTR text, VARIANT_BOOL* done) = 0;
};

/// A named group of notes placed several times: the group's notes are those of its first
/// instance.
struct INoteGroup : IDispatch {
    using ChainBase = IDispatch;
    virtual HRESULT get_Name(BSTR* name) = 0;
    virtual HRESULT GetInstanceCount(LONG* count) = 0;
    /// VT_ARRAY | VT_DISPATCH of INoteGroupInstance.
    virtual HRESULT GetInstances(VARIANT* instances) = 0;
    virtual HRESULT GetNoteCount(LONG* count) = 0;
    /// VT_ARRAY | VT_DISPATCH of INote (VT_EMPTY when none).
    virtual HRESULT GetNotes(VARIANT* notes) = 0;
    /// The model objects the group lists, in order (VT_ARRAY | VT_DISPATCH; VT_EMPTY when none).
    /// The group itself answers IEntity, through which a drawing selects it.
    virtual HRESULT GetListedObjects(VARIANT* objects) = 0;
};

/// An object that holds annotations: a part's or assembly's "DetailCabinet" answers kind 6.
struct IAnnotationOwner : IDispatch {
    using ChainBase = IDispatch;
    /// 6 for the note owner of a part or assembly.
    virtual HRESULT GetKind(LONG* kind) = 0;
    /// The owner's first note; S_FALSE (and null) when it holds none.
    virtual HRESULT GetFirstNote(INote** note) = 0;
    /// The document's next owner; S_FALSE (and null) after the last.
    virtual HRESULT GetNext(IAnnotationOwner** next) = 0;
};

KV_DECLARE_INTERFACE_ID(INote, IID_INote);
KV_DECLARE_INTERFACE_ID(IAnnotationOwner, IID_IAnnotationOwner);
KV_DECLARE_INTERFACE_ID(INoteGroupInstance, IID_INoteGroupInstance);
KV_DECLARE_INTERFACE_ID(INoteGroup, IID_INoteGroup);
