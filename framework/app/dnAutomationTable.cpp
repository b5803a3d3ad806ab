#include "framework/app/dnAutomationTable.h"

#include <algorithm>

namespace dn_automation {

std::vector<kv::com::DispatchEntry> ById(std::initializer_list<kv::com::DispatchEntry> entries) {
    std::vector<kv::com::DispatchEntry> sorted(entries);
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const kv::com::DispatchEntry& a, const kv::com::DispatchEntry& b) { return a.id < b.id; });
    return sorted;
}

} // namespace dn_automation
