/*
 * Sets up what Power Select keeps per part document: the filters with their saved parameters, the
 * face colour store, the engine and the note manager. The base class owns these objects and the
 * derived constructor fills them, filters first, then reads the display toggles from the host.
 * While the dialog shows a ticked colour filter, a part event takes the colour of the last
 * selected entity into that filter's panel. Destroying the document also ends a script session
 * that runs on it.
 */
#include "tools/filterpick/dnpslKvDoc.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/PreferenceIds.h"
#include "host/api/iids.h"
#include "tools/filterpick/dnKvAnnotMgr.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFaceColorStore.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslPanels.h"
#include "tools/filterpick/dnpslProgress.h"
#include "tools/filterpick/dnpslkvInterface.h"

#include <numbers>

namespace {

/// Display names of the filters (resource texts).
enum : UINT {
    IDS_PSL_EDGE_CONVEXITY = 2767,
    IDS_PSL_EDGE_ANGLE = 2768,
    IDS_PSL_FEATURE_TYPE = 2769,
    IDS_PSL_FEATURE_COLOR = 2770,
    IDS_PSL_FACE_COLOR = 2771,
    IDS_PSL_SURFACE_TYPE = 2772,
    IDS_PSL_FEATURE_NAME = 32778,
};

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

int ReadInt(CSettingsKey* settings, const wchar_t* name, int fallback) {
    int value = fallback;
    // Without settings the fallback is the answer; the call's result is not looked at, so the
    // fallback also stands whenever GetIntValue leaves the value untouched.
    if (settings)
        settings->GetIntValue(name, value);
    return value;
}

double ReadDouble(CSettingsKey* settings, const wchar_t* name, double fallback) {
    double value = fallback;
    if (settings)
        settings->GetDoubleValue(name, value);
    return value;
}

CString ReadString(CSettingsKey* settings, const wchar_t* name, const wchar_t* fallback) {
    CString value(fallback);
    if (settings)
        settings->GetStringValue(name, value);
    return value;
}

} // namespace

dnpslDoc::dnpslDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dnpslDoc::~dnpslDoc() {
    // Runs after the derived destructor's body, so filters and engine still exist while a script
    // session is being ended there.
    m_filterSet.clear();
    if (m_colorStore)
        m_colorStore->Clear();
    m_colorStore.reset();
    m_engine.reset();
    m_notes.reset();
}

dnpslFilter* dnpslDoc::GetFilter(int row) const {
    // Null for a row outside the list; the document keeps ownership of the filter it hands out.
    return row >= 0 && row < static_cast<int>(m_filterSet.size()) ? m_filterSet[row].get() : nullptr;
}

