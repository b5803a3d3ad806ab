/*
 * Carries out the symmetry check for an assembly on top of the shared document state. Starting
 * computes the component statistics, turns away assemblies with too few components, asks about
 * large body counts and then hands over to the shared start. A run resolves the plane, prepares a
 * sheet and a mirror transform for it, gives the assembly a neutral look and lets the engine
 * compare. The assembly's own look is saved before it is replaced and put back by the destructor.
 * Two paths through the start hand this object to the application for deletion, so a caller cannot
 * assume it still exists afterwards.
 */
#include "tools/mirroraudit/dnsckKvAsmDoc.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IBody.h"
#include "host/api/IDocOptions.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModeler.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISketchManager.h"
#include "host/api/ISketchSegment.h"
#include "host/api/IVertex.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckMirrorAuditAsm.h"
#include "tools/mirroraudit/dnsckProgress.h"

#include <algorithm>
#include <cmath>

namespace {

// Texts of the tool's resource library.
constexpr UINT kIdsManyBodies = 409;
constexpr UINT kIdsFewComponents = 411;
// More bodies than this are checked only when the user agrees.
constexpr int kBodyLimit = 50;

// The status starts at -1, so a failed query counts as unusable; only status 0 passes.
bool IsUsable(IBody2* body) {
    LONG status = -1;
    return body && SUCCEEDED(body->GetStatus(&status)) && status == 0;
}

/// The named entries of `doc` turned off around `reread`, then put back as they were.
template <class Reread> void WithEntriesOff(IModelDoc2* doc, Reread reread) {
    LONG active = 0;
    VARIANT names;
    VariantInit(&names);
    // Any of these failures ends the call before an entry is changed, and reread is not run.
    if (!doc || FAILED(doc->GetActiveEntryIndex(&active)) || FAILED(doc->GetEntryNames(&names)) ||
        V_VT(&names) != (VT_ARRAY | VT_BSTR)) {
        VariantClear(&names);
        return;
    }
    const LONG count = static_cast<LONG>(kv::com::ArrayElements<std::wstring>(names).size());
    // Each state is read before its entry is turned off and kept at the same index, so the second
    // loop can put back a mix such as on, off, on.
    std::vector<VARIANT_BOOL> states;
    for (LONG i = 0; i < count; ++i) {
        VARIANT_BOOL on = VARIANT_FALSE;
        doc->GetEntryState(i, &on);
        states.push_back(on);
        doc->SetEntryState(i, VARIANT_FALSE);
    }
    reread();
    for (LONG i = 0; i < count; ++i)
        doc->SetEntryState(i, states[static_cast<std::size_t>(i)]);
    doc->SetActiveEntryIndex(active);
    VariantClear(&names);
}

} // namespace

const double dnsckKvAsmDoc::kNeutralLook[9] = {202.0 / 255.0, 209.0 / 255.0, 238.0 / 255.0, 1.0, 1.0,
                                               0.8,           0.3125,        0.0,           0.0};

dnsckKvAsmDoc::dnsckKvAsmDoc(IModelDoc* doc) : CKvAssemblyDoc(doc, true) {}

dnsckKvAsmDoc::~dnsckKvAsmDoc() {
    IModelDoc2* doc = GetModelDoc2();
    kv::ComPtr<IDocOptions> options;
    if (m_restoreAppearance && doc && SUCCEEDED(doc->GetOptionsObject(options.GetAddressOf())) && options) {
        options->SetAppearance(m_savedAppearance, 1, 0, 0);
        m_restoreAppearance = 0;
        doc->RedrawDocument();
    }
    ReleaseSheet();
}

void dnsckKvAsmDoc::StartCheck() {
    IModelDoc2* doc = GetModelDoc2();
    WithEntriesOff(doc, [this] { ComputeStatistics(); });
    // WithEntriesOff may return without having run the lambda; the statistics are then computed
    // with the entries as they stand.
    if (!IsStatisticsDone())
        ComputeStatistics();
    dnResLoader scope;
    kv::ComPtr<IAssemblyDoc> assembly;
    if (doc &&
        SUCCEEDED(doc->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))) &&
        assembly) {
        LONG starts = 0;
        assembly->GetStartCount(&starts);
        if (starts > 0) {
            m_selections.Refresh();
            // The array for SelectMany borrows its pointers from this copy, which must therefore
            // outlive the call.
            const std::vector<dnsckSelItem> picked = m_selections.GetSelectionList();
            VARIANT_BOOL flag = VARIANT_FALSE;
            assembly->GetStartFlag(-1, &flag);
            kv::ComPtr<IDocOptions> options;
            if (!picked.empty() && SUCCEEDED(doc->GetOptionsObject(options.GetAddressOf())) && options) {
                std::vector<IDispatch*> entities;
                for (const dnsckSelItem& item : picked)
                    entities.push_back(static_cast<IDispatch*>(item.entity.Get()));
                LONG selected = 0;
                dnsckSelectNotify = 0;
                options->SelectMany(static_cast<LONG>(entities.size()), entities.data(), 0, 0, &selected);
                dnsckSelectNotify = 1;
            }
            if (flag != VARIANT_FALSE) {
                // The application deletes this document: nothing of it may be touched afterwards.
                if (g_pSCKApp)
                    g_pSCKApp->OnDocDestroyNotify(this);
                return;
            }
        }
        // At least two components must remain. With 5 components, 2 suppressed and 2 flagged, 1 is
        // left and the check does not start. Unlike the paths that notify the application, this
        // return leaves the document alive.
        if (GetComponentCount() - GetSuppressedCount() - GetFlaggedCount() < 2) {
            dnsckSendUserMessage(kIdsFewComponents);
            return;
        }
    }
    // Exactly 50 usable bodies pass without a question, 51 ask. Answering no gives this object up
    // for deletion, so the return must follow at once.
    if (CountableBodies().size() > static_cast<std::size_t>(kBodyLimit)) {
        CString text;
        text.LoadString(kIdsManyBodies);
        if (AfxMessageBox(text.GetString(), MB_YESNO | MB_ICONQUESTION, 0) == IDNO) {
            if (g_pSCKApp)
                g_pSCKApp->OnDocDestroyNotify(this);
            return;
        }
    }
    dnsckDoc::StartCheck();
}

