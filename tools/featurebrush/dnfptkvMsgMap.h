// The message map of Feature Paint: the texts its parameters, painters and feature wrappers ask
// for by message id, loaded from the tool's language resource library.
#pragma once

#include "framework/docs/dnMessageMap.h"

class dnfptkvMsgMap : public dnMessageMap {
public:
    /// Loads every text of the table; false when one did not load (the others are still stored).
    bool Fill() override;
};
