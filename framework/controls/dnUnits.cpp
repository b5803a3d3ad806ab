/*
 * Converts lengths, angles and masses between internal values and user text through a host unit
 * object, bound either to a document or to the application. m_unit does the converting, m_doc
 * receives preference writes when it is set, and m_app marks an application-bound unit, which
 * SetDocument leaves as it is. Without a unit object the readers return marker values such as -1
 * or an empty text, so callers have to test for those.
 */
#include "framework/controls/dnUnits.h"

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "host/api/PreferenceIds.h"

namespace {

constexpr long kLengthKind = 0;
constexpr long kAngleKind = 1;
constexpr long kCubicKind = 3;
constexpr long kShownAsCubicKind = 5;

/// The text of a BSTR the caller hands over ("" for none); the BSTR is freed.
CString TakeText(BSTR text) {
    // Passing false makes _bstr_t take over the BSTR without copying it; it is freed only after
    // the returned CString has been built from it.
    const _bstr_t owned(text, false);
    return CString(text ? text : L"");
}

} // namespace

dnBaseUnit::~dnBaseUnit() {
    Release();
    m_app = nullptr;
}

// Keeps m_app, because SetDocument tests it to recognise an application-bound unit.
void dnBaseUnit::Release() {
    m_unit = nullptr;
    m_doc = nullptr;
}

// Expects m_unit to be empty: the constructors start that way and SetDocument calls Release first.
// m_doc is stored before any interface is asked for, so it stays set even when no unit object is
// obtained.
void dnBaseUnit::BindDocument(IModelDoc* doc, long kind, bool viaDispatch) {
    if (!doc)
        return;
    m_doc = doc;
    kv::ComPtr<IModelDoc2> full;
    if (FAILED(doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&full))) || !full)
        return;
    // This route gets the unit as a plain IDispatch and has to ask it for IUserUnit; if either
    // call fails, m_unit stays null.
    if (viaDispatch) {
        kv::ComPtr<IDispatch> unit;
        if (SUCCEEDED(full->GetUserUnitDispatch(kind, &unit)) && unit)
            unit->QueryInterface(IID_IUserUnit, reinterpret_cast<void**>(&m_unit));
    } else {
        full->GetUserUnit(kind, &m_unit);
    }
}

void dnBaseUnit::BindApplication(IKelvane* app, long kind) {
    if (!app)
        return;
    // m_doc stays null on this path, so later preference writes go to the unit object itself.
    m_app = app;
    m_app->GetUserUnit(kind, &m_unit);
}

bool dnBaseUnit::TextToValue(const CString& text, double& value) const {
    value = -1.0;
    // The text has to start with a digit, so "-5", ".5" and " 5" are refused before the host is
    // asked.
    if (!m_unit || text.IsEmpty() || text[0] < L'0' || text[0] > L'9')
        return false;
    VARIANT_BOOL ok = VARIANT_FALSE;
    const HRESULT hr = m_unit->ConvertToValue(_bstr_t(text.GetString()), &value, &ok);
    // The call's result and the host's own verdict must both be good; on failure rely on the
    // return value, not on `value`.
    return SUCCEEDED(hr) && ok != 0;
}

CString dnBaseUnit::ValueToText(double value, int flag1, int flag2) const {
    if (!m_unit)
        return CString();
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    // If the host call fails, this stays null and TakeText turns it into an empty text.
    BSTR text = nullptr;
    m_unit->ConvertToUserText(value, flag1 != 0 ? VARIANT_TRUE : VARIANT_FALSE,
                              flag2 != 0 ? VARIANT_TRUE : VARIANT_FALSE, &text);
    return TakeText(text);
}

// With a factor of 1000, 0.025 gives 25. The return value is 0 with or without a unit, so it does
// not tell whether a conversion took place.
int dnBaseUnit::ToUserValue(double value, double& out) const {
    out = m_unit ? GetConversionFactor() * value : -1.0;
    return 0;
}

int dnBaseUnit::GetDecimalPlaces() const {
    LONG places = -1;
    if (!m_unit || FAILED(m_unit->get_DecimalPlaces(&places)))
        return -1;
    return places;
}

int dnBaseUnit::GetUnitType() const {
    LONG code = -1;
    if (!m_unit || FAILED(m_unit->get_UnitType(&code)))
        return -1;
    return code;
}

double dnBaseUnit::GetConversionFactor() const {
    double factor = -1.0;
    if (!m_unit || FAILED(m_unit->get_ConversionFactor(&factor)))
        return -1.0;
    return factor;
}

