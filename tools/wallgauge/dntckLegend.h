// The band legend's labels and the result messages after a run, as pure rules over the run's
// thickness range, so the page, the report and the tests share one computation.
#pragma once

#include "platform/base/CString.h"

#include <vector>

/// The result messages the legend can raise (string identifiers of the resource library).
inline constexpr int kMsgAllAboveTargetAndLimit = 555;
inline constexpr int kMsgAllAboveLimit = 556;
inline constexpr int kMsgAllAboveTarget = 557;
inline constexpr int kMsgAllAtTarget = 561;
inline constexpr int kMsgNoThickness = 566;

/// What the labels are computed from.
struct dntckLegendInput {
    int analysisType = 0;             ///< 0 thin, 1 thick
    double targetThickness = 0.0;     ///< metres
    double thickRegionLimit = 0.0;    ///< metres
    double smallestMm = 1.7e308;      ///< the run's smallest thickness (1.7e308: none valid)
    double largestMm = -1.7e308;      ///< the run's largest thickness
    short numberOfBands = 0;          ///< 0 for a continuous scale, which is labelled in 5 steps
    double conversionFactor = 1000.0; ///< metres to the document's length unit
    CString unitText = L"mm";
};

/// The labels and the messages raised, in the order they are raised.
struct dntckLegendResult {
    std::vector<CString> labels;
    std::vector<int> messages;
    /// False when a message was raised: the session then keeps empty labels.
    bool valid() const { return messages.empty(); }
};

/// Tolerance on metres when the legend compares the result with the target and the limit.
inline constexpr double kLegendEpsilon = 1e-7;

/// The labels of the band legend from the target to the far end of the result, and the messages
/// that say the result cannot be shown meaningfully.
dntckLegendResult dntckComputeLegend(const dntckLegendInput& input);

/// One label value in the document's unit: exponent form outside 0.0001–10000, else 4 decimals.
CString dntckFormatLegendValue(double value, const CString& unitText);
