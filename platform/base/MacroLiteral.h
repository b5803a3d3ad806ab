// String values of the macro language (the Basic subset the journal writes and the macro runner
// plays): one writer for the host's journal and the system's own journal statements.
#pragma once

#include <string>
#include <string_view>

namespace kv {

/// `text` as one string value of a macro line: quoted, embedded quotes doubled, control
/// characters (below U+0020 and U+007F) joined in as Chr(n) with " & ", so playback reads the
/// same text and nothing can end the statement early. The empty text is "".
std::wstring MacroStringLiteral(std::wstring_view text);

} // namespace kv
