#include "tools/simplify/shell/dnfrsMsgMap.h"

#include "framework/app/dnResLoader.h"

namespace {

/// Message id and the resource string it holds, in fill order. The texts name what the feature
/// wrappers show under these ids: the kind of a pattern's seed (716, 197, 718, 717) and of the
/// entity a direction, a point or a mirror references (197 to 202, 721, 867). String 2983 sits
/// under 719, the label the wrappers give the seed's kind.
constexpr struct {
    int message;
    UINT resource;
} kEntries[] = {
    {197, 2871}, {198, 2872}, {199, 2886}, {200, 2887}, {201, 2898}, {202, 2899},
    {721, 2989}, {867, 2990}, {716, 2982}, {719, 2983}, {718, 2984}, {717, 2985},
};

} // namespace

bool dnfrsMsgMap::Fill() {
    dnResLoader resources;
    bool all = true;
    for (const auto& entry : kEntries)
        if (!LoadText(entry.message, entry.resource))
            all = false;
    return all;
}
