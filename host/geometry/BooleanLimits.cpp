#include "host/geometry/BooleanLimits.h"

#include "host/geometry/GeometryFactory.h"

#include "platform/com/ComPtr.h"
#include "platform/ui/Activity.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace kv::host {

namespace {

using Clock = std::chrono::steady_clock;

struct Limits {
    std::optional<Clock::time_point> deadline;
    bool stoppable = false;
    kv::ComPtr<IOperationProgress> progress;
    bool Any() const { return deadline || stoppable || progress; }
};

/// Per thread: a tool's limits must not end a Boolean another thread runs for someone else.
thread_local Limits t_limits;

std::atomic<std::size_t> g_progressCalls{0};

/// Answers the kernel's questions from the limits its Boolean started with, and hands its position
/// to the caller's progress. The kernel may ask from several threads at once: the limits do not
/// change, the counts and the position are atomic, and only the thread that started the Boolean
/// calls the caller, which expects its own thread.
class LimitedProgress final : public Message_ProgressIndicator {
public:
    explicit LimitedProgress(const Limits& limits) : limits_(limits), owner_(std::this_thread::get_id()) {}

    Standard_Boolean UserBreak() override {
        ++g_progressCalls;
        if (limits_.stoppable && kv::ui::StopRequested())
            return Standard_True;
        if (limits_.deadline && Clock::now() >= *limits_.deadline)
            return Standard_True;
        return Report();
    }

    void Show(const Message_ProgressScope&, const Standard_Boolean) override {
        ++g_progressCalls;
        // The kernel holds its lock on the position while it shows it.
        position_ = GetPosition();
        Report();
    }

private:
    /// Hands the position to the caller's progress once it moved on by a step; true once the
    /// caller asked to stop.
    bool Report() {
        if (limits_.progress && !stopped_ && std::this_thread::get_id() == owner_) {
            const double position = position_;
            if (position - reported_ >= body_operation::kProgressStep) {
                reported_ = position;
                if (limits_.progress->Advanced(position) != S_OK)
                    stopped_ = true;
            }
        }
        return stopped_;
    }

    const Limits limits_;
    const std::thread::id owner_;
    std::atomic<double> position_{0.0};
    /// The position last handed over; read and written by the owner thread only.
    double reported_ = 0.0;
    std::atomic<bool> stopped_{false};
};

} // namespace

void SetBooleanLimits(double seconds, bool stoppable) {
    Limits limits;
    if (seconds > 0)
        limits.deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    limits.stoppable = stoppable;
    limits.progress = std::move(t_limits.progress);
    t_limits = std::move(limits);
}

void SetBooleanProgress(IOperationProgress* progress) {
    t_limits.progress = kv::ComPtr<IOperationProgress>(progress);
}

BooleanProgress::BooleanProgress() {
    if (t_limits.Any())
        indicator_ = new LimitedProgress(t_limits);
}

Message_ProgressRange BooleanProgress::Start() {
    return Message_ProgressIndicator::Start(indicator_);
}

std::size_t BooleanProgressCalls() {
    return g_progressCalls.load();
}

} // namespace kv::host
