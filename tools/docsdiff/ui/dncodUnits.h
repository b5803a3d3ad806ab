// The derived units of Compare Documents (value per length, mass, density): the one table of
// their factors and labels by the length unit's code, and the unit objects that format them.
#pragma once

#include "framework/controls/dnUnits.h"

/// Ids of the mass and density labels in the tool's resource library.
enum dncodUnitLabelId : int {
    kMassLabelGrams = 1638,
    kMassLabelKilograms = 1639,
    kMassLabelPounds = 1640,
    kMassLabelMicroUnits = 1641,
    kDensityLabelFirst = 1642,
};

/// One row of the table: what a length unit code means for the derived units.
struct dncodUnitRow {
    double lengthFactor; ///< metres per length unit
    int massLabel;       ///< string id
    int densityLabel;    ///< string id
};

/// The row of length unit `code` (0 to 10); any other code (-1: no unit object) gives the
/// fallback row (millimetre factor, kilograms, density label 1642).
const dncodUnitRow& dncodUnitRowOf(int code);

/// The mass and density labels of `code`, from the tool's resource library.
CString dncodMassLabel(int code);
CString dncodDensityLabel(int code);

/// Values per length (per metre); the plain value-to-text gives nothing.
class dnKvPerLengthUnit : public dnKvLengthUnit {
public:
    using dnKvLengthUnit::dnKvLengthUnit;
    CString ValueToText(double value, int flag1, int flag2) const override;
    /// value × length factor with 4 decimals, a blank, `label`.
    CString FormatPerLength(double value, const CString& label) const;
};

/// Densities (kilograms per cubic metre): mass unit per cubed length unit.
class dnKvDensityUnit : public dnKvMassUnit {
public:
    using dnKvMassUnit::dnKvMassUnit;
    /// value × mass factor / (conversion factor)³ as "%0.4g", a blank, `label`.
    CString FormatDensity(double value, const CString& label) const;
};
