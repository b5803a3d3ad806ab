#include "tools/bendorder/dnBendSeqDrawingMaker.h"

#include <gtest/gtest.h>