// The pointers are borrowed from the array of GetAllBodies, with no reference added; a method that
// hands them on must add its own, as GetCheckItems does.
std::vector<IBody2*> dnsckKvAsmDoc::CountableBodies() {
    std::vector<IBody2*> bodies;
    DNFpArray<IBody2*>* all = GetAllBodies();
    for (int i = 0; all && i < all->GetSize(); ++i)
        if (IsUsable(*all->ElementAt(i)))
            bodies.push_back(*all->ElementAt(i));
    return bodies;
}

bool dnsckKvAsmDoc::RunCheck() {
    dnResLoader scope;
    // The plane is resolved first and copied into the members, because BuildPlaneSurface gives up
    // unless both the entity and the reference plane are set.
    m_selections.ResolvePlane();
    m_planeEntity = m_selections.GetPlaneEntity();
    m_planeRef = m_selections.GetRefPlane();
    if (!m_planeEntity) {
        dnsckSendUserMessage(NoPlaneText());
        return false;
    }
    SetToolResourceHandle();
    dnMultiProgressIndicator progress(6, dnsckProgressWeights);
    if (!PreparePlane(progress))
        return false;

    kv::ComPtr<IDocOptions> options;
    if (m_hostDoc && SUCCEEDED(m_hostDoc->GetOptionsObject(options.GetAddressOf())) && options) {
        // An earlier run's values stay: they are the assembly's own look, not the neutral one.
        if (!m_restoreAppearance) {
            // Marks every entry as unread. If all are still -1 after the query, there would be
            // nothing to restore later, so the neutral look is not applied.
            std::fill(std::begin(m_savedAppearance), std::end(m_savedAppearance), -1.0);
            options->GetAppearance(1, 0, 0, m_savedAppearance);
        }
        if (std::any_of(std::begin(m_savedAppearance), std::end(m_savedAppearance),
                        [](double value) { return value != -1.0; })) {
            options->SetAppearance(kNeutralLook, 1, 0, 0);
            VARIANT_BOOL own = VARIANT_FALSE;
            options->GetAppearanceState(1, 0, 0, &own);
            // From here on later runs keep the saved values, and the destructor puts them back.
            if (own == VARIANT_TRUE)
                m_restoreAppearance = 1;
        }
    }
    kv::ComPtr<IFace2> face;
    m_planeSurface->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()));
    bool finished = false;
    {
        // The inner block destroys the engine before the redraw. Results are taken only from a
        // finished run, so one that was broken off leaves the earlier component results in place.
        dnsckMirrorAuditAsm engine(face.Get(), m_planeTransform, this, m_hostDoc);
        finished = engine.Run();
        if (finished)
            m_componentResults = engine.TakeComponentResults();
    }
    if (m_hostDoc)
        m_hostDoc->RedrawDocument();
    m_finished = finished ? 1 : 0;
    return finished;
}

