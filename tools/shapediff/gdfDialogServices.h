// What the Compare Geometry dialogs and pages take from the tool's application: its settings
// keys, unit options and host. Every answer is null (or nothing happens) while the
// application does not exist.
#pragma once

#include "framework/controls/dnUnits.h"
#include "platform/mfc/Afx.h"

class CSettingsKey;

namespace gdf {

CSettingsKey* ToolSettings();
CSettingsKey* CommonSettings();
IKelvane* HostApplication();
dnLengthUnitOpt* LengthUnitOptions();
dnAngleUnitOpt* AngleUnitOptions();
/// The colour `name` of the tool key; `fallback` when the key lacks it.
COLORREF SettingColour(const wchar_t* name, COLORREF fallback);
/// The help file's name among the tool's texts.
inline constexpr UINT kHelpFileText = 211;
/// The caption of the tool's warnings.
inline constexpr UINT kWarningCaption = 2904;

} // namespace gdf
