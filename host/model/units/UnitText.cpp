#include "host/model/units/UnitText.h"

#include "platform/base/Format.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

namespace kv::host {

namespace {

struct UnitRow {
    const wchar_t* name;
    double factor; // internal value × factor = user value
};

// Indexed by the host's length-unit codes. Feet-and-inches counts in inches.
constexpr UnitRow kLengthUnits[length_unit::kCount] = {
    {L"mm", 1000.0},
    {L"cm", 100.0},
    {L"m", 1.0},
    {L"in", 1.0 / 0.0254},
    {L"ft", 1.0 / 0.3048},
    {L"ft-in", 1.0 / 0.0254},
    {L"\u00C5", 1e10},
    {L"nm", 1e9},
    {L"\u00B5m", 1e6},
    {L"mil", 1.0 / 2.54e-5},
    {L"\u00B5in", 1.0 / 2.54e-8},
};

// Indexed by the host's angle-unit codes. The sexagesimal units count in degrees.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr UnitRow kAngleUnits[angle_unit::kCount] = {
    {L"deg", kDegreesPerRadian},
    {L"deg-min", kDegreesPerRadian},
    {L"deg-min-sec", kDegreesPerRadian},
    {L"rad", 1.0},
};

constexpr wchar_t kDegreeSign = L'\u00B0';
constexpr wchar_t kFootMark = L'\'';
constexpr wchar_t kInchMark = L'"';
constexpr wchar_t kMinuteMark = L'\'';
constexpr wchar_t kSecondMark = L'"';
constexpr double kInchesPerFoot = 12.0;

// A value counts as a whole number of fraction steps when it lies within this share of a step of
// one: far below any displayed precision, far above the error that the trip through metres adds.
constexpr double kFractionTolerance = 1e-6;

// Beyond 2^53 a double no longer holds every integer, so whole-step arithmetic stops being exact.
constexpr double kLargestExactInteger = 9007199254740992.0;

const UnitRow& Row(UnitKind kind, int unit) {
    return kind == UnitKind::Length ? kLengthUnits[unit] : kAngleUnits[unit];
}

int DefaultUnit(UnitKind kind) {
    return kind == UnitKind::Length ? length_unit::kMillimetre : angle_unit::kDegree;
}

// Units whose display may use fractions of an inch-based step.
bool TakesFractions(UnitKind kind, int unit) {
    return kind == UnitKind::Length && (unit == length_unit::kInch || unit == length_unit::kFootInch ||
                                        unit == length_unit::kMil || unit == length_unit::kMicroinch);
}

// "-0.00" reads as a sign without a value: a user expects "0.00".
void DropSignOfZero(std::wstring& text) {
    if (text.empty() || text[0] != L'-')
        return;
    if (text.find_first_of(L"123456789") == std::wstring::npos)
        text.erase(0, 1);
}

std::wstring Decimal(double value, int decimalPlaces) {
    std::wstring text = kv::Format(L"%.*f", decimalPlaces, value);
    DropSignOfZero(text);
    return text;
}

std::wstring WholeNumber(double value) {
    return kv::Format(L"%.0f", value);
}

// The text of `steps` fractions of 1/denominator, reduced: "2", "3/8", "1 1/2", "0".
std::wstring MixedFraction(double steps, int denominator) {
    const double whole = std::floor(steps / denominator);
    auto numerator = static_cast<long long>(steps - whole * denominator);
    long long below = denominator;
    const long long divisor = std::gcd(numerator, below);
    if (numerator == 0)
        return WholeNumber(whole);
    numerator /= divisor;
    below /= divisor;
    std::wstring text = whole > 0 ? WholeNumber(whole) + L" " : std::wstring();
    return text + kv::Format(L"%lld/%lld", numerator, below);
}

// The number of 1/denominator steps in |value|, or nothing when the value must be shown as decimals
// (not a whole number of steps without rounding, or too large to count).
std::optional<double> FractionSteps(double value, int denominator, bool round) {
    const double scaled = std::fabs(value) * denominator;
    const double steps = std::round(scaled);
    if (steps > kLargestExactInteger)
        return std::nullopt;
    if (!round && std::fabs(scaled - steps) > kFractionTolerance)
        return std::nullopt;
    return steps;
}

// Text of a signed magnitude: the sign only when something non-zero is shown.
std::wstring Signed(bool negative, double shownSteps, std::wstring text) {
    return negative && shownSteps > 0 ? L"-" + text : text;
}

// Characters the parser treats as a blank between a number and its unit.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The micro sign, Greek mu and "u" all stand for micro; the Angstrom sign and A-ring for Angstrom.
wchar_t Canonical(wchar_t c) {
    switch (c) {
    case L'\u03BC':
    case L'u':
    case L'U':
        return L'\u00B5';
    case L'\u212B':
        return L'\u00C5';
    default:
        return AsciiLower(c);
    }
}

bool SameName(std::wstring_view typed, std::wstring_view name) {
    if (typed.size() != name.size())
        return false;
    for (size_t i = 0; i < typed.size(); ++i) {
        if (Canonical(typed[i]) != Canonical(name[i]))
            return false;
    }
    return true;
}

// A left-to-right reader over the text being parsed.
class Reader {
public:
    explicit Reader(std::wstring_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    wchar_t Peek() const { return AtEnd() ? L'\0' : text_[pos_]; }
    bool Take(wchar_t c) {
        if (Peek() != c)
            return false;
        ++pos_;
        return true;
    }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(text_[pos_]))
            ++pos_;
    }
    std::wstring_view Rest() const { return text_.substr(pos_); }
    size_t Position() const { return pos_; }
    void Rewind(size_t pos) { pos_ = pos; }

