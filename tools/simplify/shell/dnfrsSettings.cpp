/*
 * Registers the tool's settings with their defaults and repairs loaded numbers that lie out of
 * range. LoadChecked loads first and then runs the clamp helpers over the six numeric values; the
 * text value stays as loaded.
 */
#include "tools/simplify/shell/dnfrsSettings.h"

#include <cmath>

IMPLEMENT_SERIAL(dnfrsSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(dnfrsInstallSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr const wchar_t* kKeyName = L"VoziRod";

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kKeyName;
}

// An out-of-range value becomes the fallback, not the nearest bound: a category of 7 in 0 to 3
// turns into 0. A value in range is not written again.
void ClampInt(CSettingsKey& key, const wchar_t* name, int low, int high, int fallback) {
    int value = fallback;
    key.GetIntValue(name, value);
    if (value < low || value > high)
        key.SetIntValue(name, fallback);
}

void ClampDouble(CSettingsKey& key, const wchar_t* name, double low, double high, double fallback) {
    double value = fallback;
    key.GetDoubleValue(name, value);
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!std::isfinite(value) || value < low || value > high)
        key.SetDoubleValue(name, fallback);
}

} // namespace

dnfrsSettings::dnfrsSettings() : CSettingsKey(kKeyName, KeyPath()) {
    AddIntValue(kFrsCategoryToFind, 0);
    AddIntValue(kFrsFeatureToFind, 0);
    AddStringValue(kFrsSimplifiedFeatures, L"All");
    AddDoubleValue(kFrsSimplificationFactor, 0.1);
    AddIntValue(kFrsSearchOption, 0);
    AddIntValue(kFrsUnsuppressChildren, 0);
    AddDoubleValue(kFrsVolumeTolerance, 0.0);
}

void dnfrsSettings::LoadChecked() {
    LoadValues();
    // The category picks one of four type lists and the feature a position in the longest (ten).
    ClampInt(*this, kFrsCategoryToFind, 0, 3, 0);
    ClampInt(*this, kFrsFeatureToFind, 0, 9, 0);
    // -1 is the page's "not set" and keeps the default.
    ClampDouble(*this, kFrsSimplificationFactor, -1.0, 1.0, 0.1);
    ClampInt(*this, kFrsSearchOption, 0, 1, 0);
    ClampInt(*this, kFrsUnsuppressChildren, 0, 1, 0);
    ClampDouble(*this, kFrsVolumeTolerance, 0.0, 100.0, 0.0);
}

dnfrsInstallSettings::dnfrsInstallSettings() : CSettingsKey(kKeyName, KeyPath()) {
    // Shares its key path with dnfrsSettings; the value name keeps the two apart.
    AddStringValue(L"ToolVersion", L"2026");
}
