/*
 * Registers the tool's values with their defaults under one registry key, corrects what was
 * loaded, and carries the parameters to and from a dntckParameters record. LoadChecked comes
 * before CopyTo, because CopyTo passes values on without testing them. CopyFrom does not test them
 * either, so the ranges are enforced at load time. Both settings classes open the same key, each
 * with its own set of value names.
 */
#include "tools/wallgauge/dntckSettings.h"

#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckParameters.h"

#include <cmath>

namespace {

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + dntck::kSettingsName;
}

// The defaults must themselves pass the checks in LoadChecked, since a fallback is stored without
// a second test. The limit must also stay at or above the target, as 0.006 is above 0.003.
constexpr double kDefaultTarget = 0.003;
constexpr double kDefaultLimit = 0.006;
constexpr double kDefaultResolution = 40;
// COLORREF is 0x00BBGGRR, so 0x0000FF is pure red, not blue.
constexpr COLORREF kDefaultTargetColor = 0xC0C0C0;
constexpr COLORREF kDefaultLimitColor = 0x0000FF;
// The lengths scripts may pass (IThicknessAnalysis checks the same bounds).
constexpr double kMinimumLength = 1e-4;
constexpr double kMaximumLength = 1e6;

// Both bounds are included: for Resolution 99 passes and 99.5 does not. NaN and the infinities are
// refused.
bool InRange(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// The value starts as the fallback, so a read that leaves it untouched passes the test and nothing
// is written.
void CheckDouble(CSettingsKey& key, const wchar_t* name, double low, double high, double fallback) {
    double value = fallback;
    key.GetDoubleValue(name, value);
    if (!InRange(value, low, high))
        key.SetDoubleValue(name, fallback);
}

// A value out of range is replaced, not clamped: CornersZeroThickness 5 goes to its fallback 1,
// and Analysis_Type 7 goes to 0, not to the nearer 1.
void CheckInt(CSettingsKey& key, const wchar_t* name, int low, int high, int fallback) {
    int value = fallback;
    key.GetIntValue(name, value);
    if (value < low || value > high)
        key.SetIntValue(name, fallback);
}

// COLORREF is unsigned, so one comparison is enough: it refuses anything in the top byte, such as
// 0x01000000, and keeps white, 0xFFFFFF.
void CheckColor(CSettingsKey& key, const wchar_t* name, COLORREF fallback) {
    COLORREF value = fallback;
    key.GetColorValue(name, value);
    if (value > 0xFFFFFF)
        key.SetColorValue(name, fallback);
}

} // namespace

// The names and value types must match the calls in LoadChecked, CopyTo and CopyFrom; they are
// plain strings, so the compiler cannot notice a mismatch.
dntckSettings::dntckSettings() : CSettingsKey(dntck::kSettingsName, KeyPath()) {
    AddStringValue(L"ToolVersion", L"3.1");
    AddDoubleValue(L"TargetThickness", kDefaultTarget);
    AddIntValue(L"Analysis_Type", 0);
    AddDoubleValue(L"ThickRegionLimit", kDefaultLimit);
    AddIntValue(L"CornersZeroThickness", 1);
    AddDoubleValue(L"Resolution", kDefaultResolution);
    AddDoubleValue(L"UserTessValue", 0);
    AddIntValue(L"UserTessFlag", 0);
    AddIntValue(L"DiscreteColorBand", 0);
    AddShortValue(L"NumberOfColorBands", 0);
    AddIntValue(L"FullColorRange", 1);
    AddIntValue(L"UserDefinedTargetColor", 0);
    AddColorValue(L"TargetThicknessColor", kDefaultTargetColor);
    AddColorValue(L"MinimumThicknessColor", kDefaultLimitColor);
    AddColorValue(L"ThickRegionThicknessColor", kDefaultLimitColor);
}

