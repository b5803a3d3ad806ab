// Identifiers Compare BOMs shares between its files: the result codes of its exported calls, the
// control's registration identities, the host values it passes on and the string ids of its
// resource library.
#pragma once

#include "adminlink/dnkvAdminInterface.h"
#include "platform/base/WinTypes.h"

/// Result codes of the selection dialog's exported calls (shared by the comparison tools).
enum dnError_e : int {
    dnErrNone = 0,
    dnErrUnknown = 1,
    dnErrNoDocuments = 2,
    dnErrBadExtension = 3,
    dnErrSameDocument = 4,
    dnErrNoDocument = 6,
    dnErrReadOnly = 8,
    dnErrOpenRefused = 7,
    dnErrEditing = 12,
    dnErrNoBom = 17,
    dnErrNoRefBom = 31,
    dnErrNoModBom = 32,
    dnErrNoRefName = 33,
    dnErrNoModName = 34,
    dnErrFailed = -1,
    /// The application did not start (its resource library is missing): nothing runs.
    dnErrNotInitialised = 12004,
};

namespace dnbom {

/// The tool id of Compare BOMs in the admin object.
inline constexpr long kToolId = dnCompareBOMs;

inline constexpr const wchar_t* kProgId = L"BOMDIFFCTL.BomDiffCtlCtrl.34";
inline constexpr const wchar_t* kPropPageProgId = L"BOMDIFFCTL.BomDiffCtlPropPage.1";
inline constexpr CLSID kClsid = {
    0x845B2326, 0x076B, 0x409C, {0x9D, 0x93, 0x2A, 0x1C, 0xFF, 0x73, 0xDB, 0x09}};
inline constexpr CLSID kPropPageClsid = {
    0x4438CC0F, 0x4398, 0x4795, {0x84, 0x4D, 0x8B, 0xC0, 0xA2, 0xF1, 0x1D, 0xFF}};
inline constexpr GUID kLibId = {0x3BE6DD30, 0xCF82, 0x4D4D, {0xB3, 0x82, 0x70, 0x1F, 0x74, 0x5B, 0x89, 0x20}};
inline constexpr IID kDispatchIid = {
    0x4BF5CD62, 0x7401, 0x4858, {0xB3, 0x00, 0x97, 0x27, 0xAE, 0xF5, 0xB6, 0x64}};
inline constexpr IID kEventsIid = {
    0x8E9AE578, 0xF403, 0x4B59, {0x80, 0x05, 0x1D, 0x81, 0xA0, 0xC6, 0x7C, 0x11}};

// Dispatch ids of the control and its event.
inline constexpr DISPID kDispConnectToUtils = 1;
inline constexpr DISPID kDispStartCompBOMs = 2;
inline constexpr DISPID kEventEndCompBOMs = 1;

/// The command the selection dialog sends its control; notification code 2 when it is
/// cancelled, and any code but 1 ends the run.
inline constexpr UINT kCmdSelectionsDone = 1025;
/// Commands of the result pane: taken and ignored, closed, report asked, pane closed (to parent).
inline constexpr UINT kCmdPaneIgnored = 0x8003;
inline constexpr UINT kCmdPaneClose = 16;
inline constexpr UINT kCmdPaneReport = 0x8004;
inline constexpr UINT kCmdPaneClosed = 0x8001;

// Host values known by number only.
inline constexpr long kBlockAllDocuments = 3; ///< block state of a document under comparison
inline constexpr long kKeyColumnType = 201;   ///< column type of a BOM's key column
inline constexpr long kBomTableType = 2;      ///< table type of a BOM table
inline constexpr long kTableAnnotation = 14;  ///< annotation kind of a table

// Dialog templates and controls.
inline constexpr UINT kIddAbout = 1;
inline constexpr UINT kIddPropPage = 200;
inline constexpr UINT kIddSelections = 102;
inline constexpr UINT kIddResult = 103;
inline constexpr int kIdcBrowseRef = 4;
inline constexpr int kIdcBrowseMod = 6;
inline constexpr int kIdcOther = 9;
inline constexpr int kIdcRefDoc = 1000;
inline constexpr int kIdcModDoc = 1001;
inline constexpr int kIdcRefBom = 2002;
inline constexpr int kIdcModBom = 2003;
inline constexpr int kIdcTree = 2004;
inline constexpr int kIdcList = 2005;

/// The background of the comparison dialogs and their static controls.
inline constexpr COLORREF kDialogColour = 0x00EAE6E3;

/// Strings of the tool's resource library.
enum StringId : UINT {
    kIdsOpenRefused = 2001,
    kIdsWarningCaption = 2002,
    kIdsToolTitle = 2003,
    kIdsSuiteMenu = 2004,
    kIdsUnknownError = 2005,
    kIdsBadExtension = 2006,
    kIdsSameDocument = 2007,
    kIdsNoDocument = 2008,
    kIdsNoDocuments = 2009,
    kIdsEditing = 2010,
    kIdsNoBom = 2011,
    kIdsNoRefBom = 2012,
    kIdsNoModBom = 2013,
    kIdsNoRefName = 2015,
    kIdsNoModName = 2016,
    kIdsMenuHint = 2017,
    kIdsMenuBefore = 2018,
    kIdsNoFailedRows = 2019,
    kIdsRoot = 2020,
    kIdsMissingColumns = 2021,
    kIdsExtraColumns = 2022,
    kIdsMissingRows = 2023,
    kIdsExtraRows = 2024,
    kIdsFailedRowsNode = 2025,
    kIdsColumnName = 2026,
    kIdsRefValue = 2027,
    kIdsModValue = 2028,
    kIdsNoCriteria = 2029,
    kIdsAmbiguousKeys = 2030,
    kIdsFailedRows = 2031,
    kIdsFailedRowsLine = 2032,
    kIdsSummary = 2033,
    kIdsResults = 2034,
    kIdsImages = 2035,
    kIdsRefPicture = 2036,
    kIdsModPicture = 2037,
    kIdsReportName = 2038,
    kIdsRefDocument = 2039,
    kIdsRefConfiguration = 2040,
    kIdsDateLabel = 2041,
    kIdsUserLabel = 2042,
    kIdsTitleSection = 2043,
    kIdsIndexWords = 2044,
    kIdsModDocument = 2045,
    kIdsModConfiguration = 2046,
    kIdsReportTitle = 2047,
    kIdsBadReportName = 2048,
    kIdsReplaceBoth = 2049,
    kIdsAttachedExists = 2050,
    kIdsReplaceAttach = 2051,
    kIdsReplaceFolder = 2052,
    kIdsFolderFailed = 2053,
    kIdsEmptyEntry = 2055,
};

} // namespace dnbom
