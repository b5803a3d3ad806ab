// The formatter and parser behind the host's user-unit object: turns internal values (metres,
// radians) into the text a user reads in the chosen unit and back, always in the "C" locale.
#pragma once

#include <string>
#include <string_view>

namespace kv::host {

/// Which quantity a unit measures; the numbers are the host's user-unit kinds.
enum class UnitKind { Length = 0, Angle = 1 };

/// Host length-unit codes.
namespace length_unit {
constexpr int kMillimetre = 0;
constexpr int kCentimetre = 1;
constexpr int kMetre = 2;
constexpr int kInch = 3;
constexpr int kFoot = 4;
constexpr int kFootInch = 5;
constexpr int kAngstrom = 6;
constexpr int kNanometre = 7;
constexpr int kMicrometre = 8;
constexpr int kMil = 9;
constexpr int kMicroinch = 10;
constexpr int kCount = 11;
} // namespace length_unit

/// Host angle-unit codes.
namespace angle_unit {
constexpr int kDegree = 0;
constexpr int kDegreeMinute = 1;
constexpr int kDegreeMinuteSecond = 2;
constexpr int kRadian = 3;
constexpr int kCount = 4;
} // namespace angle_unit

/// Fraction base values: how inch-based lengths are shown.
namespace fraction_base {
constexpr int kDecimal = 1;
constexpr int kFraction = 2;
} // namespace fraction_base

/// Formats and parses lengths or angles in one user unit.
///
/// Formatting: the value times the conversion factor, printed "%.*f" with the decimal places and
/// the unit's abbreviation appended on request ("12.50mm", "30.00deg"). Feet-and-inches reads
/// "1' 2.50\"", degrees-minutes "30° 15'" and degrees-minutes-seconds "30° 15' 30\"" (whole
/// minutes or seconds: decimal places do not apply to those two). Inch-based units (in, ft-in,
/// mil, µin) with the fraction base set show mixed fractions of the denominator ("1 1/2in"):
/// with round-to-fraction the value is rounded to the nearest fraction, otherwise a value that is
/// not a whole number of fractions falls back to decimals.
///
/// Parsing accepts a number alone (taken in the current unit) or followed, after optional
/// blanks, by any unit name of the same kind; feet and inches marks ("1'2\"", "3'", "2.5\""),
/// mixed fractions for lengths ("1 1/2in") and degree/minute/second marks for angles. It refuses
/// anything else: empty text, expressions ("1+2"), a comma as decimal separator, names of the
/// other kind, trailing characters, results that overflow.
class UnitText {
public:
    /// Upper bound of the decimal places: further digits carry nothing a double holds.
    static constexpr int kMaxDecimalPlaces = 16;
    /// Allowed range of the fraction denominator.
    static constexpr int kMinDenominator = 2;
    static constexpr int kMaxDenominator = 256;

    /// A unit of `kind` at millimetres or degrees, 2 decimal places, decimals, denominator 8, no
    /// round-to-fraction.
    explicit UnitText(UnitKind kind = UnitKind::Length);

    /// A unit with every option given; each option out of range keeps the default above.
    UnitText(UnitKind kind, int unitCode, int decimalPlaces, int fractionBase, int fractionDenominator,
             bool roundToFraction);

    /// Whether `unitCode` is a code of `kind`.
    static bool IsValidUnit(UnitKind kind, int unitCode);

    /// Sets the unit code; false (nothing changed) for a code outside the kind's table.
    bool SetUnit(int unitCode);
    /// Sets the decimal places; false (nothing changed) outside 0 to kMaxDecimalPlaces.
    bool SetDecimalPlaces(int decimalPlaces);
    /// Sets the fraction base; false (nothing changed) for a value other than 1 or 2.
    bool SetFractionBase(int fractionBase);
    /// Sets the fraction denominator; false (nothing changed) outside 2 to 256.
    bool SetFractionDenominator(int denominator);
    /// Rounds fraction displays to the nearest fraction when true.
    void SetRoundToFraction(bool round) { roundToFraction_ = round; }

    UnitKind Kind() const { return kind_; }
    int Unit() const { return unit_; }
    int DecimalPlaces() const { return decimalPlaces_; }
    int FractionBase() const { return fractionBase_; }
    int FractionDenominator() const { return denominator_; }
    bool RoundToFraction() const { return roundToFraction_; }

    /// The unit's abbreviation: "mm", "cm", "m", "in", "ft", "ft-in", "Å", "nm", "µm", "mil",
    /// "µin"; "deg", "deg-min", "deg-min-sec", "rad".
    const wchar_t* UnitName() const;
    /// Internal value × factor = user value (mm: 1000; ft-in counts in inches; deg-min and
    /// deg-min-sec in degrees).
    double ConversionFactor() const;
    /// True for the metric length units (mm, cm, m, Å, nm, µm).
    bool IsMetric() const;
    /// True for the inch-based length units (in, ft, ft-in, mil, µin).
    bool IsInchBased() const;

    /// The text of `valueInBaseUnits` (metres or radians); the abbreviation is appended when
    /// `withUnit`. Feet-inches and degree-minute(-second) texts always carry their marks. A value
    /// that is not finite gives an empty text.
    std::wstring Format(double valueInBaseUnits, bool withUnit = true) const;

    /// Reads `text` into `*valueInBaseUnits`; false, with the output untouched, for a text it
    /// refuses or a null output.
    bool Parse(std::wstring_view text, double* valueInBaseUnits) const;

private:
    UnitKind kind_;
    int unit_;
    int decimalPlaces_ = 2;
    int fractionBase_ = fraction_base::kDecimal;
    int denominator_ = 8;
    bool roundToFraction_ = false;
};

} // namespace kv::host
