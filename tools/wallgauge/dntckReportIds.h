// The ids of Wall Gauge's copies of the shared report dialogs in the tool's resource library:
// each template numbers its controls its own way, so the shared dialogs take them from here.
#pragma once

#include "pageframework/dialogs/CAddViewInRep.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "pageframework/dialogs/dnReportOptionsDlg.h"
#include "tools/wallgauge/dntckDefs.h"

inline constexpr dnAddViewIds kTckAddViewIds{.templateId = 114,
                                             .addSelected = 1075,
                                             .removeSelected = 1076,
                                             .addAll = 1078,
                                             .removeAll = 1079,
                                             .helpTopic = 1074};
inline constexpr dnReportNameIds kTckReportNameIds{
    .templateId = 326, .name = 400, .folder = 401, .browse = 403, .open = 404, .reuse = 405, .options = 3};
inline constexpr dnReportOptionsParams kTckReportOptions{.templateId = 112,
                                                         .addViewsButton = 1077,
                                                         .choiceValue = L"bAdditionalViewsOpt",
                                                         .helpTopic = 1073,
                                                         .helpFileString = dntck::kIdsHelpFile,
                                                         .addViewIds = kTckAddViewIds};
/// The report name dialog's own check box beyond the shared ones: export for the viewer.
inline constexpr int kTckViewerCheck = 431;
