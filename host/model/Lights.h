// A document's lights: the "EnvFolder" feature whose sub-features are the ambient light and the
// directional, spot and point lights, their stored properties, and the lights views are lit by.
#pragma once

#include "host/model/DocumentData.h"
#include "platform/gl/Context.h"

#include <vector>

namespace kv::host {

class Feature;

namespace lights {

inline constexpr const wchar_t* kFolderType = L"EnvFolder";
inline constexpr const wchar_t* kFolderName = L"Lights";
inline constexpr const wchar_t* kAmbientType = L"AmbientLight";
inline constexpr const wchar_t* kDirectionType = L"DirectionLight";
inline constexpr const wchar_t* kSpotType = L"SpotLight";
inline constexpr const wchar_t* kPointType = L"PointLight";
/// The selection type text SelectByID selects a light with.
inline constexpr const wchar_t* kSelectionText = L"LIGHTS";

/// A light's stored properties. A directional (spot, point) light: ambient, diffuse and
/// specular shares, colour (0x00BBGGRR), enabled and fixed-to-model flags, direction x, y, z
/// (towards the light, in view coordinates). The ambient light: intensity, a second value, an
/// eight-byte value, colour and two flags.
inline constexpr std::size_t kLightValueCount = 9;
inline constexpr std::size_t kAmbientValueCount = 6;

/// The folder every part and assembly has: "Ambient" and the directional lights "Directional1"
/// and "Directional2", which together light a view as views were lit before documents kept
/// lights of their own.
FeatureData DefaultFolder();
/// True when `folder` holds the default lights as DefaultFolder makes them, none changed or
/// switched off.
bool HoldsDefaults(const Feature& folder);
/// True for the type of a light sub-feature.
bool IsLightType(const std::wstring& type);
bool IsAmbient(const Feature& light);
/// The light's properties (the count of its kind; defaults when it stores none).
std::vector<double> Properties(const Feature& light);
void SetProperties(Feature& light, const std::vector<double>& values);
/// Whether the light is switched off.
bool IsHidden(const Feature& light);
void SetHidden(Feature& light, bool hidden);
/// What a view is lit by: the ambient light's intensity times its colour, and each light that
/// is on with its diffuse share and direction. Without a folder: the default lighting.
std::vector<kv::gl::Light> ViewLights(const Feature* folder);

} // namespace lights
} // namespace kv::host
