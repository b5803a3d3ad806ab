// Compare Documents' message map: the texts of its sets, groups, items, value names and row
// names, loaded by message id from the tool's resource library.
#pragma once

#include <vector>

#include "framework/docs/dnMessageMap.h"

class dncodKvMsgMap : public dnMessageMap {
public:
    /// Loads every message the tool names (527 texts) from the current tool's resource
    /// library; true when every text was found. A missing text leaves its id without text.
    bool Fill() override;
    /// The string resource that holds the text of `messageId`; 0 for an id the map does not
    /// hold.
    static UINT ResourceOf(int messageId);
    /// The message ids the map holds, in fill order.
    static std::vector<int> MessageIds();
};
