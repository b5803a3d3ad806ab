// The macro journal: the lines recorded during a session, written out as a playable macro when
// the program ends.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

/// `text` as one string value of a macro line: quoted, embedded quotes doubled, control
/// characters joined in as Chr(n), so playback reads the same text and nothing can end the
/// statement early.
std::wstring MacroString(std::wstring_view text);

/// How the journal names a document: its path, or its title while it has none.
inline const std::wstring& JournalDocumentName(const std::wstring& path, const std::wstring& title) {
    return path.empty() ? title : path;
}

class Journal {
public:
    /// Records `line` exactly as given; callers pass one statement without a line end.
    void Append(const std::wstring& line) { lines_.push_back(line); }
    const std::vector<std::wstring>& Lines() const { return lines_; }
    /// The macro the journal plays as: the host's header, each line ended by CR LF (unless it
    /// already ends a line), then "End Sub".
    std::wstring Text() const;
    /// Writes Text() as UTF-8 to `path`, replacing the file; false when it cannot be written.
    bool Save(const std::wstring& path) const;

    // The host's own operations, recorded as statements that replay them. A document is named by
    // its path, or by its title while it has none; "Part" is bound to it before its operations.
    /// A document opened from `path`.
    void RecordOpen(const std::wstring& path, LONG type, LONG options, const std::wstring& configuration);
    /// A document closed by name (title or path).
    void RecordClose(const std::wstring& name);
    void RecordSelectByID(const std::wstring& document, const std::wstring& name, const std::wstring& type,
                          bool append, LONG mark);
    void RecordClearSelection(const std::wstring& document);
    void RecordRebuild(const std::wstring& document, bool topOnly);

private:
    /// Binds "Part" to `document` unless it already is.
    void BindDocument(const std::wstring& document);

    std::vector<std::wstring> lines_;
    std::wstring bound_; ///< the document "Part" refers to in the lines so far
};

} // namespace kv::host
