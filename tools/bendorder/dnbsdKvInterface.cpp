/*
 * Lets a script drive a bend-sequence run: arguments are converted, passed to the run document of
 * the active part and answered with a numeric code. Init has to come first, because it opens the
 * run that the body members and GenerateDrawing work on; GenerateDrawing closes that run whatever
 * its result, so the next drawing needs another Init. Early-bound calls enter through XDispatch,
 * which checks arguments and then calls the same members as late-bound ones. The flag
 * g_initialised outlives a finished run and decides whether the last client's release also ends
 * the application.
 */
#include "tools/bendorder/dnbsdKvInterface.h"

#include "adminlink/dnkvAdminInterface.h"
#include "host/api/IBody.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"

const IID IID_IBendSequenceDrawing = {
    0x03BC7260, 0xFBEE, 0x4226, {0x93, 0x40, 0xCB, 0xEC, 0xD2, 0x0C, 0xD0, 0xA3}};

namespace {

dnbsdKvInterface* g_interface = nullptr;
// Cleared at the start of Init and set only at its successful end; GenerateDrawing leaves it at 1
// although the run is over by then.
int g_initialised = 0;

/// The run document of the active document; null with `code` 13002 when there is none.
dnBendSeqKvDoc* RunDoc(LONG& code) {
    dnBendSeqKvDoc* doc = g_pBendSeqApp ? g_pBendSeqApp->GetActiveRunDoc() : nullptr;
    if (!doc)
        code = dnbs_code::kNoRun;
    return doc;
}

/// The host body behind a script's object (counted); null for null or another kind of object.
kv::ComPtr<IBody2> BodyOf(IDispatch* object) {
    kv::ComPtr<IBody2> body;
    // QueryInterface stores null on failure, so a part passed as a body comes back as an empty
    // pointer and the callers answer kBadArgument.
    if (object)
        object->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.ReleaseAndGetAddressOf()));
    return body;
}

/// A one-dimensional array of the objects in `*out`, one reference each.
template <class I> void StoreDispatchArray(VARIANT* out, const std::vector<kv::ComPtr<I>>& objects) {
    // The old content is released before it is overwritten. Detach then hands the new array to the
    // caller, who has to clear it.
    VariantClear(out);
    *out = kv::com::MakeArray(objects).Detach();
}

bool IsArrayArgument(const VARIANT* value) {
    // The element type is not looked at here; dnbsdReadFeatureArray checks it.
    return value && V_VT(value) != VT_EMPTY && V_VT(value) != VT_NULL && (V_VT(value) & VT_ARRAY) != 0;
}

/// Unwraps a VARIANT passed by reference.
const VARIANT* Deref(const VARIANT* value) {
    // Follows one level of reference and passes null through, so the result can go straight to
    // IsArrayArgument.
    return value && V_VT(value) == (VT_BYREF | VT_VARIANT) ? value->pvarVal : value;
}

} // namespace

BEGIN_INTERFACE_MAP(dnbsdKvInterface, CCmdTarget)
INTERFACE_PART(dnbsdKvInterface, IID_IBendSequenceDrawing, Dispatch)
END_INTERFACE_MAP()

dnbsdKvInterface::dnbsdKvInterface() : dnToolAutomation(g_interface) {}

IDispatch* dnbsdDispatchForClient() {
    return dnbsdKvInterface::DispatchForClient(g_interface);
}

dnbsdKvInterface* dnbsdGetInterface() {
    return g_interface;
}

int dnbsdHasClient() {
    return g_interface ? 1 : 0;
}

int dnbsdIsInitialised() {
    return g_initialised;
}

bool dnbsdReadFeatureArray(const VARIANT* bends, std::vector<IFeature*>& features) {
    features.clear();
    bends = Deref(bends);
    if (!IsArrayArgument(bends) || !V_ARRAY(bends))
        return false;
    SAFEARRAY* array = V_ARRAY(bends);
    // The mask strips the array flag: VT_ARRAY | VT_DISPATCH is 0x2009, and 0x2009 & 0xFFF leaves
    // 9, VT_DISPATCH.
    const VARTYPE element = V_VT(bends) & VT_TYPEMASK;
    if (element != VT_DISPATCH && element != VT_VARIANT)
        return false;
    LONG lower = 0, upper = -1;
    // A script's array need not start at 0, so both bounds are read. An empty array has its upper
    // bound one below the lower: the loop is skipped and the answer is true with no features.
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        kv::ComPtr<IDispatch> object;
        if (element == VT_DISPATCH) {
            // SafeArrayGetElement adds a reference to the object, which the ComPtr gives back at
            // the end of the pass.
            SafeArrayGetElement(array, &i, object.GetAddressOf());
        } else {
            VARIANT item;
            VariantInit(&item);
            SafeArrayGetElement(array, &i, &item);
            if (V_VT(&item) == VT_DISPATCH && V_DISPATCH(&item))
                object = V_DISPATCH(&item);
            // The object has to be taken before this call, which releases the variant's own
            // reference.
            VariantClear(&item);
            // A variant element without an object refuses the whole array, and `features` may then
            // already hold earlier entries. A null in a VT_DISPATCH array goes on as a null entry
            // instead.
            if (!object)
                return false;
        }
        kv::ComPtr<IFeature> feature;
        if (object)
            object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.ReleaseAndGetAddressOf()));
        // The run keeps its own references to its bends: a pointer that matches none adds nothing.
        features.push_back(feature.Get());
    }
    return true;
}