void dnpslDoc::BuildFilterSet() {
    // Lives to the end of the function and so spans every LoadText call below.
    dnResLoader scope;
    CSettingsKey* settings = g_pPSLApp ? g_pPSLApp->GetSettings() : nullptr;
    // The order of these push_back calls fixes the row numbers that GetFilter takes and that
    // dnpslSaveRunSettings stores, so moving a filter changes what a saved row means. With no
    // saved settings this first filter is the one that starts enabled, set to convex edges.
    m_filterSet.push_back(std::make_unique<dnpslEdgeConvexityFilter>(
        ReadInt(settings, L"EdgeConvexityFilter", 1), LoadText(IDS_PSL_EDGE_CONVEXITY),
        ReadInt(settings, L"ConvexEdges", 1), ReadInt(settings, L"ConcaveEdges", 0),
        ReadInt(settings, L"MixedLoops", 0)));
    int comparator = ReadInt(settings, L"AngleComparator", ANGLE_LESS);
    // A stored number that is no known comparator falls back to ANGLE_LESS before it reaches the
    // filter.
    if (!dnpslIsKnownComparator(comparator))
        comparator = ANGLE_LESS;
    m_filterSet.push_back(std::make_unique<dnpslEdgeAngleFilter>(
        ReadInt(settings, L"EdgeAngleFilter", 0), LoadText(IDS_PSL_EDGE_ANGLE),
        ReadDouble(settings, L"EdgeAngle", std::numbers::pi / 2), comparator));
    // The fallback 255 is 0x0000FF, pure red, as red sits in the lowest byte.
    m_filterSet.push_back(std::make_unique<dnpslFaceColorFilter>(ReadInt(settings, L"FaceColorFilter", 0),
                                                                 LoadText(IDS_PSL_FACE_COLOR),
                                                                 ReadInt(settings, L"FaceColor", 255)));
    m_filterSet.push_back(std::make_unique<dnpslFeatureColorFilter>(
        ReadInt(settings, L"FeatureColorFilter", 0), LoadText(IDS_PSL_FEATURE_COLOR),
        ReadInt(settings, L"FeatureColor", 255)));
    m_filterSet.push_back(std::make_unique<dnpslFeatureTypeFilter>(
        ReadInt(settings, L"FeatureTypeFilter", 0), LoadText(IDS_PSL_FEATURE_TYPE),
        ReadString(settings, L"SelectedFeatureTypes", L"Boss")));
    CString recent[dnpslFeatureNameFilter::kRecentCount];
    for (int i = 0; i < dnpslFeatureNameFilter::kRecentCount; ++i) {
        CString name;
        // Value names count from 1 and the array from 0: recent[0] comes from MRUFeatureName1. A
        // name not stored stays empty.
        name.Format(L"MRUFeatureName%d", i + 1);
        recent[i] = ReadString(settings, name.GetString(), L"");
    }
    m_filterSet.push_back(std::make_unique<dnpslFeatureNameFilter>(ReadInt(settings, L"FeatureNameFilter", 0),
                                                                   LoadText(IDS_PSL_FEATURE_NAME), recent));
    m_filterSet.push_back(std::make_unique<dnpslSurfaceTypeFilter>(
        ReadInt(settings, L"SurfaceTypeFilter", 0), LoadText(IDS_PSL_SURFACE_TYPE),
        ReadString(settings, L"SelectedSurfaceTypes", L"Cylinder")));
}

void dnpslDoc::ReadDisplaySettings() {
    IModelDoc2* host = GetModelDoc2();
    if (!host)
        return;
    VARIANT_BOOL names = 0, descriptions = 0;
    // A failed call leaves the member as it was, which lets the constructor's values serve as
    // defaults. The test turns any nonzero VARIANT_BOOL, whose true is -1, into 1.
    if (SUCCEEDED(host->GetUserPreferenceToggle(kv::host::doc_toggle::kShowFeatureNames, &names)))
        m_showFeatureNames = names ? 1 : 0;
    if (SUCCEEDED(
            host->GetUserPreferenceToggle(kv::host::doc_toggle::kShowFeatureDescriptions, &descriptions)))
        m_showFeatureDescriptions = descriptions ? 1 : 0;
}

dnpslKvDoc::dnpslKvDoc(IModelDoc* doc) : dnpslDoc(doc) {
    BuildFilterSet();
    m_colorStore = std::make_unique<dnpslFaceColorStore>(this);
    m_colorStore->InitColours();
    m_engine = std::make_unique<dnpslEngine>();
    m_notes = std::make_unique<dnKvAnnotMgr>(this);
    // The host prepares its note handling for the module; the answer is not used.
    if (IKelvane* host = g_pPSLApp ? g_pPSLApp->GetHostApp() : nullptr) {
        LONG answer = 0;
        host->ModuleCall(0, 0.0035, &answer);
    }
    // These defaults have to be set before ReadDisplaySettings, which overwrites just the ones the
    // host answers for.
    m_showFeatureNames = 1;
    m_showFeatureDescriptions = 0;
    ReadDisplaySettings();
}

dnpslKvDoc::~dnpslKvDoc() {
    // A script's session on this document ends with it.
    if (g_pPSLSessionDoc == this) {
        // With the main dialog open, only the session marks are dropped; otherwise
        // dnpslEndScriptSession does the full ending. Either way it happens before the members go.
        if (dnpslMainDlgExists()) {
            g_bPSLSessionOpen = false;
            g_pPSLSessionDoc = nullptr;
        } else {
            dnpslEndScriptSession();
        }
    }
}

int dnpslKvDoc::OnPartEvent13() {
    // The pick comes before the base handler, and its 0 or 1 is dropped: the event's answer is the
    // base class's.
    PickColorFromSelection();
    return CKvPartDoc::OnPartEvent13();
}

