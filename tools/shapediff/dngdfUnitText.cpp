/*
 * Turns measures into text through one length unit and one angle unit, both made on the host and
 * set up from the application's unit options in the constructor.
 */
#include "tools/shapediff/dngdfUnitText.h"

#include "tools/shapediff/CAddInApp.h"

#include <cmath>

dngdfUnitText::dngdfUnitText(int decimals) {
    IKelvane* host = m_pTheApp ? m_pTheApp->GetKVptr() : nullptr;
    // Both units are made even without an application, because the text methods use them with no
    // null test.
    m_length = std::make_unique<dnKvLengthUnit>(host);
    m_angle = std::make_unique<dnKvAngleUnit>(host);
    if (!m_pTheApp)
        return;
    if (dnLengthUnitOpt* options = m_pTheApp->GetLengthUnitOpt()) {
        // Written through the pointer before the options are applied; a negative count keeps the
        // digits already there.
        if (decimals >= 0)
            options->significantDigits = static_cast<short>(decimals);
        m_length->ApplyLengthOptions(*options);
    }
    if (dnAngleUnitOpt* options = m_pTheApp->GetAngleUnitOpt()) {
        if (decimals >= 0)
            options->significantDigits = static_cast<short>(decimals);
        m_angle->ApplyAngleOptions(*options);
    }
}

CString dngdfUnitText::Length(double metres) const {
    return m_length->ValueToText(metres, 1, 0);
}

CString dngdfUnitText::Angle(double radians) const {
    return m_angle->ValueToText(radians, 1, 0);
}

CString dngdfUnitText::Power(double value, int power) {
    return m_length->FormatPower(value, power);
}

CString dngdfUnitText::Point(double x, double y, double z) const {
    return m_length->PointToText(x, y, z);
}

// For example, -0.00003 becomes "0.0000", while -0.00012 keeps its sign and gives "-0.0001".
CString gdfFixed4(double value) {
    // Below half the last digit the value prints as zero, and a zero keeps no sign.
    if (std::abs(value) < 0.00005)
        value = 0.0;
    CString text;
    text.Format(L"%.4f", value);
    return text;
}
