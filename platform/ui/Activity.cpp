// The long-work line and the user's stop request.
#include "platform/ui/Activity.h"

#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

namespace kv::ui {

namespace {

using Clock = std::chrono::steady_clock;

/// How often the line is brought up to date.
constexpr std::chrono::milliseconds kTick(250);
/// The width a line is cut to when the terminal does not say its own.
constexpr int kDefaultColumns = 80;

struct Running {
    std::wstring what;
    Clock::time_point start;
};

/// The steps and the line; the ticker thread only formats and writes what the main thread left
/// here, it never touches a window.
struct Activity {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Running> steps; ///< innermost last
    std::wstring progressText;
    int percent = -1;
    bool quiet = false;
    std::thread ticker;
    bool tickerStop = false;
    size_t drawnWidth = 0; ///< bytes of the line on the terminal
    std::wstring drawn;
    bool lineWritten = false; ///< away from a terminal: a line of the current step went out
    Clock::time_point lastLine;
    std::atomic<bool> wanted{false}; ///< a step runs and the line is not quiet

    /// The UI driver, whose progress output the ticker writes to, is made first and so outlives it.
    Activity() {
        bool terminal = false;
        ProgressStream(terminal);
    }

    static Activity& Get() {
        static Activity activity;
        return activity;
    }

    ~Activity() {
        {
            std::lock_guard lock(mutex);
            tickerStop = true;
        }
        wake.notify_all();
        if (ticker.joinable())
            ticker.join();
    }

    /// The line for now, at most `most` characters (0: any length): a long name is cut, never
    /// the progress and the time after it.
    std::wstring Line(Clock::time_point now, size_t most) const {
        const Running& step = steps.back();
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - step.start).count();
        std::wstring after;
        if (!progressText.empty() || percent >= 0) {
            after += L":";
            if (!progressText.empty())
                after += L" " + progressText;
            if (percent >= 0)
                after += L" " + std::to_wstring(percent) + L"%";
        }
        after += L" (" + std::to_wstring(seconds) + L" s)";
        std::wstring what = step.what;
        if (most > 0 && what.size() + after.size() > most) {
            const size_t room = most > after.size() + 3 ? most - after.size() - 3 : 0;
            what = what.substr(0, room) + L"...";
        }
        std::wstring line = what + after;
        if (most > 0 && line.size() > most)
            line.resize(most);
        return line;
    }

    static int Columns(std::FILE* out) {
        winsize size{};
        if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
            return size.ws_col;
        return kDefaultColumns;
    }

    /// Brings the line up to date; called with the lock held.
    void Tick(Clock::time_point now) {
        if (steps.empty() || quiet)
            return;
        if (now - steps.back().start < std::chrono::milliseconds(kProgressDelayMilliseconds))
            return;
        bool terminal = false;
        std::FILE* out = ProgressStream(terminal);
        if (!out)
            return;
        if (terminal) {
            // A line wider than the terminal would wrap, and '\r' could no longer cover it.
            const std::wstring line = Line(now, size_t(Columns(out) - 1));
            if (line == drawn)
                return;
            const std::string text = ToUtf8(line);
            std::fprintf(out, "\r%-*s", int(std::max(text.size(), drawnWidth)), text.c_str());
            drawnWidth = text.size();
            drawn = line;
        } else {
            if (lineWritten && now - lastLine < std::chrono::milliseconds(kProgressLineMilliseconds))
                return;
            std::fprintf(out, "%s\n", ToUtf8(Line(now, 0)).c_str());
            lineWritten = true;
            lastLine = now;
        }
        std::fflush(out);
    }

    /// Clears the terminal line and forgets the step's progress; called with the lock held.
    void EndLine() {
        bool terminal = false;
        std::FILE* out = drawnWidth > 0 ? ProgressStream(terminal) : nullptr;
        if (out && terminal) {
            std::fprintf(out, "\r%*s\r", int(drawnWidth), "");
            std::fflush(out);
        }
        drawnWidth = 0;
        drawn.clear();
        lineWritten = false;
        progressText.clear();
        percent = -1;
    }

    /// Whether progress reports can show; called with the lock held.
    void UpdateWanted() { wanted = !steps.empty() && !quiet; }

    void RunTicker() {
        std::unique_lock lock(mutex);
        while (!tickerStop) {
            wake.wait_for(lock, kTick);
            if (!tickerStop)
                Tick(Clock::now());
        }
    }
};

std::atomic<int> g_interrupts{0};
std::atomic<bool> g_stopKeyTaken{false};

extern "C" void OnInterrupt(int) {
    // The second Ctrl-C is the user insisting: nothing more is cleaned up.
    if (g_interrupts.fetch_add(1) >= 1)
        _exit(kInterruptedStatus);
}

} // namespace

Step::Step(std::wstring what) {
    Activity& a = Activity::Get();
    std::lock_guard lock(a.mutex);
    if (!a.steps.empty())
        a.EndLine();
    a.steps.push_back({std::move(what), Clock::now()});
    a.UpdateWanted();
    // One ticker for the process: a macro's every statement is a step, most of them short.
    if (!a.ticker.joinable())
        a.ticker = std::thread([&a] { a.RunTicker(); });
}

Step::~Step() {
    Activity& a = Activity::Get();
    std::lock_guard lock(a.mutex);
    a.EndLine();
    if (!a.steps.empty())
        a.steps.pop_back();
    a.UpdateWanted();
}

bool ProgressWanted() {
    return Activity::Get().wanted.load();
}

void ReportProgress(std::wstring text, int percent) {
    Activity& a = Activity::Get();
    std::lock_guard lock(a.mutex);
    if (a.steps.empty())
        return;
    a.progressText = std::move(text);
    a.percent = percent;
}

void SetProgressQuiet(bool on) {
    Activity& a = Activity::Get();
    std::lock_guard lock(a.mutex);
    a.quiet = on;
    a.UpdateWanted();
}

void InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Reads and writes in progress finish rather than fail half-way.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() {
    return g_interrupts.load() > 0;
}

void RequestStop() {
    int none = 0;
    g_interrupts.compare_exchange_strong(none, 1);
}

void ClearStopRequest() {
    g_interrupts = 0;
    g_stopKeyTaken = false;
}

bool TakeStopKey() {
    return StopRequested() && !g_stopKeyTaken.exchange(true);
}

} // namespace kv::ui