// Ends a run left open by an earlier Init, wraps the host's active document when the application
// has no wrapper yet, and starts a silent run on it. Every refusal returns before g_initialised is
// set.
LONG dnbsdKvInterface::Init() {
    LONG result = dnbs_code::kNothing;
    g_initialised = 0;
    dnBendSeqApp* app = g_pBendSeqApp;
    if (!app)
        return dnbs_code::kNoActivePart;
    if (!app->IsInitialised())
        return dnbs_code::kNotInitialised;
    app->SetAutomationRun(true);
    if (app->AnyToolRunning())
        return dnbs_code::kToolRunning;
    // A script may call Init again without having generated anything; the earlier run is ended
    // here so that two are not open at once.
    if (app->IsAutomationRunOpen()) {
        app->SetAutomationRunOpen(false);
        if (CKvModelDoc* open = app->GetActiveDoc())
            app->OnDocDestroyNotify(open);
    }
    CKvModelDoc* wrapper = app->GetActiveDoc();
    if (!wrapper) {
        IModelDoc2* active = nullptr;
        if (IKelvane* host = app->GetHostApp())
            host->GetActiveDocument(&active);
        if (active)
            wrapper = app->SetCurrentDoc(active);
    }
    // The cast yields null for a null wrapper as well as for one of another class, so a single
    // branch answers both.
    if (auto* run = dynamic_cast<dnBendSeqKvDoc*>(wrapper)) {
        result = run->Start(1);
        if (result == dnbs_code::kDone)
            app->SetAutomationRunOpen(true);
    } else {
        result = dnbs_code::kNoActivePart;
    }
    if (result != dnbs_code::kDone)
        return result;
    if (!app->GetActiveDoc())
        return dnbs_code::kNoRun;
    g_initialised = 1;
    return dnbs_code::kDone;
}

LONG dnbsdKvInterface::GetBendListForBody(IDispatch* body, VARIANT* bends) {
    kv::ComPtr<IBody2> hostBody = BodyOf(body);
    if (!hostBody)
        return dnbs_code::kBadArgument;
    LONG code = 0;
    dnBendSeqKvDoc* run = RunDoc(code);
    if (!run)
        return code;
    std::vector<kv::ComPtr<IFeature>> features;
    // A body without bends in this run also answers kDone, and `bends` keeps its old value; a
    // script has to test for an array before using it.
    if (run->GetBendListForBody(hostBody, features) == 0 || !bends)
        return dnbs_code::kDone;
    StoreDispatchArray(bends, features);
    return dnbs_code::kDone;
}

LONG dnbsdKvInterface::SetResequencedBendListForBody(IDispatch* body, VARIANT* bends) {
    kv::ComPtr<IBody2> hostBody = BodyOf(body);
    if (!hostBody)
        return dnbs_code::kBadArgument;
    LONG code = 0;
    dnBendSeqKvDoc* run = RunDoc(code);
    if (!run)
        return code;
    // A value that is no array gives kNothing, while an array with unsuitable elements gives
    // kBadArgument below.
    if (!IsArrayArgument(Deref(bends)))
        return dnbs_code::kNothing;
    std::vector<IFeature*> features;
    if (!dnbsdReadFeatureArray(bends, features))
        return dnbs_code::kBadArgument;
    // The pointers in `features` are not counted; the caller's array keeps the objects alive
    // during the call.
    return run->SetResequencedBendListForBody(hostBody, features);
}

LONG dnbsdKvInterface::SetDrawingFileNameForBody(IDispatch* body, LPCTSTR fileName) {
    kv::ComPtr<IBody2> hostBody = BodyOf(body);
    if (!hostBody)
        return dnbs_code::kBadArgument;
    LONG code = 0;
    dnBendSeqKvDoc* run = RunDoc(code);
    if (!run)
        return code;
    return run->SetDrawingFileNameForBody(hostBody, CString(fileName ? fileName : L""));
}

