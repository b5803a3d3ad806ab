// A document's notes: the note objects, their generic annotations and the "DetailCabinet" owner
// that starts the note walk. The cabinet keeps the notes in creation order; a deleted note is
// detached and answers E_FAIL from then on.
#pragma once

#include "host/api/INote.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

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
    void Detach();

    HRESULT GetText(BSTR* text) override;
    HRESULT get_Name(BSTR* name) override;
    HRESULT GetNext(INote** next) override;
    HRESULT GetAnnotation(IAnnotation** annotation) override;

private:
    ~Note() override;
    NoteCabinet* cabinet_; ///< not counted; null once deleted or its document closed
    NoteData data_;
    kv::ComPtr<NoteAnnotation> annotation_;
};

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
    static constexpr LONG kSelectionType = 31;
    /// The feature type that holds a part's or assembly's annotations, and its default name.
    static constexpr const wchar_t* kCabinetType = L"DetailCabinet";
    static constexpr const wchar_t* kCabinetName = L"Annotations";

    explicit NoteCabinet(Document* document);
    ~NoteCabinet();
    NoteCabinet(const NoteCabinet&) = delete;
    NoteCabinet& operator=(const NoteCabinet&) = delete;

    Document* Owner() const { return document_; }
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
};

} // namespace kv::host
