#include "tools/mirroraudit/dnsckKvPrtDoc.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISketch.h"
#include "host/api/IVertex.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckProgress.h"

#include <array>
#include <cmath>

namespace {

// Texts of the tool's resource library.
constexpr UINT kIdsNoBodies = 326;
constexpr UINT kIdsManyBodies = 403;
constexpr UINT kIdsBodyHidden = 356;
constexpr UINT kIdsBodiesHidden = 397;
constexpr UINT kIdsBodyError = 129;
// More bodies than this are checked only when the user agrees.
constexpr int kBodyLimit = 50;

void ShowText(UINT id, UINT buttons) {
    CString text;
    text.LoadString(id);
    AfxMessageBox(text.GetString(), buttons, 0);
}

} // namespace

dnsckKvPrtDoc::dnsckKvPrtDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dnsckKvPrtDoc::~dnsckKvPrtDoc() = default;

void dnsckKvPrtDoc::StartCheck() {
    dnResLoader scope;
    const int count = GetEntityArrayCount();
    bool refused = count == 0;
    if (refused)
        ShowText(kIdsNoBodies, MB_OK);
    else if (count > kBodyLimit) {
        CString text;
        text.LoadString(kIdsManyBodies);
        refused = AfxMessageBox(text.GetString(), MB_YESNO | MB_ICONQUESTION, 0) == IDNO;
    }
    if (refused) {
        // The application deletes this document: nothing of it may be touched afterwards.
        if (g_pSCKApp)
            g_pSCKApp->OnDocDestroyNotify(this);
        return;
    }
    dnsckDoc::StartCheck();
}

bool dnsckKvPrtDoc::RunCheck() {
    dnResLoader scope;
    if (!HasVisibleBody()) {
        dnsckSendUserMessage(HasSeveralBodies() ? kIdsBodiesHidden : kIdsBodyHidden);
        return false;
    }
    m_selections.ResolvePlane();
    m_planeEntity = m_selections.GetPlaneEntity();
    if (!m_planeEntity) {
        dnsckSendUserMessage(NoPlaneText());
        return false;
    }
    SetToolResourceHandle();
    dnMultiProgressIndicator progress(6, dnsckProgressWeights);
    if (!PreparePlane(progress))
        return false;
    FindHeldBodyAgain();
    kv::ComPtr<IFace2> face;
    m_planeSurface->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()));
    bool finished = false;
    {
        dnsckMirrorAuditPrt engine(m_body, face.Get(), m_planeTransform, this, m_hostDoc);
        finished = engine.Run();
        if (finished)
            m_faceResults = engine.TakeResults();
    }
    if (m_hostDoc)
        m_hostDoc->RedrawDocument();
    m_finished = finished ? 1 : 0;
    return finished;
}