bool dnsckKvAsmDoc::BuildPlaneSurface() {
    if (!m_planeEntity || !m_planeRef || !m_hostDoc)
        return false;
    double box[6] = {};
    kv::ComPtr<IAssemblyDoc> assembly;
    if (SUCCEEDED(
            m_hostDoc->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))) &&
        assembly) {
        VARIANT values;
        VariantInit(&values);
        std::vector<double> read;
        if (SUCCEEDED(assembly->GetBox(0, &values)) && kv::com::ReadArray(values, &read) && read.size() >= 6)
            std::copy(read.begin(), read.begin() + 6, box);
        VariantClear(&values);
    }
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    kv::ComPtr<IModeler> modeler;
    kv::ComPtr<IMathTransform> transform;
    double values[16] = {};
    if (!host || FAILED(host->GetModeler(modeler.GetAddressOf())) || !modeler ||
        FAILED(m_planeRef->GetTransform(transform.GetAddressOf())) || !transform)
        return false;
    if (!dnsckTransformValues(transform.Get(), values))
        return false;
    // The transform's array holds the rotation in 0 to 8, the translation in 9 to 11 and the scale
    // in 12.
    const double origin[3] = {values[9], values[10], values[11]};
    // (0, 0, 1) through the plane's transform: its normal in the model.
    const double normal[3] = {values[6] * values[12], values[7] * values[12], values[8] * values[12]};
    // The longest extent of the box becomes the side: corners (0, 0, 0) and (0.2, 0.1, 0.05)
    // differ by -0.2, -0.1 and -0.05, which gives 0.2.
    const double side = LargestMagnitude(box[0] - box[3], box[1] - box[4], box[2] - box[5]);
    return MakePlaneSheet(modeler.Get(), origin, normal, side);
}

// The sheet is held apart from the document, so its corner is drawn again as a point and two lines
// in a 3D sketch, and those are selected for BuildTransformFromSelection. Without a corner or a
// sketch manager it returns before anything is drawn.
void dnsckKvAsmDoc::BuildPlaneTransform() {
    kv::ComPtr<IEdge> first, adjacent;
    kv::ComPtr<IVertex> shared;
    kv::ComPtr<ISketchManager> sketches;
    if (!m_hostDoc || !FindSurfaceCorner(first, adjacent, shared) ||
        FAILED(m_hostDoc->GetSketchManager(sketches.GetAddressOf())) || !sketches)
        return;
    auto pointOf = [](IVertex* vertex, double* point) {
        if (vertex)
            vertex->IGetPoint(point);
    };
    double corner[3] = {}, a[3] = {}, b[3] = {}, c[3] = {}, d[3] = {};
    pointOf(shared.Get(), corner);
    kv::ComPtr<IVertex> ends[4];
    first->IGetStartVertex(ends[0].GetAddressOf());
    first->IGetEndVertex(ends[1].GetAddressOf());
    adjacent->IGetStartVertex(ends[2].GetAddressOf());
    adjacent->IGetEndVertex(ends[3].GetAddressOf());
    pointOf(ends[0].Get(), a);
    pointOf(ends[1].Get(), b);
    pointOf(ends[2].Get(), c);
    pointOf(ends[3].Get(), d);
    sketches->Insert3DSketch(VARIANT_TRUE);
    kv::ComPtr<ISketchPoint> point;
    kv::ComPtr<ISketchSegment> lines[2];
    sketches->CreatePoint(corner[0], corner[1], corner[2], point.GetAddressOf());
    sketches->CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], lines[0].GetAddressOf());
    sketches->CreateLine(c[0], c[1], c[2], d[0], d[1], d[2], lines[1].GetAddressOf());
    sketches->Insert3DSketch(VARIANT_TRUE);
    kv::ComPtr<IFeature> sketch = FindFeatureByType(L"3DProfileFeature");
    RememberCreatedFeature(sketch.Get());
    m_hostDoc->ClearSelection();
    // The marks tell the three picks apart: 2 and 4 for the edges, 1 for the vertex. The first
    // call passes false to start a new selection, the others true to add to it.
    dnsckSelectEntity(lines[0].Get(), false, 2);
    dnsckSelectEntity(lines[1].Get(), true, 4);
    dnsckSelectEntity(point.Get(), true, 1);
    dnsckSelectNotify = 1;
    BuildTransformFromSelection();
}

// Deletes only the remembered features; the sheet is not one of them and is let go by
// ReleaseSheet, in ResetCheck or the destructor.
void dnsckKvAsmDoc::RemovePlaneSurface() {
    DeleteCreatedFeatures();
}

void dnsckKvAsmDoc::ResetCheck() {
    ReleaseSheet();
    dnsckDoc::ResetCheck();
}

int dnsckKvAsmDoc::CollectBodies() {
    dnsckDoc::ReleaseBodies();
    m_itemCount = 0;
    kv::ComPtr<IAssemblyDoc> assembly;
    if (!m_hostDoc ||
        FAILED(
            m_hostDoc->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))) ||
        !assembly)
        return 0;
    DNFpArray<IBody2*>* all = GetAllBodies();
    for (int i = 0; all && i < all->GetSize(); ++i)
        RecordBody(*all->ElementAt(i));
    // The map is keyed by address, so a body listed twice counts once: three entries for two
    // bodies give 2 and set the flag. The number of items is left in m_itemCount; the return value
    // is 0 on either path.
    m_severalBodies = m_bodyStates.size() >= 2 ? 1 : 0;
    return 0;
}

int dnsckKvAsmDoc::GetCheckItems(DNFpArray<IBody2*>& items) {
    const std::vector<IBody2*> bodies = CountableBodies();
    for (IBody2* body : bodies) {
        body->AddRef();
        items.Add(body);
    }
    return static_cast<int>(bodies.size());
}
