#include "tools/mirroraudit/dnsckKvPrtDoc.h"
#include "frameworkbase/dnTakeReferences.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IBody.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModeler.h"
#include "host/api/IRefGeometry.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckProgress.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    m_planeRef = m_selections.GetRefPlane();
    if (!m_planeEntity || !m_planeRef) {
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
    if (!m_hostDoc || !m_planeEntity || !m_planeRef || !m_body)
        return false;
    // The sheet in the plane is made by the modeler, apart from the part: the part's tree and
    // bodies stay exactly as the user has them, however they were made (features, an import,
    // several solids), and nothing of the check is left in the part.
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    kv::ComPtr<IModeler> modeler;
    double frame[16] = {};
    if (!host || FAILED(host->GetModeler(modeler.GetAddressOf())) || !modeler || !PlaneFrame(frame))
        return false;
    const double origin[3] = {frame[9], frame[10], frame[11]};
    double normal[3] = {frame[6], frame[7], frame[8]};
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (!(length > 0.0))
        return false;
    for (double& value : normal)
        value /= length;
    double box[6] = {};
    m_body->IGetBodyBox(box);
    // Centred where the box centre meets the plane, and wide enough to cut the whole body
    // wherever it lies on the plane.
    const double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    const double away = (centre[0] - origin[0]) * normal[0] + (centre[1] - origin[1]) * normal[1] +
                        (centre[2] - origin[2]) * normal[2];
    const double onPlane[3] = {centre[0] - away * normal[0], centre[1] - away * normal[1],
                               centre[2] - away * normal[2]};
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    const double side = 2.0 * std::sqrt(dx * dx + dy * dy + dz * dz) + LargestMagnitude(dx, dy, dz);
    if (!MakePlaneSheet(modeler.Get(), onPlane, normal, side))
        return false;
    LONG status = -1;
    if (FAILED(m_body->GetStatus(&status))) {
        ShowText(kIdsBodyError, MB_OK);
        return false;
    }
    return m_planeSurface != nullptr;
}

bool dnsckKvPrtDoc::PlaneFrame(double values[16]) const {
    kv::ComPtr<IMathTransform> toModel;
    if (!m_planeRef || FAILED(m_planeRef->GetTransform(toModel.GetAddressOf())) || !toModel)
        return false;
    return dnsckTransformValues(toModel.Get(), values);
}

void dnsckKvPrtDoc::BuildPlaneTransform() {
    kv::ComPtr<IMathTransform> toModel;
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    if (!m_planeSurface || !m_planeRef || !host || FAILED(m_planeRef->GetTransform(toModel.GetAddressOf())) ||
        !toModel)
        return;
    m_planeTransform = nullptr;
    m_mathUtility = nullptr;
    host->GetMathUtility(&m_mathUtility);
    // The plane's own frame has the plane as its XY plane; the engine moves the body from the
    // model into that frame.
    toModel->Inverse(&m_planeTransform);
}

void dnsckKvPrtDoc::FindHeldBodyAgain() {
    _bstr_t name;
    if (!m_body || FAILED(m_body->get_Name(name.GetAddress())))
        return;
    DNFpArray<IBody2*> bodies;
    CollectPartEntities(bodies);
    for (const kv::ComPtr<IBody2>& body : dnTakeReferences(bodies)) {
        _bstr_t other;
        if (SUCCEEDED(body->get_Name(other.GetAddress())) &&
            CString(other.GetBSTR() ? other.GetBSTR() : L"") ==
                CString(name.GetBSTR() ? name.GetBSTR() : L""))
            SetBody(body.Get());
    }
}

int dnsckKvPrtDoc::CollectBodies() {
    if (!m_hostDoc)
        return 0;
    ReleaseBodies();
    m_itemCount = 0;
    DNFpArray<IBody2*> bodies;
    CollectPartObjects(bodies, kv::host::kBodyAnyType, false);
    // The collected references are ours; the body states take their own.
    for (const kv::ComPtr<IBody2>& body : dnTakeReferences(bodies))
        RecordBody(body.Get());
    m_severalBodies = m_bodyStates.size() >= 2 ? 1 : 0;
    return 0;
}

int dnsckKvPrtDoc::GetCheckItems(DNFpArray<IBody2*>& items) {
    return CollectPartEntities(items) ? 1 : 0;
}

int dnsckKvPrtDoc::OnPartEvent15() {
    return ForwardRebuildNotify(0, 0, nullptr);
}
