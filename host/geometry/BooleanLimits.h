// What bounds the kernel Booleans a thread runs through the host's body calls: a deadline and the
// user's stop request, which the kernel sees through its progress indicator and honours inside its
// own loops, so that a long Boolean ends where it stands instead of after it finished; and the
// caller's view of how far the Boolean has gone, which that indicator also feeds.
#pragma once

#include "host/api/IModeler.h"

#include <BOPAlgo_Alerts.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>

namespace kv::host {

/// Bounds the Booleans the calling thread starts from now on (IModeler::LimitOperations): they end
/// `seconds` from now (0 for no time limit) and, when `stoppable`, once the user asked to stop.
void SetBooleanLimits(double seconds, bool stoppable);
/// Shows the Booleans the calling thread starts from now on to `progress` (IModeler::
/// ReportOperations); null for none.
void SetBooleanProgress(IOperationProgress* progress);

/// The progress of one kernel Boolean started on the calling thread: an indicator that answers the
/// thread's limits and reports to its progress, or none at all (the kernel's own default) while the
/// thread has neither.
class BooleanProgress {
public:
    BooleanProgress();
    /// The range to hand to the kernel's Build or Perform; one per operation.
    Message_ProgressRange Start();

private:
    Handle(Message_ProgressIndicator) indicator_;
};

/// True when the kernel's algorithm (a Boolean, a splitter or their intersection) ended because its
/// progress asked it to stop.
template <class Algorithm> bool StoppedByLimits(const Algorithm& algorithm) {
    return algorithm.HasError(STANDARD_TYPE(BOPAlgo_AlertUserBreak));
}

} // namespace kv::host
