// The ids of Mirror Audit's copy of the shared report options dialog in the tool's resource
// library; the report name and add-views dialogs are the shared templates as they are.
#pragma once

#include "pageframework/dialogs/dnReportOptionsDlg.h"

/// The tool's help file name among its texts.
inline constexpr UINT kSckHelpFileText = 376;

inline constexpr dnReportOptionsParams kSckReportOptions{.templateId = 325,
                                                         .addViewsButton = 1077,
                                                         .choiceValue = L"AdditionalViewsOpt",
                                                         .helpTopic = 1073,
                                                         .helpFileString = kSckHelpFileText};
