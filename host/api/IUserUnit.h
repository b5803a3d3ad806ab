// A user unit: turns internal values (metres, radians) into the user's text and back.
#pragma once

#include "host/api/iids.h"

struct IUserUnit : IDispatch {
    using ChainBase = IDispatch;
    /// Length codes 0 mm … 10 µin, angle codes 0 deg … 3 rad; a code outside the table answers
    /// E_INVALIDARG and changes nothing.
    virtual HRESULT get_UnitType(LONG* code) = 0;
    virtual HRESULT put_UnitType(LONG code) = 0;
    /// Below 0 answers E_INVALIDARG and changes nothing.
    virtual HRESULT get_DecimalPlaces(LONG* places) = 0;
    virtual HRESULT put_DecimalPlaces(LONG places) = 0;
    /// Internal value × factor = user value.
    virtual HRESULT get_ConversionFactor(double* factor) = 0;
    /// 1 for the metric length units.
    virtual HRESULT get_IsMetric(VARIANT_BOOL* metric) = 0;
    /// 1 decimal, 2 fractions (inch-based units).
    virtual HRESULT get_FractionBase(LONG* base) = 0;
    virtual HRESULT put_FractionBase(LONG base) = 0;
    virtual HRESULT get_FractionDenominator(LONG* denominator) = 0;
    virtual HRESULT put_FractionDenominator(LONG denominator) = 0;
    virtual HRESULT get_RoundToFraction(VARIANT_BOOL* round) = 0;
    virtual HRESULT put_RoundToFraction(VARIANT_BOOL round) = 0;
    /// The abbreviation ("mm", "deg", …) whatever the flag.
    virtual HRESULT GetUnitName(VARIANT_BOOL full, BSTR* name) = 0;
    /// "12.50mm" with the unit, "12.50" without; "C" locale.
    virtual HRESULT ConvertToUserText(double value, VARIANT_BOOL withUnit, VARIANT_BOOL option,
                                      BSTR* text) = 0;
    /// `ok` 0 (value untouched) for a text that does not parse; the call still answers S_OK.
    virtual HRESULT ConvertToValue(BSTR text, double* value, VARIANT_BOOL* ok) = 0;
};

KV_DECLARE_INTERFACE_ID(IUserUnit, IID_IUserUnit);
