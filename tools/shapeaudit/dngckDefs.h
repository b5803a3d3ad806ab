// Identifiers the Geometry Analysis tool shares between its files: the tool id, the automation
// result codes, the registry key and the string ids several files load.
#pragma once

#include "adminlink/dnkvAdminInterface.h"

namespace dngck {

/// The tool id of Geometry Analysis in the admin object.
inline constexpr long kToolId = dnGeometryAnalysis;

/// The tool's own key name below the suite's settings root (kSettingsBasePath).
inline constexpr const wchar_t* kSettingsName = L"ShapeAudit";

/// What a count method answers when it was refused before counting; the reason is its status.
inline constexpr long kNotCounted = -1;

/// Result codes of IGeometryAnalysis.
enum Code : long {
    kOk = 0,
    kNoBodies = 5,
    kReportExists = 13,
    kReportFolderFailed = 14,
    kBadReportName = 15,
    kToolRunning = 24,
    kPackageExists = 30,
    kBusy = 8001,
    kNoPart = 8002,
    kCheckFailed = 8003,
    kPageOpen = 8004,
    kNothingRan = 8005,
    kNoSession = 8007,
    kOutOfRange = 8008,
};

/// The degree conversion of every page, option and automation value: this value, not pi.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kDegree = kPi / 180;

/// Strings of the tool's resource library used by more than one file.
enum StringId : unsigned {
    kIdsHelpFile = 2,
    kIdsPageTitle = 357,
    kIdsBusy = 378,
    kIdsNotActive = 380,
    kIdsNoPart = 399,
    kIdsNoLanguageFile = 417,
    kIdsNoBodies = 480,
    kIdsSliverFaces = 383,
    kIdsSmallFaces = 384,
    kIdsShortEdges = 385,
    kIdsKnifeEdges = 386,
    kIdsKnifeVertices = 387,
    kIdsDiscontEdges = 388,
    kIdsDiscontFaces = 389,
    kIdsToolName = 452,
};

} // namespace dngck
