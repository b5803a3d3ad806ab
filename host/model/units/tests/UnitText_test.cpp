/*
 * Pins the number-to-text and text-to-number behaviour of UnitText with tables of cases: each test
 * builds an object per row, runs it and compares with an expectation written out by hand. The
 * formatting tests turn a user value into metres or radians first, and the parsing tests start
 * from text and check the internal value that comes out. The last test joins both directions by
 * feeding formatted text back to the parser of the same object. No state is shared between tests,
 * so they can run in any order.
 */
#include "host/model/units/UnitText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kv::host {
namespace {

using namespace length_unit;
using namespace angle_unit;

// Expected inch values are built from this constant rather than from the class's own factor, so a
// wrong table entry cannot cancel itself out in those cases.
constexpr double kMetresPerInch = 0.0254;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Values that went through one multiplication and one division agree to a few units in the last
// place; this relative tolerance covers that and nothing a display would show.
void ExpectNear(double expected, double actual, const std::wstring& context) {
    // Below 1 the bound is an absolute 1e-12; above 1 it grows with the value, so the factor
    // 39370078.74 may differ by about 3.9e-5.
    EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << context;
}

// The quotes make empty texts and leading or trailing blanks visible in a failure message.
std::wstring Show(const std::wstring& text) {
    return L"\"" + text + L"\"";
}

// An internal value from a value in the given unit.
double Base(UnitKind kind, int unit, double userValue) {
    // Divides by the factor that Format later multiplies with, so the user value returns up to
    // rounding error whatever the factor is. Tests using this helper therefore check the text
    // only; the factors themselves are checked against literals in the next test.
    return userValue / UnitText(kind, unit, 2, 1, 8, false).ConversionFactor();
}

// Has one row for each of the 11 length codes and 4 angle codes. A new code needs a row here,
// since the table is not generated from kCount.
TEST(UnitText, NamesFactorsAndUnitSystems) {
    struct Case {
        UnitKind kind;
        int unit;
        const wchar_t* name;
        double factor;
        // Angles expect false in both flags, so neither flag can be replaced by the negation of
        // the other.
        bool metric;
        bool inchBased;
    };
    const Case cases[] = {
        {UnitKind::Length, kMillimetre, L"mm", 1000.0, true, false},
        {UnitKind::Length, kCentimetre, L"cm", 100.0, true, false},
        {UnitKind::Length, kMetre, L"m", 1.0, true, false},
        {UnitKind::Length, kInch, L"in", 39.370078740157481, false, true},
        {UnitKind::Length, kFoot, L"ft", 3.2808398950131235, false, true},
        {UnitKind::Length, kFootInch, L"ft-in", 39.370078740157481, false, true},
        {UnitKind::Length, kAngstrom, L"\u00C5", 1e10, true, false},
        {UnitKind::Length, kNanometre, L"nm", 1e9, true, false},
        {UnitKind::Length, kMicrometre, L"\u00B5m", 1e6, true, false},
        {UnitKind::Length, kMil, L"mil", 39370.078740157481, false, true},
        {UnitKind::Length, kMicroinch, L"\u00B5in", 39370078.740157481, false, true},
        {UnitKind::Angle, kDegree, L"deg", 57.295779513082323, false, false},
        {UnitKind::Angle, kDegreeMinute, L"deg-min", 57.295779513082323, false, false},
        {UnitKind::Angle, kDegreeMinuteSecond, L"deg-min-sec", 57.295779513082323, false, false},
        {UnitKind::Angle, kRadian, L"rad", 1.0, false, false},
    };
    for (const Case& c : cases) {
        const UnitText unit(c.kind, c.unit, 2, 1, 8, false);
        // Compares the characters; EXPECT_EQ on two wchar_t pointers would compare addresses.
        EXPECT_STREQ(c.name, unit.UnitName());
        ExpectNear(c.factor, unit.ConversionFactor(), c.name);
        EXPECT_EQ(c.metric, unit.IsMetric()) << c.name;
        EXPECT_EQ(c.inchBased, unit.IsInchBased()) << c.name;
    }
}

TEST(UnitText, StartsAtMillimetresOrDegreesWithTwoPlacesAndKeepsDefaultsForBadOptions) {
    const UnitText length(UnitKind::Length);
    EXPECT_EQ(kMillimetre, length.Unit());
    EXPECT_EQ(2, length.DecimalPlaces());
    EXPECT_EQ(fraction_base::kDecimal, length.FractionBase());
    EXPECT_EQ(8, length.FractionDenominator());
    EXPECT_FALSE(length.RoundToFraction());
    EXPECT_EQ(kDegree, UnitText(UnitKind::Angle).Unit());

    // Each option but the last is just outside its range: 4 is the angle kCount, places start at
    // 0, the bases are 1 and 2, and denominators start at 2. The constructor ignores the setters'
    // false results, so the defaults set beforehand remain.
    const UnitText bad(UnitKind::Angle, 4, -1, 3, 1, true);
    EXPECT_EQ(kDegree, bad.Unit());
    EXPECT_EQ(2, bad.DecimalPlaces());
    EXPECT_EQ(fraction_base::kDecimal, bad.FractionBase());
    EXPECT_EQ(8, bad.FractionDenominator());
}

TEST(UnitText, SettersRefuseValuesOutOfRangeAndChangeNothing) {
    // The starting options differ from the defaults, so a setter that fell back to a default
    // instead of leaving the value alone would be noticed.
    UnitText length(UnitKind::Length, kInch, 3, fraction_base::kFraction, 16, false);
    UnitText angle(UnitKind::Angle, kRadian, 3, 1, 8, false);
    EXPECT_FALSE(length.SetUnit(-1));
    // kCount must be qualified, because both unit namespaces are imported and each defines it. It
    // is the first code past the table.
    EXPECT_FALSE(length.SetUnit(length_unit::kCount));
    // The value 4 is a valid length code (feet) but no angle code, so the check has to depend on
    // the kind.
    EXPECT_FALSE(angle.SetUnit(angle_unit::kCount));
    EXPECT_FALSE(length.SetDecimalPlaces(-1));
    EXPECT_FALSE(length.SetDecimalPlaces(UnitText::kMaxDecimalPlaces + 1));
    EXPECT_FALSE(length.SetFractionBase(0));
    EXPECT_FALSE(length.SetFractionBase(3));
    EXPECT_FALSE(length.SetFractionDenominator(1));
    EXPECT_FALSE(length.SetFractionDenominator(257));
    EXPECT_EQ(kInch, length.Unit());
    EXPECT_EQ(kRadian, angle.Unit());
    EXPECT_EQ(3, length.DecimalPlaces());
    EXPECT_EQ(fraction_base::kFraction, length.FractionBase());
    EXPECT_EQ(16, length.FractionDenominator());

    // The accepted values lie on the limits: the last length code, zero places and the largest
    // denominator.
    EXPECT_TRUE(length.SetUnit(kMicroinch));
    EXPECT_TRUE(length.SetDecimalPlaces(0));
    EXPECT_TRUE(length.SetFractionDenominator(256));
    // The fraction base is still in force, so 3 units are 768 steps of 1/256. That leaves no
    // remainder, and the whole number is printed without a fraction or decimals.
    EXPECT_EQ(L"3\u00B5in", length.Format(Base(UnitKind::Length, kMicroinch, 3.0)));
}

TEST(UnitText, FormatsDecimalsInEachLengthUnit) {
    struct Case {
        int unit;
        int decimals;
        double userValue;
        bool withUnit;
        const wchar_t* expected;
    };
    // The expected texts also fix that the point is the only separator: 1234567.891 gets no
    // grouping of thousands.
    const Case cases[] = {
        {kMillimetre, 2, 12.5, true, L"12.50mm"},
        {kMillimetre, 2, 12.5, false, L"12.50"},
        {kMillimetre, 0, 12.6, true, L"13mm"},
        {kMillimetre, 8, 1.23456789, true, L"1.23456789mm"},
        {kMillimetre, 2, -12.5, true, L"-12.50mm"},
        {kMillimetre, 2, -0.001, true, L"0.00mm"}, // no sign on a value that reads zero
        {kMillimetre, 2, 0.0, true, L"0.00mm"},
        {kCentimetre, 3, 1.25, true, L"1.250cm"},
        {kMetre, 1, 2.24, true, L"2.2m"},
        {kMetre, 2, 1234567.891, true, L"1234567.89m"},
        {kInch, 2, 1.5, true, L"1.50in"},
        {kFoot, 4, 0.25, true, L"0.2500ft"},
        {kAngstrom, 0, 5.0, true, L"5\u00C5"},
        {kNanometre, 1, 7.5, true, L"7.5nm"},
        {kMicrometre, 2, 3.14159, true, L"3.14\u00B5m"},
        {kMil, 3, 2.5, true, L"2.500mil"},
        {kMicroinch, 0, 40.0, true, L"40\u00B5in"},
    };
    for (const Case& c : cases) {
        const UnitText unit(UnitKind::Length, c.unit, c.decimals, fraction_base::kDecimal, 8, false);
        EXPECT_EQ(c.expected, unit.Format(Base(UnitKind::Length, c.unit, c.userValue), c.withUnit))
            << c.unit << " " << c.userValue;
    }
}

TEST(UnitText, FormatsFeetAndInchesWithCarryIntoFeet) {
    struct Case {
        int decimals;
        // The total length in inches, not the part left over after the feet.
        double inches;
        const wchar_t* expected;
    };
    // Rounding comes before the split: 11.999 at two places is 1200 hundredths, exactly one foot,
    // so it reads 1' 0.00" and never 0' 12.00". For -30 at zero places, 30 steps give 2 feet and 6
    // inches with a single sign in front. -0.001 rounds to 0 steps and loses its sign.
    const Case cases[] = {
        {2, 14.5, L"1' 2.50\""}, {2, 6.0, L"0' 6.00\""},   {2, 11.999, L"1' 0.00\""},
        {0, -30.0, L"-2' 6\""},  {3, 24.0, L"2' 0.000\""}, {2, -0.001, L"0' 0.00\""},
    };
    for (const Case& c : cases) {
        const UnitText unit(UnitKind::Length, kFootInch, c.decimals, fraction_base::kDecimal, 8, false);
        const double value = c.inches * kMetresPerInch;
        EXPECT_EQ(c.expected, unit.Format(value)) << c.inches;
        // The marks belong to the text itself, so leaving out the unit changes nothing.
        EXPECT_EQ(c.expected, unit.Format(value, false)) << c.inches;
    }
}

TEST(UnitText, FormatsAnglesInEachUnit) {
    struct Case {
        int unit;
        int decimals;
        double degrees;
        bool withUnit;
        const wchar_t* expected;
    };
    // The minute and second rows carry upwards like feet and inches: 29.9999 degrees is 1799.994
    // minutes, rounds to 1800 and reads 30° 0'. Likewise 59.99999 degrees rounds to 216000
    // seconds, which is 60° 0' 0". These rows pass two decimal places, which must leave no trace
    // in the text.
    const Case cases[] = {
        {kDegree, 2, 30.0, true, L"30.00deg"},
        {kDegree, 2, 30.0, false, L"30.00"},
        {kDegree, 0, -45.0, true, L"-45deg"},
        {kRadian, 3, 30.0, true, L"0.524rad"},
        {kRadian, 2, 180.0, true, L"3.14rad"},
        {kDegreeMinute, 2, 30.25, true, L"30\u00B0 15'"},
        {kDegreeMinute, 2, 30.25, false, L"30\u00B0 15'"},
        {kDegreeMinute, 2, 29.9999, true, L"30\u00B0 0'"},
        {kDegreeMinute, 2, -0.001, true, L"0\u00B0 0'"},
        {kDegreeMinuteSecond, 2, 30.0 + 15.0 / 60 + 30.0 / 3600, true, L"30\u00B0 15' 30\""},
        {kDegreeMinuteSecond, 2, -10.5, true, L"-10\u00B0 30' 0\""},
        {kDegreeMinuteSecond, 2, 59.99999, true, L"60\u00B0 0' 0\""},
    };
    for (const Case& c : cases) {
        const UnitText unit(UnitKind::Angle, c.unit, c.decimals, fraction_base::kDecimal, 8, false);
        EXPECT_EQ(c.expected, unit.Format(c.degrees * kRadiansPerDegree, c.withUnit))
            << c.unit << " " << c.degrees;
    }
}

// One row for CheckFractions; the rounding option is not part of it but is given once for a whole
// table.
struct FractionCase {
    int unit;
    int fractionBase;
    int denominator;
    double userValue;
    const wchar_t* expected;
};

// Takes a pointer range so that tables of different lengths can share it. Decimal places are fixed
// at 2, which is what the expected texts show whenever a value falls back to decimals.
void CheckFractions(const FractionCase* begin, const FractionCase* end, bool round) {
    for (const FractionCase* c = begin; c != end; ++c) {
        const UnitText unit(UnitKind::Length, c->unit, 2, c->fractionBase, c->denominator, round);
        EXPECT_EQ(c->expected, unit.Format(Base(UnitKind::Length, c->unit, c->userValue)))
            << c->unit << " " << c->userValue << " round " << round;
    }
}

TEST(UnitText, FormatsInchBasedUnitsAsReducedMixedFractions) {
    // In inches, 1.5 with denominator 8 is 12 steps: one whole and 4/8, reduced to 1 1/2. In feet
    // and inches, 14.5 is 116 steps at 96 per foot, which leaves 20 steps or 2 1/2 inches. The
    // denominator need not be a power of two, as 3/10 shows.
    const FractionCase cases[] = {
        {kInch, fraction_base::kFraction, 8, 1.5, L"1 1/2in"},
        {kInch, fraction_base::kFraction, 8, 0.375, L"3/8in"},
        {kInch, fraction_base::kFraction, 8, 2.0, L"2in"},
        {kInch, fraction_base::kFraction, 8, 0.0, L"0in"},
        {kInch, fraction_base::kFraction, 16, -1.25, L"-1 1/4in"},
        {kInch, fraction_base::kFraction, 10, 0.3, L"3/10in"},
        {kFootInch, fraction_base::kFraction, 8, 14.5, L"1' 2 1/2\""},
        {kFootInch, fraction_base::kFraction, 8, 36.0, L"3' 0\""},
        {kMil, fraction_base::kFraction, 4, 2.5, L"2 1/2mil"},
        {kMicroinch, fraction_base::kFraction, 2, 0.5, L"1/2\u00B5in"},
        // Decimals when the fraction base asks for them or the unit takes no fractions.
        {kInch, fraction_base::kDecimal, 8, 1.5, L"1.50in"},
        {kFoot, fraction_base::kFraction, 8, 1.5, L"1.50ft"},
        {kMillimetre, fraction_base::kFraction, 8, 1.5, L"1.50mm"},
    };
    // Rounding is off, so the fraction rows work only because each value is a whole number of
    // steps, within the formatter's small tolerance for conversion error.
    CheckFractions(std::begin(cases), std::end(cases), false);
}

TEST(UnitText, RoundOffChoosesNearestFractionOtherwiseDecimalsShowWhatIsNoFraction) {
    // 1.3 inches is 10.4 eighths and 1.97 is 7.88 quarters. Neither is a whole count, so the
    // decimals appear instead of a fraction that would misstate the value.
    const FractionCase withoutRounding[] = {
        {kInch, fraction_base::kFraction, 8, 1.3, L"1.30in"},
        {kFootInch, fraction_base::kFraction, 8, 14.3, L"1' 2.30\""},
        {kInch, fraction_base::kFraction, 4, 1.97, L"1.97in"},
    };
    CheckFractions(std::begin(withoutRounding), std::end(withoutRounding), false);

    // The same values now snap to a step: 10.4 becomes 10 eighths, or 1 1/4, and 7.88 becomes 8
    // quarters, or 2. 23.99 inches is 383.84 sixteenths, rounds to 384 and carries into 2' 0".
    // -0.01 rounds to no steps, so no sign is shown. 129/256 is already in lowest terms at the
    // largest denominator.
    const FractionCase withRounding[] = {
        {kInch, fraction_base::kFraction, 8, 1.3, L"1 1/4in"},
        {kFootInch, fraction_base::kFraction, 8, 14.3, L"1' 2 1/4\""},
        {kInch, fraction_base::kFraction, 4, 1.97, L"2in"},
        {kFootInch, fraction_base::kFraction, 16, 23.99, L"2' 0\""},
        {kInch, fraction_base::kFraction, 8, -0.01, L"0in"},
        {kInch, fraction_base::kFraction, 256, 0.5 + 1.0 / 256, L"129/256in"},
        // Rounding to fractions leaves decimal displays alone.
        {kInch, fraction_base::kDecimal, 8, 1.3, L"1.30in"},
    };
    CheckFractions(std::begin(withRounding), std::end(withRounding), true);
}

TEST(UnitText, FormatsNothingForValuesThatAreNotFinite) {
    const UnitText unit(UnitKind::Length);
    // The text is completely empty: the unit name is missing too, although it is requested by
    // default.
    EXPECT_EQ(L"", unit.Format(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(L"", unit.Format(std::numeric_limits<double>::infinity()));
}

TEST(UnitText, ParsesNumbersUnitNamesFeetInchesAndFractions) {
    struct Case {
        // The object's current unit, which matters only for texts that name no unit or mark of
        // their own.
        int unit;
        const wchar_t* text;
        double metres;
    };
    // The sign is read first and applied to the whole sum, so -1' 6" is -(12 + 6) = -18 inches,
    // not -6. 1' 2 1/2" adds 12 + 2 + 0.5. A number followed by ft-in counts in inches, hence 1.5
    // inches. Names match without regard to case, and a plain u stands for the micro sign.
    const Case cases[] = {
        {kMillimetre, L"12.5", 0.0125},
        {kMillimetre, L"12.50mm", 0.0125},
        {kMillimetre, L"12.5 mm", 0.0125},
        {kMillimetre, L"  12.5mm  ", 0.0125},
        {kMillimetre, L"12.5MM", 0.0125},
        {kMillimetre, L"+12.5", 0.0125},
        {kMillimetre, L"-12.5", -0.0125},
        {kMillimetre, L".5", 0.0005},
        {kMillimetre, L"7.", 0.007},
        {kMillimetre, L"1e3", 1.0},
        {kMillimetre, L"2cm", 0.02},
        {kMillimetre, L"1m", 1.0},
        {kMillimetre, L"1in", kMetresPerInch},
        {kMillimetre, L"1ft", 0.3048},
        {kMillimetre, L"1.5ft-in", 1.5 * kMetresPerInch},
        {kMillimetre, L"2\u00C5", 2e-10},
        {kMillimetre, L"3nm", 3e-9},
        {kMillimetre, L"5\u00B5m", 5e-6},
        {kMillimetre, L"5um", 5e-6},
        {kMillimetre, L"2mil", 2 * 2.54e-5},
        {kMillimetre, L"4\u00B5in", 4 * 2.54e-8},
        {kMillimetre, L"1'2\"", 14 * kMetresPerInch},
        {kMillimetre, L"1' 2.50\"", 14.5 * kMetresPerInch},
        {kMillimetre, L"3'", 36 * kMetresPerInch},
        {kMillimetre, L"2.5\"", 2.5 * kMetresPerInch},
        {kMillimetre, L"-1' 6\"", -18 * kMetresPerInch},
        {kMillimetre, L"1' 2 1/2\"", 14.5 * kMetresPerInch},
        {kMillimetre, L"1 1/2in", 1.5 * kMetresPerInch},
        {kMillimetre, L"1/2 in", 0.5 * kMetresPerInch},
        {kInch, L"1.5", 1.5 * kMetresPerInch},
        {kInch, L"1 1/2", 1.5 * kMetresPerInch},
        {kInch, L"3/8", 0.375 * kMetresPerInch},
        {kFootInch, L"6", 6 * kMetresPerInch},
        {kMetre, L"0.25", 0.25},
    };
    for (const Case& c : cases) {
        const UnitText unit(UnitKind::Length, c.unit, 2, 1, 8, false);
        // No row expects -1, so a Parse that returned true without writing its output would fail
        // the comparison.
        double value = -1.0;
        // Stops the test at the first refused text, since there is no parsed value to compare
        // after that.
        ASSERT_TRUE(unit.Parse(c.text, &value)) << Show(c.text);
        ExpectNear(c.metres, value, c.text);
    }
}

TEST(UnitText, ParsesDegreesRadiansAndMinutesSeconds) {
    struct Case {
        int unit;
        const wchar_t* text;
        double radians;
    };
    // Minutes count as 1/60 and seconds as 1/3600 of a degree, so 30° 15' 30" is 30 + 0.25 +
    // 30/3600, and a leading minus covers the whole sum. A bare 30 means 30 degrees even when the
    // current unit is degrees and minutes.
    const Case cases[] = {
        {kDegree, L"30", 30 * kRadiansPerDegree},
        {kDegree, L"30deg", 30 * kRadiansPerDegree},
        {kDegree, L"30 DEG", 30 * kRadiansPerDegree},
        {kDegree, L"30\u00B0", 30 * kRadiansPerDegree},
        {kDegree, L"0.5rad", 0.5},
        {kDegree, L"30\u00B0 15'", 30.25 * kRadiansPerDegree},
        {kDegree, L"30\u00B015'30\"", (30.25 + 30.0 / 3600) * kRadiansPerDegree},
        {kDegree, L"30deg 15'", 30.25 * kRadiansPerDegree},
        {kDegree, L"-30\u00B0 15'", -30.25 * kRadiansPerDegree},
        {kDegree, L"1.5deg-min", 1.5 * kRadiansPerDegree},
        {kRadian, L"2", 2.0},
        {kDegreeMinute, L"30", 30 * kRadiansPerDegree},
        {kDegreeMinuteSecond, L"10\u00B0 30' 0\"", 10.5 * kRadiansPerDegree},
    };
    for (const Case& c : cases) {
        const UnitText unit(UnitKind::Angle, c.unit, 2, 1, 8, false);
        double value = -1.0;
        ASSERT_TRUE(unit.Parse(c.text, &value)) << Show(c.text);
        ExpectNear(c.radians, value, c.text);
    }
}

TEST(UnitText, RefusesWhatIsNoValueAndLeavesTheOutputAlone) {
    struct Case {
        UnitKind kind;
        const wchar_t* text;
    };
    // Several rows sit close to valid input. In "1 2" a digit after the blank starts a fraction,
    // so a slash must follow; in "1.5/2" the numerator is no integer, so "/2" is looked up as a
    // unit name. "0x10" reads 0 and then an unknown unit x10. For angles, fractions are not read,
    // minutes and seconds need their closing marks, and only degrees may be followed by minutes.
    const Case cases[] = {
        {UnitKind::Length, L""},           {UnitKind::Length, L"   "},
        {UnitKind::Length, L"-"},          {UnitKind::Length, L"--1"},
        {UnitKind::Length, L"abc"},        {UnitKind::Length, L"mm"},
        {UnitKind::Length, L"12.5xyz"},    {UnitKind::Length, L"1+2"},
        {UnitKind::Length, L"2*3"},        {UnitKind::Length, L"(1)"},
        {UnitKind::Length, L"12,5"},       {UnitKind::Length, L"12..5"},
        {UnitKind::Length, L"1e"},         {UnitKind::Length, L"1e999"},
        {UnitKind::Length, L"inf"},        {UnitKind::Length, L"nan"},
        {UnitKind::Length, L"0x10"},       {UnitKind::Length, L"12.5mm mm"},
        {UnitKind::Length, L"12.5 m m"},   {UnitKind::Length, L"1/0"},
        {UnitKind::Length, L"1 2"},        {UnitKind::Length, L"1.5/2"},
        {UnitKind::Length, L"5deg"},       {UnitKind::Length, L"1' 2\" 3"},
        {UnitKind::Length, L"1'2\"mm"},    {UnitKind::Angle, L"30mm"},
        {UnitKind::Angle, L"1/2"},         {UnitKind::Angle, L"30'"},
        {UnitKind::Angle, L"30\u00B0 15"}, {UnitKind::Angle, L"30\u00B0 15' 30"},
        {UnitKind::Angle, L"30rad 15'"},   {UnitKind::Angle, L"\u00B0"},
    };
    for (const Case& c : cases) {
        const UnitText unit(c.kind);
        double value = -1.0;
        EXPECT_FALSE(unit.Parse(c.text, &value)) << Show(c.text);
        // Exact equality is right here: a refused text must not touch the output, so no arithmetic
        // is involved.
        EXPECT_EQ(-1.0, value) << Show(c.text);
    }
    // The text is valid on its own, so the null output is the only ground for refusal.
    EXPECT_FALSE(UnitText(UnitKind::Length).Parse(L"1", nullptr));
}

// Every text the formatter writes must read back: the edits hand formatted texts to the parser.
TEST(UnitText, ReadsBackWhatItWrites) {
    struct Case {
        UnitKind kind;
        int unit;
        int fractionBase;
    };
    // Built from the kCount constants, so a newly added unit code is covered without editing this
    // test.
    std::vector<Case> cases;
    for (int unit = 0; unit < length_unit::kCount; ++unit) {
        cases.push_back({UnitKind::Length, unit, fraction_base::kDecimal});
        cases.push_back({UnitKind::Length, unit, fraction_base::kFraction});
    }
    // Angles need no fraction rows: the formatter applies the fraction base to lengths only.
    for (int unit = 0; unit < angle_unit::kCount; ++unit)
        cases.push_back({UnitKind::Angle, unit, fraction_base::kDecimal});
    // 12.25 and -0.75 are exact in eight places, in quarters and in whole minutes.
    for (const Case& c : cases) {
        // Without rounding, the text must carry the value exactly. With quarters in feet and
        // inches, 12.25 is 49 steps and reads 1' 1/4", while -0.75 reads -0' 3/4". The parser
        // keeps the minus apart from the number, so the sign survives a zero in front.
        const UnitText unit(c.kind, c.unit, 8, c.fractionBase, 4, false);
        for (const double userValue : {12.25, -0.75}) {
            const double value = Base(c.kind, c.unit, userValue);
            // Text without a unit name is read in the current unit, so it only reads back
            // correctly through an object set to the same unit.
            for (const bool withUnit : {true, false}) {
                const std::wstring text = unit.Format(value, withUnit);
                double back = 0;
                ASSERT_TRUE(unit.Parse(text, &back)) << Show(text);
                ExpectNear(value, back, text);
            }
        }
    }
}

} // namespace
} // namespace kv::host
