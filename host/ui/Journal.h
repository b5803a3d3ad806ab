// The macro journal: the lines recorded during a session, written out when the program ends.
#pragma once

#include <string>

namespace kv::host {

class Journal {
public:
    /// Appends `line` exactly as given; callers supply their own line ends.
    void Append(const std::wstring& line) { text_ += line; }
    const std::wstring& Text() const { return text_; }
    /// Writes the journal as UTF-8 to `path`, replacing the file; false when it cannot be written.
    bool Save(const std::wstring& path) const;

private:
    std::wstring text_;
};

} // namespace kv::host
