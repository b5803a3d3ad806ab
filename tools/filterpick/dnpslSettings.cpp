/*
 * Declares the registry values of the filter tool and the defaults they take. Both classes open
 * the same key through KeyPath, so the values registration writes sit beside those a session
 * saves.
 */
#include "tools/filterpick/dnpslSettings.h"

#include <numbers>

namespace {

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kPslSettingsName;
}

} // namespace

dnpslSettings::dnpslSettings() : CSettingsKey(kPslSettingsName, KeyPath()) {
    AddIntValue(L"EdgeAngleFilter", 0);
    AddIntValue(L"EdgeConvexityFilter", 1);
    for (const wchar_t* name : {L"FeatureTypeFilter", L"FeatureColorFilter", L"FaceColorFilter",
                                L"SurfaceTypeFilter", L"FeatureNameFilter"})
        AddIntValue(name, 0);
    for (const wchar_t* name : {L"Edges", L"Loops", L"Faces", L"Features"})
        AddIntValue(name, 1);
    // The angle is in radians, so the default is 90 degrees, the middle of the 0 to pi range
    // SetEdgeAngleFilter accepts.
    AddDoubleValue(L"EdgeAngle", std::numbers::pi / 2);
    AddIntValue(L"AngleComparator", 1);
    AddIntValue(L"ConvexEdges", 1);
    AddIntValue(L"ConcaveEdges", 0);
    AddIntValue(L"MixedLoops", 0);
    AddStringValue(L"SelectedFeatureTypes", L"Boss");
    AddColorValue(L"FeatureColor", 0xFF);
    AddColorValue(L"FaceColor", 0xFF);
    AddStringValue(L"SelectedSurfaceTypes", L"Cylinder");
    for (const wchar_t* name :
         {L"MRUFeatureName1", L"MRUFeatureName2", L"MRUFeatureName3", L"MRUFeatureName4", L"MRUFeatureName5"})
        AddStringValue(name, L"");
    AddIntValue(L"Most Recently Selected Filter-Dialog Box", 0);
    AddPointValue(L"LastDialogPosition", POINT{0, 38});
}

// Declares just the version, so writing this object does not involve the filter values declared
// above.
dnpslInstallSettings::dnpslInstallSettings() : CSettingsKey(kPslSettingsName, KeyPath()) {
    AddStringValue(L"ToolVersion", L"2026");
}
