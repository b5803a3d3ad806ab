#include "host/geometry/BooleanLimits.h"

#include "host/geometry/GeometryFactory.h"

#include "platform/ui/Activity.h"

#include <atomic>
#include <chrono>
#include <optional>

namespace kv::host {

namespace {

using Clock = std::chrono::steady_clock;

struct Limits {
    std::optional<Clock::time_point> deadline;
    bool stoppable = false;
    bool Any() const { return deadline || stoppable; }
};

/// Per thread: a tool's limits must not end a Boolean another thread runs for someone else.
thread_local Limits t_limits;

std::atomic<std::size_t> g_progressCalls{0};

/// Answers the kernel's questions from the limits its Boolean started with. The kernel may ask
/// from several threads at once: the limits do not change and the count is atomic.
class LimitedProgress final : public Message_ProgressIndicator {
public:
    explicit LimitedProgress(const Limits& limits) : limits_(limits) {}

    Standard_Boolean UserBreak() override {
        ++g_progressCalls;
        if (limits_.stoppable && kv::ui::StopRequested())
            return Standard_True;
        return limits_.deadline && Clock::now() >= *limits_.deadline;
    }

    void Show(const Message_ProgressScope&, const Standard_Boolean) override { ++g_progressCalls; }

private:
    const Limits limits_;
};

} // namespace

void SetBooleanLimits(double seconds, bool stoppable) {
    Limits limits;
    if (seconds > 0)
        limits.deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    limits.stoppable = stoppable;
    t_limits = limits;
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
