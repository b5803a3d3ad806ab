#include "tools/shapediff/CShapeDiffCtlCtrl.h"
