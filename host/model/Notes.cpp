// The notes, their annotations and owners, and their late-bound member tables.
#include "host/model/Notes.h"

#include "host/model/Document.h"
#include "host/model/VariantArrays.h"

#include <algorithm>
#include <cwchar>

namespace kv::host {

namespace {

constexpr LONG kNoteAnnotationType = 6;
constexpr LONG kNoteOwnerKind = 6;

/// The number n of a name "Note<n>", 0 for any other name.
LONG NoteNumber(const std::wstring& name) {
    if (name.rfind(L"Note", 0) != 0 || name.size() == 4)
        return 0;
    LONG number = 0;
    for (std::size_t i = 4; i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9' || number > 100000000)
            return 0;
        number = number * 10 + (name[i] - L'0');
    }
    return number;
}

} // namespace

// ---- late-bound member tables ----
template <> const kv::com::DispatchTable& MethodTable<INote>() {
    static const kv::com::DispatchTable table(BaseMethodTable<INote>(),
                                              {KV_METHOD(INote, GetText, VT_BSTR, VTS_NONE),
                                               KV_READONLY(INote, Name, VT_BSTR),
                                               KV_METHOD(INote, GetNext, VT_DISPATCH, VTS_NONE),
                                               KV_METHOD(INote, GetAnnotation, VT_DISPATCH, VTS_NONE)});
    return table;
}

template <> const kv::com::DispatchTable& MethodTable<IAnnotationOwner>() {
    using O = IAnnotationOwner;
    static const kv::com::DispatchTable table(BaseMethodTable<O>(),
                                              {KV_METHOD(O, GetKind, VT_I4, VTS_NONE),
                                               KV_METHOD(O, GetFirstNote, VT_DISPATCH, VTS_NONE),
                                               KV_METHOD(O, GetNext, VT_DISPATCH, VTS_NONE)});
    return table;
}

// ---- the annotation ----

HRESULT NoteAnnotation::get_Name(BSTR* name) {
    return note_ ? note_->get_Name(name) : E_FAIL;
}

HRESULT NoteAnnotation::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!note_)
        return E_FAIL;
    *type = kNoteAnnotationType;
    return S_OK;
}

HRESULT NoteAnnotation::GetSpecificAnnotation(IDispatch** specific) {
    if (!specific)
        return E_POINTER;
    if (!note_)
        return E_FAIL;
    return HandOut(static_cast<IDispatch*>(static_cast<INote*>(note_)), specific);
}

HRESULT NoteAnnotation::get_Visible(LONG* visible) {
    if (!visible)
        return E_POINTER;
    if (!note_)
        return E_FAIL;
    *visible = 1;
    return S_OK;
}

HRESULT NoteAnnotation::Select(VARIANT_BOOL append, IDispatch*, VARIANT_BOOL* selected) {
    if (!note_ || !note_->Cabinet())
        return Log("Select", E_FAIL);
    const bool done = note_->Cabinet()->Owner()->SelectObject(static_cast<INote*>(note_),
                                                              NoteCabinet::kSelectionType, append != 0, 0);
    if (selected)
        *selected = done ? 1 : 0;
    return Log("Select", S_OK, LONG(append));
}

HRESULT NoteAnnotation::GetOwnerType(LONG* ownerType) {
    if (!ownerType)
        return E_POINTER;
    // Part and assembly notes belong to the cabinet feature, which is none of the drawing owners.
    return E_FAIL;
}

HRESULT NoteAnnotation::GetOwner(IDispatch** owner) {
    if (!owner)
        return E_POINTER;
    if (!note_ || !note_->Cabinet())
        return E_FAIL;
    return HandOut(static_cast<IDispatch*>(note_->Cabinet()->OwnerObject()), owner);
}

HRESULT NoteAnnotation::GetNext(IAnnotation** next) {
    if (!next)
        return E_POINTER;
    if (!note_ || !note_->Cabinet())
        return E_FAIL;
    Note* after = note_->Cabinet()->After(note_);
    *next = nullptr;
    if (!after)
        return S_FALSE;
    return HandOut(static_cast<IAnnotation*>(after->Annotation()), next);
}

