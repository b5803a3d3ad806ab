// The registry keys of Compare Features: its own key "VoziRado" and the comparison tools' shared
// "CommonSettings", with their values and defaults.
#pragma once

#include "framework/settings/CSettingsKey.h"
#include "platform/base/Export.h"

class KV_EXPORT_CLASS dnfdfSettings : public CSettingsKey {
    DECLARE_SERIAL(dnfdfSettings)
public:
    dnfdfSettings();
};

/// The tool key the application uses: "ViewIDList" starts as "7,9,8,".
class KV_EXPORT_CLASS dnfdfKvSettings : public dnfdfSettings {
    DECLARE_SERIAL(dnfdfKvSettings)
public:
    dnfdfKvSettings();
};

class KV_EXPORT_CLASS dnfdfKvCommonSettings : public CSettingsKey {
    DECLARE_SERIAL(dnfdfKvCommonSettings)
public:
    dnfdfKvCommonSettings();
};

/// The installed version of the tool; made only through its run-time class record.
class dnfdfInstallSettings : public CSettingsKey {
    DECLARE_SERIAL(dnfdfInstallSettings)
public:
    dnfdfInstallSettings();
};

/// The default view list of the report's pictures: the standard views 7, 9 and 8.
CString dnfdfDefaultViewIdList();
