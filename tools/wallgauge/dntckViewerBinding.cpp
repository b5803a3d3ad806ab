#include "tools/wallgauge/dntckViewerBinding.h"

dntckViewerBinding::dntckViewerBinding() = default;

dntckViewerBinding::~dntckViewerBinding() = default;
