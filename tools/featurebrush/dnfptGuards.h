// The tool's re-entrancy flags and their scope guards: `busy` while the paint set works on its
// lists, `inSelectionNotify` while the tool handles a host selection event.
#pragma once

struct dnfptFlags {
    /// Selection and command handlers do nothing while set.
    static inline bool busy = false;
    /// The tool's own selection calls leave the host selection alone while set.
    static inline bool inSelectionNotify = false;
};

/// Sets `busy` for one scope and puts the previous value back.
class dnfptBusy {
public:
    dnfptBusy() : m_saved(dnfptFlags::busy) { dnfptFlags::busy = true; }
    ~dnfptBusy() { dnfptFlags::busy = m_saved; }
    dnfptBusy(const dnfptBusy&) = delete;
    dnfptBusy& operator=(const dnfptBusy&) = delete;

private:
    bool m_saved;
};

/// Sets `inSelectionNotify` for one scope and puts the previous value back.
class dnfptSelNotifyRunning {
public:
    dnfptSelNotifyRunning() : m_saved(dnfptFlags::inSelectionNotify) { dnfptFlags::inSelectionNotify = true; }
    ~dnfptSelNotifyRunning() { dnfptFlags::inSelectionNotify = m_saved; }
    dnfptSelNotifyRunning(const dnfptSelNotifyRunning&) = delete;
    dnfptSelNotifyRunning& operator=(const dnfptSelNotifyRunning&) = delete;

private:
    bool m_saved;
};
