/*
 * Registers three settings classes for serialisation and gives two of them their values and
 * defaults. CBodyDiffSettings and CKvRegInitSettings take the same name and the same path from
 * ToolKeyPath, so the settings and the version mark share one key.
 */
#include "tools/shapediff/dngdfSettings.h"

IMPLEMENT_SERIAL(CBodyDiffSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(dngdfKvCommonSettings, dnfdfKvCommonSettings, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CKvRegInitSettings, CSettingsKey, 1 | VERSIONABLE_SCHEMA)

namespace {

CString ToolKeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kGdfSettingsName;
}

} // namespace

CBodyDiffSettings::CBodyDiffSettings() : CSettingsKey(kGdfSettingsName, ToolKeyPath()) {
    // Colours are COLORREF values with red in the lowest byte and blue in the third: 0xFF is full
    // red, and 0xE10000 is blue at 225 with no red or green.
    AddColorValue(L"ChangedFacesColor", 0x80FFFF);
    AddColorValue(L"NewFacesColor", 0xFF);
    AddColorValue(L"IntersectBodyColor", 0x808000);
    AddColorValue(L"Part1SubtractColor", 0xE10000);
    AddColorValue(L"Part2SubtractColor", 0x404080);
    AddColorValue(L"SameFacesColor", 0xC0C0C0);
    AddDoubleValue(L"PosTolerance", 1e-4);
    AddDoubleValue(L"AngleTolerance", 1e-9);
    AddIntValue(L"Alignparts", 0);
    AddIntValue(L"CheckBody", 1);
    AddIntValue(L"DoVolumeDiff", 1);
    AddIntValue(L"DoVedovaziZuro", 1);
    AddIntValue(L"Details", 0);
    AddIntValue(L"SynchroRotate", 1);
    AddIntValue(L"SynchroZoom", 1);
    for (const wchar_t* slot :
         {L"RecentPair1", L"RecentPair2", L"RecentPair3", L"RecentPair4", L"RecentPair5"})
        AddStringValue(slot, L"");
    AddStringValue(L"ViewIDList", dnfdfDefaultViewIdList());
    AddIntValue(L"ViewReport", 0);
    AddIntValue(L"ShowAnnotations", 0);
}

CKvRegInitSettings::CKvRegInitSettings() : CSettingsKey(kGdfSettingsName, ToolKeyPath()) {
    AddStringValue(L"ToolVersion", L"2026");
}
