/*
 * Runs the geometry checks for scripts on the active part, through one shared automation object.
 * Init has to come first, because it opens the session that Gate asks for; the counting,
 * reporting, results and closing calls all start at Gate, which hands back the part's wrapper or a
 * refusal code. The seven counting methods differ only in the function and limit they pass to
 * Count. The early-bound entry points at the end lead to the same methods.
 */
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
    // The library's own reference accounts for the first count, so a client shows only from the
    // second: m_dwRef 1 answers 0, m_dwRef 2 answers 1.
    return g_pGCKInterface && g_pGCKInterface->m_dwRef > 1 ? 1 : 0;
}

// Leaves `code` untouched on success, which is why callers start it at kOk. The session is tested
// before the part, so without a session the answer is kNoSession even when no part is open either.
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
    // From here on the gate stays shut unless every later step succeeds, so a failed Init cannot
    // leave an earlier open state behind.
    g_bGCKSessionOpen = false;
    if (code != dngck::kOk)
        return code;
    if (!g_pGCKApp->GetActivePartDoc())
        return dngck::kNoPart;
    g_bGCKSessionOpen = true;
    return dngck::kOk;
}

// A refusal by Gate returns kNotCounted with the reason in `status`; otherwise the return value
// and `status` both come from `run`. `status` may be null, and the count is still returned.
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
    // This check takes no limit from the caller; 0.0 only fills the value slot that the shared
    // CountFn signature demands.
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
    // VARIANT_TRUE is -1, so both flags are folded to 0 or 1 before they go on as ints. A null
    // path becomes an empty string.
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
        // The caller still receives Gate's refusal, for example kNoPart, although the session has
        // been dropped.
        return code;
    }
    EndAutomationSession(doc, code);
    return code;
}

// ---- the early-bound interface -----------------------------------------------------------------

#define DN_AUTOMATION_SELF dngckkvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNGCK_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

using dn_automation::Answer;

HRESULT dngckkvInterface::XDispatch::Init(LONG* result) {
    METHOD_PROLOGUE(dngckkvInterface, Dispatch)
    const LONG code = pThis->Init();
    if (FAILED(Answer(code, result)))
        return E_POINTER;
    // S_FALSE is a success code too, so FAILED() does not catch a refused Init; an early-bound
    // caller has to read `result`.
    return code == 0 ? S_OK : S_FALSE;
}
