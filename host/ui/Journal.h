// The macro journal: the lines recorded during a session, written out as a playable macro when
// the program ends.
#pragma once

#include "platform/base/WinTypes.h"

#include <set>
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
    /// Records `line` exactly as given; callers pass one statement without a line end. A
    /// "#IF 0 THEN" line opens a block a replay skips and "#END IF" closes it: a binding of
    /// "Part" written inside it is not one the replay makes.
    void Append(const std::wstring& line);
    const std::vector<std::wstring>& Lines() const { return lines_; }
    /// The macro the journal plays as: the host's header, each line ended by CR LF (unless it
    /// already ends a line), then "End Sub". A skipped "#IF 0 THEN" block still open (a tool
    /// that ended without closing it) is closed before "End Sub", so the macro always plays.
    std::wstring Text() const;
    /// Writes Text() as UTF-8 to `path`, replacing the file; false when it cannot be written.
    bool Save(const std::wstring& path) const;

    // The host's own operations, recorded as statements that replay them. A document is named by
    // its path, or by its title while it has none; "Part" is bound to it before its operations.
    // The operations on a private working file (a copy a tool made of the user's document in
    // this process's private temp folder) are the tool's own work: they are not recorded, so
    // the journal names only the user's documents and replays without the copies. Nor are the
    // operations on a document without a file the journal never opened (a new document).
    /// A document opened from `path`.
    void RecordOpen(const std::wstring& path, LONG type, LONG options, const std::wstring& configuration);
    /// A document closed by name (title or path). Only a document the journal opened is recorded
    /// closed: one it never named (a new document, a tool's result) would not be open on replay.
    void RecordClose(const std::wstring& name);
    void RecordSelectByID(const std::wstring& document, const std::wstring& name, const std::wstring& type,
                          bool append, LONG mark);
    void RecordClearSelection(const std::wstring& document);
    void RecordRebuild(const std::wstring& document, bool topOnly);

    /// Whether `name` is a private working file: made by this process in its private temp folder.
    static bool IsPrivateWorkingFile(const std::wstring& name);

private:
    /// Whether operations on `document` can be recorded so that a replay finds it: not a private
    /// working file, and a file or a document the journal opened.
    bool Replayable(const std::wstring& document) const;
    /// Binds "Part" to `document` unless it already is.
    void BindDocument(const std::wstring& document);

    std::vector<std::wstring> lines_;
    std::set<std::wstring> opened_; ///< the documents the lines so far leave open
    std::wstring bound_;            ///< the document "Part" refers to in the lines so far
    int skipped_ = 0;               ///< the skipped blocks open at the end of the lines so far
    std::wstring replayBound_;      ///< the document "Part" refers to on replay while a block is open
};

} // namespace kv::host
