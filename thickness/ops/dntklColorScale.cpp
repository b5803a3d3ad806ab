/*
 * Turns a value into a colour by its place between a minimum and a maximum, and converts between
 * HSL and RGB. Mode decides which setter has an effect and how MapValue reads m_colors, so it has
 * to be chosen before the colours are set. In hue mode MapValue interpolates the hue and passes it
 * to HslToRgb, which builds the channels with Channel and rounds them with ToByte. In RGB mode it
 * interpolates the stored components and leaves them unrounded.
 */
#include "thickness/ops/dntklColorScale.h"

#include "thickness/model/dntklTolerances.h"

#include <algorithm>
#include <cmath>

namespace {

// The hue arrives shifted by up to a third either way, so for hues on 0..1 a single wrap brings c
// back into range.
double Channel(double p, double q, double c) {
    if (c < -dntklColorTolerance)
        c += 1.0;
    if (c > 1.00001)
        c -= 1.0;
    if (6.0 * c < 0.99999)
        return p + (q - p) * 6.0 * c;
    if (2.0 * c < 0.99999)
        return q;
    if (3.0 * c < 1.99999)
        return p + (q - p) * (2.0 / 3.0 - c) * 6.0;
    return p;
}

// Rounds halves away from zero: 0.5 gives 127.5, whose remainder is not below 0.49999, so the
// answer is 128.
double ToByte(double unit) {
    const double x = unit * 255.0;
    const double n = std::trunc(x);
    if (std::fabs(x - n) < 0.49999)
        return n;
    return x > dntklColorTolerance ? n + 1.0 : n - 1.0;
}

} // namespace

void dntklColorScale::SetRange(double minimum, double maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void dntklColorScale::GetRange(double& minimum, double& maximum) const {
    minimum = m_minimum;
    maximum = m_maximum;
}

void dntklColorScale::SetHslColors(double firstHue, double secondHue, double saturation, double lightness) {
    if (Mode != 0)
        return;
    // As a negated test this turns away NaN too, which fails every comparison.
    if (!(firstHue > -dntklColorTolerance && secondHue > -dntklColorTolerance &&
          saturation > -dntklColorTolerance && lightness > -dntklColorTolerance))
        return;
    m_colors.assign({saturation, lightness, firstHue, secondHue});
}

void dntklColorScale::SetRgbColors(double red1, double green1, double blue1, double red2, double green2,
                                   double blue2) {
    if (Mode != 1)
        return;
    const double values[6] = {red1, green1, blue1, red2, green2, blue2};
    if (std::all_of(std::begin(values), std::end(values), [](double v) { return v <= -dntklColorTolerance; }))
        return;
    // Stored in pairs by channel, so that MapValue finds channel c at 2c and 2c + 1.
    m_colors.assign({red1, red2, green1, green2, blue1, blue2});
}

int dntklColorScale::MapValue(double value, double& red, double& green, double& blue) const {
    if (m_minimum > m_maximum + dntklLengthTolerance)
        return 0;
    if (value < m_minimum - dntklLengthTolerance || value > m_maximum + dntklLengthTolerance)
        return 0;
    double lo = m_minimum, hi = m_maximum;
    // A range without width would divide by zero below. Widened on both sides, it gives a value
    // equal to both ends the fraction 0.5.
    if (hi - dntklLengthTolerance < lo && lo < hi + dntklLengthTolerance) {
        lo = m_minimum - dntklLengthTolerance;
        hi = m_maximum + dntklLengthTolerance;
    }
    const double fraction = (value - lo) / (hi - lo);
    if (Mode == 0) {
        // The stored values are on 0..255. With hues 0 and 170, Reversed 1 and fraction 0.25, the
        // hue is 42.5, or 1/6 after the division: yellow.
        const double first = m_colors[2], second = m_colors[3];
        const double hue =
            Reversed == 1 ? first + (second - first) * fraction : second - (second - first) * fraction;
        HslToRgb(hue / 255.0, m_colors[0] / 255.0, m_colors[1] / 255.0, red, green, blue);
        return 1;
    }
    // RGB mode without its six colours yet has nothing to map with.
    if (m_colors.size() != 6)
        return 0;
    double* out[3] = {&red, &green, &blue};
    for (int c = 0; c < 3; ++c) {
        const double c1 = m_colors[2 * c], c2 = m_colors[2 * c + 1];
        *out[c] = Reversed == 0 ? c1 + (c2 - c1) * fraction : c2 - (c2 - c1) * fraction;
    }
    return 1;
}

void HslToRgb(double h, double s, double l, double& red, double& green, double& blue) {
    double r = l, g = l, b = l;
    if (s != 0.0) {
        // p and q lie evenly about l. With l 0.5 and s 1 they are 0 and 1, and hue 0 gives 255, 0,
        // 0.
        const double q = l < 0.50001 ? l * (1.0 + s) : l + s - l * s;
        const double p = 2.0 * l - q;
        r = Channel(p, q, h + 1.0 / 3.0);
        g = Channel(p, q, h);
        b = Channel(p, q, h - 1.0 / 3.0);
    }
    red = ToByte(r);
    green = ToByte(g);
    blue = ToByte(b);
}

void RgbToHsl(double r, double g, double b, double& h, double& s, double& l) {
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    l = (max + min) / 2.0;
    // Grey has no hue, and leaving here keeps max - min from being a zero divisor below.
    if (max == min) {
        h = s = 0.0;
        return;
    }
    s = l < 0.49999 ? (max - min) / (max + min) : (max - min) / (2.0 - max - min);
    // The largest channel picks the third of the circle. For 1, 0, 0.5 this gives -0.5, then
    // -0.083 after the division, which wraps to 0.917.
    if (r == max)
        h = (g - b) / (max - min);
    else if (g == max)
        h = 2.0 + (b - r) / (max - min);
    else
        h = 4.0 + (r - g) / (max - min);
    h /= 6.0;
    if (h < -dntklColorTolerance)
        h += 1.0;
}
