// The notes, their annotations and owners, and their late-bound member tables.
#include "host/model/Notes.h"

#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/model/annotations/AnnotationKinds.h"

#include <algorithm>
#include <cwchar>

namespace kv::host {

namespace {

// What NoteOwner::GetKind answers while its cabinet is attached.
constexpr LONG kNoteOwnerKind = 6;

/// The number n of a name "Note<n>", 0 for any other name.
LONG NoteNumber(const std::wstring& name) {
    // A backward search from position 0 can match only at the very start, so this is a prefix
    // test: "MyNote3" gives 0.
    if (name.rfind(L"Note", 0) != 0 || name.size() == 4)
        return 0;
    LONG number = 0;
    for (std::size_t i = 4; i < name.size(); ++i) {
        // The limit is tested before the multiplication: a number of at most 100000000 grows to at
        // most 1000000009, which fits a LONG with room for the + 1 in Add. "Note12" goes through 1
        // to 12; "Note12a" and "Note1234567890" give 0.
        if (name[i] < L'0' || name[i] > L'9' || number > 100000000)
            return 0;
        number = number * 10 + (name[i] - L'0');
    }
    return number;
}

} // namespace

// ---- late-bound member tables ----
template <> const kv::com::DispatchTable& MethodTable<INote>() {
    // Built once, on the first call, and shared from then on. Each entry states the result and
    // argument types, which must agree with the INote method: SetText takes a BSTR and answers a
    // flag, hence VT_BOOL with VTS_BSTR.
    static const kv::com::DispatchTable table(
        BaseMethodTable<INote>(),
        {KV_METHOD(INote, GetText, VT_BSTR, VTS_NONE), KV_READONLY(INote, Name, VT_BSTR),
         KV_METHOD(INote, GetNext, VT_DISPATCH, VTS_NONE),
         KV_METHOD(INote, GetAnnotation, VT_DISPATCH, VTS_NONE),
         KV_METHOD(INote, GetFormattedText, VT_BSTR, VTS_NONE),
         KV_METHOD(INote, SetFormattedText, VT_BOOL, VTS_BSTR), KV_METHOD(INote, SetText, VT_BOOL, VTS_BSTR),
         KV_METHOD(INote, IsInNoteGroup, VT_BOOL, VTS_NONE), KV_METHOD(INote, IsBalloon, VT_BOOL, VTS_NONE)});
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
    // The null check on `name` and the test for a deleted note are left to Note::get_Name.
    return note_ ? note_->get_Name(name) : E_FAIL;
}

HRESULT NoteAnnotation::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!note_)
        return E_FAIL;
    *type = note_->Data().type;
    return S_OK;
}

HRESULT NoteAnnotation::GetSpecificAnnotation(IDispatch** specific) {
    if (!specific)
        return E_POINTER;
    // The cabinet is required too, because KindObject makes the object of another kind only while
    // the note still has one.
    if (!note_ || !note_->Cabinet())
        return E_FAIL;
    return HandOut(note_->KindObject(), specific);
}

HRESULT NoteAnnotation::get_Visible(LONG* visible) {
    if (!visible)
        return E_POINTER;
    if (!note_)
        return E_FAIL;
    *visible = note_->Data().hidden ? 0 : 1;
    return S_OK;
}

HRESULT NoteAnnotation::Select(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) {
    if (!note_ || !note_->Cabinet())
        return Log("Select", E_FAIL);
    // A note is selected as itself (as select-by-name finds it); the other kinds as their kind
    // object.
    IDispatch* object =
        note_->IsNote() ? static_cast<IDispatch*>(static_cast<INote*>(note_)) : note_->KindObject();
    const bool done =
        note_->Cabinet()->Owner()->SelectObject(object, NoteCabinet::kSelectionType, append != 0, 0);
    // The outcome travels in `selected`, which may be null; the call itself answers S_OK even when
    // nothing was selected.
    if (selected)
        *selected = done ? 1 : 0;
    return Log("Select", S_OK, LONG(append), LONG(data != nullptr));
}

// A cabinet holds -1 until Place sets an owner type. Failing on it keeps "no owner" apart from 0,
// which means a view.
HRESULT NoteAnnotation::GetOwnerType(LONG* ownerType) {
    if (!ownerType)
        return E_POINTER;
    // Part and assembly annotations belong to a feature, which is none of the drawing owners.
    if (!note_ || !note_->Cabinet() || note_->Cabinet()->OwnerType() < 0)
        return E_FAIL;
    *ownerType = note_->Cabinet()->OwnerType();
    return S_OK;
}

HRESULT NoteAnnotation::GetOwner(IDispatch** owner) {
    if (!owner)
        return E_POINTER;
    if (!note_ || !note_->Cabinet())
        return E_FAIL;
    NoteCabinet* cabinet = note_->Cabinet();
    // An owner set through Place wins; without one the cabinet's own NoteOwner is the answer.
    return HandOut(cabinet->PlacedOwner() ? cabinet->PlacedOwner()
                                          : static_cast<IDispatch*>(cabinet->OwnerObject()),
                   owner);
}

