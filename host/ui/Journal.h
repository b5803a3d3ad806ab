// The macro journal: the lines recorded during a session, written out as a playable macro when
// the program ends.
#pragma once

#include <string>
#include <vector>

namespace kv::host {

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

private:
    std::vector<std::wstring> lines_;
};

} // namespace kv::host
