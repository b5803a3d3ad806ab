/*
 * Turns measured wall thicknesses into the three corner colours of a facet, and a body's
 * transparency into blend and depth settings. dntckSetUpScale has to prepare the scale first,
 * because dntckFacetColours takes both its range and its colours from it. Each corner gets one
 * value averaged from the facets around it, that value may be snapped to a band, and the scale
 * then maps it to a colour. The critical test decides which facets enter the average.
 */
#include "tools/wallgauge/dntckColouring.h"

#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklColorScale.h"

#include <algorithm>
#include <cmath>

bool dntckIsCriticalValue(double valueMm, const dntckColourRules& rules) {
    const double t = kColourTolerance;
    // The negated comparison rejects NaN along with the negative codes.
    if (!(valueMm > -t))
        return false;
    const double target = rules.targetThickness * 1000;
    // A target of 0.002 m gives 2 mm: 1.5 is critical, while 2.0 is not, as the tolerance keeps
    // the target itself out.
    if (rules.analysisType == 0)
        return valueMm < target - t;
    if (rules.analysisType == 1)
        return target + t < valueMm && valueMm < rules.thickRegionLimit * 1000 + t;
    return false;
}

void dntckScaleRange(const dntckColourRules& rules, double& low, double& high) {
    const double target = rules.targetThickness * 1000;
    if (rules.analysisType != 0) {
        const double limit = rules.thickRegionLimit * 1000;
        low = target;
        // The smaller value ends the range: with a limit of 10 mm, a largest thickness of 6.5
        // gives 6.5 and one of 12 gives 10.
        high = limit - rules.largestMm > kColourTolerance ? rules.largestMm : limit;
        return;
    }
    low = rules.smallestMm;
    high = target;
}

void dntckSetUpScale(dntklColorScale& scale, const dntckColourRules& rules) {
    double low = 0, high = 0;
    dntckScaleRange(rules, low, high);
    // The target is the high end of a thin range but the low end of a thick one. The two-colour
    // blend passes the target colour first either way, so the direction is switched here.
    const int reversed = rules.analysisType == 0 ? 1 : 0;
    if (rules.fullColorRange == 1) {
        scale.Mode = 0;
        scale.SetRange(low, high);
        scale.SetHslColors(0, 135, 255, 100);
        scale.Reversed = reversed;
        return;
    }
    scale.Mode = 1;
    scale.Reversed = reversed;
    scale.SetRange(low, high);
    const COLORREF first = rules.targetThicknessColor;
    const COLORREF second =
        rules.analysisType != 0 ? rules.thickRegionThicknessColor : rules.minimumThicknessColor;
    scale.SetRgbColors(GetRValue(first), GetGValue(first), GetBValue(first), GetRValue(second),
                       GetGValue(second), GetBValue(second));
}

double dntckVertexValue(const dntklLibVertex& vertex, const dntckColourRules& rules) {
    double sum = 0;
    int count = 0;
    for (int i = 0; i < vertex.GetFacetCount(); ++i) {
        const dntklLibFacet* facet = vertex.GetFacet(i);
        if (!facet)
            continue;
        const double value = facet->GetValue();
        // Uncritical neighbours are left out of the mean: for a thin target of 2 mm, facets of
        // 1.0, 1.5 and 3.0 give 1.25.
        if (value >= 0 && dntckIsCriticalValue(value, rules)) {
            sum += value;
            ++count;
        }
    }
    return count ? sum / count : rules.targetThickness * 1000;
}

double dntckBandCentre(double low, double high, double value, short bands) {
    if (value < low || value > high)
        return -1;
    if (bands <= 0)
        return value;
    const double step = (high - low) / bands;
    int n = 0;
    if (step != 0)
        n = static_cast<int>(std::ceil((value - low) / step));
    // A band owns its upper edge: for 0 to 8 in 4 bands, both 3 and 4 land in band 2, with centre
    // 3. The max lifts n from 0 to the first band when the value equals low or the range has no
    // width.
    return low + (std::max(n, 1) - 1) * step + step / 2;
}

std::array<dntckRgb, 3> dntckFacetColours(const dntklLibFacet& facet, const dntklColorScale& scale,
                                          const dntckColourRules& rules, const dntckRgb& fallback) {
    std::array<dntckRgb, 3> colours{fallback, fallback, fallback};
    double low = 0, high = 0;
    scale.GetRange(low, high);
    dntklLibVertex* const* vertices = facet.GetLibVertices();
    double values[3];
    for (int i = 0; i < 3; ++i)
        values[i] = vertices[i] ? dntckVertexValue(*vertices[i], rules) : rules.targetThickness * 1000;

    const double own = facet.GetValue();
    const bool ownCritical = dntckIsCriticalValue(own, rules);
    if (!ownCritical && own < -kColourTolerance) {
        // A facet without a thickness takes the colour of its last critical corner, so that a
        // hole in the measurement does not show as a patch of the target colour inside a
        // critical region.
        double carried = -2;
        for (double value : values)
            if (dntckIsCriticalValue(value, rules))
                carried = value;
        // For a thin target of 2 mm, corners of 1.0, 2.0 and 1.4 become 1.0, 1.4 and 1.4. Without
        // a critical corner, carried stays at -2, which fails the critical test below.
        for (double& value : values)
            if (!dntckIsCriticalValue(value, rules))
                value = carried;
    }
    if (rules.discreteColorBand == 1)
        for (double& value : values)
            value = dntckBandCentre(low, high, value, rules.numberOfColorBands);
    for (int i = 0; i < 3; ++i) {
        if (!ownCritical && !dntckIsCriticalValue(values[i], rules))
            continue;
        double red = 0, green = 0, blue = 0;
        if (scale.MapValue(values[i], red, green, blue))
            colours[i] = {red, green, blue};
    }
    return colours;
}

std::int32_t dntckPackColour(const dntckRgb& colour) {
    // Fractions are dropped before the mask, so 255, 128.9 and 0 pack to 0x0080FF.
    const auto channel = [](double value) { return static_cast<std::int32_t>(value) & 0xFF; };
    return channel(colour[0]) | channel(colour[1]) << 8 | channel(colour[2]) << 16;
}

dntckRgb dntckUnpackColour(std::int32_t colour) {
    return {double(colour & 0xFF), double((colour >> 8) & 0xFF), double((colour >> 16) & 0xFF)};
}

dntckDrawState dntckFacetDrawState(double& transparency, bool transparentDisplay) {
    dntckDrawState state;
    if (transparency <= 1 && transparentDisplay) {
        state.blend = true;
        state.depthTest = false;
        state.depthMask = false;
        state.cullBackFaces = true;
    }
    if (transparency < 0.01 || !transparentDisplay)
        state = dntckDrawState{};
    // The caller's variable changes too: 1.0 becomes 0.95, which leaves an alpha of 0.05.
    if (transparency > 0.95)
        transparency = 0.95;
    state.alpha = 1 - transparency;
    return state;
}
