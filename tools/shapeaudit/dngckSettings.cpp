/*
 * Registers the tool's registry values with their defaults. The constructors share one key, so a
 * value name added to one class must not clash with a name used in another.
 */
#include "tools/shapeaudit/dngckSettings.h"

#include "tools/shapeaudit/dngckDefs.h"

namespace {

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + dngck::kSettingsName;
}

} // namespace

dngckSettings::dngckSettings() : CSettingsKey(dngck::kSettingsName, KeyPath()) {
    AddStringValue(L"ToolVersion", L"3.1");
}

dngckKvSettings::dngckKvSettings() {
    for (const wchar_t* name :
         {L"CheckSliverFace", L"CheckSmallFace", L"CheckDiscontFace", L"CheckSmallEdge", L"CheckKnifeEdge",
          L"CheckDiscontEdge", L"CheckKnifeVertex", L"CheckInsignificantGeometry", L"CheckSharpAngles",
          L"CheckDiscontinuousGeometry"})
        AddIntValue(name, 1);
    AddDoubleValue(L"ParamSliverFace", 0.0001);
    AddDoubleValue(L"ParamSmallFace", 0.0001);
    AddDoubleValue(L"ParamSmallEdge", 0.0001);
    AddDoubleValue(L"ParamKnifeEdge", 5.0);
    AddDoubleValue(L"ParamKnifeVertex", 5.0);
}

// Derives straight from the key class, so this object does not carry "ToolVersion", although it
// addresses the same key.
dngckKvReportSettings::dngckKvReportSettings() : CSettingsKey(dngck::kSettingsName, KeyPath()) {
    AddIntValue(L"bAdditionalViewsOpt", 0);
    AddStringValue(L"ViewIDList", L"");
    AddStringValue(L"UserDefinedViewList", L"");
}
