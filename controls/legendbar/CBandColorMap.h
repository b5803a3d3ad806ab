// The value-to-colour map of the colour band: a hue spectrum or a gradient between two colours
// over a value range, continuous or in steps.
#pragma once

#include "platform/base/WinTypes.h"

class CBandColorMap {
public:
    enum Mode { Spectrum = 0, TwoColor = 1 };

    /// The range; a negative end means "not set".
    void SetRange(double start, double end);
    double RangeStart() const { return m_start; }
    double RangeEnd() const { return m_end; }
    void SetSteps(int steps) { m_steps = steps; }
    int Steps() const { return m_steps; }
    Mode GetMode() const { return m_mode; }

    /// Spectrum mode; the parameters are kept only when Hmin, Hmax, Satmin and Lummin are all 0
    /// or more, otherwise the user is told and the old ones stay. False when refused.
    bool SetSpectrumParams(double hueMin, double hueMax, double saturation, double luminance);
    /// Two-colour mode; kept only when all six are 0 or more (0 to 255 each).
    bool SetTwoColorParams(double r, double r1, double g, double g1, double b, double b1);

    /// The colour channels (0 to 255) of value `x`, after stepping. False when the range is not
    /// set, the value lies outside it or no parameters were given yet; with `report` the user is
    /// told why (painting never reports).
    bool ColorOf(double x, double rgb[3], bool report) const;
    /// The middle of the step `x` falls in (a step boundary belongs to the lower step); -1 outside
    /// the range.
    double Stepped(double x) const;

private:
    double m_params[6] = {0, 0, 0, 0, 0, 0};
    bool m_paramsSet = false;
    double m_start = -1;
    double m_end = -1;
    int m_steps = 0;
    Mode m_mode = Spectrum;
};
