/*
 * Defines the tool's settings key below the suite's base path, with a version text and two masks
 * given as 0.
 */
#include "tools/notereplace/dnfraKvSettings.h"

namespace {

constexpr const wchar_t* kKeyName = L"Find and Replace Annotation";

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kKeyName;
}

} // namespace

dnfraKvSettings::dnfraKvSettings() : CSettingsKey(kKeyName, KeyPath()) {
    AddStringValue(L"ToolVersion", L"1.0");
    AddIntValue(L"Filter", 0);
    AddIntValue(L"Search Options", 0);
}
