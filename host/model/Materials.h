// The host's material table: the density of the materials a part may be made of, by name. A part
// given a material keeps its name as the custom property "Material" and its density as the
// document's density preference, so every mass the part reports is that of its material.
#pragma once

#include "host/api/PreferenceIds.h"
#include "host/model/DocumentData.h"

#include <optional>
#include <string>

namespace kv::host {

/// Document double preference: the density (kg/m³) the part's masses are computed with.
inline constexpr LONG kPrefDensity = doc_double::kDensity;

/// The density (kg/m³) of the material `name` (case ignored), nullopt for a material the host does
/// not know.
std::optional<double> MaterialDensity(const std::wstring& name);

/// Makes the part of material `name`: the custom property "Material" (written over or added) and,
/// for a known material, its density as the density preference. False, with only the property
/// set, for a material the host does not know: the part keeps its density.
bool SetPartMaterial(DocumentData& data, const std::wstring& name);

} // namespace kv::host