bool dnsckKvPrtDoc::BuildPlaneSurface() {
    if (!m_hostDoc || !m_planeEntity || !m_body)
        return false;
    IModelDoc2* doc = m_hostDoc;
    dnsckSelectNotify = 0;
    VARIANT_BOOL selected = VARIANT_FALSE;
    m_planeEntity->Select(VARIANT_FALSE, 0, &selected);
    VARIANT_BOOL done = VARIANT_FALSE;
    doc->SetSketchSettingA(1, &done);
    doc->SetSketchSettingB(0, &done);
    doc->InsertSketch(VARIANT_FALSE);
    auto closeSketch = [doc] {
        doc->InsertSketch(VARIANT_FALSE);
        VARIANT_BOOL set = VARIANT_FALSE;
        doc->SetSketchSettingB(1, &set);
        doc->SetSketchSettingA(0, &set);
    };
    kv::ComPtr<IFeature> sketchFeature;
    sketchFeature.Attach(FindFeatureByType(L"PROFILEFEATURE"));
    kv::ComPtr<ISketch> sketch;
    if (sketchFeature) {
        kv::ComPtr<IDispatch> specific;
        sketchFeature->GetSpecificFeature(specific.GetAddressOf());
        if (specific)
            specific->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.GetAddressOf()));
    }
    if (!sketch) {
        closeSketch();
        return false;
    }
    RememberCreatedFeature(sketchFeature.Get());

    double toSketch[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    sketch->GetModelToSketchTransform(toSketch);
    double box[6] = {};
    m_body->IGetBodyBox(box);
    double corner[3];
    dnsckTransformPoint(toSketch, box, corner);
    const double m = LargestMagnitude(box[3] - box[0], box[4] - box[1], box[5] - box[2]);
    const double a = std::fabs(corner[0]) + m;
    const double b = std::fabs(corner[1]) + m;
    dnsckSelectNotify = 0;
    sketch->CreateCornerRectangle(-a, -b, 0, a, b, 0, VARIANT_FALSE, &done);
    doc->InsertPlanarSurfaceFromSketch(&done);

    bool failed = false;
    LONG status = -1;
    if (FAILED(m_body->GetStatus(&status))) {
        ShowText(kIdsBodyError, MB_OK);
        failed = true;
    }
    closeSketch();

    kv::ComPtr<IFeature> surface;
    surface.Attach(FindFeatureByType(L"PLANARSURFACE"));
    if (!surface)
        return false;
    RememberCreatedFeature(surface.Get());
    VARIANT faces;
    VariantInit(&faces);
    if (SUCCEEDED(surface->GetFaces(&faces)) && (V_VT(&faces) & VT_ARRAY) &&
        kv::com::SafeArrayCount(V_ARRAY(&faces)) > 0) {
        LONG first = 0;
        IDispatch* element = nullptr;
        if (SUCCEEDED(SafeArrayGetElement(V_ARRAY(&faces), &first, &element)) && element) {
            IUnknown* face = nullptr;
            element->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&face));
            element->Release();
            if (m_planeSurface)
                m_planeSurface->Release();
            m_planeSurface = face;
        }
    }
    VariantClear(&faces);
    return m_planeSurface && !failed;
}

void dnsckKvPrtDoc::BuildPlaneTransform() {
    kv::ComPtr<IEdge> first, adjacent;
    kv::ComPtr<IVertex> shared;
    if (!m_hostDoc || !FindSurfaceCorner(first, adjacent, shared))
        return;
    m_hostDoc->ClearSelection();
    dnsckSelectEntity(first.Get(), false, 2);
    dnsckSelectEntity(adjacent.Get(), true, 4);
    dnsckSelectEntity(shared.Get(), true, 1);
    dnsckSelectNotify = 1;
    BuildTransformFromSelection();
}

void dnsckKvPrtDoc::FindHeldBodyAgain() {
    BSTR name = nullptr;
    if (!m_body || FAILED(m_body->get_Name(&name)))
        return;
    DNFpArray<IBody2*> bodies;
    CollectPartEntities(bodies);
    for (int i = 0; i < bodies.GetSize(); ++i) {
        IBody2* body = *bodies.ElementAt(i);
        BSTR other = nullptr;
        if (SUCCEEDED(body->get_Name(&other)) && CString(other ? other : L"") == CString(name ? name : L""))
            SetBody(body);
        SysFreeString(other);
        body->Release();
    }
    SysFreeString(name);
}

int dnsckKvPrtDoc::CollectBodies() {
    if (!m_hostDoc)
        return 0;
    ReleaseBodies();
    m_itemCount = 0;
    DNFpArray<IBody2*> bodies;
    CollectPartObjects(bodies, -1, false);
    for (int i = 0; i < bodies.GetSize(); ++i)
        RecordBody(*bodies.ElementAt(i));
    m_severalBodies = m_bodyStates.size() >= 2 ? 1 : 0;
    return 0;
}

int dnsckKvPrtDoc::GetCheckItems(DNFpArray<IBody2*>& items) {
    return CollectPartEntities(items) ? 1 : 0;
}

int dnsckKvPrtDoc::OnPartEvent15() {
    return ForwardRebuildNotify(0, 0, nullptr);
}
