#include "tools/notereplace/dnfraKvDoc.h"
