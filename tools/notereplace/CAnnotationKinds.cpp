#include "tools/notereplace/CAnnotation.h"
