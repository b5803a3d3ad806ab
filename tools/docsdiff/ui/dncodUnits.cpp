#include "tools/docsdiff/ui/dncodUnits.h"

#include "framework/app/dnResLoader.h"

namespace {

// Pounds per kilogram of the avoirdupois pound (1 lb = 0.45359237 kg exactly), so that masses
// and densities in pounds read what a scale shows.
constexpr double kPoundsPerKilogram = 1.0 / 0.45359237;
constexpr int kMassDecimalsWithoutUnit = 3;

constexpr dncodUnitRow kRows[] = {
    {0.001, 1000.0, kMassLabelGrams, 1642},                // 0 mm
    {0.01, 1000.0, kMassLabelGrams, 1643},                 // 1 cm
    {1.0, 1.0, kMassLabelKilograms, 1644},                 // 2 m
    {0.0254, kPoundsPerKilogram, kMassLabelPounds, 1645},  // 3 in
    {0.3048, kPoundsPerKilogram, kMassLabelPounds, 1646},  // 4 ft
    {0.0254, kPoundsPerKilogram, kMassLabelPounds, 1645},  // 5 ft and in
    {1e-10, 1000000.0, kMassLabelMicroUnits, 1647},        // 6 angstrom
    {1e-9, 1000000.0, kMassLabelMicroUnits, 1648},         // 7 nm
    {1e-6, 1000000.0, kMassLabelMicroUnits, 1649},         // 8 micron
    {2.54e-5, kPoundsPerKilogram, kMassLabelPounds, 1650}, // 9 mil
    {2.54e-8, kPoundsPerKilogram, kMassLabelPounds, 1651}, // 10 microinch
};
constexpr dncodUnitRow kFallbackRow = {0.001, 1.0, kMassLabelKilograms, kDensityLabelFirst};

CString LoadLabel(int id) {
    const dnResLoader scope;
    return dnLoadToolText(static_cast<UINT>(id));
}

} // namespace

const dncodUnitRow& dncodUnitRowOf(int code) {
    if (code < 0 || code >= static_cast<int>(std::size(kRows)))
        return kFallbackRow;
    return kRows[code];
}

CString dncodMassLabel(int code) {
    return LoadLabel(dncodUnitRowOf(code).massLabel);
}

CString dncodDensityLabel(int code) {
    return LoadLabel(dncodUnitRowOf(code).densityLabel);
}

CString dnKvPerLengthUnit::ValueToText(double, int, int) const {
    return CString();
}

CString dnKvPerLengthUnit::FormatPerLength(double value, const CString& label) const {
    CString text;
    text.Format(L"%.*f %s", 4, value * dncodUnitRowOf(GetUnitType()).lengthFactor, label);
    return text;
}

CString dnKvMassUnit::ValueToText(double, int, int) const {
    return CString();
}

CString dnKvMassUnit::FormatMass(double value, const CString& label) const {
    int places = GetDecimalPlaces();
    if (places < 0)
        places = kMassDecimalsWithoutUnit;
    CString format;
    format.Format(L"%%0.%df", places);
    CString number;
    number.Format(format, value * dncodUnitRowOf(GetUnitType()).massFactor);
    return number + L" " + label;
}

CString dnKvDensityUnit::FormatDensity(double value, const CString& label) const {
    const dncodUnitRow& row = dncodUnitRowOf(GetUnitType());
    double factor = GetConversionFactor();
    // Without a unit object the factor reads -1, which would flip the sign: the table's
    // length unit stands in.
    if (factor <= 0.0)
        factor = 1.0 / row.lengthFactor;
    CString text;
    text.Format(L"%0.4g %s", value * row.massFactor / (factor * factor * factor), label);
    return text;
}
