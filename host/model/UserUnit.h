// The user-unit object over the unit text engine. An application unit stands alone; a document
// unit reads and writes its document's unit preferences (47 length unit, 49 length decimals,
// 52 angle decimals), so that either side sees the other's changes.
#pragma once

#include "host/api/IUserUnit.h"
#include "host/model/HostObject.h"
#include "host/model/units/UnitText.h"

namespace kv::host {

class Preferences;

class UserUnit final : public HostObject<IUserUnit> {
public:
    /// A unit of `kind` at mm or degrees with 2 decimal places; `preferences` binds it to a document.
    UserUnit(UnitKind kind, Preferences* preferences);
    void Detach() {
        preferences_ = nullptr;
        detached_ = true;
    }

    HRESULT get_UnitType(LONG* code) override;
    HRESULT put_UnitType(LONG code) override;
    HRESULT get_DecimalPlaces(LONG* places) override;
    HRESULT put_DecimalPlaces(LONG places) override;
    HRESULT get_ConversionFactor(double* factor) override;
    HRESULT get_IsMetric(VARIANT_BOOL* metric) override;
    HRESULT get_FractionBase(LONG* base) override;
    HRESULT put_FractionBase(LONG base) override;
    HRESULT get_FractionDenominator(LONG* denominator) override;
    HRESULT put_FractionDenominator(LONG denominator) override;
    HRESULT get_RoundToFraction(VARIANT_BOOL* round) override;
    HRESULT put_RoundToFraction(VARIANT_BOOL round) override;
    HRESULT GetUnitName(VARIANT_BOOL full, BSTR* name) override;
    HRESULT ConvertToUserText(double value, VARIANT_BOOL withUnit, VARIANT_BOOL option, BSTR* text) override;
    HRESULT ConvertToValue(BSTR text, double* value, VARIANT_BOOL* ok) override;

private:
    ~UserUnit() override = default;
    /// The engine with the document's current settings applied (document units).
    UnitText& Current();
    LONG DecimalsPreference() const;

    UnitText engine_;
    Preferences* preferences_;
    bool detached_ = false;
};

} // namespace kv::host
