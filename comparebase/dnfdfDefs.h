// Identifiers of Compare Features that the comparison tools share: the tool id, the result codes
// of the exported and automation entries (Compare Geometry's among them), the score tolerance and
// the string ids more than one file loads.
#pragma once

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnDocumentConflict.h"

/// The tool id of Compare Features in the admin object.
inline constexpr long kFdfToolId = dnCompareFeatures;

/// Two match scores (and two view orientation entries) closer than this are equal.
inline constexpr double kFdfScoreTolerance = 1e-9;

/// The tool's own key and the key the comparison tools share, below kSettingsBasePath.
inline constexpr const wchar_t* kFdfSettingsName = L"VoziRado";
inline constexpr const wchar_t* kFdfCommonSettingsName = L"CommonSettings";

/// Result codes of the exported functions and of the automation objects of the comparison
/// tools (Compare Geometry's own codes are the 7000s and those named for it).
enum dnError_e : int {
    dnErrNoWrapper = -1,
    dnErrNone = 0,
    dnErrNameEmpty = 2,
    dnErrSameFileNoConfig = dn_conflict::kSameFileOtherConfiguration,
    dnErrNotPart = 5,
    dnErrNoDocument = 6,
    dnErrOpenCopy = dn_conflict::kSameFileName,
    dnErrOpenFailed = 8,
    dnErrAlreadyCompared = 10,
    dnErrRefused = 12,
    dnErrReportExists = 13,
    dnErrReportFolder = 14,
    dnErrReportName = 15,
    dnErrFileNotFound = 17,
    dnErrPaneShown = 23,
    dnErrToolRunning = 24,
    dnErrSameFileAndConfig = dn_conflict::kSameFileAndConfiguration,
    dnErrConfiguration = 29,
    dnErrPackageExists = 30,
    dnErrNoResult = 6001,
    dnErrFile1 = 6002,
    dnErrFile2 = 6003,
    dnErrOptions = 6005,
    dnErrNotRunning = 6008,
    dnErrConfiguration1 = 6009,
    dnErrConfiguration2 = 6010,
    dnErrSameDocument = 6011,
    dnErrNoFileName = 3,
    dnErrResultNotSaved = 16,
    dnErrNoSolidBody = 19,
    dnErrFileExists = 20,
    dnErrEditingInContext = 26,
    dnErrAssemblyFaces = 27,
    dnErrVolumeSaveFailed = 7005,
    dnErrVolumeSavedBefore = 7006,
    dnErrNoComparison = 7007,
    dnErrGdfFile1 = 7009,
    dnErrGdfFile2 = 7010,
    dnErrOperation = 7011,
    dnErrGdfOptions = 7012,
    dnErrNoVolumeRun = 7013,
    dnErrGdfConfiguration1 = 7014,
    dnErrGdfConfiguration2 = 7015,
    dnErrGdfSameDocument = 7016,
};

/// The message id both part-pair open dialogs show for a refusal they word alike (no first part
/// (1), no second part, the same file without a configuration, a document that is no part or
/// none open); 0 for a code each dialog words its own way.
constexpr unsigned dnPartPairMessageOf(int code) {
    switch (code) {
    case 1:
        return 186;
    case dnErrNoFileName:
        return 184;
    case dnErrSameFileNoConfig:
        return 181;
    case dnErrNotPart:
        return 212;
    case dnErrNoDocument:
        return 182;
    default:
        return 0;
    }
}

/// Outcome of a comparison (the part-selection run and its callers).
enum dnfdfDiffStatus : int {
    dnfdfStatusNotRun = 1,
    dnfdfStatusFailed = 3,
    dnfdfStatusIdentical = 4,
    dnfdfStatusDifferent = 5,
};

/// Strings of the tool's resource library used by more than one file.
enum dnfdfStringId : unsigned {
    kFdfIdsStartRefused = 353,
    kFdfIdsHelpFile = 354,
    kFdfIdsUnknownType = 383,
    kFdfIdsTypeCount = 384,
    kFdfIdsReportTitle = 438,
    kFdfIdsTypeProgress = 421,
    kFdfIdsReadingPart1 = 493,
    kFdfIdsReadingPart2 = 494,
    kFdfIdsComparing = 495,
    kFdfIdsReadingType = 496,
    kFdfIdsBends = 1094,
    kFdfIdsKeptColoursBoth = 1125,
    kFdfIdsKeptColoursPart1 = 1123,
    kFdfIdsKeptColoursPart2 = 1124,
    kFdfIdsMenuItem = 114,
    kFdfIdsMenuHint = 116,
    kFdfIdsMenu = 123,
    kFdfIdsMenuAnchor = 129,
};

/// Command ids the control and the result pane answer.
inline constexpr UINT kFdfCmdEndRun = 32769;

/// The control's identities.
inline constexpr const wchar_t* kFdfControlProgId = L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34";
