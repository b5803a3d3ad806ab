// The menu commands of Compare Geometry that the add-in's command group calls by name, and their
// enable states (0 disabled, 1 enabled, 3 enabled and checked).
#pragma once

#include "platform/base/Export.h"

/// Enable states of the update functions.
enum dngdfMenuState_e : int {
    kMenuDisabled = 0,
    kMenuEnabled = 1,
    kMenuChecked = 3,
};

KV_EXPORT void OnOpenFiles();
KV_EXPORT void OnShowResults();
KV_EXPORT void OnAutoSync();
KV_EXPORT void OnOptions();
KV_EXPORT void OnCloseFiles();
KV_EXPORT void OnHtmlReport();
KV_EXPORT void OnLaunchTest();
KV_EXPORT int OnShowFacesUpdate();
KV_EXPORT int OnShowSubtractUpdate();
KV_EXPORT int OnShowIntersectUpdate();
KV_EXPORT int OnShowResultsUpdate();
KV_EXPORT int OnAutoSyncUpdate();
KV_EXPORT int OnCloseFilesUpdate();
KV_EXPORT int OnHtmlReportUpdate();
