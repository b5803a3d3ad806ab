/*
 * Declares the key's values in its constructors; since the base constructor runs first, a derived
 * key holds the base values as well as its own.
 */
#include "tools/featurebrush/dnfptSettings.h"

IMPLEMENT_SERIAL(dnfptSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(dnfptKvSettings, dnfptSettings, 1 | VERSIONABLE_SCHEMA)

dnfptSettings::dnfptSettings()
    : CSettingsKey(kFptSettingsName, CString(kSettingsBasePath) + L"\\" + kFptSettingsName) {
    AddIntValue(L"Dialog Show details", 1);
    AddStringValue(L"ToolVersion", L"2026");
}

dnfptKvSettings::dnfptKvSettings() {
    AddIntValue(L"Simple Hole Diameter", 1);
}
