// Resource ids of the result view and its dialogs in the tool's resource library.
#pragma once

#include "platform/base/WinTypes.h"

/// The tool's help file name among its texts.
inline constexpr UINT kDncodHelpFileText = 354;
/// HH_HELP_CONTEXT.
inline constexpr int kDncodHelpContext = 15;
/// The help command of every dialog.
inline constexpr int kDncodHelpCommand = 9;

/// The tool's name, the banner of its journal statements and the caption of its questions.
inline constexpr UINT kDncodToolNameText = 492;
/// The heading of the item column of the property list and report.
inline constexpr UINT kDncodItemColumnText = 405;
/// The journal's tool index of Compare Document: its statement reads kvUtil.CompareDocument, the
/// suite object's property that hands out this tool's automation object.
inline constexpr int kDncodJournalTool = 0;

/// Help topics.
enum dncodHelpTopic : unsigned {
    kTopicReportName = 1064,
    kTopicOptions = 1067,
    kTopicResults = 1068,
};
