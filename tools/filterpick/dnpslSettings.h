// Power Select's registry settings: the tool's key "VovozAvevuv" below the suite's settings root.
#pragma once

#include "framework/settings/CSettingsKey.h"

/// The key name of the tool's settings.
inline constexpr const wchar_t* kPslSettingsName = L"VovozAvevuv";

/// The 25 values the tool keeps: kinds, enabled filters, filter parameters, recent feature names,
/// the last shown filter panel and the dialog position.
class dnpslSettings : public CSettingsKey {
public:
    dnpslSettings();
};

/// The key with "ToolVersion" only (what registration writes).
class dnpslInstallSettings : public CSettingsKey {
public:
    dnpslInstallSettings();
};
