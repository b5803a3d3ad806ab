/*
 * Keeps a non-owning pointer to the feature tool, null until set; a later set replaces it.
 */
#include "comparebase/dnCompareFeaturesTool.h"

namespace {

dnCompareFeaturesTool* g_featuresTool = nullptr;

} // namespace

dnCompareFeaturesTool* dnGetCompareFeaturesTool() {
    return g_featuresTool;
}

void dnSetCompareFeaturesTool(dnCompareFeaturesTool* tool) {
    g_featuresTool = tool;
}
