// Reading, writing, loading and saving the values of a tool's settings key: the part of Compare
// Features' exported interface the comparison tools share. A null key changes nothing.
#pragma once

#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

class CSettingsKey;

namespace dnfdfKvAPI {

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

} // namespace dnfdfKvAPI
