// The summary of one run that scripts and the report read: areas, deviation, averages,
// critical faces and features, and the four thickness bands.
#pragma once

#include "platform/mfc/Afx.h"

#include <vector>

struct dntckRunStatistics {
    double AnalysedArea = 0;
    double CriticalArea = 0;
    double Deviation = 0;
    double AverageCriticalThickness = 0;
    double AverageThickness = 0;
    int CriticalFaceCount = 0;
    int CriticalFeatureCount = 0;
    double MinimumThickness = 0;
    double MaximumThickness = 0;
    std::vector<CString> CriticalFeatureNames;
    double BandBounds[5] = {};
    unsigned BandFaceCounts[4] = {};
    double BandAreas[4] = {};
    /// Band area over the analysed area, in percent.
    double BandShares[4] = {};
    int BandCount = 4;
};
