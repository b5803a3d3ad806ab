// The face and body levels of the appearance cascade. The nine values live among the entity's
// attributes under an id no attribute definition hands out, so they follow the entity through
// copies, transforms and regenerations exactly as its attributes do.
#include "host/geometry/Appearance.h"

#include "host/geometry/BodyObject.h"
#include "host/model/VariantArrays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <sstream>

namespace kv::host {

namespace {

/// Attribute ids handed out start at 1: this one is never a defined attribute's.
constexpr LONG kAppearanceAttribute = -1;

std::wstring Encode(const std::vector<double>& values) {
    std::wstring text;
    for (double value : values) {
        wchar_t number[40];
        // The longest %.17g result, with sign, point and a three-digit exponent, takes 24
        // characters, so 40 leaves room for the blank and the terminator.
        std::swprintf(number, 40, L"%.17g ", value);
        text += number;
    }
    return text;
}

// Reads numbers until the text ends or something does not parse; empty text gives an empty vector.
std::vector<double> Decode(const std::wstring& text) {
    std::vector<double> values;
    std::wistringstream in(text);
    // The classic locale keeps the point as decimal separator and rules out digit grouping,
    // whatever the global locale is.
    in.imbue(std::locale::classic());
    double value;
    while (in >> value)
        values.push_back(value);
    return values;
}

/// Nine finite values within 0–1.
bool ValidAppearance(const VARIANT& values, std::vector<double>* out) {
    // The bounds are inclusive. `out` may already be filled when the answer is false, so callers
    // pass a scratch vector.
    return VariantToDoubles(values, out) && out->size() == 9 &&
           std::all_of(out->begin(), out->end(),
                       [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; });
}

} // namespace

HRESULT ReadOwnAppearance(const AttributeValues* attributes, VARIANT* values) {
    if (!attributes || !attributes->count(kAppearanceAttribute))
        return S_FALSE;
    // Frees what the caller's VARIANT held, so it must come in initialised. The S_FALSE path above
    // leaves it as it was.
    VariantClear(values);
    DoublesToVariant(Decode(attributes->at(kAppearanceAttribute)), values);
    return S_OK;
}

HRESULT WriteOwnAppearance(AttributeValues* attributes, const VARIANT& values) {
    std::vector<double> given;
    // Checked into a local first: a rejected array leaves the values stored earlier in place.
    if (!attributes || !ValidAppearance(values, &given))
        return E_INVALIDARG;
    (*attributes)[kAppearanceAttribute] = Encode(given);
    return S_OK;
}

bool RemoveOwnAppearance(AttributeValues* attributes) {
    return attributes && attributes->erase(kAppearanceAttribute) > 0;
}

HRESULT BodyObject::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    return Guarded([&] { return ReadOwnAppearance(&bodyAttributes_, values); });
}

HRESULT BodyObject::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    return Guarded([&] {
        // `done` is set on success only; after a failure it keeps the caller's value.
        const HRESULT hr = WriteOwnAppearance(&bodyAttributes_, values);
        if (hr == S_OK && done)
            *done = 1;
        return Log("SetMaterialPropertyValues", hr);
    });
}

HRESULT BodyObject::RemoveMaterialProperty(VARIANT_BOOL* done) {
    // Having nothing to remove is no error: the result is S_OK either way, and only `done` tells
    // the cases apart.
    const bool had = RemoveOwnAppearance(&bodyAttributes_);
    if (done)
        *done = had ? 1 : 0;
    return Log("RemoveMaterialProperty", S_OK);
}

HRESULT FaceObject::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    // The pointer goes on unchecked because ReadOwnAppearance answers S_FALSE for null.
    return Live([&] { return ReadOwnAppearance(Attributes(false), values); });
}

HRESULT FaceObject::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    return Live([&] {
        std::vector<double> given;
        // Checked before Attributes(true) is called, so a rejected array never gets that far;
        // WriteOwnAppearance then repeats the check.
        if (!ValidAppearance(values, &given))
            return Log("SetMaterialPropertyValues", E_INVALIDARG);
        const HRESULT hr = WriteOwnAppearance(Attributes(true), values);
        if (hr == S_OK && done)
            *done = 1;
        return Log("SetMaterialPropertyValues", hr);
    });
}

HRESULT FaceObject::RemoveMaterialProperty(VARIANT_BOOL* done) {
    return Live([&] {
        // A null attribute pointer counts as nothing removed, giving `done` 0.
        const bool had = RemoveOwnAppearance(Attributes(false));
        if (done)
            *done = had ? 1 : 0;
        return Log("RemoveMaterialProperty", S_OK);
    });
}

} // namespace kv::host