CString dnBaseUnit::GetUnitName(int flag) const {
    if (!m_unit)
        return CString();
    BSTR name = nullptr;
    m_unit->GetUnitName(flag != 0 ? VARIANT_TRUE : VARIANT_FALSE, &name);
    return TakeText(name);
}

// False also covers a missing unit or a failed call, and GetSpinIncrement then picks the inch
// setting.
bool dnBaseUnit::GetUnitFlag() const {
    VARIANT_BOOL metric = VARIANT_FALSE;
    return m_unit && SUCCEEDED(m_unit->get_IsMetric(&metric)) && metric != 0;
}

void dnBaseUnit::ApplyLengthOptions(const dnLengthUnitOpt& options) {
    if (!m_unit)
        return;
    kv::ComPtr<IModelDoc2> full;
    if (m_doc)
        m_doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&full));
    // With a document the value is written as its preference; otherwise `put` names the setter
    // called on the unit object. The fraction settings below have no such choice and go straight
    // to the unit object.
    auto writeOrSet = [&](long preference, int value, HRESULT (IUserUnit::*put)(LONG)) {
        VARIANT_BOOL done = VARIANT_FALSE;
        if (full)
            full->SetUserPreferenceIntegerValue(preference, value, &done);
        else
            (m_unit->*put)(value);
    };
    if (options.unit >= 0)
        writeOrSet(kv::host::doc_integer::kLengthUnit, options.unit, &IUserUnit::put_UnitType);
    if (options.fractionBase >= 0)
        m_unit->put_FractionBase(options.fractionBase);
    if (options.significantDigits >= 0)
        writeOrSet(kv::host::doc_integer::kLengthDecimals, options.significantDigits,
                   &IUserUnit::put_DecimalPlaces);
    if (options.fractionDenominator >= 0)
        m_unit->put_FractionDenominator(options.fractionDenominator);
    // Three states share this field: negative leaves the setting alone, 0 turns it off, a positive
    // value turns it on.
    if (options.roundOff >= 0)
        m_unit->put_RoundToFraction(options.roundOff ? VARIANT_TRUE : VARIANT_FALSE);
}

void dnBaseUnit::ApplyAngleOptions(const dnAngleUnitOpt& options) {
    if (!m_unit)
        return;
    // The unit code is set on the unit object, while the decimals go through WriteDecimalPlaces
    // and so reach the document when there is one.
    if (options.unit >= 0)
        m_unit->put_UnitType(options.unit);
    if (options.significantDigits >= 0)
        WriteDecimalPlaces(options.significantDigits, kv::host::doc_integer::kAngleDecimals);
}

CString dnBaseUnit::PointToText(double x, double y, double z) const {
    // Without a unit each part is empty and the result is "(, , )".
    return L"(" + ValueToText(x, 1, 0) + L", " + ValueToText(y, 1, 0) + L", " + ValueToText(z, 1, 0) + L")";
}

CString dnBaseUnit::PointXYToText(double x, double y) const {
    return L"(" + ValueToText(x, 1, 0) + L", " + ValueToText(y, 1, 0) + L")";
}

void dnBaseUnit::WriteDecimalPlaces(int places, long preference) {
    // A bound document takes precedence; the unit object is written only when there is none.
    if (m_doc) {
        kv::ComPtr<IModelDoc2> full;
        if (SUCCEEDED(m_doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&full))) && full) {
            VARIANT_BOOL done = VARIANT_FALSE;
            full->SetUserPreferenceIntegerValue(preference, places, &done);
        }
    } else if (m_unit) {
        m_unit->put_DecimalPlaces(places);
    }
}

// Asks the application object first and m_app only when there is none; with neither, the result is
// 0.
double dnBaseUnit::ReadHostDouble(long id) const {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    double value = 0;
    if (const CKvApp* app = dnResLoader::GetApplication())
        app->GetHostDoubleSetting(id, &value);
    else if (m_app)
        m_app->GetUserPreferenceDoubleValue(id, &value);
    return value;
}

dnKvLengthUnit::dnKvLengthUnit(IModelDoc* doc) {
    BindDocument(doc, kLengthKind, false);
}
dnKvLengthUnit::dnKvLengthUnit(IKelvane* app) {
    BindApplication(app, kLengthKind);
}
dnKvLengthUnit::~dnKvLengthUnit() = default;

int dnKvLengthUnit::GetSpinIncrement(double& out) const {
    out = 0;
    out = ReadHostDouble(GetUnitFlag() ? kv::host::app_double::kMetricSpinIncrement
                                       : kv::host::app_double::kInchSpinIncrement);
    return 1;
}

void dnKvLengthUnit::SetDocument(IModelDoc* doc) {
    if (m_app)
        return;
    // Releasing first means a null `doc` leaves the unit unbound instead of tied to the previous
    // document.
    Release();
    BindDocument(doc, kLengthKind, true);
}

