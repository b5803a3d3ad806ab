/*
 * Keeps a non-owning pointer to the BOM tool, null until one is set.
 */
#include "comparebase/dnCompareBomsTool.h"

namespace {

dnCompareBomsTool* g_bomsTool = nullptr;

} // namespace

dnCompareBomsTool* dnGetCompareBomsTool() {
    return g_bomsTool;
}

void dnSetCompareBomsTool(dnCompareBomsTool* tool) {
    g_bomsTool = tool;
}
