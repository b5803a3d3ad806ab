/*
 * Turns a resolution choice into tolerances in metres, the thickness they can detect and a level
 * number. The table is kept in millimetres and indexed by the choice less one, so its rows must
 * follow the order of the enum values 1 to 3.
 */
#include "tools/wallgauge/dntckResolution.h"

namespace {

/// Millimetre values of one resolution level.
struct LevelTolerances {
    double plainTessellation;
    double cornerTessellation;
    double cornerMidSurface;
};

constexpr LevelTolerances kLevels[] = {
    {0.025, 0.02, 0.01},   // 40
    {0.015, 0.01, 0.01},   // 60
    {0.005, 0.0035, 0.003} // 80
};

} // namespace

dntckResolutionEstimate dntckEstimateResolution(int choice, bool cornerRule) {
    dntckResolutionEstimate estimate;
    // A user deviation or no choice leaves the defaults, detectable thickness -0.001 included.
    if (choice < kResolution40 || choice > kResolution80)
        return estimate;
    const LevelTolerances& level = kLevels[choice - kResolution40];
    estimate.tolerancesSet = true;
    double detectableMm;
    if (cornerRule) {
        estimate.midSurfaceSet = true;
        estimate.tessellationTolerance = level.cornerTessellation / 1000;
        estimate.midSurfaceTolerance = level.cornerMidSurface / 1000;
        // Level 60 with the corner rule gives 2 * 0.01 + 0.01 = 0.03 mm, answered as 0.00003 m.
        detectableMm = 2 * level.cornerTessellation + level.cornerMidSurface;
    } else {
        estimate.tessellationTolerance = level.plainTessellation / 1000;
        detectableMm = 2 * level.plainTessellation;
    }
    estimate.detectableThickness = detectableMm / 1000;
    return estimate;
}

double dntckResolutionLevel(int choice) {
    switch (choice) {
    case kResolution40:
        return 40;
    case kResolution60:
        return 60;
    case kResolution80:
        return 80;
    default:
        return 0;
    }
}

bool dntckIsInchUnit(long unitCode) {
    return unitCode == 3 || unitCode == 4 || unitCode == 5 || unitCode == 9 || unitCode == 10;
}
