// Runs geometry-kernel work in a child process forked from the caller's, so that a crash of the
// kernel there (a bad pointer, a recursion without end) fails the one call and the process goes on.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace kv::host {

/// How the child's work ended.
enum class ChildEnd {
    Done,    ///< the work succeeded: the answer's text holds what it wrote
    Refused, ///< the work answered a reason: the answer's text holds it
    Died,    ///< the child ended without an answer: the text says how ("signal 11", "exit status 1")
    NotRun,  ///< no child could be started: the text says why
};

struct ChildAnswer {
    ChildEnd end = ChildEnd::Died;
    std::string text;
};

/// Runs `work` in a child process and hands back its answer. `work` writes its result to the
/// stream it is given and answers an empty string, or answers the reason it could not. The child
/// has one thread (the caller's): `work` must start no thread and use only what is safe after a
/// fork. The caller's process and state stay as they were whatever the child does.
ChildAnswer RunInChild(const std::function<std::string(std::ostream& result)>& work);

} // namespace kv::host