void dnKvLengthUnit::SetDecimalPlaces(int places) {
    WriteDecimalPlaces(places, kv::host::doc_integer::kLengthDecimals);
}

CString dnKvLengthUnit::FormatVolume(double value) {
    return FormatPower(value, 3);
}

// Writes a value of dimension `power`, such as an area or a volume. With a factor of 1000 and
// power 3, 2e-9 is scaled twice to 2e-3, ValueToText applies the third factor to reach 2, and "^3"
// is appended.
CString dnKvLengthUnit::FormatPower(double value, int power) {
    const int kind = GetUnitType();
    // This test must precede setKind, whose fallback branch uses m_unit unchecked.
    if (!m_unit)
        return CString();
    auto setKind = [this](long code) {
        kv::ComPtr<IModelDoc2> full;
        if (m_doc && SUCCEEDED(m_doc->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&full))) &&
            full) {
            VARIANT_BOOL done = VARIANT_FALSE;
            full->SetUserPreferenceIntegerValue(kv::host::doc_integer::kLengthUnit, code, &done);
        } else {
            m_unit->put_UnitType(code);
        }
    };
    // The user's document keeps its unit whatever happens while the text is made.
    struct KindBack {
        // Refers to the local lambda, so `back` has to be declared after setKind and is destroyed
        // before it.
        decltype(setKind)& set;
        bool changed;
        ~KindBack() {
            if (changed)
                set(kShownAsCubicKind);
        }
    } back{setKind, kind == kShownAsCubicKind};
    // The switch comes before the factor is read and the text is made, so both are requested under
    // the same unit.
    if (back.changed)
        setKind(kCubicKind);
    // ValueToText applies the factor once itself.
    const double factor = GetConversionFactor();
    double scaled = value;
    for (int i = 1; i < power; ++i)
        scaled *= factor;
    CString text;
    text.Format(L"%s^%d", static_cast<LPCWSTR>(ValueToText(scaled, 1, 0)), power);
    return text;
}

dnKvAngleUnit::dnKvAngleUnit(IModelDoc* doc) {
    BindDocument(doc, kAngleKind, false);
}
dnKvAngleUnit::dnKvAngleUnit(IKelvane* app) {
    BindApplication(app, kAngleKind);
}
dnKvAngleUnit::~dnKvAngleUnit() = default;

int dnKvAngleUnit::GetSpinIncrement(double& out) const {
    out = 0;
    out = ReadHostDouble(kv::host::app_double::kAngleSpinIncrement);
    return 1;
}

void dnKvAngleUnit::SetDocument(IModelDoc* doc) {
    // An application-bound angle unit ignores documents, as the length unit does.
    if (m_app)
        return;
    Release();
    BindDocument(doc, kAngleKind, true);
}

void dnKvAngleUnit::SetDecimalPlaces(int places) {
    WriteDecimalPlaces(places, kv::host::doc_integer::kAngleDecimals);
}

// Turns a length unit code into an index for MassFactor. An unlisted code, including the -1 that
// GetUnitType returns on failure, gives index 0 and so factor 1.
int dnKvMassUnit::MassUnitIndex(int lengthUnitCode) {
    switch (lengthUnitCode) {
    case 0:
    case 1:
        return 1;
    case 6:
    case 7:
    case 8:
        return 2;
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
        return 3;
    default:
        return 0;
    }
}

double dnKvMassUnit::MassFactor(int index) {
    // The avoirdupois pound is 0.45359237 kg exactly, so that masses in pounds read what a scale
    // shows.
    static constexpr double kFactors[] = {1.0, 1000.0, 1000000.0, 1.0 / 0.45359237};
    // The bounds test keeps a bad index from reading outside the table; the value then passes
    // unscaled.
    return index >= 0 && index < 4 ? kFactors[index] : 1.0;
}

// Gives an empty text for every value; FormatMass writes masses, since it takes the label to
// append.
CString dnKvMassUnit::ValueToText(double, int, int) const {
    return CString();
}

// With mass unit index 3, three decimals and a value of 10, the format is "%0.3f" and the text is
// "22.046", a blank and the label.
CString dnKvMassUnit::FormatMass(double value, const CString& label) const {
    int places = GetDecimalPlaces();
    // GetDecimalPlaces returns -1 without a usable unit, which would not make a valid precision.
    if (places < 0)
        places = 3;
    CString format;
    format.Format(L"%%0.%df", places);
    CString number;
    number.Format(format, value * MassFactor(GetMassUnitIndex()));
    return number + L" " + label;
}
