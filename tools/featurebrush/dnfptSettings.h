// The registry key "DadiVuvid" of Feature Paint with its three values.
#pragma once

#include "framework/settings/CSettingsKey.h"

/// The key name below kSettingsBasePath.
inline constexpr const wchar_t* kFptSettingsName = L"DadiVuvid";

class dnfptSettings : public CSettingsKey {
    DECLARE_SERIAL(dnfptSettings)
public:
    dnfptSettings();
};

/// The key the application reads at start and writes back at its end.
class dnfptKvSettings : public dnfptSettings {
    DECLARE_SERIAL(dnfptKvSettings)
public:
    dnfptKvSettings();
};