namespace {

/// The nine values of the first level that answers, in the order given.
bool FirstMaterial(std::initializer_list<IDispatch*> levels, double values[9]) {
    // Callers list the levels from the most specific to the part; null levels are skipped, so a
    // failed lookup needs no check of its own. When false comes back, the values hold no colour
    // and must not be used.
    for (IDispatch* level : levels) {
        if (!level)
            continue;
        VARIANT answer;
        VariantInit(&answer);
        // Stays in place for an object with none of the four interfaces, so that dnpslTakeMaterial
        // refuses it and the next level is tried.
        HRESULT result = E_NOINTERFACE;
        kv::ComPtr<IFace2> face;
        kv::ComPtr<IFeature> feature;
        kv::ComPtr<IBody2> body;
        kv::ComPtr<IModelDoc2> part;
        if (SUCCEEDED(level->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))))
            result = face->GetMaterialPropertyValues(&answer);
        else if (SUCCEEDED(
                     level->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf())))) {
            VARIANT configuration;
            VariantInit(&configuration);
            result = feature->GetMaterialPropertyValues(configuration, &answer);
        } else if (SUCCEEDED(
                       level->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()))))
            result = body->GetMaterialPropertyValues(&answer);
        else if (SUCCEEDED(
                     level->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(part.GetAddressOf()))))
            result = part->GetMaterialPropertyValues(&answer);
        // Also clears the variant, so each pass leaves no array behind, whether or not it
        // succeeded.
        if (dnpslTakeMaterial(result, answer, values))
            return true;
    }
    return false;
}

} // namespace

int dnpslKvDoc::PickColorFromSelection() {
    // A colour is taken only while the application is active and the dialog is open without
    // listing results; each later test that fails likewise answers 0 and leaves the picked colour
    // alone.
    if (!g_pPSLApp || g_pPSLApp->m_active != 1 || !g_pPSLMainDlg || g_pPSLMainDlg->ResultsListed())
        return 0;
    const int row = g_pPSLMainDlg->CurrentFilterRow();
    if ((row != PSL_ROW_FACE_COLOR && row != PSL_ROW_FEATURE_COLOR) || !g_pPSLMainDlg->IsFilterRowTicked(row))
        return 0;
    auto* panel = dynamic_cast<dnpslColorPanel*>(g_pPSLMainDlg->PanelOfRow(row));
    if (!panel)
        return 0;
    // For the feature colour row the controls are read before m_pick is tested; the face colour
    // row goes by the m_pick it already holds.
    if (row == PSL_ROW_FEATURE_COLOR)
        panel->ReadControls();
    if (!panel->m_pick)
        return 0;

    IModelDoc2* host = GetModelDoc2();
    kv::ComPtr<ISelectionManager> selection;
    if (!host || FAILED(host->GetSelectionManager(selection.GetAddressOf())) || !selection)
        return 0;
    LONG count = 0;
    if (FAILED(selection->GetSelectedObjectCount(-1, &count)) || count <= 0)
        return 0;
    LONG type = -1;
    kv::ComPtr<IDispatch> object;
    // Using the count as the index addresses the last object of the selection: with three
    // selected, number 3 decides and the first two are ignored.
    if (FAILED(selection->GetSelectedObjectType(count, -1, &type)) ||
        FAILED(selection->GetSelectedObject(count, -1, object.GetAddressOf())) || !object)
        return 0;

    double values[9];
    bool read = false;
    if (type == 2) {
        kv::ComPtr<IFace2> face;
        kv::ComPtr<IFeature> feature;
        kv::ComPtr<IBody2> body;
        if (SUCCEEDED(object->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf())))) {
            // Neither result is checked, since a pointer left null is passed over by
            // FirstMaterial. The colour comes from the face, else its feature, else its body, else
            // the part.
            face->GetFeature(feature.GetAddressOf());
            face->IGetBody(body.GetAddressOf());
            read = FirstMaterial({face.Get(), feature.Get(), body.Get(), host}, values);
        }
    } else if (type == 22) {
        // The selected object is asked first, then the part; no body level is tried here. Other
        // selection types leave read false.
        read = FirstMaterial({object.Get(), host}, values);
    }
    if (!read)
        return 0;
    // Reached only with values filled by a successful read. Red 0, green 0, blue 1 gives 0xFF0000.
    panel->SetPickedColor(ColorFromMaterialValues(values));
    return 1;
}
