// The Simplify tool's message map: the texts its feature wrappers ask for by message id. The
// framework's module-wide map pointer (dnfrskvMsgMap) is the current one while the application
// lives.
#pragma once

#include "framework/docs/dnMessageMap.h"

class dnfrsMsgMap : public dnMessageMap {
public:
    /// Loads every text of the table; false when one did not load (the others are stored).
    bool Fill() override;
};
