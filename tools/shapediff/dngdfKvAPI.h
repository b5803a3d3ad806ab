// The exported interface through which Compare Documents, the add-in loader and the tool's
// automation object run geometry comparisons without the tool's dialogs, read their statuses and
// counts, save the volume results and the report, and reach the tool's settings.
#pragma once

#include "comparebase/dnfdfDefs.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"
#include "tools/shapediff/CDiffSet.h"

class CSettingsKey;
struct IModelDoc;
struct IModelDoc2;

/// The face or volume comparison asked for (`CompareGeometry2`).
enum dnGdfOperationOption_e : int {
    dnGdfFaceOnly = 0,
    dnGdfVolumeOnly = 1,
    dnGdfFaceAndVolume = 2,
};

/// The answer of ProposeSavingVolDiff.
enum dnDialogOptions_e : int {
    dnDialogNotShown = 0,
    dnDialogSave = 1,
    dnDialogDoNotSave = 2,
    dnDialogCancel = 3,
};

namespace dngdfKvAPI {

KV_EXPORT_CLASS bool IsLoaded();
KV_EXPORT_CLASS bool IsGeomDiffRunning();
KV_EXPORT_CLASS void SetPrgBarVisibility(bool visible);
/// The progress-display flag (true at load).
KV_EXPORT_CLASS bool GetPrgBarVisibility();
KV_EXPORT_CLASS void ResetBlockingStateForAllDocs();
KV_EXPORT_CLASS bool IsResultUICreated();
/// The current comparison's result document with a reference for the caller, or null.
KV_EXPORT_CLASS IModelDoc2* GetVolDoc();

/// A new current comparison of two open documents (wrapped when needed); `diffSet` is left as it
/// was when a document cannot be wrapped.
KV_EXPORT_CLASS void CreateDiffSet(CDiffSet*& diffSet, IModelDoc* docA, IModelDoc* docB);
KV_EXPORT_CLASS void PerformFaceDiff(IModelDoc* docA, IModelDoc* docB, CDiffSet*& diffSet, DiffStatus& status,
                                     dnError_e& error);
KV_EXPORT_CLASS void PerformVolDiff(IModelDoc* docA, IModelDoc* docB, CDiffSet*& diffSet, DiffStatus& status,
                                    dnError_e& error);
/// A comparison of two files (or titles of open documents) without the tool's dialogs.
KV_EXPORT_CLASS void CompareGeometry2(CString referencePath, CString referenceConfiguration,
                                      CString modifiedPath, CString modifiedConfiguration,
                                      dnGdfOperationOption_e operation, long options, CString reportPath,
                                      int pack, int overwrite, dnError_e& error);
/// CompareGeometry2, also answering the volume and face status once the comparison ran.
KV_EXPORT_CLASS void CompareGeometry3(CString referencePath, CString referenceConfiguration,
                                      CString modifiedPath, CString modifiedConfiguration,
                                      dnGdfOperationOption_e operation, long options, CString reportPath,
                                      int pack, int overwrite, DiffStatus& volumeStatus,
                                      DiffStatus& faceStatus, dnError_e& error);
/// Ends the current comparison (through its result window when it has one).
KV_EXPORT_CLASS void Clean(dnError_e& error);

KV_EXPORT_CLASS DiffStatus GetFaceDiffStatus();
KV_EXPORT_CLASS DiffStatus GetVolumeDiffStatus();
KV_EXPORT_CLASS bool IsFaceDiffSuccessful();
KV_EXPORT_CLASS bool IsVolumeDiffSuccessful();
KV_EXPORT_CLASS int GetDoc1NumNewFaces();
KV_EXPORT_CLASS int GetDoc2NumNewFaces();
KV_EXPORT_CLASS int GetDoc1NumChangedFaces();
KV_EXPORT_CLASS int GetDoc2NumChangedFaces();
KV_EXPORT_CLASS int GetNumAmBBodies();
KV_EXPORT_CLASS int GetNumBmABodies();
KV_EXPORT_CLASS int GetNumCommonBodies();

KV_EXPORT_CLASS bool HighlightVolumeDiffBodies(bool show);
KV_EXPORT_CLASS bool SetDiffSetDoViewSynch(bool sync);
KV_EXPORT_CLASS bool GetDiffSetDoViewSynch();
KV_EXPORT_CLASS void SetSaveFaceColors(bool keep);
KV_EXPORT_CLASS void ApplyColorChanges(CDiffSet* diffSet);

/// Saves the volume results as body features and, given a path, the result document there.
KV_EXPORT_CLASS dnError_e SilentSaveVolDiff(bool save, CString path);
KV_EXPORT_CLASS dnError_e ProposeSavingVolDiff(dnDialogOptions_e& answer);
/// Completes a result file name with the part extension: 3 for an empty name or one without a
/// folder, else 0.
KV_EXPORT_CLASS dnError_e CorrectVolDiffFileName(CString& path);

/// Writes the report of the current comparison at `reportPath` (folder and report name).
KV_EXPORT_CLASS void SaveReport(CString reportPath, int overwrite, dnError_e& error);
/// HTML texts of the current comparison for a caller's own report (empty when there is nothing
/// to show).
KV_EXPORT_CLASS CString ModelCheckHTMLReport(CString nameA, CString nameB, bool heading);
KV_EXPORT_CLASS CString VolDiffHTMLReport(bool heading);
KV_EXPORT_CLASS CString FaceDiffSummaryHTMLReport(bool heading);
KV_EXPORT_CLASS CString FaceDiffPairsHTMLReport(bool heading);

KV_EXPORT_CLASS CSettingsKey* GetCBodyDiffSettings();
KV_EXPORT_CLASS CSettingsKey* GetdngdfKvCommonSettings();
KV_EXPORT_CLASS void RestoreValFromRegistry(CSettingsKey* key);
KV_EXPORT_CLASS void SaveValuesToRegistry(CSettingsKey* key);
KV_EXPORT_CLASS void GetValue(CString name, int& value, CSettingsKey* key);
KV_EXPORT_CLASS void GetValue(CString name, unsigned long& value, CSettingsKey* key);
KV_EXPORT_CLASS void GetValue(CString name, double& value, CSettingsKey* key);
KV_EXPORT_CLASS void GetValue(CString name, CString& value, CSettingsKey* key);
KV_EXPORT_CLASS void GetValue(CString name, CPoint& value, CSettingsKey* key);
KV_EXPORT_CLASS void GetValue(CString name, CRect& value, CSettingsKey* key);
KV_EXPORT_CLASS void SetValue(CString name, int value, CSettingsKey* key);
KV_EXPORT_CLASS void SetValue(CString name, unsigned long value, CSettingsKey* key);
KV_EXPORT_CLASS void SetValue(CString name, double value, CSettingsKey* key);
KV_EXPORT_CLASS void SetValue(CString name, CString value, CSettingsKey* key);
KV_EXPORT_CLASS void SetValue(CString name, CPoint value, CSettingsKey* key);
KV_EXPORT_CLASS void SetValue(CString name, CRect value, CSettingsKey* key);

} // namespace dngdfKvAPI

/// The tool's automation object for `application`, making and starting the application when
/// needed: S_OK with one reference; E_FAIL with a null object when the application did not start.
/// The module exports it as GetToolObject2.
HRESULT dngdfGetToolObject2(IDispatch* application, IDispatch** object);
/// The tolerances of the tool's settings (metres, radians), exported by the module as
/// APISetPositionTol, APISetAngularTol, APIGetPositionTol and APIGetAngularTol. The setters write
/// the whole settings key; the getters answer -1.0 without the application, key or value.
void dngdfSetPositionTol(double metres);
void dngdfSetAngularTol(double radians);
double dngdfGetPositionTol();
double dngdfGetAngularTol();