// Steps through annotations of every kind, unlike Note::GetNext, which stops only at notes. Past
// the last one the cabinet's continuation may go on within the same owner; S_FALSE with a null
// result marks the end of the walk.
HRESULT NoteAnnotation::GetNext(IAnnotation** next) {
    if (!next)
        return E_POINTER;
    if (!note_ || !note_->Cabinet())
        return E_FAIL;
    Note* after = note_->Cabinet()->After(note_);
    *next = nullptr;
    if (after)
        return HandOut(static_cast<IAnnotation*>(after->Annotation()), next);
    IAnnotation* following = note_->Cabinet()->Continuation(false);
    if (!following)
        return S_FALSE;
    return HandOut(following, next);
}

HRESULT NoteAnnotation::GetNextInDocument(IAnnotation** next) {
    if (!next)
        return E_POINTER;
    if (!note_ || !note_->Cabinet())
        return E_FAIL;
    if (Note* after = note_->Cabinet()->After(note_))
        return HandOut(static_cast<IAnnotation*>(after->Annotation()), next);
    *next = nullptr;
    // Differs from GetNext only here: `true` lets the continuation leave this owner and go on
    // later in the document.
    IAnnotation* following = note_->Cabinet()->Continuation(true);
    if (!following)
        return S_FALSE;
    return HandOut(following, next);
}

// ---- the note ----

Note::Note(NoteCabinet* cabinet, NoteData data)
    : HostObject("note"), cabinet_(cabinet), data_(std::move(data)) {
    CompleteAnnotationTexts(data_);
    // Each note gets its annotation here and keeps it for life, so the destructor and
    // GetAnnotation use the pointer without a null check.
    annotation_.Attach(new NoteAnnotation(this));
}

Note::~Note() {
    // A client may still hold the annotation when the note goes. Its pointer back is not counted,
    // so it must be cleared or it would dangle.
    annotation_->Detach();
}

// The record stays readable through Data(), but the null cabinet makes the INote calls fail and
// stops Write. A kind object already made is told as well, since clients may hold it on their own.
void Note::Detach() {
    cabinet_ = nullptr;
    if (kind_)
        DetachAnnotationKind(kind_.Get(), data_.type);
}

IDispatch* Note::KindObject() {
    // Not kept in `kind_`: a counted reference of the note to itself would never let it be freed.
    if (IsNote())
        return static_cast<IDispatch*>(static_cast<INote*>(this));
    // Made on first use and then kept, so that clients get the same object each time. After a
    // detach no new one is made, and the result is null if none existed. The pointer is borrowed.
    if (!kind_ && cabinet_)
        kind_ = MakeAnnotationKind(this);
    return kind_.Get();
}

void Note::Modified() {
    if (cabinet_ && cabinet_->Owner())
        cabinet_->Owner()->MarkModified();
}

HRESULT Note::GetFormattedText(BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    // An empty `formatted` means that the text carries no formatting of its own, so the plain text
    // stands in.
    return TextOut(data_.formatted.empty() ? data_.text : data_.formatted, text);
}

HRESULT Note::SetFormattedText(BSTR text, VARIANT_BOOL* done) {
    const std::wstring formatted = InText(text);
    const bool written = Write([&](NoteData& data) {
        data.text = PlainNoteText(formatted);
        // Kept only when it differs from the plain text. Without FONT tags both are equal and
        // `formatted` stays empty, the state GetFormattedText relies on.
        data.formatted = formatted == data.text ? std::wstring() : formatted;
    });
    if (done)
        *done = written ? 1 : 0;
    return Log("SetFormattedText", written ? S_OK : E_FAIL, text);
}

HRESULT Note::SetText(BSTR text, VARIANT_BOOL* done) {
    const bool written = Write([&](NoteData& data) {
        data.text = InText(text);
        // GetFormattedText prefers `formatted`, so an old value left here would hide the new text.
        data.formatted.clear();
    });
    if (done)
        *done = written ? 1 : 0;
    return Log("SetText", written ? S_OK : E_FAIL, text);
}

HRESULT Note::IsInNoteGroup(VARIANT_BOOL* inGroup) {
    if (!inGroup)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    *inGroup = cabinet_->InGroup() ? 1 : 0;
    return S_OK;
}

HRESULT Note::IsBalloon(VARIANT_BOOL* balloon) {
    if (!balloon)
        return E_POINTER;
    if (!cabinet_)
        return E_FAIL;
    *balloon = data_.balloon ? 1 : 0;
    return S_OK;
}

