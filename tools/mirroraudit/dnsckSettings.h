// The Symmetry Check registry key and the check values the application holds while it runs.
#pragma once

#include "framework/settings/CSettingsKey.h"

/// The seven values a check reads and the page changes; written back to the key at shutdown.
struct dnsckSettingValues {
    int planeDefinition = 0;
    COLORREF uniqueFaceColor = 0xFF;
    COLORREF symmetricFaceColor = 0xFF00;
    COLORREF unsymmetricFaceColor = 0xFFFF;
    COLORREF symmetricComponentColor = 0xFF0000;
    COLORREF unsymmetricComponentColor = 0xFF00FF;
    /// The host boolean of the page's box: a ticked box is -1.
    short treatSubAsmAsComponent = 0;
};

/// The tool's key with its ten values and their defaults.
class dnsckSettings : public CSettingsKey {
    DECLARE_DYNCREATE(dnsckSettings)
public:
    dnsckSettings();

    /// Copies the seven check values of the key into `values`.
    void CopyTo(dnsckSettingValues& values);
    /// Stores `values` into the key without writing it; the sub-assembly flag replaces only the
    /// low 16 bits of its stored integer.
    void CopyFrom(const dnsckSettingValues& values);
};

/// The same key without values: what registration saves, which writes nothing.
class dnsckInstallSettings : public CSettingsKey {
    DECLARE_DYNCREATE(dnsckInstallSettings)
public:
    dnsckInstallSettings();
};
