/*
 * Turns a run's thickness range into label texts and message ids, keeping no state between calls.
 * dntckComputeLegend scales a valid range from millimetres to metres and has ResultMessages
 * compare it with the target and the limit. It then spaces the labels evenly from the target and
 * formats each in the document's unit.
 */
#include "tools/wallgauge/dntckLegend.h"

#include <algorithm>
#include <cmath>

CString dntckFormatLegendValue(double value, const CString& unitText) {
    CString text;
    // Zero and negative values lie below 0.0001 too, so they also take the exponent form.
    if (value < 0.0001 || value > 10000)
        text.Format(L"% 1.2e%s", value, unitText);
    else
        text.Format(L"% 0.4f%s", value, unitText);
    return text;
}

namespace {

/// The messages of a result with at least one valid thickness (metres).
std::vector<int> ResultMessages(const dntckLegendInput& input, double smallest, double largest) {
    const double eps = kLegendEpsilon;
    const double target = input.targetThickness;
    const double limit = input.thickRegionLimit;
    std::vector<int> messages;
    if (input.analysisType == 1) {
        if (target > largest - eps && limit > largest - eps)
            messages.push_back(kMsgAllAboveTargetAndLimit);
        if (smallest + eps > target && smallest - eps > limit)
            messages.push_back(kMsgAllAboveLimit);
    } else if (input.analysisType == 0 && smallest + eps > target) {
        messages.push_back(kMsgAllAboveTarget);
    }
    if (std::fabs(target - smallest) < eps && std::fabs(target - largest) < eps)
        messages.push_back(kMsgAllAtTarget);
    return messages;
}

} // namespace

dntckLegendResult dntckComputeLegend(const dntckLegendInput& input) {
    dntckLegendResult result;
    double smallest = input.smallestMm;
    double largest = input.largestMm;
    // The marker is compared exactly, so this test has to come before the scaling to metres.
    if (smallest == 1.7e308) {
        // Without a valid thickness the range stays in millimetres: the labels are meaningless,
        // which the message says, but the legend still gets a full set.
        result.messages.push_back(kMsgNoThickness);
    } else {
        smallest *= 0.001;
        largest *= 0.001;
        result.messages = ResultMessages(input, smallest, largest);
    }
    const bool thick = input.analysisType == 1;
    const double low = input.targetThickness;
    const double high = thick ? std::min(largest, input.thickRegionLimit) : smallest;
    const int bands = input.numberOfBands > 0 ? input.numberOfBands : 5;
    // The last label stops one step short of `high`. A thin run with target 0.002, smallest 0.001
    // and 5 bands has a step of -0.0002, which labels 2.0, 1.8, 1.6, 1.4 and 1.2 mm.
    const double step = (high - low) / bands;
    const double factor = input.conversionFactor;
    for (int i = 0; i < bands; ++i) {
        CString label = dntckFormatLegendValue(low * factor + step * i * factor, input.unitText);
        if (i == 0)
            label = (input.analysisType == 0 ? CString(L">") : thick ? CString(L"<") : CString()) + label;
        result.labels.push_back(label);
    }
    return result;
}
