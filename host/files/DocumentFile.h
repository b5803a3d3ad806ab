// Document files (.kvlprt, .kvlasm, .kvldrw): zip packages holding document.json, the stored
// files under "items/" and a part's bodies as BREP text under "bodies/". Reading validates everything before
// it answers; writing goes to a temporary file beside the target that is renamed over it.
#pragma once

#include "host/model/DocumentData.h"

#include <string>

namespace kv::host {

/// The document.json schema version this host writes; it reads this one and older ones. Version 2
/// added the bodies: a host that reads only version 1 would drop their entries on its next save,
/// so it refuses these files as newer instead. Version 3 added the features' definitions, sketches
/// and stored bodies (entries under "stored/") for the same reason. Version 4 numbers a linear
/// pattern's skipped instances i × second count + j (i along the first direction, j along the
/// second); older files, numbered i + j × first count, are renumbered when read. Version 5 numbers
/// a curve-driven pattern's skipped instances the same way, and renumbers those of older files.
/// Version 6 adds what built a part's bodies ("build": each feature's outcome and, per body and
/// face, the features that made it): a host that reads only version 5 would keep that record on
/// its next save beside bodies it no longer describes. Files without it build on first need.
inline constexpr int kDocumentSchemaVersion = 6;

/// Why a file did not open or save: an open error bit (kv::host::open_error) and a message.
struct FileError {
    LONG code = 0;
    std::wstring message;
};

/// Reads the package at `path` into `*data`. On failure `*data` is left as it was and `*error`
/// says why: file not found, future version, a kind other than `expected`, or a damaged,
/// truncated or invalid package, BREP body text included (generic error).
bool ReadDocumentFile(const std::wstring& path, DocumentKind expected, DocumentData* data, FileError* error);

/// Writes `data` to `path` atomically; the file at `path` is unchanged on failure (a body without
/// a shape fails the write).
bool WriteDocumentFile(const std::wstring& path, const DocumentData& data, FileError* error);

/// A sheet-format file (".kvldrt"): the paper width and height in metres and the title block
/// (left, top, right, bottom) in millimetres, as a small JSON text. Reading fills those three
/// fields of `*format` and leaves it as it was on failure.
bool ReadSheetFormatFile(const std::wstring& path, SheetData* format, FileError* error);
bool WriteSheetFormatFile(const std::wstring& path, const SheetData& format, FileError* error);

} // namespace kv::host
