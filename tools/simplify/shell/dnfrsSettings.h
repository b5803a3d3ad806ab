// The Simplify tool's registry key "VoziRod": its seven values with their defaults and ranges,
// and the install key with the tool's version.
#pragma once

#include "framework/settings/CSettingsKey.h"
#include "platform/base/Export.h"

/// Value names of the key.
inline constexpr const wchar_t* kFrsCategoryToFind = L"Category to find";
inline constexpr const wchar_t* kFrsFeatureToFind = L"Feature to find";
inline constexpr const wchar_t* kFrsSimplifiedFeatures = L"Simplified features to find";
inline constexpr const wchar_t* kFrsSimplificationFactor = L"Simplification factor";
inline constexpr const wchar_t* kFrsSearchOption = L"Simplified features search option";
inline constexpr const wchar_t* kFrsUnsuppressChildren = L"Unsuppress child features";
inline constexpr const wchar_t* kFrsVolumeTolerance = L"Volume tolerance";

class KV_EXPORT_CLASS dnfrsSettings : public CSettingsKey {
    DECLARE_SERIAL(dnfrsSettings)
public:
    dnfrsSettings();
    /// Loads the values, then puts every value outside its range (or not a number) back to its
    /// default: the pages index their lists with them.
    void LoadChecked();
};

/// The installed version of the tool; made only through its run-time class record.
class KV_EXPORT_CLASS dnfrsInstallSettings : public CSettingsKey {
    DECLARE_SERIAL(dnfrsInstallSettings)
public:
    dnfrsInstallSettings();
};
