// The process wait cursor: a depth counter that tests can check is balanced.
#pragma once

namespace kv {

/// Shows the wait cursor (one level deeper).
void BeginWaitCursor();
/// Removes one level; extra ends are ignored so the depth never goes below zero.
void EndWaitCursor();
/// How many wait-cursor levels are shown.
int WaitCursorDepth();

} // namespace kv

/// Shows the wait cursor for the lifetime of the object.
class CWaitCursor {
public:
    CWaitCursor() { kv::BeginWaitCursor(); }
    ~CWaitCursor() { kv::EndWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore() {}
};
