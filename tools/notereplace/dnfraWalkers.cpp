#include "tools/notereplace/dnfraWalkers.h"
