// Resource ids of the result view and its dialogs in the tool's resource library.
#pragma once

#include "platform/base/WinTypes.h"

/// The tool's help file name among its texts.
inline constexpr UINT kDncodHelpFileText = 354;
/// HH_HELP_CONTEXT.
inline constexpr int kDncodHelpContext = 15;
/// The help command of every dialog.
inline constexpr int kDncodHelpCommand = 9;

/// Help topics.
enum dncodHelpTopic : unsigned {
    kTopicReportName = 1064,
    kTopicOptions = 1067,
    kTopicResults = 1068,
};
