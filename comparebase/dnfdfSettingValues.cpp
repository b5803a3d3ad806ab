/*
 * Forwards typed reads and writes to a settings key and does nothing when the key is null.
 * Integers and unsigned longs share one path that serves integer and colour entries alike.
 * SetValue does not call SaveValues, so storing the key takes a separate SaveValuesToRegistry.
 */
#include "comparebase/dnfdfSettingValues.h"

#include "framework/settings/CSettingsKey.h"

namespace dnfdfKvAPI {

void RestoreValFromRegistry(CSettingsKey* key) {
    if (key)
        key->LoadValues();
}

void SaveValuesToRegistry(CSettingsKey* key) {
    if (key)
        key->SaveValues();
}

void GetValue(CString name, int& value, CSettingsKey* key) {
    if (!key)
        return;
    // One operation on the 32-bit values: integers and colours alike.
    COLORREF colour = COLORREF(value);
    // The integer read comes last and starts from what the colour read left, so an integer entry
    // has the final word.
    key->GetColorValue(name, colour);
    value = int(colour);
    key->GetIntValue(name, value);
}

void GetValue(CString name, unsigned long& value, CSettingsKey* key) {
    int stored = int(value);
    GetValue(name, stored, key);
    // The step through unsigned int prevents sign extension where long is wider than int: a stored
    // -1 comes back as 0xFFFFFFFF.
    value = static_cast<unsigned long>(static_cast<unsigned int>(stored));
}

void GetValue(CString name, double& value, CSettingsKey* key) {
    if (key)
        key->GetDoubleValue(name, value);
}

void GetValue(CString name, CString& value, CSettingsKey* key) {
    if (key)
        key->GetStringValue(name, value);
}

void GetValue(CString name, CPoint& value, CSettingsKey* key) {
    if (key)
        key->GetPointValue(name, value);
}

void GetValue(CString name, CRect& value, CSettingsKey* key) {
    if (key)
        key->GetRectValue(name, value);
}

void SetValue(CString name, int value, CSettingsKey* key) {
    if (!key)
        return;
    // The caller does not say which kind the name is, so both are written; 255, for example, is
    // also the COLORREF of pure red.
    key->SetIntValue(name, value);
    key->SetColorValue(name, COLORREF(value));
}

void SetValue(CString name, unsigned long value, CSettingsKey* key) {
    SetValue(name, int(value), key);
}

void SetValue(CString name, double value, CSettingsKey* key) {
    if (key)
        key->SetDoubleValue(name, value);
}

void SetValue(CString name, CString value, CSettingsKey* key) {
    if (key)
        key->SetStringValue(name, value);
}

void SetValue(CString name, CPoint value, CSettingsKey* key) {
    if (key)
        key->SetPointValue(name, value);
}

void SetValue(CString name, CRect value, CSettingsKey* key) {
    if (key)
        key->SetRectValue(name, value);
}

} // namespace dnfdfKvAPI
