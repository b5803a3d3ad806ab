#include "CBandColorMap.h"

#include "platform/mfc/AfxMessageBox.h"

#include <algorithm>
#include <cmath>

namespace {

/// The standard piecewise hue function, with the hue wrapped into [0, 1].
double HueChannel(double p, double q, double hue) {
    hue -= std::floor(hue);
    if (hue < 1.0 / 6.0)
        return p + (q - p) * 6.0 * hue;
    if (hue < 0.5)
        return q;
    if (hue < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - hue) * 6.0;
    return p;
}

void HslToRgb(double hue, double saturation, double luminance, double rgb[3]) {
    if (saturation == 0) {
        rgb[0] = rgb[1] = rgb[2] = luminance;
    } else {
        const double q =
            luminance <= 0.5 ? luminance * (1 + saturation) : luminance + saturation - luminance * saturation;
        const double p = 2 * luminance - q;
        rgb[0] = HueChannel(p, q, hue + 1.0 / 3.0);
        rgb[1] = HueChannel(p, q, hue);
        rgb[2] = HueChannel(p, q, hue - 1.0 / 3.0);
    }
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::round(rgb[i] * 255.0); // halves away from zero
}

} // namespace

void CBandColorMap::SetRange(double start, double end) {
    m_start = start;
    m_end = end;
}

bool CBandColorMap::SetSpectrumParams(double hueMin, double hueMax, double saturation, double luminance) {
    m_mode = Spectrum;
    if (!(hueMin >= 0 && hueMax >= 0 && saturation >= 0 && luminance >= 0)) {
        AfxMessageBox(L"Invalid Color set for spectrum. All HSL values shall be non-negative.");
        return false;
    }
    m_params[0] = saturation;
    m_params[1] = luminance;
    m_params[2] = hueMin;
    m_params[3] = hueMax;
    m_paramsSet = true;
    return true;
}

bool CBandColorMap::SetTwoColorParams(double r, double r1, double g, double g1, double b, double b1) {
    m_mode = TwoColor;
    if (!(r >= 0 && r1 >= 0 && g >= 0 && g1 >= 0 && b >= 0 && b1 >= 0)) {
        AfxMessageBox(L"Not a valid color set for Two Color transition. All values must be non-negative.");
        return false;
    }
    const double values[6] = {r, r1, g, g1, b, b1};
    std::copy(values, values + 6, m_params);
    m_paramsSet = true;
    return true;
}

double CBandColorMap::Stepped(double x) const {
    if (m_steps <= 0)
        return x;
    if (x < m_start || x > m_end)
        return -1;
    const double width = (m_end - m_start) / m_steps;
    const double cell = width == 0 ? 0 : std::ceil((x - m_start) / width);
    return m_start + std::max(cell - 1, 0.0) * width + width / 2;
}

bool CBandColorMap::ColorOf(double x, double rgb[3], bool report) const {
    if (m_start < 0 || m_end < 0) {
        if (report)
            AfxMessageBox(L"Valid range not set yet. Please initialise by using SetRange.");
        return false;
    }
    x = Stepped(x);
    if (!(x >= m_start && x <= m_end)) {
        if (report)
            AfxMessageBox(L"Requested value not in the set range.");
        return false;
    }
    if (!m_paramsSet)
        return false;
    // A range of one value has every value at its start.
    const double t = m_end == m_start ? 0.0 : (x - m_start) / (m_end - m_start);
    if (m_mode == TwoColor) {
        for (int i = 0; i < 3; ++i)
            rgb[i] = m_params[2 * i] + t * (m_params[2 * i + 1] - m_params[2 * i]);
        return true;
    }
    const double hue = (m_params[2] + t * (m_params[3] - m_params[2])) / 255.0;
    HslToRgb(hue, m_params[0] / 255.0, m_params[1] / 255.0, rgb);
    return true;
}
