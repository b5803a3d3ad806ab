// A tool-like module that reaches the admin object through its load-time link.
#include "adminlink/dnkvAdminInterface.h"

/// The admin object as this module sees it.
KV_EXPORT dnkvAdminInterface* KvProbeAdmin() {
    return GetAdmin();
}
