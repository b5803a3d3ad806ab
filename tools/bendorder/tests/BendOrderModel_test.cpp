#include "tools/bendorder/dnBendSeqFeatures.h"

#include <gtest/gtest.h>
