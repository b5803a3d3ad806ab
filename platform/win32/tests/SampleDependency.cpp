// A module that the sample module links against: its export must not count as the sample's.
#include "platform/base/Export.h"

KV_EXPORT int DependencyOnly() {
    return 7;
}