LONG dnbsdKvInterface::GenerateDrawing(LPCTSTR sheetFormat, LPCTSTR folder, BOOL oneDrawingPerBody,
                                       LPCTSTR fileName, BOOL overwrite, VARIANT* drawings) {
    LONG code = 0;
    dnBendSeqKvDoc* run = RunDoc(code);
    if (!run)
        return code;
    std::vector<kv::ComPtr<IDrawingDoc>> made;
    code = run->GenerateDrawing(CString(sheetFormat ? sheetFormat : L""), CString(folder ? folder : L""),
                                oneDrawingPerBody ? 1 : 0, CString(fileName ? fileName : L""),
                                overwrite ? 1 : 0, made);
    // The run ends here whatever came of it.
    if (g_pBendSeqApp) {
        g_pBendSeqApp->SetAutomationRunOpen(false);
        // Nothing below uses `run` after this notification. The drawings stay valid because `made`
        // holds its own references.
        g_pBendSeqApp->OnDocDestroyNotify(run);
    }
    // A failure returns before `drawings` is written, so the caller's variant keeps its old value.
    if (code != dnbs_code::kDone)
        return code;
    if (made.empty())
        return dnbs_code::kNothing;
    if (drawings) {
        VARIANT* target = V_VT(drawings) == (VT_BYREF | VT_VARIANT) ? drawings->pvarVal : drawings;
        StoreDispatchArray(target, made);
    }
    return dnbs_code::kDone;
}

void dnbsdKvInterface::OnLastClientGone() {
    // A client that only fetched the object and let it go without a successful Init leaves the
    // application running.
    if (g_initialised && g_pBendSeqApp && g_pBendSeqApp->GetActiveDoc()) {
        g_pBendSeqApp->SetAutomationRunOpen(false);
        g_pBendSeqApp->OnAppDestroyNotify();
    }
}

// ---- the early-bound interface ----

#define DN_AUTOMATION_SELF dnbsdKvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNBSD_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

namespace {

// Needs a non-null `result`, which each caller checks first. The code 13005, for example, is
// stored and S_FALSE returned; S_FALSE still counts as success for SUCCEEDED, so a client has to
// read the stored value.
HRESULT Answer(LONG value, LONG* result) {
    *result = value;
    return value == 0 ? S_OK : S_FALSE;
}

} // namespace

HRESULT dnbsdKvInterface::XDispatch::Init(LONG* result) {
    // METHOD_PROLOGUE supplies pThis, the outer object, because `this` is the nested interface
    // part here.
    METHOD_PROLOGUE(dnbsdKvInterface, Dispatch)
    if (!result)
        return S_FALSE;
    return Answer(pThis->Init(), result);
}

HRESULT dnbsdKvInterface::XDispatch::GetBendListForBody(IDispatch* body, VARIANT* bends, LONG* result) {
    METHOD_PROLOGUE(dnbsdKvInterface, Dispatch)
    if (!result)
        return S_FALSE;
    if (!body)
        return Answer(dnbs_code::kBadArgument, result);
    *result = pThis->GetBendListForBody(body, bends);
    return S_OK;
}

HRESULT dnbsdKvInterface::XDispatch::SetResequencedBendListForBody(IDispatch* body, VARIANT* bends,
                                                                   LONG* result) {
    METHOD_PROLOGUE(dnbsdKvInterface, Dispatch)
    if (!result)
        return S_FALSE;
    // A scalar is refused here with kBadArgument, before the member could answer it with kNothing.
    if (!body || !IsArrayArgument(Deref(bends)))
        return Answer(dnbs_code::kBadArgument, result);
    return Answer(pThis->SetResequencedBendListForBody(body, bends), result);
}

HRESULT dnbsdKvInterface::XDispatch::SetDrawingFileNameForBody(IDispatch* body, BSTR fileName, LONG* result) {
    METHOD_PROLOGUE(dnbsdKvInterface, Dispatch)
    if (!result)
        return S_FALSE;
    if (!body)
        return Answer(dnbs_code::kBadArgument, result);
    return Answer(pThis->SetDrawingFileNameForBody(body, fileName), result);
}

HRESULT dnbsdKvInterface::XDispatch::GenerateDrawing(BSTR sheetFormat, BSTR folder, BOOL oneDrawingPerBody,
                                                     BSTR fileName, BOOL overwrite, VARIANT* drawings,
                                                     LONG* result) {
    METHOD_PROLOGUE(dnbsdKvInterface, Dispatch)
    if (!result)
        return S_FALSE;
    // The member itself accepts null and then hands out nothing. This refusal returns before the
    // member is reached, so the run stays open.
    if (!drawings)
        return Answer(dnbs_code::kBadArgument, result);
    return Answer(
        pThis->GenerateDrawing(sheetFormat, folder, oneDrawingPerBody, fileName, overwrite, drawings),
        result);
}
