/*
 * Turns a length unit code into a factor and label ids through one fixed table, and formats
 * per-length and density values with them. The label functions look up the row and then load its
 * text. The two format methods ask their unit object for its code, scale the value and append the
 * label the caller passes in.
 */
#include "tools/docsdiff/ui/dncodUnits.h"

#include "framework/app/dnResLoader.h"

namespace {

// The position in the array is the unit code, so the rows must stay in this order; code 5 repeats
// the row of code 3.
constexpr dncodUnitRow kRows[] = {
    {0.001, kMassLabelGrams, 1642},      // 0 mm
    {0.01, kMassLabelGrams, 1643},       // 1 cm
    {1.0, kMassLabelKilograms, 1644},    // 2 m
    {0.0254, kMassLabelPounds, 1645},    // 3 in
    {0.3048, kMassLabelPounds, 1646},    // 4 ft
    {0.0254, kMassLabelPounds, 1645},    // 5 ft and in
    {1e-10, kMassLabelMicroUnits, 1647}, // 6 angstrom
    {1e-9, kMassLabelMicroUnits, 1648},  // 7 nm
    {1e-6, kMassLabelMicroUnits, 1649},  // 8 micron
    {2.54e-5, kMassLabelPounds, 1650},   // 9 mil
    {2.54e-8, kMassLabelPounds, 1651},   // 10 microinch
};
constexpr dncodUnitRow kFallbackRow = {0.001, kMassLabelKilograms, kDensityLabelFirst};

CString LoadLabel(int id) {
    // Lives until the result has been built, so it covers the whole load.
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
    // For inches (code 3) a value of 2 becomes 2 × 0.0254 and reads 0.0508.
    text.Format(L"%.*f %s", 4, value * dncodUnitRowOf(GetUnitType()).lengthFactor, label);
    return text;
}

CString dnKvDensityUnit::FormatDensity(double value, const CString& label) const {
    const dncodUnitRow& row = dncodUnitRowOf(GetUnitType());
    double factor = GetConversionFactor();
    // Without a unit object the factor reads -1, which would flip the sign: the table's
    // length unit stands in.
    if (factor <= 0.0)
        factor = 1.0 / row.lengthFactor;
    CString text;
    // The factor counts length units per metre, so its cube counts them per cubic metre: in
    // millimetres 1000 kg/m³ is divided by 1e9, apart from the mass factor.
    text.Format(L"%0.4g %s",
                value * dnKvMassUnit::MassFactor(dnKvMassUnit::MassUnitIndex(GetUnitType())) /
                    (factor * factor * factor),
                label);
    return text;
}
