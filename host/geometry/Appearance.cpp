// The face and body levels of the appearance cascade. The nine values live among the entity's
// attributes under an id no attribute definition hands out, so they follow the entity through
// copies, transforms and regenerations exactly as its attributes do.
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
        std::swprintf(number, 40, L"%.17g ", value);
        text += number;
    }
    return text;
}

std::vector<double> Decode(const std::wstring& text) {
    std::vector<double> values;
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    double value;
    while (in >> value)
        values.push_back(value);
    return values;
}

/// Nine finite values within 0–1.
bool ValidAppearance(const VARIANT& values, std::vector<double>* out) {
    return VariantToDoubles(values, out) && out->size() == 9 &&
           std::all_of(out->begin(), out->end(),
                       [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; });
}

HRESULT ReadAppearance(AttributeValues* attributes, VARIANT* values) {
    if (!attributes || !attributes->count(kAppearanceAttribute))
        return S_FALSE;
    VariantClear(values);
    DoublesToVariant(Decode(attributes->at(kAppearanceAttribute)), values);
    return S_OK;
}

} // namespace

HRESULT BodyObject::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    return Guarded([&] { return ReadAppearance(&bodyAttributes_, values); });
}

HRESULT BodyObject::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    return Guarded([&] {
        std::vector<double> given;
        if (!ValidAppearance(values, &given))
            return Log("SetMaterialPropertyValues", E_INVALIDARG);
        bodyAttributes_[kAppearanceAttribute] = Encode(given);
        if (done)
            *done = 1;
        return Log("SetMaterialPropertyValues", S_OK);
    });
}

HRESULT BodyObject::RemoveMaterialProperty(VARIANT_BOOL* done) {
    bool had = bodyAttributes_.erase(kAppearanceAttribute) > 0;
    if (done)
        *done = had ? 1 : 0;
    return Log("RemoveMaterialProperty", S_OK);
}

HRESULT FaceObject::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    return Live([&] { return ReadAppearance(Attributes(false), values); });
}

HRESULT FaceObject::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    return Live([&] {
        std::vector<double> given;
        if (!ValidAppearance(values, &given))
            return Log("SetMaterialPropertyValues", E_INVALIDARG);
        (*Attributes(true))[kAppearanceAttribute] = Encode(given);
        if (done)
            *done = 1;
        return Log("SetMaterialPropertyValues", S_OK);
    });
}

HRESULT FaceObject::RemoveMaterialProperty(VARIANT_BOOL* done) {
    return Live([&] {
        AttributeValues* attributes = Attributes(false);
        bool had = attributes && attributes->erase(kAppearanceAttribute) > 0;
        if (done)
            *done = had ? 1 : 0;
        return Log("RemoveMaterialProperty", S_OK);
    });
}

} // namespace kv::host
