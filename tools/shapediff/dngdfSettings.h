// The registry keys of Compare Geometry: its own key "GeomDiff" (colours, tolerances, what to
// compare, view synchronisation, report pictures), the key the comparison tools share, and the
// tool's version mark.
#pragma once

#include "comparebase/dnfdfSettings.h"
#include "framework/settings/CSettingsKey.h"
#include "platform/base/Export.h"

/// The tool key's name, below kSettingsBasePath.
inline constexpr const wchar_t* kGdfSettingsName = L"GeomDiff";

class KV_EXPORT_CLASS CBodyDiffSettings : public CSettingsKey {
    DECLARE_SERIAL(CBodyDiffSettings)
public:
    CBodyDiffSettings();
};

/// The units and report folder every comparison tool shares; the same key and values as
/// Compare Features' common key.
class KV_EXPORT_CLASS dngdfKvCommonSettings : public dnfdfKvCommonSettings {
    DECLARE_SERIAL(dngdfKvCommonSettings)
public:
    dngdfKvCommonSettings() = default;
};

/// The installed version of the tool; made only through its run-time class record.
class CKvRegInitSettings : public CSettingsKey {
    DECLARE_SERIAL(CKvRegInitSettings)
public:
    CKvRegInitSettings();
};
