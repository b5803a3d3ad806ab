// Annotation records of each kind.
#include "host/builder/AnnotationBuilder.h"

#include "host/model/Notes.h"

namespace kv::host::builder {

namespace {

// A count of 0 keeps the texts as given. Any other count fixes the length: three texts with a
// count of 10 gain seven empty ones, and twelve would lose their last two.
NoteData Record(std::wstring name, LONG type, std::vector<std::wstring> texts, std::size_t count) {
    NoteData note;
    note.name = std::move(name);
    note.type = type;
    note.texts = std::move(texts);
    if (count)
        note.texts.resize(count);
    return note;
}

} // namespace

NoteData MakeNote(std::wstring name, std::wstring text) {
    NoteData note;
    note.name = std::move(name);
    note.text = std::move(text);
    return note;
}

NoteData MakeFormattedNote(std::wstring name, std::wstring formatted) {
    // The plain text has to be taken before the next statement moves `formatted` away.
    NoteData note = MakeNote(std::move(name), PlainNoteText(formatted));
    note.formatted = std::move(formatted);
    return note;
}

NoteData MakeBalloon(std::wstring name, std::wstring text) {
    NoteData note = MakeNote(std::move(name), std::move(text));
    note.balloon = true;
    return note;
}

NoteData MakeDimension(std::wstring name, std::wstring dimension, std::array<std::wstring, 4> texts,
                       bool holeCallout) {
    NoteData note = Record(std::move(name), 4, {texts.begin(), texts.end()}, 4);
    note.dimension = std::move(dimension);
    note.holeCallout = holeCallout;
    return note;
}

NoteData MakeToleranceFrame(std::wstring name, const std::vector<std::array<std::wstring, 5>>& frames,
                            std::array<std::wstring, 2> additional) {
    // Flattens the frames into one run of five texts each, with the two additional texts last. Two
    // frames give 12 texts, the additional ones at indexes 10 and 11; no frames leave just those
    // two. The length varies, hence the count of 0 below.
    std::vector<std::wstring> texts;
    for (const std::array<std::wstring, 5>& frame : frames)
        texts.insert(texts.end(), frame.begin(), frame.end());
    texts.insert(texts.end(), additional.begin(), additional.end());
    return Record(std::move(name), 5, std::move(texts), 0);
}

NoteData MakeSurfaceFinish(std::wstring name, std::vector<std::wstring> texts) {
    return Record(std::move(name), 7, std::move(texts), 10);
}

NoteData MakeDatumFeature(std::wstring name, std::wstring text) {
    // The datum's text goes into `text`, and `texts` stays empty.
    NoteData note = Record(std::move(name), 2, {}, 0);
    note.text = std::move(text);
    return note;
}

NoteData MakeDatumTarget(std::wstring name, std::vector<std::wstring> texts) {
    return Record(std::move(name), 3, std::move(texts), 0);
}

NoteData MakeWeldSymbol(std::wstring name, std::vector<std::wstring> texts, std::array<LONG, 4> values) {
    NoteData note = Record(std::move(name), 8, std::move(texts), 9);
    note.values = values;
    return note;
}

// Takes its argument by value, so it can wrap a Make call directly, and a caller's own record
// stays visible.
NoteData Hidden(NoteData annotation) {
    annotation.hidden = true;
    return annotation;
}

void AddAnnotations(DocumentData& document, const std::vector<NoteData>& annotations) {
    for (FeatureData& feature : document.features)
        if (feature.typeName == NoteCabinet::kCabinetType) {
            // New records follow those already there, and the return leaves later cabinets
            // untouched.
            feature.notes.insert(feature.notes.end(), annotations.begin(), annotations.end());
            return;
        }
    // Reached only when no top-level feature is a cabinet; children are not searched.
    FeatureData cabinet;
    cabinet.typeName = NoteCabinet::kCabinetType;
    cabinet.name = NoteCabinet::kCabinetName;
    cabinet.notes = annotations;
    document.features.push_back(cabinet);
}

} // namespace kv::host::builder
