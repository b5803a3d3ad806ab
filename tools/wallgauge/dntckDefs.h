// Identifiers the Thickness Analysis tool shares between its files: the tool id, the registry
// key, the automation result codes, the run statuses and the string ids several files load.
#pragma once

#include "adminlink/dnkvAdminInterface.h"

namespace dntck {

/// The tool id of Thickness Analysis in the admin object.
inline constexpr long kToolId = dnThicknessAnalysis;

/// The tool's own key name below the suite's settings root (kSettingsBasePath).
inline constexpr const wchar_t* kSettingsName = L"WallGauge";

/// The tolerance of every comparison of thickness values, in millimetres and metres alike.
inline constexpr double kEpsilon = 1e-9;
/// The library measures in millimetres; the host, the settings and scripts in metres.
inline constexpr double kLibraryScale = 1000.0;

/// Result codes of IThicknessAnalysis.
enum Code : long {
    kOk = 0,
    kFailed = -1,
    kDocumentUnavailable = 8,
    kReportExists = 13,
    kReportFolderFailed = 14, ///< a report folder could not be made, or its pages or package written
    kBadReportName = 15,
    kNoBody = 19,
    kToolRunning = 24,
    kPackageExists = 30,
    kNoSession = 12001,
    kBadReportOption = 12002,
    kBadResolution = 12003,
    kNotInitialised = 12004,
    kBodyNotSelected = 12005,
    kNoAnalysisBody = 12006,
    kPageOpen = 12007,
    kNoTessellation = 12008,
    kThinStatus557 = 12009,
    kThinStatus561 = 12010,
    kThickStatus555 = 12011,
    kThickStatus556 = 12012,
    kBadTarget = 12013,
    kBadLimit = 12014,
    kThickNoResult = 12015,
    kNoCriticalArea = 12016,
    kBadBandIndex = 12017,
    kViewerWithoutOverwrite = 12018,
};

/// The session's last status: 0 none, 1 results, else the id of the message that ended it.
enum Status : int {
    kStatusNone = 0,
    kStatusResults = 1,
    kStatusNoBody = 480,
    kStatus555 = 555,
    kStatus556 = 556,
    kStatus557 = 557,
    kStatus561 = 561,
    kStatusNoTessellation = 566,
};

/// Strings of the tool's resource library used by more than one file.
enum StringId : unsigned {
    kIdsHelpFile = 2,
    kIdsToolTitle = 357,
    kIdsBusy = 378,
    kIdsNoBody = 480,
    kIdsProgressText = 559,
    kIdsNoTessellation = 566,
    kIdsProgressPercent = 570,
};

} // namespace dntck
