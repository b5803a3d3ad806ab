/*
 * Reads typed values out of a feature's stored data. The scalar and list readers look a name up
 * through Find, which tries the stored value and then the kind's schema default, and they convert
 * just the variant types they accept. A value of another type gives the caller's fallback (or an
 * empty list), not the schema default. References does its own lookup and has no schema default.
 */
#include "host/builder/applied/Definition.h"

#include "host/model/features/FeatureSchema.h"

#include <cmath>

namespace kv::host::builder {

namespace {

/// The value stored under `name`, else the one the definition answers when it holds none (its
/// kind's default, kept in `preset`); null when neither exists.
const FeatureValue* Find(const FeatureData& feature, const std::wstring& name, FeatureValue* preset) {
    // The result points into the feature or into the caller's preset, so both must outlive its
    // use; the readers keep preset as a local beside the pointer.
    const auto it = feature.values.find(name);
    if (it != feature.values.end())
        return &it->second;
    const features::KindSchema* kind = features::KindOf(feature.typeName);
    const features::ValueSchema* row = kind == nullptr ? nullptr : features::FindValue(*kind, name);
    if (row == nullptr)
        return nullptr;
    *preset = features::DefaultValue(*row, feature.typeName);
    return preset;
}

} // namespace

double Number(const FeatureData& feature, const std::wstring& name, double fallback) {
    FeatureValue preset;
    const FeatureValue* value = Find(feature, name, &preset);
    if (value == nullptr)
        return fallback;
    if (const double* d = std::get_if<double>(value))
        return *d;
    if (const LONG* l = std::get_if<LONG>(value))
        return *l;
    return fallback;
}

LONG Integer(const FeatureData& feature, const std::wstring& name, LONG fallback) {
    FeatureValue preset;
    const FeatureValue* value = Find(feature, name, &preset);
    if (value == nullptr)
        return fallback;
    if (const LONG* l = std::get_if<LONG>(value))
        return *l;
    if (const bool* b = std::get_if<bool>(value))
        return *b ? 1 : 0;
    // 3.0 reads as 3, while 2.5 gives the fallback. The 2e9 bound keeps the cast inside a 32-bit
    // LONG, whose maximum is 2147483647, and also turns away infinity, which equals its own
    // truncation.
    if (const double* d = std::get_if<double>(value);
        d != nullptr && std::trunc(*d) == *d && std::abs(*d) < 2e9)
        return static_cast<LONG>(*d);
    return fallback;
}

bool Flag(const FeatureData& feature, const std::wstring& name, bool fallback) {
    FeatureValue preset;
    const FeatureValue* value = Find(feature, name, &preset);
    if (value == nullptr)
        return fallback;
    if (const bool* b = std::get_if<bool>(value))
        return *b;
    if (const LONG* l = std::get_if<LONG>(value))
        return *l != 0;
    return fallback;
}

std::vector<double> Numbers(const FeatureData& feature, const std::wstring& name) {
    FeatureValue preset;
    const FeatureValue* value = Find(feature, name, &preset);
    if (value == nullptr)
        return {};
    if (const auto* list = std::get_if<std::vector<double>>(value))
        return *list;
    return {};
}

std::set<int> Indices(const FeatureData& feature, const std::wstring& name) {
    std::set<int> indices;
    for (const double d : Numbers(feature, name)) {
        // Entries 2, 2, 3.5 and -1 give the set {2}: fractions and negatives are dropped and
        // repeats merge.
        if (std::trunc(d) == d && d >= 0 && d < 1e9)
            indices.insert(static_cast<int>(d));
    }
    return indices;
}

std::wstring Indexed(const std::wstring& name, int index) {
    return name + L"[" + std::to_wstring(index) + L"]";
}

const std::vector<EntityRef>& References(const FeatureData& feature, const std::wstring& name) {
    // A missing list returns a reference to this shared vector, which avoids a dangling temporary;
    // a list that is found lives only as long as the feature.
    static const std::vector<EntityRef> kNone;
    const auto it = feature.references.find(name);
    return it == feature.references.end() ? kNone : it->second;
}

} // namespace kv::host::builder