// Returns what LoadValues returned; corrections made afterwards do not change that result.
int dntckSettings::LoadChecked() {
    const int loaded = LoadValues();
    // Each length is checked alone first, so that the comparison below works on two finite
    // numbers.
    CheckDouble(*this, L"TargetThickness", kMinimumLength, kMaximumLength, kDefaultTarget);
    CheckDouble(*this, L"ThickRegionLimit", kMinimumLength, kMaximumLength, kDefaultLimit);
    double target = kDefaultTarget, limit = kDefaultLimit;
    GetDoubleValue(L"TargetThickness", target);
    GetDoubleValue(L"ThickRegionLimit", limit);
    // A limit below the target leaves no thick region: both go back to their defaults.
    if (limit < target) {
        // Resetting only one could leave the pair in the wrong order: with target 0.01 and limit
        // 0.008, the default limit 0.006 would still be below the target. Equal values are kept.
        SetDoubleValue(L"TargetThickness", kDefaultTarget);
        SetDoubleValue(L"ThickRegionLimit", kDefaultLimit);
    }
    CheckInt(*this, L"Analysis_Type", 0, 1, 0);
    CheckInt(*this, L"CornersZeroThickness", 0, 1, 1);
    // The default deviation takes (100 - level) percent of a tenth: only levels below 100 give
    // a positive chord deviation.
    CheckDouble(*this, L"Resolution", 1, 99, kDefaultResolution);
    CheckDouble(*this, L"UserTessValue", 0, kMaximumLength, 0);
    CheckInt(*this, L"UserTessFlag", 0, 1, 0);
    CheckInt(*this, L"DiscreteColorBand", 0, 1, 0);
    // The one short value has no helper, so its test is written out: -1 becomes 0, while 0 and
    // above stay.
    short bands = 0;
    GetShortValue(L"NumberOfColorBands", bands);
    if (bands < 0)
        SetShortValue(L"NumberOfColorBands", 0);
    CheckInt(*this, L"FullColorRange", 0, 1, 1);
    CheckInt(*this, L"UserDefinedTargetColor", 0, 1, 0);
    CheckColor(*this, L"TargetThicknessColor", kDefaultTargetColor);
    CheckColor(*this, L"MinimumThicknessColor", kDefaultLimitColor);
    CheckColor(*this, L"ThickRegionThicknessColor", kDefaultLimitColor);
    return loaded;
}

void dntckSettings::CopyTo(dntckParameters& params) {
    GetDoubleValue(L"TargetThickness", params.TargetThickness);
    GetDoubleValue(L"ThickRegionLimit", params.ThickRegionLimit);
    GetIntValue(L"Analysis_Type", params.Analysis_Type);
    GetIntValue(L"CornersZeroThickness", params.CornersZeroThickness);
    GetDoubleValue(L"Resolution", params.Resolution);
    GetDoubleValue(L"UserTessValue", params.UserTessValue);
    GetIntValue(L"UserTessFlag", params.UserTessFlag);
    GetIntValue(L"FullColorRange", params.FullColorRange);
    GetColorValue(L"TargetThicknessColor", params.TargetThicknessColor);
    GetIntValue(L"DiscreteColorBand", params.DiscreteColorBand);
    GetShortValue(L"NumberOfColorBands", params.NumberOfColorBands);
    GetColorValue(L"MinimumThicknessColor", params.MinimumThicknessColor);
    GetColorValue(L"ThickRegionThicknessColor", params.ThickRegionThicknessColor);
    GetIntValue(L"UserDefinedTargetColor", params.UserDefinedTargetColor);
    // No setting stores faces, so a record used before would otherwise keep its old selection.
    params.FaceSelection.clear();
}

void dntckSettings::CopyFrom(const dntckParameters& params) {
    SetDoubleValue(L"TargetThickness", params.TargetThickness);
    SetIntValue(L"Analysis_Type", params.Analysis_Type);
    // Type 1 is the thick run; any other value takes the thin branch, which leaves the stored
    // limit alone whatever `params` holds for it.
    if (params.Analysis_Type == 1) {
        SetIntValue(L"CornersZeroThickness", params.CornersZeroThickness);
        SetDoubleValue(L"ThickRegionLimit", params.ThickRegionLimit);
        SetColorValue(L"ThickRegionThicknessColor", params.ThickRegionThicknessColor);
    } else {
        SetColorValue(L"MinimumThicknessColor", params.MinimumThicknessColor);
    }
    SetIntValue(L"FullColorRange", params.FullColorRange);
    SetDoubleValue(L"Resolution", params.Resolution);
    SetDoubleValue(L"UserTessValue", params.UserTessValue);
    SetIntValue(L"UserTessFlag", params.UserTessFlag);
    SetIntValue(L"DiscreteColorBand", params.DiscreteColorBand);
    SetShortValue(L"NumberOfColorBands", params.NumberOfColorBands);
    SetColorValue(L"TargetThicknessColor", params.TargetThicknessColor);
    SetIntValue(L"UserDefinedTargetColor", params.UserDefinedTargetColor);
}

dntckKvReportSettings::dntckKvReportSettings() : CSettingsKey(dntck::kSettingsName, KeyPath()) {
    AddIntValue(L"bAdditionalViewsOpt", 0);
    AddStringValue(L"ViewIDList", L"");
    AddStringValue(L"UserDefinedViewList", L"");
}
