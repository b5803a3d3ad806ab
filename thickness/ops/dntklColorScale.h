// Maps a value of a range to a colour, along a hue sweep or between two RGB colours (0..255).
#pragma once

#include <vector>

/// The library's colour logic for result displays and legends.
class dntklColorScale {
public:
    void SetRange(double minimum, double maximum);
    void GetRange(double& minimum, double& maximum) const;
    /// Hue mode only, and only when every value is above -1e-5.
    void SetHslColors(double firstHue, double secondHue, double saturation, double lightness);
    /// RGB mode only; must come before the first mapping in that mode.
    void SetRgbColors(double red1, double green1, double blue1, double red2, double green2, double blue2);
    /// 1 with the colour written; 0 and nothing written outside the range or for an invalid range.
    int MapValue(double value, double& red, double& green, double& blue) const;

    /// 0 hue mode, 1 RGB mode.
    int Mode = 0;
    /// Direction of the scale.
    int Reversed = 0;

private:
    std::vector<double> m_colors = std::vector<double>(4, 0.0);
    double m_minimum = 0.0;
    double m_maximum = 0.0;
};

/// Hue, saturation and lightness on 0..1 to whole red, green and blue on 0..255.
void HslToRgb(double h, double s, double l, double& red, double& green, double& blue);
/// Red, green and blue on 0..1 to hue, saturation and lightness on 0..1.
void RgbToHsl(double r, double g, double b, double& h, double& s, double& l);
