#include "tools/notereplace/dnFnRplFormatText.h"