    /// Digits only; nothing when there is no digit.
    std::optional<double> Integer() {
        std::string digits;
        while (IsDigit(Peek()))
            digits += static_cast<char>(text_[pos_++]);
        return Convert(digits);
    }

    /// A decimal number without sign: digits with an optional point and exponent. `isInteger`
    /// tells whether it was digits alone.
    std::optional<double> Number(bool* isInteger) {
        std::string chars;
        size_t mantissaDigits = 0;
        while (IsDigit(Peek())) {
            chars += static_cast<char>(text_[pos_++]);
            ++mantissaDigits;
        }
        *isInteger = true;
        if (Peek() == L'.') {
            *isInteger = false;
            chars += static_cast<char>(text_[pos_++]);
            while (IsDigit(Peek())) {
                chars += static_cast<char>(text_[pos_++]);
                ++mantissaDigits;
            }
        }
        if (mantissaDigits == 0)
            return std::nullopt;
        if (Peek() == L'e' || Peek() == L'E') {
            *isInteger = false;
            chars += 'e';
            ++pos_;
            if (Peek() == L'+' || Peek() == L'-')
                chars += static_cast<char>(text_[pos_++]);
            if (!IsDigit(Peek()))
                return std::nullopt;
            while (IsDigit(Peek()))
                chars += static_cast<char>(text_[pos_++]);
        }
        return Convert(chars);
    }

private:
    // from_chars never looks at the locale, so a comma never passes for a decimal point.
    static std::optional<double> Convert(const std::string& chars) {
        if (chars.empty())
            return std::nullopt;
        double value = 0;
        const auto [end, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
        if (error != std::errc() || end != chars.data() + chars.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    std::wstring_view text_;
    size_t pos_ = 0;
};

// A number, for lengths also a fraction "n/d" or a mixed number "w n/d".
std::optional<double> ReadMagnitude(Reader& reader, bool allowFractions) {
    bool isInteger = false;
    const std::optional<double> first = reader.Number(&isInteger);
    if (!first || !allowFractions || !isInteger)
        return first;
    auto fraction = [&reader](double numerator) -> std::optional<double> {
        const std::optional<double> denominator = reader.Integer();
        if (!denominator || *denominator == 0)
            return std::nullopt;
        return numerator / *denominator;
    };
    if (reader.Take(L'/'))
        return fraction(*first);
    const size_t afterWhole = reader.Position();
    reader.SkipBlanks();
    if (!IsDigit(reader.Peek())) {
        reader.Rewind(afterWhole);
        return first;
    }
    const std::optional<double> numerator = reader.Integer();
    if (!numerator || !reader.Take(L'/'))
        return std::nullopt;
    const std::optional<double> part = fraction(*numerator);
    if (!part)
        return std::nullopt;
    return *first + *part;
}

// The unit code whose name is exactly `name`, or -1.
int FindUnit(UnitKind kind, std::wstring_view name) {
    const int count = kind == UnitKind::Length ? length_unit::kCount : angle_unit::kCount;
    for (int unit = 0; unit < count; ++unit) {
        if (SameName(name, Row(kind, unit).name))
            return unit;
    }
    return -1;
}

std::wstring_view TrimTrailingBlanks(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// After "<feet>'": nothing, or inches with an optional inch mark. Answers inches.
std::optional<double> ReadFeetInches(Reader& reader, double feet) {
    reader.SkipBlanks();
    double inches = 0;
    if (!reader.AtEnd()) {
        const std::optional<double> part = ReadMagnitude(reader, true);
        if (!part)
            return std::nullopt;
        inches = *part;
        reader.SkipBlanks();
        reader.Take(kInchMark);
        reader.SkipBlanks();
    }
    if (!reader.AtEnd())
        return std::nullopt;
    return feet * kInchesPerFoot + inches;
}

// After "<degrees>°": nothing, or minutes with their mark, then optionally seconds with theirs.
// Answers degrees.
std::optional<double> ReadMinutesSeconds(Reader& reader, double degrees) {
    double total = degrees;
    double perDegree = 60.0;
    for (const wchar_t mark : {kMinuteMark, kSecondMark}) {
        reader.SkipBlanks();
        if (reader.AtEnd())
            return total;
        const std::optional<double> part = ReadMagnitude(reader, false);
        if (!part || !reader.Take(mark))
            return std::nullopt;
        total += *part / perDegree;
        perDegree *= 60.0;
    }
    reader.SkipBlanks();
    if (!reader.AtEnd())
        return std::nullopt;
    return total;
}

} // namespace

UnitText::UnitText(UnitKind kind) : kind_(kind), unit_(DefaultUnit(kind)) {}

UnitText::UnitText(UnitKind kind, int unitCode, int decimalPlaces, int fractionBase, int fractionDenominator,
                   bool roundToFraction)
    : UnitText(kind) {
    SetUnit(unitCode);
    SetDecimalPlaces(decimalPlaces);
    SetFractionBase(fractionBase);
    SetFractionDenominator(fractionDenominator);
    SetRoundToFraction(roundToFraction);
}

bool UnitText::IsValidUnit(UnitKind kind, int unitCode) {
    const int count = kind == UnitKind::Length ? length_unit::kCount : angle_unit::kCount;
    return unitCode >= 0 && unitCode < count;
}

bool UnitText::SetUnit(int unitCode) {
    if (!IsValidUnit(kind_, unitCode))
        return false;
    unit_ = unitCode;
    return true;
}

bool UnitText::SetDecimalPlaces(int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces > kMaxDecimalPlaces)
        return false;
    decimalPlaces_ = decimalPlaces;
    return true;
}

bool UnitText::SetFractionBase(int fractionBase) {
    if (fractionBase != fraction_base::kDecimal && fractionBase != fraction_base::kFraction)
        return false;
    fractionBase_ = fractionBase;
    return true;
}

bool UnitText::SetFractionDenominator(int denominator) {
    if (denominator < kMinDenominator || denominator > kMaxDenominator)
        return false;
    denominator_ = denominator;
    return true;
}

const wchar_t* UnitText::UnitName() const {
    return Row(kind_, unit_).name;
}

double UnitText::ConversionFactor() const {
    return Row(kind_, unit_).factor;
}

bool UnitText::IsMetric() const {
    return kind_ == UnitKind::Length && !IsInchBased();
}

bool UnitText::IsInchBased() const {
    return kind_ == UnitKind::Length &&
           (unit_ == length_unit::kInch || unit_ == length_unit::kFoot || unit_ == length_unit::kFootInch ||
            unit_ == length_unit::kMil || unit_ == length_unit::kMicroinch);
}

std::wstring UnitText::Format(double valueInBaseUnits, bool withUnit) const {
    if (!std::isfinite(valueInBaseUnits))
        return std::wstring();
    const double value = valueInBaseUnits * ConversionFactor();
    const bool negative = value < 0;
    const bool fractions = fractionBase_ == fraction_base::kFraction && TakesFractions(kind_, unit_);

    if (kind_ == UnitKind::Length && unit_ == length_unit::kFootInch) {
        // Round to the shown step before splitting, so 11.999" at two places reads 1' 0.00".
        const std::optional<double> fractionSteps =
            fractions ? FractionSteps(value, denominator_, roundToFraction_) : std::nullopt;
        const double stepsPerInch = fractionSteps ? denominator_ : std::pow(10.0, decimalPlaces_);
        const double steps = fractionSteps ? *fractionSteps : std::round(std::fabs(value) * stepsPerInch);
        const double stepsPerFoot = stepsPerInch * kInchesPerFoot;
        const double feet = std::floor(steps / stepsPerFoot);
        const double restSteps = steps - feet * stepsPerFoot;
        const std::wstring inches = fractionSteps ? MixedFraction(restSteps, denominator_)
                                                  : Decimal(restSteps / stepsPerInch, decimalPlaces_);
        return Signed(negative, steps, WholeNumber(feet) + L"' " + inches + L"\"");
    }

    if (kind_ == UnitKind::Angle &&
        (unit_ == angle_unit::kDegreeMinute || unit_ == angle_unit::kDegreeMinuteSecond)) {
        const bool withSeconds = unit_ == angle_unit::kDegreeMinuteSecond;
        const double stepsPerDegree = withSeconds ? 3600.0 : 60.0;
        const double steps = std::round(std::fabs(value) * stepsPerDegree);
        const double degrees = std::floor(steps / stepsPerDegree);
        const double rest = steps - degrees * stepsPerDegree;
        std::wstring text = WholeNumber(degrees) + kDegreeSign + L" ";
        if (withSeconds) {
            const double minutes = std::floor(rest / 60.0);
            text +=
                WholeNumber(minutes) + kMinuteMark + L" " + WholeNumber(rest - minutes * 60.0) + kSecondMark;
        } else {
            text += WholeNumber(rest) + kMinuteMark;
        }
        return Signed(negative, steps, text);
    }

    const std::wstring unitName = withUnit ? UnitName() : L"";
    if (fractions) {
        if (const std::optional<double> steps = FractionSteps(value, denominator_, roundToFraction_))
            return Signed(negative, *steps, MixedFraction(*steps, denominator_)) + unitName;
    }
    return Decimal(value, decimalPlaces_) + unitName;
}

bool UnitText::Parse(std::wstring_view text, double* valueInBaseUnits) const {
    if (!valueInBaseUnits)
        return false;
    const bool isLength = kind_ == UnitKind::Length;
    Reader reader(TrimTrailingBlanks(text));
    reader.SkipBlanks();
    const bool negative = reader.Take(L'-');
    if (!negative)
        reader.Take(L'+');
    const std::optional<double> magnitude = ReadMagnitude(reader, isLength);
    if (!magnitude)
        return false;
    reader.SkipBlanks();

    // The user value and the unit it was typed in.
    std::optional<double> userValue = magnitude;
    int unit = unit_;
    if (reader.AtEnd()) {
        // A bare number is in the current unit.
    } else if (isLength && reader.Take(kFootMark)) {
        userValue = ReadFeetInches(reader, *magnitude);
        unit = length_unit::kInch;
    } else if (isLength && reader.Take(kInchMark)) {
        reader.SkipBlanks();
        userValue = reader.AtEnd() ? magnitude : std::nullopt;
        unit = length_unit::kInch;
    } else if (!isLength && reader.Take(kDegreeSign)) {
        userValue = ReadMinutesSeconds(reader, *magnitude);
        unit = angle_unit::kDegree;
    } else {
        // A unit name; "deg" may be followed by minutes and seconds as "°" may.
        const std::wstring_view rest = reader.Rest();
        const size_t nameEnd = rest.find_first_of(L" \t");
        unit = FindUnit(kind_, rest.substr(0, nameEnd));
        if (unit < 0)
            return false;
        if (nameEnd != std::wstring_view::npos) {
            if (isLength || unit != angle_unit::kDegree)
                return false;
            reader.Rewind(reader.Position() + nameEnd);
            userValue = ReadMinutesSeconds(reader, *magnitude);
        }
    }
    if (!userValue)
        return false;
    const double value = (negative ? -*userValue : *userValue) / Row(kind_, unit).factor;
    if (!std::isfinite(value))
        return false;
    *valueInBaseUnits = value;
    return true;
}

} // namespace kv::host
