#include "tools/bendorder/dnBendSeqFeatures.h"

CDNBendFeature::~CDNBendFeature() = default;
dnBendSeqBodyInfo::~dnBendSeqBodyInfo() = default;
dnBendSeqPartInfo::~dnBendSeqPartInfo() = default;
