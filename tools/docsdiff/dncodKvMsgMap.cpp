#include "tools/docsdiff/dncodKvMsgMap.h"

#include <vector>

#include "framework/app/dnResLoader.h"

namespace {

/// Runs of message ids, in fill order.
struct MessageRun {
    int first;
    int last;
};
constexpr MessageRun kMessageRuns[] = {{1, 2},       {152, 152},   {1125, 1130}, {1225, 1227},
                                       {1306, 1306}, {1500, 1548}, {1554, 1571}, {1583, 1600},
                                       {1614, 1685}, {1688, 1720}, {2001, 2003}, {2010, 2033},
                                       {2051, 2128}, {2130, 2209}, {2211, 2261}, {2264, 2351}};

/// Messages whose string resource has a number of its own; every other message's text is the
/// string resource of the same number.
struct Renumbered {
    int firstMessage;
    int lastMessage;
    UINT firstResource;
};
constexpr Renumbered kRenumbered[] = {
    {1500, 1502, 680}, {2010, 2010, 667}, {2024, 2024, 903}, {2065, 2100, 693}};

} // namespace

std::vector<int> dncodKvMsgMap::MessageIds() {
    std::vector<int> ids;
    for (const MessageRun& run : kMessageRuns)
        for (int id = run.first; id <= run.last; ++id)
            ids.push_back(id);
    return ids;
}

UINT dncodKvMsgMap::ResourceOf(int messageId) {
    bool held = false;
    for (const MessageRun& run : kMessageRuns)
        held = held || (messageId >= run.first && messageId <= run.last);
    if (!held)
        return 0;
    for (const Renumbered& range : kRenumbered)
        if (messageId >= range.firstMessage && messageId <= range.lastMessage)
            return range.firstResource + UINT(messageId - range.firstMessage);
    return UINT(messageId);
}

bool dncodKvMsgMap::Fill() {
    // One scope for the whole fill: the tool's library is current until every text is in.
    dnResLoader scope;
    bool all = true;
    for (int id : MessageIds())
        all = LoadText(id, ResourceOf(id)) && all;
    return all;
}
