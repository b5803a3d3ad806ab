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
