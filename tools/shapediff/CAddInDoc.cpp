#include "tools/shapediff/CAddInDoc.h"
