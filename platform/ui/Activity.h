// What a person at a terminal sees of long work and how they stop it: a step that runs for more
// than about two seconds shows its progress on stderr, and Ctrl-C becomes the user's stop request.
#pragma once

#include <string>

namespace kv::ui {

/// How long a step runs before its progress shows.
inline constexpr int kProgressDelayMilliseconds = 2000;
/// Away from a terminal, the time between two progress lines.
inline constexpr int kProgressLineMilliseconds = 5000;
/// The exit status of a run the user stopped with Ctrl-C, as the shells give it.
inline constexpr int kInterruptedStatus = 130;

/// One piece of work the user waits for (a macro statement, a command). While it runs longer than
/// kProgressDelayMilliseconds, a line on the progress output names it with the progress a window
/// last reported and the time taken: redrawn in place on a terminal, else one line every
/// kProgressLineMilliseconds. Steps nest; the innermost names the work. Main thread only.
class Step {
public:
    explicit Step(std::wstring what);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
};

/// Whether a step is running whose line may show what a window reports (a cheap test, so that a
/// window gathers its texts only while they can be shown). A window's report before the two
/// seconds are up is kept: the work it names may be what takes the time.
bool ProgressWanted();
/// What a progress window shows now: its text and its percentage (-1 for none).
void ReportProgress(std::wstring text, int percent);
/// Silences the progress lines (the command line's --quiet).
void SetProgressQuiet(bool on);

/// The first SIGINT becomes the stop request; a second one ends the process at once with
/// kInterruptedStatus. Installed by the host program for its session.
void InstallInterruptHandler();
/// Whether the user asked to stop (Ctrl-C) since the last clear.
bool StopRequested();
/// Asks to stop, as Ctrl-C does.
void RequestStop();
/// Forgets a stop request.
void ClearStopRequest();
/// True once per stop request: the pump delivers the Escape key the stop stands for once.
bool TakeStopKey();

} // namespace kv::ui
