// Identities, commands, templates and text ids of the Compare Documents control and its run.
#pragma once

#include "platform/base/WinTypes.h"

namespace dncod {

inline constexpr CLSID kClsid = {
    0xF1D554FC, 0x27C0, 0x454C, {0x9D, 0x9C, 0x76, 0xEF, 0x23, 0xDF, 0x48, 0x24}};
inline constexpr wchar_t kProgId[] = L"DOCSDIFFCTL.DocsDiffCtlCtrl.34";
inline constexpr CLSID kPropPageClsid = {
    0x4F5B6548, 0x0FBD, 0x4DA8, {0x9D, 0xA6, 0x61, 0x41, 0xA8, 0x27, 0x1D, 0x95}};
inline constexpr wchar_t kPropPageProgId[] = L"DOCSDIFFCTL.DocsDiffCtlPropPage.1";
inline constexpr GUID kLibId = {0x3BBC4F5D, 0x7E56, 0x4B94, {0x81, 0xC1, 0xF8, 0x70, 0xFF, 0xC5, 0x55, 0x29}};
inline constexpr IID kDispatchIid = {
    0x9AB3888A, 0x50A4, 0x4ADB, {0xB2, 0x9E, 0x28, 0x56, 0x03, 0x9B, 0xCC, 0x56}};
inline constexpr IID kEventsIid = {
    0x9C415967, 0xBB93, 0x4258, {0xAE, 0xE0, 0xE3, 0xB6, 0x1C, 0x3D, 0xCA, 0x13}};

inline constexpr DISPID kDispConnectToUtils = 1;
inline constexpr DISPID kDispStartCompDocs = 2;
inline constexpr DISPID kDispStartTools = 3;
inline constexpr DISPID kEventEndCompDocs = 1;

/// The tool's id in the admin interface.
inline constexpr long kToolId = 0;

/// Commands of the child windows to the control: end the tool; an action in the notify code.
inline constexpr UINT kCmdEndTool = 32769;
inline constexpr UINT kCmdAction = 32770;
/// Actions of kCmdAction.
inline constexpr UINT kActionShowResults = 1;
inline constexpr UINT kActionEnd = 2;
inline constexpr UINT kActionSwitch = 424;
/// Asked of a result pane: may its results be discarded (a zero answer keeps them).
inline constexpr UINT kCmdMayDiscard = 32771;
/// Tells a result pane to close.
inline constexpr UINT kCmdClosePane = 16;
/// Announces the options dialog to the geometry pane.
inline constexpr UINT kCmdOptionsShown = 32773;

/// Templates: the about box, the property page, the open-documents dialog and the result dialog.
inline constexpr UINT kIddAbout = 1;
inline constexpr UINT kIddPropPage = 200;
inline constexpr UINT kIddOpenDocuments = 102;
inline constexpr UINT kIddResult = 130;

/// Start types: which comparisons the open-documents dialog preselects (any other: all four).
inline constexpr long kStartProperties = 0;
inline constexpr long kStartFeatures = 1;
inline constexpr long kStartGeometry = 2;
inline constexpr long kStartBoms = 8;

/// Message texts.
inline constexpr UINT kIdsTitleEmpty = 3;
inline constexpr UINT kIdsSameDocument = 181;
inline constexpr UINT kIdsDocumentMissing = 182;
inline constexpr UINT kIdsOpenError3 = 184;
inline constexpr UINT kIdsOpenError1 = 186;
inline constexpr UINT kIdsCaptionProperties = 438;
inline constexpr UINT kIdsCaptionWarning = 492;
inline constexpr UINT kIdsAlreadyOpen = 665;
inline constexpr UINT kIdsIdentical = 1036;
inline constexpr UINT kIdsRunning = 1099;
inline constexpr UINT kIdsBusy = 2894;
inline constexpr UINT kIdsFirstVersion = 2988;
inline constexpr UINT kIdsCaptionFeatures = 2989;

/// The run's check and opening codes (0 is none).
enum RunCode : int {
    kCodeNone = 0,
    kCodeOpenError = 1,
    kCodeTitleEmpty = 2,
    kCodeOpenErrorPartOnly = 3,
    kCodeSameDocument = 4,
    kCodeDocumentMissing = 6,
    kCodeSameFileName = 7,
    kCodeBusy = 12,
};

/// The message text of a run code; 0 for a code without one.
UINT MessageOfCode(int code);

/// The automation object's interface ICompareDocument.
inline constexpr IID kAutomationIid = {
    0xF8761475, 0xA1BA, 0x4E85, {0x84, 0x59, 0x13, 0xD3, 0x52, 0x9B, 0x03, 0x25}};

/// Result codes of the automation object's methods (0 is success).
enum AutomationCode : long {
    kAutoDone = 0,
    kAutoSamePathNoConfig = 4,
    kAutoGeometryBusy = 9,
    kAutoReportFailed = 14, ///< a report folder could not be made, or its pages or package written
    kAutoResultsShown = 23,
    kAutoToolRunning = 24,
    kAutoNotComparable = 25,
    kAutoSamePathAndConfig = 28,
    kAutoPackageExists = 30,
    kAutoNoComparison = 5002,
    kAutoComparisons = 5003,
    kAutoMode = 5004,
    kAutoDocument1 = 5005,
    kAutoDocument2 = 5006,
    kAutoConfiguration1 = 5007,
    kAutoConfiguration2 = 5008,
    kAutoSameDocument = 5009,
    kAutoNoFeatureResult = 6001,
    kAutoNoFaceResult = 7001,
    kAutoNoVolumeResult = 7002,
    kAutoFacesIdentical = 7003,
    kAutoFacesDisjoint = 7004,
    kAutoNoVolumeRun = 7013,
};

/// The comparisons bits of a scripted run.
inline constexpr long kCompareFaces = 1;
inline constexpr long kCompareVolumes = 2;
inline constexpr long kCompareFeatures = 4;
/// The mode bits of a scripted run.
inline constexpr long kModeShow = 1;
inline constexpr long kModeReport = 2;

} // namespace dncod
