/*
 * Holds one unowned hooks pointer per module, null until set; a later call replaces it.
 */
#include "comparebase/dnfdfAppHooks.h"

namespace {

const dnfdfAppHooks* g_appHooks = nullptr;

} // namespace

const dnfdfAppHooks* dnfdfGetAppHooks() {
    return g_appHooks;
}

void dnfdfSetAppHooks(const dnfdfAppHooks* hooks) {
    g_appHooks = hooks;
}
