#include "tools/shapeaudit/dngckkvInterface.h"

#include "platform/mfc/CWinApp.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckKvDoc.h"

const IID IID_IGeometryAnalysis = {
    0x071C3FC5, 0x8509, 0x43BF, {0xA7, 0xE5, 0x2A, 0x5C, 0x52, 0x3C, 0x8B, 0xA0}};

dngckkvInterface* g_pGCKInterface = nullptr;
bool g_bGCKSessionOpen = false;

IMPLEMENT_DYNCREATE(dngckkvInterface, CCmdTarget)

BEGIN_DISPATCH_MAP(dngckkvInterface, CCmdTarget)
DISP_FUNCTION(dngckkvInterface, "Init", Init, VT_I4, VTS_NONE)
DISP_FUNCTION(dngckkvInterface, "GetShortEdgesCount", GetShortEdgesCount, VT_I4, VTS_R8 VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "GetSmallFacesCount", GetSmallFacesCount, VT_I4, VTS_R8 VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "GetSliverFacesCount", GetSliverFacesCount, VT_I4, VTS_R8 VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "GetKnifeVerticesCount", GetKnifeVerticesCount, VT_I4, VTS_R8 VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "GetKnifeEdgesCount", GetKnifeEdgesCount, VT_I4, VTS_R8 VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "GetDiscontinuousFacesCount", GetDiscontinuousFacesCount, VT_I4, VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "GetDiscontinuousEdgesCount", GetDiscontinuousEdgesCount, VT_I4, VTS_PI4)
DISP_FUNCTION(dngckkvInterface, "SaveReport", SaveReport, VT_I4, VTS_BSTR)
DISP_FUNCTION(dngckkvInterface, "SaveReport2", SaveReport2, VT_I4, VTS_BSTR VTS_BOOL VTS_BOOL)
DISP_FUNCTION(dngckkvInterface, "ShowResultsDialog", ShowResultsDialog, VT_I4, VTS_NONE)
DISP_FUNCTION(dngckkvInterface, "Close", Close, VT_I4, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(dngckkvInterface, CCmdTarget)
INTERFACE_PART(dngckkvInterface, IID_IGeometryAnalysis, Dispatch)
END_INTERFACE_MAP()

dngckkvInterface::dngckkvInterface() : dnToolAutomation(g_pGCKInterface) {
    ResetCheckOptions();
}

void dngckkvInterface::OnLastClientGone() {
    Close();
}

dngckkvInterface* GetGckInterface() {
    if (!g_pGCKInterface)
        g_pGCKInterface = new dngckkvInterface;
    return g_pGCKInterface;
}

int HasGckInterfaceClient() {
    return g_pGCKInterface && g_pGCKInterface->m_dwRef > 1 ? 1 : 0;
}

dngckKvDoc* dngckkvInterface::Gate(LONG& code) {
    if (!g_bGCKSessionOpen) {
        code = dngck::kNoSession;
        return nullptr;
    }
    // A start that failed left no settings or journal: the automation refuses as without a session.
    if (!g_pGCKApp || !g_pGCKApp->IsInitialised()) {
        code = dngck::kNoSession;
        return nullptr;
    }
    dngckKvDoc* doc = g_pGCKApp->GetActivePartDoc();
    if (!doc)
        code = dngck::kNoPart;
    return doc;
}

LONG dngckkvInterface::Init() {
    if (!g_pGCKApp || !g_pGCKApp->IsInitialised())
        return dngck::kNoSession;
    LONG code = -1;
    StartAutomationSession(code);
    if (code == dngck::kToolRunning && g_bGCKSessionOpen)
        // The session of an earlier Init is still open: it stays reachable, so Close can end it.
        return code;
    g_bGCKSessionOpen = false;
    if (code != dngck::kOk)
        return code;
    if (!g_pGCKApp->GetActivePartDoc())
        return dngck::kNoPart;
    g_bGCKSessionOpen = true;
    return dngck::kOk;
}

LONG dngckkvInterface::Count(CountFn run, double value, LONG* status) {
    LONG code = dngck::kOk;
    dngckKvDoc* doc = Gate(code);
    if (!doc) {
        if (status)
            *status = code;
        return dngck::kNotCounted;
    }
    LONG result = dngck::kOk;
    const int count = run(doc, value, result);
    if (status)
        *status = result;
    return count;
}

LONG dngckkvInterface::GetShortEdgesCount(double limit, LONG* status) {
    return Count(CountShortEdges, limit, status);
}
LONG dngckkvInterface::GetSmallFacesCount(double limit, LONG* status) {
    return Count(CountSmallFaces, limit, status);
}
LONG dngckkvInterface::GetSliverFacesCount(double limit, LONG* status) {
    return Count(CountSliverFaces, limit, status);
}
LONG dngckkvInterface::GetKnifeVerticesCount(double angle, LONG* status) {
    return Count(CountKnifeVertices, angle, status);
}
LONG dngckkvInterface::GetKnifeEdgesCount(double angle, LONG* status) {
    return Count(CountKnifeEdges, angle, status);
}
LONG dngckkvInterface::GetDiscontinuousFacesCount(LONG* status) {
    return Count(CountDiscontinuousFaces, 0.0, status);
}
LONG dngckkvInterface::GetDiscontinuousEdgesCount(LONG* status) {
    return Count(CountDiscontinuousEdges, 0.0, status);
}

LONG dngckkvInterface::SaveReport(LPCTSTR path) {
    return SaveReport2(path, 0, 0);
}

LONG dngckkvInterface::SaveReport2(LPCTSTR path, VARIANT_BOOL package, VARIANT_BOOL overwrite) {
    LONG code = dngck::kOk;
    dngckKvDoc* doc = Gate(code);
    if (!doc)
        return code;
    SaveAutomationReport(doc, CString(path ? path : L""), package ? 1 : 0, overwrite ? 1 : 0, code);
    return code;
}

LONG dngckkvInterface::ShowResultsDialog() {
    LONG code = dngck::kOk;
    dngckKvDoc* doc = Gate(code);
    if (!doc)
        return code;
    ShowAutomationResults(doc, code);
    return code;
}

LONG dngckkvInterface::Close() {
    LONG code = dngck::kOk;
    dngckKvDoc* doc = Gate(code);
    if (!doc) {
        // Its part is no longer the active one: the session ends all the same.
        DropAutomationSession(nullptr);
        return code;
    }
    EndAutomationSession(doc, code);
    return code;
}

// ---- the early-bound interface -----------------------------------------------------------------

KV_IMPLEMENT_DUAL_DISPATCH(dngckkvInterface, Dispatch)

using dn_automation::Answer;

HRESULT dngckkvInterface::XDispatch::Init(LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    const LONG code = pThis->Init();
    if (FAILED(Answer(code, result)))
        return E_POINTER;
    return code == 0 ? S_OK : S_FALSE;
}
HRESULT dngckkvInterface::XDispatch::GetShortEdgesCount(double limit, LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetShortEdgesCount(limit, status), result);
}
HRESULT dngckkvInterface::XDispatch::GetSmallFacesCount(double limit, LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetSmallFacesCount(limit, status), result);
}
HRESULT dngckkvInterface::XDispatch::GetSliverFacesCount(double limit, LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetSliverFacesCount(limit, status), result);
}
HRESULT dngckkvInterface::XDispatch::GetKnifeEdgesCount(double angle, LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetKnifeEdgesCount(angle, status), result);
}
HRESULT dngckkvInterface::XDispatch::GetKnifeVerticesCount(double angle, LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetKnifeVerticesCount(angle, status), result);
}
HRESULT dngckkvInterface::XDispatch::GetDiscontinuousEdgesCount(LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetDiscontinuousEdgesCount(status), result);
}
HRESULT dngckkvInterface::XDispatch::GetDiscontinuousFacesCount(LONG* status, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->GetDiscontinuousFacesCount(status), result);
}
HRESULT dngckkvInterface::XDispatch::SaveReport(BSTR path, LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->SaveReport(path), result);
}
HRESULT dngckkvInterface::XDispatch::SaveReport2(BSTR path, VARIANT_BOOL package, VARIANT_BOOL overwrite,
                                                 LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->SaveReport2(path, package, overwrite), result);
}
HRESULT dngckkvInterface::XDispatch::ShowResultsDialog(LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->ShowResultsDialog(), result);
}
HRESULT dngckkvInterface::XDispatch::Close(LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    return Answer(pThis->Close(), result);
}
