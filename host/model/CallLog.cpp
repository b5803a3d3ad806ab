#include "host/model/CallLog.h"

#include "platform/base/Utf.h"

#include <cstdio>

namespace kv::host {

CallLog& CallLog::Instance() {
    static CallLog log;
    return log;
}

void CallLog::SetEnabled(bool on) {
    std::lock_guard lock(mutex_);
    enabled_ = on;
}

bool CallLog::Enabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void CallLog::Record(std::string_view kind, std::string_view method, std::string args, HRESULT result) {
    std::lock_guard lock(mutex_);
    if (!enabled_)
        return;
    records_.push_back({std::string(kind), std::string(method), std::move(args), result});
}

std::vector<CallRecord> CallLog::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<CallRecord> CallLog::Find(std::string_view method) const {
    std::lock_guard lock(mutex_);
    std::vector<CallRecord> found;
    for (const CallRecord& record : records_)
        if (record.method == method)
            found.push_back(record);
    return found;
}

void CallLog::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

std::string LogText(const wchar_t* text) {
    return "\"" + (text ? kv::ToUtf8(text) : std::string()) + "\"";
}

std::string LogText(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string LogText(long long value) {
    return std::to_string(value);
}

std::string LogText(const void* object) {
    return object ? "object" : "null";
}

} // namespace kv::host
