/*
 * Gives dialogs one place to reach the application's settings, units and host, testing here that
 * the application exists, so callers need to test only the answer.
 */
#include "tools/shapediff/gdfDialogServices.h"

#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/dngdfSettings.h"

namespace gdf {

CSettingsKey* ToolSettings() {
    return m_pTheApp ? m_pTheApp->GetBodyDiffSettings() : nullptr;
}

CSettingsKey* CommonSettings() {
    return m_pTheApp ? m_pTheApp->GetCommonSettings() : nullptr;
}

IKelvane* HostApplication() {
    return m_pTheApp ? m_pTheApp->GetKVptr() : nullptr;
}

dnLengthUnitOpt* LengthUnitOptions() {
    return m_pTheApp ? m_pTheApp->GetLengthUnitOpt() : nullptr;
}

dnAngleUnitOpt* AngleUnitOptions() {
    return m_pTheApp ? m_pTheApp->GetAngleUnitOpt() : nullptr;
}

COLORREF SettingColour(const wchar_t* name, COLORREF fallback) {
    // Starts as the fallback, which is returned unchanged when there is no application or no key.
    COLORREF colour = fallback;
    if (CSettingsKey* key = ToolSettings())
        key->GetColorValue(name, colour);
    return colour;
}

} // namespace gdf
