// The exported interface through which another tool library runs a feature comparison without
// the tool's own windows, reads its counts and reaches the tool's settings.
#pragma once

#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfSettingValues.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

class CSettingsKey;
class dnfdfDiffSet;
struct IModelDoc;

namespace dnfdfKvAPI {

/// Compares two open part documents; on success `diffSet` is the new current comparison (owned
/// by the application), else null. `error` changes only to -1 when a document has no wrapper.
KV_EXPORT_CLASS void PerformDiff(IModelDoc* doc1, IModelDoc* doc2, dnfdfDiffSet*& diffSet, bool viewSync,
                                 bool minimiseOthers, dnError_e& error);
/// Deletes the given comparison (the current one when null) and nulls the caller's pointer.
KV_EXPORT_CLASS void Clean(dnfdfDiffSet*& diffSet, dnError_e& error);
KV_EXPORT_CLASS void RefreshDiffset(dnfdfDiffSet* diffSet);
KV_EXPORT_CLASS void SetSaveFeatureColors(bool keep);
KV_EXPORT_CLASS bool SetDiffSetDoViewSynch(bool sync);
KV_EXPORT_CLASS bool GetDiffSetDoViewSynch();
KV_EXPORT_CLASS int GetDoc1NumUniqueFeats();
KV_EXPORT_CLASS int GetDoc2NumUniqueFeats();
KV_EXPORT_CLASS int GetDoc1NumModifiedFeats();
KV_EXPORT_CLASS int GetDoc2NumModifiedFeats();
KV_EXPORT_CLASS bool IsVoziRadoRunning();
KV_EXPORT_CLASS bool IsLoaded();
KV_EXPORT_CLASS void ResetBlockingStateForAllDocs();
KV_EXPORT_CLASS void SetPrgBarVisibility(bool visible);
/// The progress-display flag (true at load).
KV_EXPORT_CLASS bool GetPrgBarVisibility();
KV_EXPORT_CLASS void Init(dnError_e& error);

KV_EXPORT_CLASS CSettingsKey* GetfdfSettingsKey();
KV_EXPORT_CLASS CSettingsKey* GetfdfCommonSettingsKey();

} // namespace dnfdfKvAPI

/// The tool's automation object for `application`, making and starting the application when
/// needed: S_OK with one reference, E_FAIL when the application did not start.
HRESULT dnfdfGetToolObject1(IDispatch* application, IDispatch** object);
