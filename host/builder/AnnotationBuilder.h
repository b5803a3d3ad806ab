// Annotations for tests and examples: one record per kind with its numbered texts in place, and
// the "DetailCabinet" feature that keeps a part's or assembly's annotations.
#pragma once

#include "host/model/DocumentData.h"

#include <array>
#include <string>
#include <vector>

namespace kv::host::builder {

NoteData MakeNote(std::wstring name, std::wstring text);
/// A note with format tags: its plain text is `formatted` without the "<FONT …>" tags.
NoteData MakeFormattedNote(std::wstring name, std::wstring formatted);
NoteData MakeBalloon(std::wstring name, std::wstring text);
/// Texts 1–4: prefix, suffix, above, below.
NoteData MakeDimension(std::wstring name, std::wstring dimension, std::array<std::wstring, 4> texts,
                       bool holeCallout = false);
NoteData MakeToleranceFrame(std::wstring name, const std::vector<std::array<std::wstring, 5>>& frames,
                            std::array<std::wstring, 2> additional);
/// Texts 1–10 (missing ones are empty).
NoteData MakeSurfaceFinish(std::wstring name, std::vector<std::wstring> texts);
NoteData MakeDatumFeature(std::wstring name, std::wstring text);
NoteData MakeDatumTarget(std::wstring name, std::vector<std::wstring> texts);
/// Texts 1–9 (missing ones are empty) and the extra values: the two sides', then text 9's two.
NoteData MakeWeldSymbol(std::wstring name, std::vector<std::wstring> texts, std::array<LONG, 4> values = {});
NoteData Hidden(NoteData annotation);

/// Appends to the part's or assembly's first "DetailCabinet" feature, made when it has none.
void AddAnnotations(DocumentData& document, const std::vector<NoteData>& annotations);

} // namespace kv::host::builder
