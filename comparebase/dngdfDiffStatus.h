// The outcome of a geometry comparison, as Compare Geometry answers it and Compare Documents reads
// it.
#pragma once

/// Outcome of a face or volume comparison.
enum DiffStatus : int {
    kDiffCompared = 0,  ///< differences found (or volume results built)
    kDiffNotRun = 1,    ///< not run
    kDiffCancelled = 2, ///< stopped by the user
    kDiffFailed = 3,    ///< failed
    kDiffIdentical = 4, ///< identical faces or equal volumes
    kDiffDisjoint = 5,  ///< no face in common
    kDiffNoSolid = 6,   ///< a part has no solid body for the volume comparison
};
