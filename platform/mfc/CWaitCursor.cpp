#include "platform/mfc/CWaitCursor.h"

#include <atomic>

namespace kv {
namespace {

std::atomic<int>& Depth() {
    static std::atomic<int> depth{0};
    return depth;
}

} // namespace

void BeginWaitCursor() {
    ++Depth();
}

void EndWaitCursor() {
    int depth = Depth().load();
    while (depth > 0 && !Depth().compare_exchange_weak(depth, depth - 1)) {
    }
}

int WaitCursorDepth() {
    return Depth().load();
}

} // namespace kv
