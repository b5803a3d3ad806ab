// The host's call log: which object kind was asked what, with which arguments, and the answer.
// Tests read it to check what a caller changed and restored.
#pragma once

#include "platform/base/WinTypes.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

/// One logged call; texts are UTF-8.
struct CallRecord {
    std::string kind;   ///< object kind ("application", "document", "feature", …)
    std::string method; ///< member name as the interface spells it
    std::string args;   ///< arguments, ", "-separated, texts quoted
    HRESULT result = S_OK;
};

/// Process-wide log, off until switched on.
class CallLog {
public:
    static CallLog& Instance();

    void SetEnabled(bool on);
    bool Enabled() const;
    void Record(std::string_view kind, std::string_view method, std::string args, HRESULT result);
    std::vector<CallRecord> Records() const;
    /// The records of one method, in call order.
    std::vector<CallRecord> Find(std::string_view method) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    bool enabled_ = false;
    std::vector<CallRecord> records_;
};

/// Argument text for the log.
std::string LogText(const wchar_t* text);
std::string LogText(double value);
std::string LogText(long long value);
inline std::string LogText(LONG value) {
    return LogText(static_cast<long long>(value));
}
inline std::string LogText(SHORT value) {
    return LogText(static_cast<long long>(value));
}
inline std::string LogText(ULONG value) {
    return LogText(static_cast<long long>(value));
}
std::string LogText(const void* object);

/// "a, b, c" from any mix of the types above.
template <class... A> std::string LogArgs(const A&... args) {
    std::string joined;
    ((joined += (joined.empty() ? "" : ", ") + LogText(args)), ...);
    return joined;
}

} // namespace kv::host
