// The rules that turn facet thicknesses into vertex colours: which values are critical, the
// range of the colour scale, and the three colours of one facet. Thicknesses are in the
// library's millimetres; the analysis parameters are in metres.
#pragma once

#include "platform/base/WinTypes.h"

#include <array>
#include <cstdint>

class dntklColorScale;
class dntklLibFacet;
class dntklLibVertex;

/// What colouring reads of the analysis: parameters and the run's thickness range.
struct dntckColourRules {
    int analysisType = 0;          ///< 0 thin; any other value colours as a thick analysis
    double targetThickness = 0.0;  ///< metres
    double thickRegionLimit = 0.0; ///< metres
    int fullColorRange = 1;
    int discreteColorBand = 0;
    short numberOfColorBands = 0;
    COLORREF targetThicknessColor = 0xC0C0C0;
    COLORREF minimumThicknessColor = 0x0000FF;
    COLORREF thickRegionThicknessColor = 0x0000FF;
    double smallestMm = 1.7e308; ///< the run's smallest thickness of 0 or more
    double largestMm = -1.7e308; ///< the run's largest thickness of 0 or more
};

/// Tolerance on millimetre values in the colouring tests.
inline constexpr double kColourTolerance = 1e-9;

/// Red, green and blue on 0–255.
using dntckRgb = std::array<double, 3>;

/// Whether a thickness (mm) is critical: thin, below the target; thick, above the target and up
/// to the limit. Negative codes are never critical.
bool dntckIsCriticalValue(double valueMm, const dntckColourRules& rules);
/// The colour scale's range (mm): thin, smallest found to target; thick, target to the limit, or
/// to the largest found when the limit lies beyond it.
void dntckScaleRange(const dntckColourRules& rules, double& low, double& high);
/// Sets `scale` up for `rules`: the hue sweep over the full colour range, else the blend from the
/// target colour to the second colour.
void dntckSetUpScale(dntklColorScale& scale, const dntckColourRules& rules);
/// The value a vertex is coloured by: the mean of the critical thicknesses of the facets using
/// it, else the target thickness (mm).
double dntckVertexValue(const dntklLibVertex& vertex, const dntckColourRules& rules);
/// The centre of the discrete band holding `value` within [low, high], or -1 outside it; with no
/// band count the value stays where it is, since there is no band to snap to.
double dntckBandCentre(double low, double high, double value, short bands);
/// The three vertex colours of `facet`, in its vertex order; a vertex the scale does not colour
/// keeps `fallback`.
std::array<dntckRgb, 3> dntckFacetColours(const dntklLibFacet& facet, const dntklColorScale& scale,
                                          const dntckColourRules& rules, const dntckRgb& fallback);
/// 0x00BBGGRR of a colour, each channel truncated.
std::int32_t dntckPackColour(const dntckRgb& colour);
/// The colour of 0x00BBGGRR.
dntckRgb dntckUnpackColour(std::int32_t colour);

/// How one facet is drawn for a body transparency: the switches and the alpha.
struct dntckDrawState {
    bool blend = false;
    bool depthTest = true;
    bool depthMask = true;
    bool cullBackFaces = false;
    double alpha = 1.0;
};
/// The draw state of a body's `transparency` (0 opaque) with the page's transparency option;
/// a transparency above 0.95 is lowered to 0.95 in place so the result never vanishes.
dntckDrawState dntckFacetDrawState(double& transparency, bool transparentDisplay);
