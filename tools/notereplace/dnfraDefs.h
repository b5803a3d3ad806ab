// Identifiers the Find/Replace Annotations files share: the tool id, the annotation kind and
// search option bits, the engine's result codes and the resource ids several files load.
#pragma once

#include "adminlink/dnkvAdminInterface.h"

/// Annotation kind bits; a filter is their sum.
enum dnFraFilterType_e : int {
    dnFraNote = 1,
    dnFraGtol = 2,
    dnFraBalloon = 4,
    dnFraSFSymbol = 8,
    dnFraWeldSymbol = 16,
    dnFraDatumFeatureSymbol = 32,
    dnFraDatumTarget = 64,
    dnFraDimension = 128,
    dnFraAllTypes = 256,
    dnFraHoleCallOut = 512,
};

/// Table annotations: a kind bit without a name in the enumeration.
inline constexpr int dnFraTable = 1024;

/// Search option bits.
enum dnFraOptionType_e : int {
    dnFraIncludeHiddenAnnotation = 1,
    dnFraMatchCase = 2,
    dnFraWholeWord = 4,
};

namespace dnfra {

/// The tool id of Find/Replace Annotations in the admin object.
inline constexpr long kToolId = dnFindReplaceAnnotations;

/// Every kind bit with the all-kinds bit: what the All box sets.
inline constexpr int kAllKindBits = 2047;

/// Result codes of the engine and the automation interface.
enum Code : long {
    kOk = 0,
    kEmptyFindText = 12019,
    kPageAlreadyOpen = 12021,
    kNoOpenPage = 12022,
    kNoCurrentMatch = 12023,
    /// No document to search: none was active when the search was to start, or the one searched
    /// was closed and none took its place. Told with the code of the missing page, the other
    /// thing a search cannot go on without.
    kNoDocument = kNoOpenPage,
};

/// Answers of the extended message box beyond the standard button ids.
inline constexpr int kIdYesToAll = 30;
inline constexpr int kIdNoToAll = 31;

/// Strings and templates of the tool's resource library.
enum StringId : unsigned {
    kIdsHelpFile = 2,
    kIdsLoaderText = 357,
    kIdsNoDocument = 1079,
    kIdsTitle = 1080,
    kIdsFindLabel = 1081,
    kIdsReplaceLabel = 1082,
    kIdsFindNext = 1083,
    kIdsFindPrevious = 1084,
    kIdsReplace = 1085,
    kIdsReplaceAll = 1086,
    kIdsTextGroup = 1087,
    kIdsOptionsGroup = 1088,
    kIdsKindsGroup = 1089,
    kIdsWholeWord = 1090,
    kIdsMatchCase = 1091,
    kIdsNotes = 1092,
    kIdsBalloons = 1093,
    kIdsDimensions = 1094,
    kIdsGtols = 1095,
    kIdsSurfaceFinish = 1096,
    kIdsWeldSymbols = 1097,
    kIdsDatumFeatures = 1098,
    kIdsDatumTargets = 1099,
    kIdsIncludeHidden = 1100,
    kIdsAllKinds = 1101,
    kIdsHoleCallouts = 1102,
    kIdsNoLanguageFile = 1103,
    kIdsProtectedColumn = 1104,
    kIdsWalkEnded = 1105,
    kIdsWalkStart = 1106,
    kIdsTables = 1107,
    kIdsNoKind = 1108,
    kIdsYes = 1109,
    kIdsNo = 1110,
    kIdsYesToAll = 1111,
    kIdsNoToAll = 1112,
    kIdsCancel = 1113,
    kIdHelpTopic = 1075,
    kIddMessageBoxEx = 353,
};

} // namespace dnfra