HRESULT NoteAnnotation::GetNextInDocument(IAnnotation** next) {
    return GetNext(next);
}

// ---- the note ----

Note::Note(NoteCabinet* cabinet, NoteData data)
    : HostObject("note"), cabinet_(cabinet), data_(std::move(data)) {
    annotation_.Attach(new NoteAnnotation(this));
}

Note::~Note() {
    annotation_->Detach();
}

void Note::Detach() {
    cabinet_ = nullptr;
}

HRESULT Note::GetText(BSTR* text) {
    if (!text)
        return E_POINTER;
    return cabinet_ ? TextOut(data_.text, text) : E_FAIL;
}

HRESULT Note::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    return cabinet_ ? TextOut(data_.name, name) : E_FAIL;
}

HRESULT Note::GetNext(INote** next) {
    if (!next)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    *next = nullptr;
    Note* after = cabinet_->After(this);
    if (!after)
        return S_FALSE;
    return HandOut(static_cast<INote*>(after), next);
}

HRESULT Note::GetAnnotation(IAnnotation** annotation) {
    if (!annotation)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    return HandOut(static_cast<IAnnotation*>(annotation_.Get()), annotation);
}

// ---- the owner ----

HRESULT NoteOwner::GetKind(LONG* kind) {
    if (!kind)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    *kind = kNoteOwnerKind;
    return S_OK;
}

HRESULT NoteOwner::GetFirstNote(INote** note) {
    if (!note)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    *note = nullptr;
    Note* first = cabinet_->First();
    if (!first)
        return S_FALSE;
    return HandOut(static_cast<INote*>(first), note);
}

HRESULT NoteOwner::GetNext(IAnnotationOwner** next) {
    if (!next)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    *next = nullptr;
    return S_FALSE;
}

// ---- the cabinet ----

NoteCabinet::NoteCabinet(Document* document) : document_(document) {
    owner_.Attach(new NoteOwner(this));
}

NoteCabinet::~NoteCabinet() {
    Detach();
}

void NoteCabinet::Load(const std::vector<NoteData>& notes) {
    for (const kv::ComPtr<Note>& note : notes_)
        note->Detach();
    notes_.clear();
    for (const NoteData& data : notes)
        if (!data.name.empty() && !Find(data.name))
            Adopt(new Note(this, data));
}

std::vector<NoteData> NoteCabinet::Data() const {
    std::vector<NoteData> notes;
    for (const kv::ComPtr<Note>& note : notes_)
        notes.push_back(note->Data());
    return notes;
}

Note* NoteCabinet::Add(const std::wstring& text) {
    LONG highest = 0;
    for (const kv::ComPtr<Note>& note : notes_)
        highest = std::max(highest, NoteNumber(note->Data().name));
    return Adopt(new Note(this, {L"Note" + std::to_wstring(highest + 1), text}));
}

Note* NoteCabinet::Find(const std::wstring& name) const {
    for (const kv::ComPtr<Note>& note : notes_)
        if (note->Data().name == name)
            return note.Get();
    return nullptr;
}

bool NoteCabinet::Remove(const Note* note) {
    auto found = std::find_if(notes_.begin(), notes_.end(),
                              [note](const kv::ComPtr<Note>& held) { return held.Get() == note; });
    if (found == notes_.end())
        return false;
    (*found)->Detach();
    notes_.erase(found);
    return true;
}

Note* NoteCabinet::After(const Note* note) const {
    for (std::size_t i = 0; i + 1 < notes_.size(); ++i)
        if (notes_[i].Get() == note)
            return notes_[i + 1].Get();
    return nullptr;
}

Note* NoteCabinet::Adopt(Note* note) {
    notes_.emplace_back();
    notes_.back().Attach(note);
    return note;
}

void NoteCabinet::Detach() {
    for (const kv::ComPtr<Note>& note : notes_)
        note->Detach();
    notes_.clear();
    if (owner_)
        owner_->Detach();
}

} // namespace kv::host
