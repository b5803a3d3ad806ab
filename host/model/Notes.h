// A document's annotations: the records (`Note`, which answers INote for notes and hands out the
// kind object of the other kinds), their generic annotations and the "DetailCabinet" owner that
// starts the note walk. A cabinet keeps one list of annotations in order: a part's or assembly's
// "DetailCabinet", a feature's display dimensions, a drawing view's annotations or the notes of a
// note group's instance. A deleted annotation is detached and answers E_FAIL from then on.
#pragma once

#include "host/api/INote.h"
#include "host/api/ISelectionManager.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::host {

class Document;
class Note;
class NoteCabinet;

/// The generic annotation of one note (type 6); owned by its note.
class NoteAnnotation final : public HostObject<IAnnotation> {
public:
    explicit NoteAnnotation(Note* note) : HostObject("annotation"), note_(note) {}
    void Detach() { note_ = nullptr; }

    HRESULT get_Name(BSTR* name) override;
    HRESULT GetType(LONG* type) override;
    HRESULT GetSpecificAnnotation(IDispatch** specific) override;
    HRESULT get_Visible(LONG* visible) override;
    HRESULT Select(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override;
    HRESULT GetOwnerType(LONG* ownerType) override;
    HRESULT GetOwner(IDispatch** owner) override;
    HRESULT GetNext(IAnnotation** next) override;
    HRESULT GetNextInDocument(IAnnotation** next) override;

private:
    ~NoteAnnotation() override = default;
    Note* note_; ///< not counted: the note owns its annotation
};

class Note final : public HostObject<INote> {
public:
    Note(NoteCabinet* cabinet, NoteData data);
    const NoteData& Data() const { return data_; }
    NoteCabinet* Cabinet() const { return cabinet_; }
    NoteAnnotation* Annotation() const { return annotation_.Get(); }
    bool IsNote() const { return data_.type == 6; }
    /// The kind object: the note itself for a note, else the kind's object (made once).
    IDispatch* KindObject();
    /// Changes the record through `change` and marks the document modified; false once detached.
    template <class F> bool Write(F&& change);
    void Detach();

    HRESULT GetText(BSTR* text) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT GetNext(INote** next) override;
    HRESULT GetAnnotation(IAnnotation** annotation) override;
    HRESULT GetFormattedText(BSTR* text) override;
    HRESULT SetFormattedText(BSTR text, VARIANT_BOOL* done) override;
    HRESULT SetText(BSTR text, VARIANT_BOOL* done) override;
    HRESULT IsInNoteGroup(VARIANT_BOOL* inGroup) override;
    HRESULT IsBalloon(VARIANT_BOOL* balloon) override;

private:
    ~Note() override;
    void Modified();
    NoteCabinet* cabinet_; ///< not counted; null once deleted or its document closed
    NoteData data_;
    kv::ComPtr<NoteAnnotation> annotation_;
    kv::ComPtr<IDispatch> kind_; ///< the kind object of a kind other than note
};

/// The plain text of a formatted note text: the "<FONT …>" tags taken out.
std::wstring PlainNoteText(const std::wstring& formatted);

/// Makes the kind object of an annotation record of a kind other than note (null for an unknown
/// kind); the object detaches with the record (host/model/annotations/AnnotationKinds.cpp).
kv::ComPtr<IDispatch> MakeAnnotationKind(Note* record);
void DetachAnnotationKind(IDispatch* kind, LONG type);

/// The "DetailCabinet" as an annotation owner (kind 6).
class NoteOwner final : public HostObject<IAnnotationOwner> {
public:
    explicit NoteOwner(NoteCabinet* cabinet) : HostObject("annotation owner"), cabinet_(cabinet) {}
    void Detach() { cabinet_ = nullptr; }

    HRESULT GetKind(LONG* kind) override;
    HRESULT GetFirstNote(INote** note) override;
    HRESULT GetNext(IAnnotationOwner** next) override;

private:
    ~NoteOwner() override = default;
    NoteCabinet* cabinet_;
};

/// The notes of one document, in creation order.
class NoteCabinet {
public:
    /// The selection type of a note.
    static constexpr LONG kSelectionType = selection_type::kNoteType;
    /// The feature type that holds a part's or assembly's annotations, and its default name.
    static constexpr const wchar_t* kCabinetType = L"DetailCabinet";
    static constexpr const wchar_t* kCabinetName = L"Annotations";

    explicit NoteCabinet(Document* document);
    ~NoteCabinet();
    NoteCabinet(const NoteCabinet&) = delete;
    NoteCabinet& operator=(const NoteCabinet&) = delete;

    Document* Owner() const { return document_; }
    /// Where the annotations belong: the owner object their GetOwner answers (the cabinet's
    /// owner object when null) and their owner type (0 view, 1 sheet, 2 drawing; -1 none, which
    /// GetOwnerType answers with E_FAIL); `inGroup` for a note group's instance.
    void Place(IDispatch* owner, LONG ownerType, bool inGroup);
    IDispatch* PlacedOwner() const { return placedOwner_; }
    LONG OwnerType() const { return ownerType_; }
    bool InGroup() const { return inGroup_; }
    /// What follows the last annotation of the list (borrowed, or null): in the same owner (a
    /// sheet's tables after its own view's annotations) or, with `wholeDocument`, anywhere later in
    /// the document (a drawing's next views).
    void SetContinuation(std::function<IAnnotation*(bool wholeDocument)> next) {
        continuation_ = std::move(next);
    }
    IAnnotation* Continuation(bool wholeDocument) const {
        return continuation_ ? continuation_(wholeDocument) : nullptr;
    }
    /// The first note (type 6) and the note after `note`, for the note walk.
    Note* FirstNote() const;
    Note* NextNote(const Note* note) const;
    /// Every annotation in order, borrowed.
    std::vector<Note*> All() const;
    /// Replaces the notes with those of a file.
    void Load(const std::vector<NoteData>& notes);
    std::vector<NoteData> Data() const;
    /// A new note named "Note<n>" after the highest number in use.
    Note* Add(const std::wstring& text);
    /// The note of that name, or null.
    Note* Find(const std::wstring& name) const;
    /// Takes the note out (it detaches); false when it is not one of this cabinet's.
    bool Remove(const Note* note);
    Note* First() const { return notes_.empty() ? nullptr : notes_.front().Get(); }
    /// The note after `note`, or null.
    Note* After(const Note* note) const;
    bool Empty() const { return notes_.empty(); }
    /// The owner object of the walk (the same object on every call).
    NoteOwner* OwnerObject() const { return owner_.Get(); }
    /// The document is closing: every note and the owner detach.
    void Detach();

private:
    /// Appends a new note, taking over its first reference.
    Note* Adopt(Note* note);

    Document* document_;
    std::vector<kv::ComPtr<Note>> notes_;
    kv::ComPtr<NoteOwner> owner_;
    IDispatch* placedOwner_ = nullptr; ///< not counted: it holds the cabinet
    LONG ownerType_ = -1;
    bool inGroup_ = false;
    std::function<IAnnotation*(bool)> continuation_;
};

template <class F> bool Note::Write(F&& change) {
    if (!cabinet_)
        return false;
    change(data_);
    Modified();
    return true;
}

} // namespace kv::host
