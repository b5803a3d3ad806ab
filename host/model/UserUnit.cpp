/*
 * Presents a unit text engine through COM calls that set units and decimals and turn numbers into
 * text and back. For an object bound to preferences, Current first copies the stored settings into
 * the engine, and the setters for unit and decimals write the preference back, so the preferences
 * stay the authority. The fraction settings live in the engine alone. After Detach, calls with
 * valid pointers answer E_FAIL.
 */
#include "host/model/UserUnit.h"

#include "host/model/Preferences.h"
#include "host/model/VariantArrays.h"

#include <cmath>

namespace kv::host {

UserUnit::UserUnit(UnitKind kind, Preferences* preferences)
    : HostObject("user unit"), engine_(kind), preferences_(preferences) {}

// Every kind other than Length uses the angle decimals.
LONG UserUnit::DecimalsPreference() const {
    return engine_.Kind() == UnitKind::Length ? kPrefLengthDecimals : kPrefAngleDecimals;
}

// Refreshes the engine on each call, so a change made straight in the preferences takes effect at
// the next read.
UnitText& UserUnit::Current() {
    if (!preferences_)
        return engine_;
    // Only the length unit is loaded from a preference; another kind keeps the unit set in its own
    // engine.
    if (engine_.Kind() == UnitKind::Length)
        engine_.SetUnit(int(preferences_->Integer(kPrefLengthUnit)));
    engine_.SetDecimalPlaces(int(preferences_->Integer(DecimalsPreference())));
    return engine_;
}

HRESULT UserUnit::get_UnitType(LONG* code) {
    if (!code)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *code = Current().Unit();
    return S_OK;
}

HRESULT UserUnit::put_UnitType(LONG code) {
    if (detached_)
        return Log("put_UnitType", E_FAIL, code);
    if (!UnitText::IsValidUnit(engine_.Kind(), int(code)))
        return Log("put_UnitType", E_INVALIDARG, code);
    // Current reloads the old preference before the new unit is set, so the write below must
    // follow: without it the next Current would put the old unit back.
    Current().SetUnit(int(code));
    if (preferences_ && engine_.Kind() == UnitKind::Length)
        preferences_->SetInteger(kPrefLengthUnit, code);
    return Log("put_UnitType", S_OK, code);
}

HRESULT UserUnit::get_DecimalPlaces(LONG* places) {
    if (!places)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *places = Current().DecimalPlaces();
    return S_OK;
}

HRESULT UserUnit::put_DecimalPlaces(LONG places) {
    if (detached_)
        return Log("put_DecimalPlaces", E_FAIL, places);
    // The engine judges the range, and a refused number never reaches the preferences.
    if (!Current().SetDecimalPlaces(int(places)))
        return Log("put_DecimalPlaces", E_INVALIDARG, places);
    if (preferences_)
        preferences_->SetInteger(DecimalsPreference(), places);
    return Log("put_DecimalPlaces", S_OK, places);
}

HRESULT UserUnit::get_ConversionFactor(double* factor) {
    if (!factor)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *factor = Current().ConversionFactor();
    return S_OK;
}

HRESULT UserUnit::get_IsMetric(VARIANT_BOOL* metric) {
    if (!metric)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *metric = Current().IsMetric() ? 1 : 0;
    return S_OK;
}

// Reads the engine directly, as Current loads nothing that concerns fractions.
HRESULT UserUnit::get_FractionBase(LONG* base) {
    if (!base)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *base = engine_.FractionBase();
    return S_OK;
}

HRESULT UserUnit::put_FractionBase(LONG base) {
    if (detached_)
        return Log("put_FractionBase", E_FAIL, base);
    return Log("put_FractionBase", engine_.SetFractionBase(int(base)) ? S_OK : E_INVALIDARG, base);
}

HRESULT UserUnit::get_FractionDenominator(LONG* denominator) {
    if (!denominator)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *denominator = engine_.FractionDenominator();
    return S_OK;
}

HRESULT UserUnit::put_FractionDenominator(LONG denominator) {
    if (detached_)
        return Log("put_FractionDenominator", E_FAIL, denominator);
    return Log("put_FractionDenominator",
               engine_.SetFractionDenominator(int(denominator)) ? S_OK : E_INVALIDARG, denominator);
}

HRESULT UserUnit::get_RoundToFraction(VARIANT_BOOL* round) {
    if (!round)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    *round = engine_.RoundToFraction() ? 1 : 0;
    return S_OK;
}

HRESULT UserUnit::put_RoundToFraction(VARIANT_BOOL round) {
    if (detached_)
        return Log("put_RoundToFraction", E_FAIL, LONG(round));
    // Any nonzero value counts as true, so 1 and -1 do the same.
    engine_.SetRoundToFraction(round != 0);
    return Log("put_RoundToFraction", S_OK, LONG(round));
}

// The first argument is ignored: asking for the full name makes no difference.
HRESULT UserUnit::GetUnitName(VARIANT_BOOL, BSTR* name) {
    if (!name)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    return TextOut(Current().UnitName(), name);
}

HRESULT UserUnit::ConvertToUserText(double value, VARIANT_BOOL withUnit, VARIANT_BOOL, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    if (!std::isfinite(value))
        return E_INVALIDARG;
    return TextOut(Current().Format(value, withUnit != 0), text);
}

HRESULT UserUnit::ConvertToValue(BSTR text, double* value, VARIANT_BOOL* ok) {
    if (!value || !ok)
        return E_POINTER;
    if (detached_)
        return E_FAIL;
    // Parsing into a local leaves *value untouched when the text is refused. That case still
    // returns S_OK, so the caller has to look at *ok.
    double parsed = 0;
    if (Current().Parse(InText(text), &parsed)) {
        *value = parsed;
        *ok = 1;
    } else {
        *ok = 0;
    }
    return Log("ConvertToValue", S_OK, text);
}

} // namespace kv::host
