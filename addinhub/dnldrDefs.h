// The loader's fixed tables: module numbers and files, resource ids, the command group, the
// task-pane wirings and the registry entries it writes.
#pragma once

#include "platform/base/WinTypes.h"

/// The suite's modules by their number in the loader's module table.
enum dnModule_e {
    dnModShapeDiffCtl = 0,
    dnModFeatureCompareCtl = 1,
    dnModSimplifyCtl = 2,
    dnModShapeAudit = 3,
    dnModFilterPickCtl = 4,
    dnModFeatureBrushCtl = 5,
    dnModDocsDiffCtl = 6,
    dnModWallGauge = 7,
    dnModNoteReplace = 8,
    dnModMirrorAudit = 9,
    dnModBomDiffCtl = 10,
    dnModBendOrder = 11,
    dnModuleCount = 12
};

/// One row of the module table: its name and the file installed in the loader folder.
struct dnModuleInfo {
    const wchar_t* name;
    const wchar_t* file;
    bool control; ///< an ActiveX control library (".ocx"), else a tool library (".dll")
};
extern const dnModuleInfo g_dnModules[dnModuleCount];

/// Selectors of `IUtilities::GetToolInterface`. They match the admin's tool ids except 9, which
/// selects Bend Sequence here and is Symmetry Check for the admin object.
enum dnUtilToolSelector_e {
    dnSelCompareDocuments = 0,
    dnSelCompareFeatures = 1,
    dnSelCompareGeometry = 2,
    dnSelGeometryAnalysis = 3,
    dnSelPowerSelect = 4,
    dnSelFeaturePaint = 6,
    dnSelThicknessAnalysis = 7,
    dnSelBendSequence = 9,
    dnSelFindReplaceAnnotations = 10
};

namespace dnldr {

/// Resource library and type library file names.
inline constexpr const wchar_t* kResourceLibrary = L"AddinHubResu.dll";
inline constexpr const wchar_t* kTypeLibrary = L"dnzeDudavarad.tlb";
inline constexpr const wchar_t* kModuleName = L"AddinHub";
inline constexpr const wchar_t* kReportManager = L"ReportDesk.exe";
inline constexpr const wchar_t* kAutomationProgId = L"Utilities.UtilitiesApp";

/// Registry entries of the add-in.
inline constexpr const wchar_t* kAddinClsid = L"{F80FA0F1-B13D-11d4-944A-000629992CFE}";
inline constexpr const wchar_t* kAddinKey = L"SOFTWARE\\Kelvane\\Applications\\Kelvane Utilities";
inline constexpr const wchar_t* kClassKey = L"CLSID\\{F80FA0F1-B13D-11d4-944A-000629992CFE}";
inline constexpr const wchar_t* kServerKey = L"CLSID\\{F80FA0F1-B13D-11d4-944A-000629992CFE}\\InProcServer32";
inline constexpr const wchar_t* kAutomationKey = L"SOFTWARE\\Classes\\Utilities.UtilitiesApp\\CLSID";
inline constexpr const wchar_t* kClassDescription = L"Kelvane Utilities.";

/// The command group.
inline constexpr LONG kGroupId = 59536;
inline constexpr LONG kGroupOptions = 3;
inline constexpr LONG kItemOptions = 3;
inline constexpr LONG kDocumentTypeMask = 15;
inline constexpr LONG kRemoveGroupValue = 1;

/// Resource strings.
inline constexpr UINT IDS_HELP_FILE_CONTEXT = 121;
inline constexpr UINT IDS_HELP_FILE_APP = 122;
inline constexpr UINT IDS_GROUP_TITLE = 123;
inline constexpr UINT IDS_GROUP_TOOLTIP = 174;
inline constexpr UINT IDS_GROUP_HINT = 175;
inline constexpr UINT IDS_TITLE_FEATURE_COMPARE = 162;
inline constexpr UINT IDS_TITLE_GEOMETRY_COMPARE = 163;
inline constexpr UINT IDS_TITLE_POWER_SELECT = 170;
inline constexpr UINT IDS_TITLE_FEATURE_PAINT = 171;
inline constexpr UINT IDS_TITLE_SIMPLIFY = 189;
inline constexpr UINT IDS_TITLE_FIND_FEATURES = 190;
inline constexpr UINT IDS_TITLE_COMPARE_DOCUMENTS = 191;
inline constexpr UINT IDD_ABOUT = 8010;

/// Help topics and commands.
inline constexpr UINT kHelpTopicContents = 1043;
inline constexpr UINT kHelpTopicApplication = 1077;
inline constexpr int kHtmlHelpContextCommand = 15;

/// Task-pane tab bitmap files in the bitmap folder.
inline constexpr const wchar_t* kTabCompareDocs = L"Comparedoc_tab.bmp";
inline constexpr const wchar_t* kTabSimplify = L"VoziROD_tab.bmp";
inline constexpr const wchar_t* kTabFeaturePaint = L"FeaturePaint_tab.bmp";
inline constexpr const wchar_t* kTabPowerSelect = L"VovozAvevuv_tab.bmp";
inline constexpr const wchar_t* kTabFeatureCompare = L"FeatDif_tab.bmp";
inline constexpr const wchar_t* kTabGeometryCompare = L"GeomDiff_tab.bmp";

/// ProgIDs of the tool controls.
inline constexpr const wchar_t* kProgIdCompareDocs = L"DOCSDIFFCTL.DocsDiffCtlCtrl.34";
inline constexpr const wchar_t* kProgIdSimplify = L"SIMPLIFYCTL.SimplifyCtlCtrl.34";
inline constexpr const wchar_t* kProgIdFeaturePaint = L"FEATUREBRUSHCTL.FeatureBrushCtlCtrl.34";
inline constexpr const wchar_t* kProgIdPowerSelect = L"FILTERPICKCTL.FilterPickCtlCtrl.34";
inline constexpr const wchar_t* kProgIdFeatureCompare = L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34";
inline constexpr const wchar_t* kProgIdGeometryCompare = L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34";

/// The start mode of a pane that runs its tool's normal start.
inline constexpr int kStartNormal = 5;

} // namespace dnldr
