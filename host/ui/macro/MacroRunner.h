// Plays macros: the Basic subset the journal writes and a person's batch scripts need (loops,
// arithmetic, text functions, Dir), checked whole before anything runs, with member calls made
// late-bound by name on automation objects.
#pragma once

#include "platform/com/Unknown.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace kv::host {

/// Outcome of playing a macro: on failure `line` is the 1-based line that stopped it (0 when no
/// line is to blame, such as an unreadable file) and `message` says why.
struct MacroResult {
    bool ok = true;
    int line = 0;
    std::string message;
    /// Whether the macro was read whole and its statements began to play: false for a file that
    /// could not be read and for a syntax error, where nothing ran.
    bool started = false;
};

/// The message of a macro the user stopped with Ctrl-C before its next statement.
inline constexpr const char* kStoppedByUser = "stopped by the user (Ctrl-C)";
/// The longest text a macro may make, in characters: far more than any path, name or line it
/// hands a member or prints, and small enough that a line doubling a text in a loop stops with
/// "text too long" long before it takes the machine's memory.
inline constexpr std::size_t kMaxTextLength = 1u << 22;
/// The characters of text all of a macro's variables and arrays may hold together (four of the
/// longest texts): the bound on what a macro can keep, however many variables it fills.
inline constexpr std::size_t kMaxHeldText = 1u << 24;

/// Called after each statement that ran to its end: the user's turn between two lines, such as
/// playing the pages the statement opened.
using AfterStatement = void (*)();

/// Checks the whole of `text`, then runs it with `kvApp` bound to `application` (not owned).
/// A syntax error anywhere runs nothing; a runtime error stops at its line. `Debug.Print` lines
/// go to `output` (standard output when null); `afterStatement`, when given, runs after every
/// statement that succeeded.
MacroResult RunMacroText(std::wstring_view text, IDispatch* application, std::ostream* output = nullptr,
                         AfterStatement afterStatement = nullptr);

/// The largest macro file read, in bytes: a recorded journal is a few kilobytes, a person's script
/// a few hundred lines; anything near this is no macro (a device, a log named by mistake).
inline constexpr std::size_t kMaxMacroFileBytes = 4u << 20;

/// Reads the macro file at `path` (UTF-8, or UTF-16 with a byte-order mark) and runs it as
/// RunMacroText does. Only a regular file of at most kMaxMacroFileBytes is read: a FIFO, a device
/// or a larger file runs nothing and says why.
MacroResult RunMacroFile(const std::wstring& path, IDispatch* application, std::ostream* output = nullptr,
                         AfterStatement afterStatement = nullptr);

} // namespace kv::host
