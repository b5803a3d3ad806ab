#include "host/model/Lights.h"

#include "host/model/Feature.h"

#include <algorithm>

namespace kv::host::lights {

namespace {

constexpr const wchar_t* kPropertiesValue = L"Properties";
constexpr const wchar_t* kHiddenValue = L"Hidden";
constexpr double kWhite = 0xFFFFFF;

FeatureData Light(const wchar_t* type, const wchar_t* name, std::vector<double> values) {
    FeatureData light;
    light.typeName = type;
    light.name = name;
    light.values[kPropertiesValue] = std::move(values);
    light.values[kHiddenValue] = false;
    return light;
}

std::vector<double> DefaultProperties(bool ambient) {
    if (ambient)
        return {0.45, 0.0, 0.0, kWhite, 0.0, 0.0};
    return {0.0, 0.8, 0.3, kWhite, 1.0, 0.0, 0.3, 0.4, 1.0};
}

std::array<float, 3> Colour(double packed, double share) {
    const auto value = static_cast<unsigned long>(std::clamp(packed, 0.0, kWhite));
    return {float((value & 0xFF) / 255.0 * share), float(((value >> 8) & 0xFF) / 255.0 * share),
            float(((value >> 16) & 0xFF) / 255.0 * share)};
}

} // namespace

FeatureData DefaultFolder() {
    FeatureData folder;
    folder.typeName = kFolderType;
    folder.name = kFolderName;
    folder.children.push_back(Light(kAmbientType, L"Ambient", DefaultProperties(true)));
    folder.children.push_back(Light(kDirectionType, L"Directional1", DefaultProperties(false)));
    // The second light adds no diffuse share of its own until the user gives it one.
    folder.children.push_back(
        Light(kDirectionType, L"Directional2", {0.0, 0.0, 0.3, kWhite, 1.0, 0.0, -0.3, 0.4, 1.0}));
    return folder;
}

bool HoldsDefaults(const Feature& folder) {
    const FeatureData defaults = DefaultFolder();
    const std::vector<kv::ComPtr<Feature>>& lights = folder.Children();
    if (lights.size() != defaults.children.size())
        return false;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const FeatureData& expected = defaults.children[i];
        if (lights[i]->TypeName() != expected.typeName || lights[i]->Name() != expected.name ||
            IsHidden(*lights[i]))
            return false;
        const auto* values = std::get_if<std::vector<double>>(&expected.values.at(kPropertiesValue));
        if (!values || Properties(*lights[i]) != *values)
            return false;
    }
    return true;
}

bool IsLightType(const std::wstring& type) {
    return type == kAmbientType || type == kDirectionType || type == kSpotType || type == kPointType;
}

bool IsAmbient(const Feature& light) {
    return light.TypeName() == kAmbientType;
}

std::vector<double> Properties(const Feature& light) {
    const bool ambient = IsAmbient(light);
    const FeatureData data = light.Data();
    auto found = data.values.find(kPropertiesValue);
    if (found != data.values.end())
        if (const auto* values = std::get_if<std::vector<double>>(&found->second))
            if (values->size() == (ambient ? kAmbientValueCount : kLightValueCount))
                return *values;
    return DefaultProperties(ambient);
}

void SetProperties(Feature& light, const std::vector<double>& values) {
    FeatureData data = light.Data();
    data.values[kPropertiesValue] = values;
    light.SetDefinition(data);
}

bool IsHidden(const Feature& light) {
    const FeatureData data = light.Data();
    auto found = data.values.find(kHiddenValue);
    if (found == data.values.end())
        return false;
    const bool* hidden = std::get_if<bool>(&found->second);
    return hidden && *hidden;
}

void SetHidden(Feature& light, bool hidden) {
    FeatureData data = light.Data();
    data.values[kHiddenValue] = hidden;
    light.SetDefinition(data);
}

std::vector<kv::gl::Light> ViewLights(const Feature* folder) {
    if (!folder)
        return {kv::gl::Light{{0.45f, 0.45f, 0.45f}, {0.8f, 0.8f, 0.8f}, {0.3f, 0.4f, 1.0f}}};
    kv::gl::Light ambient{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}};
    std::vector<kv::gl::Light> result;
    for (const kv::ComPtr<Feature>& light : folder->Children()) {
        if (!IsLightType(light->TypeName()) || IsHidden(*light))
            continue;
        const std::vector<double> values = Properties(*light);
        if (IsAmbient(*light)) {
            const auto colour = Colour(values[3], values[0]);
            for (int i = 0; i < 3; ++i)
                ambient.ambient[i] += colour[i];
            continue;
        }
        if (values[4] == 0)
            continue;
        kv::gl::Light directional;
        directional.ambient = Colour(values[3], values[0]);
        directional.diffuse = Colour(values[3], values[1]);
        directional.direction = {float(values[6]), float(values[7]), float(values[8])};
        result.push_back(directional);
    }
    result.insert(result.begin(), ambient);
    return result;
}

} // namespace kv::host::lights
