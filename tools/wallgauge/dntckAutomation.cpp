// The automation object handed out through GetToolObject.
#include "tools/wallgauge/dntckEntry.h"

IDispatch* dntckGetAutomationDispatch() {
    return nullptr;
}

int dntckHasAutomationObject() {
    return 0;
}
