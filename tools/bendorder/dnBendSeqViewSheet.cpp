// A four-view sheet: the main view, two views projected from it and a named view, at one scale.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"