// Copies the stretches between tags. For "Hole ", a 12-character tag and "A", `tag` is 5, `end` is
// 16 and `at` becomes 17, which gives "Hole A". The match is case-sensitive, and tags of other
// names stay in the text.
std::wstring PlainNoteText(const std::wstring& formatted) {
    std::wstring plain;
    std::size_t at = 0;
    while (at < formatted.size()) {
        const std::size_t tag = formatted.find(L"<FONT", at);
        const std::size_t end = tag == std::wstring::npos ? std::wstring::npos : formatted.find(L'>', tag);
        // Reached when no tag is left and also when a tag is never closed; in both cases the rest
        // is kept as it stands.
        if (end == std::wstring::npos) {
            plain += formatted.substr(at);
            break;
        }
        plain += formatted.substr(at, tag - at);
        at = end + 1;
    }
    return plain;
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
    // Passes over annotations of other kinds and does not use the continuation, so this walk ends
    // with the cabinet's own list.
    Note* after = cabinet_->NextNote(this);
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
    Note* first = cabinet_->FirstNote();
    if (!first)
        return S_FALSE;
    return HandOut(static_cast<INote*>(first), note);
}

// The walk over owners ends here at once: an attached owner answers S_FALSE and null.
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
    // The owner points back at the cabinet without counting it, so Detach has to clear that
    // pointer before the cabinet goes.
    owner_.Attach(new NoteOwner(this));
}

NoteCabinet::~NoteCabinet() {
    Detach();
}

// Records without a name are dropped, and of several with the same name the first wins, so that
// Find has one answer per name. Placement and continuation are left as they were.
void NoteCabinet::Load(const std::vector<NoteData>& notes) {
    // Clearing the list only drops the cabinet's references. Notes still held by clients must lose
    // their cabinet pointer first.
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
    // Gaps are not filled: with "Note1" and "Note3" the new name is "Note4". Names of another form
    // count as 0, so a list without numbered names starts at "Note1". Annotations of every kind
    // are counted, as they share one list.
    for (const kv::ComPtr<Note>& note : notes_)
        highest = std::max(highest, NoteNumber(note->Data().name));
    NoteData data;
    data.name = L"Note" + std::to_wstring(highest + 1);
    data.text = text;
    return Adopt(new Note(this, std::move(data)));
}

Note* NoteCabinet::Find(const std::wstring& name) const {
    for (const kv::ComPtr<Note>& note : notes_)
        if (note->Data().name == name)
            return note.Get();
    return nullptr;
}

bool NoteCabinet::Remove(const Note* note) {
    // Compares identity, not names. The note is detached before the erase, which may release the
    // last reference to it.
    auto found = std::find_if(notes_.begin(), notes_.end(),
                              [note](const kv::ComPtr<Note>& held) { return held.Get() == note; });
    if (found == notes_.end())
        return false;
    (*found)->Detach();
    notes_.erase(found);
    return true;
}

Note* NoteCabinet::After(const Note* note) const {
    // Writing i + 1 < size() rather than i < size() - 1 keeps an empty list from wrapping around.
    // Null means either that `note` is the last one or that it is not in this list.
    for (std::size_t i = 0; i + 1 < notes_.size(); ++i)
        if (notes_[i].Get() == note)
            return notes_[i + 1].Get();
    return nullptr;
}

// The owner is stored without a reference, so it has to outlive its use here or be replaced by
// another Place.
void NoteCabinet::Place(IDispatch* owner, LONG ownerType, bool inGroup) {
    placedOwner_ = owner;
    ownerType_ = ownerType;
    inGroup_ = inGroup;
}

Note* NoteCabinet::FirstNote() const {
    for (const kv::ComPtr<Note>& note : notes_)
        if (note->IsNote())
            return note.Get();
    return nullptr;
}

Note* NoteCabinet::NextNote(const Note* note) const {
    // For a note, a dimension and a note, the step from the first passes over the dimension and
    // returns the third. Each step searches the list from its front again.
    for (Note* after = After(note); after; after = After(after))
        if (after->IsNote())
            return after;
    return nullptr;
}

std::vector<Note*> NoteCabinet::All() const {
    std::vector<Note*> all;
    for (const kv::ComPtr<Note>& note : notes_)
        all.push_back(note.Get());
    return all;
}

Note* NoteCabinet::Adopt(Note* note) {
    // The empty slot is made first and then takes over the reference the note was created with, so
    // the list is its one counted holder until clients ask for it.
    notes_.emplace_back();
    notes_.back().Attach(note);
    return note;
}

// Also run by the destructor. A second call does no harm: the list is empty by then and the owner
// only clears its pointer again.
void NoteCabinet::Detach() {
    for (const kv::ComPtr<Note>& note : notes_)
        note->Detach();
    notes_.clear();
    // Drops the function together with whatever it captured, so no walk can reach on into a
    // closing document.
    continuation_ = nullptr;
    if (owner_)
        owner_->Detach();
}

} // namespace kv::host
