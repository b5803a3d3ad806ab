#include "tools/wallgauge/dntckDebug.h"

bool dntckIsDebugMode() {
    return false;
}

void dntckWriteRunFile(const dntckRunController&) {}
