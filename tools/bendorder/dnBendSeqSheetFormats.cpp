// The sheet-format table: border and title block of the host's standard sheet formats.
#include "tools/bendorder/dnBendSeqDrawingMaker.h"
