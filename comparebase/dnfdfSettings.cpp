/*
 * Declares the entries and defaults of the settings keys in their constructors. The tool key is
 * built in two layers: the base adds the entries, and the derived class then fills in the view
 * list. The shared units and report folder live in a key of their own.
 */
#include "comparebase/dnfdfSettings.h"

#include "comparebase/dnfdfDefs.h"
#include "framework/app/dnResLoader.h"

IMPLEMENT_SERIAL(dnfdfSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(dnfdfKvSettings, dnfdfSettings, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(dnfdfKvCommonSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(dnfdfInstallSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)

namespace {

CString KeyPath(const wchar_t* name) {
    return CString(kSettingsBasePath) + L"\\" + name;
}

} // namespace

CString dnfdfDefaultViewIdList() {
    CString list;
    for (long view : {7L, 9L, 8L}) {
        CString id;
        id.Format(L"%ld", view);
        // A comma follows the last id too: "7,", then "7,9,", then "7,9,8,". The report page
        // resets to the same text from its own constant, so change both together.
        list += id + L",";
    }
    return list;
}

dnfdfSettings::dnfdfSettings() : CSettingsKey(kFdfSettingsName, KeyPath(kFdfSettingsName)) {
    // COLORREF holds red in the lowest byte: 0x80FFFF is red 255, green 255, blue 128, a light
    // yellow.
    AddColorValue(L"ChangedFeatureColor", 0x80FFFF);
    AddColorValue(L"NewFeatureColor", 0xFF);
    AddColorValue(L"SameFeatureColor", 0xC0C0C0);
    AddIntValue(L"bAdditionalViewsOpt", 0);
    AddStringValue(L"ViewIDList", L"");
}

dnfdfKvSettings::dnfdfKvSettings() {
    dnResLoader resources;
    // The base constructor has already added this entry as empty, so it is set here, not added.
    SetStringValue(L"ViewIDList", dnfdfDefaultViewIdList());
}

dnfdfKvCommonSettings::dnfdfKvCommonSettings()
    : CSettingsKey(kFdfCommonSettingsName, KeyPath(kFdfCommonSettingsName)) {
    AddIntValue(L"LenUnit", 0);
    AddIntValue(L"LenUnitFractBase", 1);
    AddIntValue(L"LenUnitFractDeno", 8);
    AddIntValue(L"LenUnitSigDigits", 2);
    AddIntValue(L"LenUnitRndOff", 0);
    AddIntValue(L"AngUnit", 0);
    AddIntValue(L"AngUnitSigDigits", 2);
    AddIntValue(L"FilePreview", 0);
    AddStringValue(L"ReportRepositoryPath", L"C:\\Temp\\");
}

// Shares its name and path with the tool key but declares just the version.
dnfdfInstallSettings::dnfdfInstallSettings() : CSettingsKey(kFdfSettingsName, KeyPath(kFdfSettingsName)) {
    AddStringValue(L"ToolVersion", L"2026");
}
