// The message map of Compare Features: the texts its feature wrappers ask for by message id,
// loaded from the tool's resource library.
#pragma once

#include "framework/docs/dnMessageMap.h"

class dnfdfkvMsgMap : public dnMessageMap {
public:
    /// Loads every text of the table; false when one did not load (the others are still stored).
    bool Fill() override;
};

/// A run of the table (the message maps' common run).
using dnfdfMsgRun = dnMessageRun;
/// The runs in fill order (later runs replace earlier ones for the same message id).
const dnfdfMsgRun* GetMessageRuns(int* count);
