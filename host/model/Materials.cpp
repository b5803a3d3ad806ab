/*
 * Applies a named material to a document's data from a fixed table of names and densities.
 * SetPartMaterial records the name first and then asks MaterialDensity, which scans the table with
 * SameName, so an unlisted name is still stored while the density preference stays as it was.
 */
#include "host/model/Materials.h"

#include <cwctype>

namespace kv::host {

namespace {

struct Material {
    const wchar_t* name;
    double density; ///< kg/m³
};

constexpr Material kMaterials[] = {
    {L"AISI 1020", 7870.0},  {L"AISI 304", 8000.0}, {L"Plain Carbon Steel", 7800.0},
    {L"6061 Alloy", 2700.0}, {L"Brass", 8500.0},    {L"ABS", 1020.0},
};

bool SameName(const std::wstring& a, const wchar_t* b) {
    // The index outlives the loop so both ends can be checked: "Brass" against "Brass Plate" stops
    // at 5 with b[5] a space, hence no match.
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    return i == a.size() && !b[i];
}

} // namespace

std::optional<double> MaterialDensity(const std::wstring& name) {
    for (const Material& material : kMaterials)
        if (SameName(name, material.name))
            return material.density;
    return std::nullopt;
}

bool SetPartMaterial(DocumentData& data, const std::wstring& name) {
    bool found = false;
    for (CustomProperty& property : data.properties)
        if (property.name == L"Material") {
            property.type = property_type::kText;
            property.value = name;
            found = true;
        }
    if (!found)
        data.properties.push_back({L"Material", property_type::kText, name});
    const std::optional<double> density = MaterialDensity(name);
    if (density)
        data.preferences.doubles[kPrefDensity] = *density;
    return density.has_value();
}

} // namespace kv::host
