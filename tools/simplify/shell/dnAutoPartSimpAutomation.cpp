/*
 * Gives out one shared automation object per process and passes its calls on to the run object in
 * m_run. Counting, listing and finding go through Ready, which refuses while the tool application
 * is not initialised; fetching goes straight to the run, as it hands over what an earlier find
 * left there. Codes and counts land in local variables first, so a caller may pass null for them,
 * except in FetchSimplifiedFeatures, which needs both.
 */
#include "tools/simplify/shell/dnAutoPartSimpAutomation.h"

#include "host/api/IKelvane.h"
#include "tools/simplify/autosimplify/dnAutoPartSimp.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsDefs.h"

const IID IID_IAutoPartSimp = {0xFBA9ACE9, 0x962D, 0x4FC2, {0x80, 0xA6, 0xB1, 0x95, 0x88, 0x35, 0x73, 0x50}};

namespace {
// Acquire trusts this to be null whenever no object is alive; a stale pointer would have it add a
// reference to freed memory. The constructor hands it to the base class.
dnAutoPartSimpAutomation* g_automation = nullptr;
} // namespace

BEGIN_INTERFACE_MAP(dnAutoPartSimpAutomation, CCmdTarget)
INTERFACE_PART(dnAutoPartSimpAutomation, IID_IAutoPartSimp, Dispatch)
END_INTERFACE_MAP()

dnAutoPartSimpAutomation::dnAutoPartSimpAutomation() : dnToolAutomation(g_automation) {
    // Attach takes over the reference that Acquire returned without adding another, so the one
    // release by m_run balances it.
    m_run.Attach(dnAutoPartSimpInterface::Acquire());
}

IDispatch* dnAutoPartSimpAutomation::Acquire() {
    if (!g_automation)
        g_automation = new dnAutoPartSimpAutomation(); // the first reference is the caller's
    else
        g_automation->ExternalAddRef();
    // FALSE asks for the pointer without a further reference, since both branches above have
    // already counted the caller's.
    return g_automation->GetIDispatch(FALSE);
}

dnAutoPartSimpInterface* dnAutoPartSimpAutomation::Ready(LONG* error) {
    dnfrsApp* app = g_pFRSApp;
    if (!app || !app->IsInitialised()) {
        if (error)
            *error = kFrsNotInitialised;
        return nullptr;
    }
    // A part opened before the tool existed was never wrapped: the active one is the part to run.
    if (!app->GetAssemblyMode() && !dnfrsWorkingPartDoc())
        app->SetCurrentDocToActive();
    return m_run.Get();
}

LONG dnAutoPartSimpAutomation::GetSimplifiedFeaturesCount(double fillet, double chamfer, double hole,
                                                          double extrusion, VARIANT_BOOL flag, LONG* error) {
    dnAutoPartSimpInterface* run = Ready(error);
    if (!run)
        return -1;
    long code = -1;
    const long count = run->GetSimplifiedFeaturesCount(fillet, chamfer, hole, extrusion, flag != 0, &code);
    if (error)
        *error = code;
    return count;
}

VARIANT dnAutoPartSimpAutomation::GetSimplifiedFeatures(double fillet, double chamfer, double hole,
                                                        double extrusion, VARIANT_BOOL flag, LONG* error) {
    dnAutoPartSimpInterface* run = Ready(error);
    if (!run) {
        // A refusal comes back as an empty variant, not as an array without elements; the reason
        // is in `error`.
        VARIANT empty;
        VariantInit(&empty);
        return empty;
    }
    long code = -1;
    VARIANT result = run->GetSimplifiedFeatures(fillet, chamfer, hole, extrusion, flag != 0, &code);
    if (error)
        *error = code;
    return result;
}

// DN_AUTOMATION_DEFINE reads these two names, so they must be set before it. The two OwnSlot
// entries of the table are written by hand below.
#define DN_AUTOMATION_SELF dnAutoPartSimpAutomation
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNFRS_AUTOPARTSIMP_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

HRESULT dnAutoPartSimpAutomation::XDispatch::FindSimplifiedFeatures(double filletFactor, double chamferFactor,
                                                                    double holeFactor, double extrusionFactor,
                                                                    VARIANT_BOOL extrusionFlag, LONG* error,
                                                                    LONG* count) {
    // The method belongs to the nested interface part; the prologue supplies pThis, the automation
    // object around it.
    METHOD_PROLOGUE(dnAutoPartSimpAutomation, Dispatch)
    dnAutoPartSimpInterface* run = pThis->Ready(error);
    if (!run) {
        if (count)
            *count = -1;
        return S_FALSE;
    }
    long code = -1, found = -1;
    const HRESULT answer = run->FindSimplifiedFeatures(filletFactor, chamferFactor, holeFactor,
                                                       extrusionFactor, extrusionFlag, &code, &found);
    if (error)
        *error = code;
    if (count)
        *count = found;
    return answer;
}

HRESULT dnAutoPartSimpAutomation::XDispatch::FetchSimplifiedFeatures(LONG* status, LONG* count,
                                                                     IDispatch** slots) {
    METHOD_PROLOGUE(dnAutoPartSimpAutomation, Dispatch)
    if (!status || !count)
        return E_POINTER;
    // `n` carries the caller's number of slots in and the number of features delivered out.
    long state = -1, n = *count;
    const HRESULT answer = pThis->m_run->FetchSimplifiedFeatures(&state, &n, slots);
    *status = state;
    *count = n;
    return answer;
}

long dnfrsGetAutoPartSimplification(IDispatch* application, IDispatch** object) {
    if (object)
        *object = dnAutoPartSimpAutomation::Acquire();
    // An existing application is kept, whatever is passed in. With none and a null `application`,
    // the caller still gets the object, but Ready refuses its calls until an application is
    // initialised.
    if (!g_pFRSApp && application) {
        IKelvane* host = nullptr;
        if (SUCCEEDED(application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host))) && host)
            dnfrsEnsureApp(host);
    }
    return 0;
}
