// Measures as the Compare Geometry report, face details and result tree show them: lengths,
// areas, volumes, angles and points in the user's units from the tool's common settings.
#pragma once

#include "framework/controls/dnUnits.h"

#include <memory>

/// A length unit and an angle unit on the host's unit objects, set up from the application's
/// unit options. Every text is empty when the host gives no unit object (or without the
/// application).
class dngdfUnitText {
public:
    /// `decimals` >= 0 replaces the significant digits of both options (the report's tolerance
    /// and option rows show 8).
    explicit dngdfUnitText(int decimals = -1);

    CString Length(double metres) const;
    CString Angle(double radians) const;
    /// "<value in the length unit to `power`>^<power>": areas 2, volumes 3.
    CString Power(double value, int power);
    CString Point(double x, double y, double z) const;

private:
    std::unique_ptr<dnKvLengthUnit> m_length;
    std::unique_ptr<dnKvAngleUnit> m_angle;
};

/// A direction component or parameter with four decimals; a value that rounds to zero is written
/// "0.0000", never "-0.0000".
CString gdfFixed4(double value);
