#include "tools/simplify/handlers/dnAppliedLists.h"
