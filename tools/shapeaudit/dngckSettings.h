// The tool's registry settings: the version value, the check choices and thresholds, and the
// report view choices, all in the tool's key below the suite's settings root.
#pragma once

#include "framework/settings/CSettingsKey.h"

/// The key with "ToolVersion" only (what registration writes).
class dngckSettings : public CSettingsKey {
public:
    dngckSettings();
};

/// The check settings: the seven checks, the three group switches and the five thresholds.
class dngckKvSettings : public dngckSettings {
public:
    dngckKvSettings();
};

/// The report view choices, in the same key as the check settings.
class dngckKvReportSettings : public CSettingsKey {
public:
    dngckKvReportSettings();
};
