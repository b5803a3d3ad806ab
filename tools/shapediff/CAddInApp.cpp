#include "tools/shapediff/CAddInApp.h"
