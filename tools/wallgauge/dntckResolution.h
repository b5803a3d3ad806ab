// How finely the analysed body is tessellated: the page's resolution choice, the tolerances it
// implies and the number box increments by unit system.
#pragma once

/// The page's resolution choice: levels 40, 60 and 80 (options 38–40), or the user's chord
/// deviation (box 42), or nothing usable.
enum dntckResolutionChoice : int {
    kResolutionNone = 0,
    kResolution40 = 1,
    kResolution60 = 2,
    kResolution80 = 3,
    kResolutionUser = 4,
};

/// The tolerances that follow from a resolution choice, in metres. `midSurfaceSet` is false when
/// the midsurface tolerance keeps its previous value; `tolerancesSet` false when both do.
struct dntckResolutionEstimate {
    bool tolerancesSet = false;
    bool midSurfaceSet = false;
    double tessellationTolerance = 0.0;
    double midSurfaceTolerance = 0.0;
    double detectableThickness = -0.001;
};

/// The estimate for `choice`; `cornerRule` is a thick-wall analysis counting corners as zero
/// thickness, which measures by spheres and so wants a finer mesh.
dntckResolutionEstimate dntckEstimateResolution(int choice, bool cornerRule);

/// The resolution level (40, 60, 80) of a choice 1–3; 0 for any other.
double dntckResolutionLevel(int choice);

/// Whether a document length unit code is inch-based (the boxes then step in inch fractions).
bool dntckIsInchUnit(long unitCode);

/// The chord deviation box's increment: 0.0000254 m in inch-based documents, else 0.0001 m.
inline constexpr double kTessIncrementMetric = 0.0001;
inline constexpr double kTessIncrementInch = 0.0000254;
/// The largest user chord deviation before the body is known.
inline constexpr double kInitialMaxUserDeviation = 0.05;
/// The smallest user chord deviation the box accepts.
inline constexpr double kMinUserDeviation = 0.0005;
