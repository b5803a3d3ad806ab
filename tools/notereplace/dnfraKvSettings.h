// The tool's registry key: the annotation kind filter and the search options of the page.
#pragma once

#include "framework/settings/CSettingsKey.h"

/// "Find and Replace Annotation" below the suite's settings root, with "ToolVersion", "Filter"
/// and "Search Options".
class dnfraKvSettings : public CSettingsKey {
public:
    dnfraKvSettings();
};
