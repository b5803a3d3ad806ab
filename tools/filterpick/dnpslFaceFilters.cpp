/*
 * Tests faces by colour and by surface type. Each filter's Test hands a small predicate to
 * TestAllFaces, and the predicate casts the filter it receives back to its own class, so it may
 * only be used with that class. The compared values are saved to the settings, and
 * ParseSurfaceTypes turns the saved form of the types back into numbers.
 */
#include "tools/filterpick/dnpslFaceFilters.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ISurface.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslProgress.h"

namespace {

// The colour must match exactly, and a face with no readable colour fails.
bool FaceColorPasses(const dnpslFaceFilter& self, IFace2* face) {
    int color = 0;
    return dnpslFaceColorFilter::FaceColor(face, color) &&
           color == static_cast<const dnpslFaceColorFilter&>(self).m_color;
}

// Unlike the colour test, a face whose surface cannot be obtained passes. Otherwise the identity
// is searched as decimal text: with "7,9" selected, 7 passes and 8 does not.
bool SurfaceTypePasses(const dnpslFaceFilter& self, IFace2* face) {
    kv::ComPtr<ISurface> surface;
    if (face->IGetSurface(surface.GetAddressOf()) != S_OK || !surface)
        return true;
    LONG identity = 0;
    surface->Identity(&identity);
    CString text;
    text.Format(L"%ld", static_cast<long>(identity));
    return static_cast<const dnpslSurfaceTypeFilter&>(self).m_selectedTypes.Find(text.GetString()) >= 0;
}

} // namespace

// ---- face colour ----

dnpslFaceColorFilter::dnpslFaceColorFilter(int enabled, const CString& displayName, int color)
    : dnpslFaceFilter(enabled, displayName, PSL_KIND_FACE_COLOR, 20, L"FaceColorFilter"), m_color(color) {}

// The face's own material wins; only without one is the colour of its feature used. When both
// reads fail the result is false and `color` is left unchanged.
bool dnpslFaceColorFilter::FaceColor(IFace2* face, int& color) {
    double values[9];
    VARIANT answer;
    VariantInit(&answer);
    if (dnpslTakeMaterial(face->GetMaterialPropertyValues(&answer), answer, values)) {
        color = ColorFromMaterialValues(values);
        return true;
    }
    kv::ComPtr<IFeature> feature;
    if (FAILED(face->GetFeature(feature.GetAddressOf())) || !feature)
        return false;
    VARIANT configuration;
    VariantInit(&configuration);
    VariantInit(&answer);
    if (!dnpslTakeMaterial(feature->GetMaterialPropertyValues(configuration, &answer), answer, values))
        return false;
    color = ColorFromMaterialValues(values);
    return true;
}

int dnpslFaceColorFilter::Test(dnpslFeatureList&, dnpslFaceList& faces, dnpslLoopList&, dnpslEdgeList&) {
    if (faces.GetSize() == 0)
        return 1;
    TestAllFaces(faces, PSL_PROGRESS_FACE_COLOR, FaceColorPasses);
    return 1;
}

// The result of the write is not looked at, so 1 says only that a settings key was available.
int dnpslFaceColorFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    settings->SetIntValue(L"FaceColor", m_color);
    return 1;
}

// ---- surface type ----

dnpslSurfaceTypeFilter::dnpslSurfaceTypeFilter(int enabled, const CString& displayName,
                                               const CString& selectedTypes)
    : dnpslFaceFilter(enabled, displayName, PSL_KIND_SURFACE_TYPE, 18, L"SurfaceTypeFilter"),
      m_selectedTypes(selectedTypes) {}

int dnpslSurfaceTypeFilter::Test(dnpslFeatureList&, dnpslFaceList& faces, dnpslLoopList&, dnpslEdgeList&) {
    if (faces.GetSize() == 0)
        return 0;
    TestAllFaces(faces, PSL_PROGRESS_SURFACE_TYPE, SurfaceTypePasses);
    return 0;
}

int dnpslSurfaceTypeFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    settings->SetStringValue(L"SelectedSurfaceTypes", m_selectedTypes);
    return 1;
}

// Tries each number of the range against the text instead of splitting it, so the result is
// ascending and free of repeats whatever the order in the text, and numbers outside the range are
// ignored. It uses the same text search as SurfaceTypePasses.
std::vector<int> ParseSurfaceTypes(const CString& text) {
    std::vector<int> types;
    for (int number = kv::host::kSurfacePlane; number <= kv::host::kSurfaceRevolution; ++number) {
        CString digits;
        digits.Format(L"%d", number);
        if (text.Find(digits.GetString()) >= 0)
            types.push_back(number);
    }
    return types;
}
