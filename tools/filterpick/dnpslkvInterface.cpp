/*
 * Lets scripts drive the filter tool without its dialog, answering with numeric status codes. Init
 * opens a session and marks the tool as running, the setters store parameters in the active
 * document's filters and apply them to its engine, Run counts the matches, SelectResults selects
 * them, and Close or the departure of the last client gives the tool back. The dispatch methods
 * and the early-bound XVovoz members share the same session and result globals. Document and
 * engine are looked up afresh by the calls, so switching the active document during a session
 * moves later calls to another engine.
 */
#include "tools/filterpick/dnpslkvInterface.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFrame.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/filterpick/dnPslKvJournalManager.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslFeatureFilters.h"
#include "tools/filterpick/dnpslFilterChain.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslProgress.h"

#include <numbers>

// Clients ask for the early-bound interface by this value, so changing it makes their
// QueryInterface fail.
const IID IID_IVovozAvevuv = {0xAFF3544C, 0xD9F6, 0x11D6, {0x88, 0xD9, 0x00, 0xB0, 0xD0, 0x36, 0xE1, 0x37}};

dnpslkvInterface* g_pPSLInterface = nullptr;
// Set by a successful Init and cleared when the session ends; the setters refuse to work while it
// is false.
bool g_bPSLSessionOpen = false;
// Set when a run is requested, before its outcome is known, and cleared by Init. SelectResults
// therefore repeats the run checks instead of relying on this flag alone.
bool g_bPSLResults = false;
// A plain pointer to the document that was active at Init; it owns nothing and is cleared when the
// session ends.
dnpslKvDoc* g_pPSLSessionDoc = nullptr;

namespace {

constexpr long kToolId = 4;
constexpr double kAngleSlack = 1e-9;

using namespace dnpsl;

dnpslKvDoc* ActiveDoc() {
    return g_pPSLApp ? g_pPSLApp->GetActivePslDoc() : nullptr;
}

dnpslEngine* ActiveEngine() {
    dnpslKvDoc* doc = ActiveDoc();
    return doc ? doc->GetEngine() : nullptr;
}

/// The first filter of the active document's list with that kind bit.
dnpslFilter* FilterOfKind(int kind) {
    // Callers downcast the result with static_cast, so the kind they pass must belong to the class
    // they cast to; nothing checks this at run time.
    return dnpslFilterOfKind(ActiveDoc(), kind);
}

dnkvAdminInterface* Admin() {
    return g_pPSLApp ? g_pPSLApp->GetAdminInterface() : nullptr;
}

/// The 32-bit integers of a one-dimensional array VARIANT (by reference too); false when the
/// VARIANT holds no array.
bool ReadCodes(const VARIANT& value, std::vector<int>& codes) {
    const VARIANT* v = &value;
    // Script engines may pass a variable as a reference to another VARIANT; one such level is
    // followed before the array test.
    if (V_VT(v) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(v))
        v = V_VARIANTREF(v);
    if (!(V_VT(v) & VT_ARRAY))
        return false;
    SAFEARRAY* array = (V_VT(v) & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : V_ARRAY(v);
    if (!array)
        return false;
    // The starting bounds describe an empty array, so if the bounds cannot be read the loop runs
    // zero times and the result is an empty list rather than a failure.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    // The mask strips the array and by-reference flags and leaves the bare element type.
    const VARTYPE element = V_VT(v) & VT_TYPEMASK;
    for (LONG i = low; i <= high; ++i) {
        VARIANT item;
        VariantInit(&item);
        if (element == VT_VARIANT) {
            if (FAILED(SafeArrayGetElement(array, &i, &item)))
                continue;
        } else {
            // Numbers of any integer or floating type read as their value.
            VARIANT raw;
            VariantInit(&raw);
            // SafeArrayGetElement copies only the bare element, without a type tag, so the tag is
            // set by hand. The members of the VARIANT union share one address, so llVal serves as
            // the target for the smaller types too.
            V_VT(&raw) = element;
            if (FAILED(SafeArrayGetElement(array, &i, &raw.llVal)))
                continue;
            // This is a shallow copy: item takes over what raw holds, and the one VariantClear
            // below releases it. Clearing raw as well would release it twice.
            item = raw;
        }
        VARIANT number;
        VariantInit(&number);
        // An element that does not convert to a 32-bit integer is dropped without an error: an
        // array of 1, "x" and 3 yields the codes 1 and 3.
        if (SUCCEEDED(VariantChangeType(&number, &item, 0, VT_I4)))
            codes.push_back(V_I4(&number));
        VariantClear(&item);
    }
    return true;
}

// Detach hands the array over to the returned VARIANT, so whoever receives it must clear it.
VARIANT LongArray(const std::vector<int>& values) {
    return kv::com::MakeArray(values).Detach();
}

VARIANT Empty() {
    VARIANT out;
    VariantInit(&out);
    return out;
}

/// The checks before a run or a selection: 0 or the code.
LONG ValidateRun() {
    // The order decides which code a caller sees when several conditions fail: document, engine,
    // kinds, then filters. After kOk the active document and its engine are known to exist, and
    // Run and SelectResults use them without testing again.
    if (!g_pPSLApp || !ActiveDoc())
        return kNoDocument;
    dnpslEngine* engine = ActiveEngine();
    if (!engine)
        return kFailed;
    if (!engine->m_selectEdges && !engine->m_selectLoops && !engine->m_selectFaces &&
        !engine->m_selectFeatures)
        return kNoKind;
    if (engine->m_filters.GetSize() == 0)
        return kNoFilter;
    return kOk;
}

} // namespace

IMPLEMENT_DYNCREATE(dnpslkvInterface, CCmdTarget)

BEGIN_INTERFACE_MAP(dnpslkvInterface, CCmdTarget)
INTERFACE_PART(dnpslkvInterface, IID_IVovozAvevuv, Vovoz)
END_INTERFACE_MAP()

dnpslkvInterface::dnpslkvInterface() : dnToolAutomation(g_pPSLInterface) {}

// A client that goes away without calling Close would otherwise leave the tool marked as running,
// and the next Init would answer kRunning.
void dnpslkvInterface::OnLastClientGone() {
    if (g_bPSLSessionOpen)
        Close();
}

// ---- session ----

LONG dnpslkvInterface::Init() {
    dnkvAdminInterface* admin = Admin();
    if (admin && admin->GetToolRunning(kToolId)) {
        // A session of an earlier Init stays open (and holds the tool) so that Close can end it.
        return kRunning;
    }
    g_bPSLSessionOpen = false;
    g_bPSLResults = false;
    dnpslKvDoc* doc = ActiveDoc();
    if (!g_pPSLApp || !doc)
        return kNoDocument;
    // The bodies are collected only to learn whether the part has any. The references that came
    // with them are released before the count is tested, so the early return leaks nothing.
    DNFpArray<IBody2*> bodies;
    doc->CollectPartEntities(bodies);
    const int found = bodies.GetSize();
    dnReleaseReferences(bodies);
    if (found == 0)
        return kNoObjects;
    // Filters left from earlier work are cleared, so a script starts from an empty engine and has
    // to apply its own.
    if (dnpslEngine* engine = doc->GetEngine())
        dnpslClearEngine(engine);
    // From here on nothing can fail, so the tool is taken only once all checks have passed.
    // dnpslEndScriptSession undoes these steps in reverse order.
    g_pPSLApp->m_active = 1;
    if (admin) {
        admin->ModifyBlock(kToolId, g_pPSLApp->GetHostApp());
        admin->SetToolRunning(kToolId);
    }
    g_bPSLSessionOpen = true;
    g_pPSLSessionDoc = doc;
    return kOk;
}

void dnpslEndScriptSession() {
    // The flag is saved and the globals are cleared first, so a second call, or one without a
    // session, returns before it gives back a tool this session does not hold.
    const bool open = g_bPSLSessionOpen;
    g_bPSLSessionOpen = false;
    g_pPSLSessionDoc = nullptr;
    if (!open || !g_pPSLApp)
        return;
    g_pPSLApp->m_active = 0;
    if (dnkvAdminInterface* admin = Admin()) {
        admin->ReSetToolRunning(kToolId);
        admin->ModifyUnBlock(kToolId, g_pPSLApp->GetHostApp());
    }
}

LONG dnpslkvInterface::Close() {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    dnpslKvDoc* doc = ActiveDoc();
    // Without a document there is no engine to clear, but the tool must still be given back, so
    // the session ends even though the answer is an error code.
    if (!g_pPSLApp || !doc) {
        dnpslEndScriptSession();
        return kNoDocument;
    }
    if (dnpslMainDlgExists()) {
        // The dialog holds the tool now and gives it back when it closes.
        g_bPSLSessionOpen = false;
        g_pPSLSessionDoc = nullptr;
        return kDialogOpen;
    }
    // The engine is cleared while the session still holds the tool; only then is the host
    // unblocked.
    if (dnpslEngine* engine = doc->GetEngine())
        dnpslClearEngine(engine);
    dnpslEndScriptSession();
    return kOk;
}

// ---- setters ----

LONG dnpslkvInterface::SetSelectEntitiesTypes(LONG kinds) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    // The range 1 to 15 covers each non-empty combination of four bits, as many as the engine has
    // selection flags; 0 would select nothing and 16 lies outside them.
    if (kinds < 1 || kinds > 15)
        return kBadKinds;
    dnpslEngine* engine = ActiveEngine();
    if (!engine)
        return kFailed;
    dnpslSetSelectKinds(engine, kinds);
    return kOk;
}

LONG dnpslkvInterface::SetEdgeConvexityFilter(BOOL convex, BOOL concave, BOOL mixed) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    // Mixed loops alone are not enough: a call with only mixed set is refused, because at least
    // one of convex and concave must be chosen.
    if (!convex && !concave)
        return kNoConvexity;
    dnpslEngine* engine = ActiveEngine();
    if (!engine)
        return kFailed;
    // The parameters are stored before dnpslApplyFilter is called, so the engine never gets the
    // filter with old values. A document without this filter still answers kOk.
    if (auto* filter = static_cast<dnpslEdgeConvexityFilter*>(FilterOfKind(PSL_KIND_EDGE_CONVEXITY))) {
        filter->m_convexEdges = convex ? 1 : 0;
        filter->m_concaveEdges = concave ? 1 : 0;
        filter->m_mixedLoops = mixed ? 1 : 0;
        dnpslApplyFilter(engine, filter);
    }
    return kOk;
}

LONG dnpslkvInterface::SetEdgeAngleFilter(LONG comparator, double angle) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    // Five comparator codes are accepted; 4 falls inside their range but is refused.
    if (comparator != 1 && comparator != 2 && comparator != 3 && comparator != 5 && comparator != 6)
        return kBadComparator;
    // The angle is in radians. The slack lets rounding at either end pass: pi + 5e-10 is accepted,
    // pi + 2e-9 is not. The test is written as a negated "inside" so that NaN, which fails each
    // comparison, is refused too. An accepted angle is stored as given, not clamped.
    if (!(angle > -kAngleSlack && angle < std::numbers::pi + kAngleSlack))
        return kBadAngle;
    dnpslEngine* engine = ActiveEngine();
    if (!engine)
        return kFailed;
    if (auto* filter = static_cast<dnpslEdgeAngleFilter*>(FilterOfKind(PSL_KIND_EDGE_ANGLE))) {
        filter->m_angle = angle;
        filter->m_comparator = int(comparator);
        dnpslApplyFilter(engine, filter);
    }
    return kOk;
}

// Shared by the two colour setters, which differ in the filter they address and in the answer when
// the document lacks it: kOk for faces, kFailed for features. Fractions are checked before
// anything is looked up, so a bad colour changes nothing.
LONG dnpslkvInterface::ApplyColour(int kind, double red, double green, double blue, LONG missingFilter) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    if (!dnpslFractionInRange(red) || !dnpslFractionInRange(green) || !dnpslFractionInRange(blue))
        return kBadFraction;
    dnpslEngine* engine = ActiveEngine();
    if (!engine)
        return kFailed;
    dnpslFilter* filter = FilterOfKind(kind);
    if (!filter)
        return missingFilter;
    const int colour = dnpslColourFromFractions(red, green, blue);
    // Any kind other than the face colour is cast to the feature colour filter, so only those two
    // kinds may be passed in.
    if (kind == PSL_KIND_FACE_COLOR)
        static_cast<dnpslFaceColorFilter*>(filter)->m_color = colour;
    else
        static_cast<dnpslFeatureColorFilter*>(filter)->m_color = colour;
    dnpslApplyFilter(engine, filter);
    return kOk;
}

LONG dnpslkvInterface::SetFaceColorFilter(double red, double green, double blue) {
    return ApplyColour(PSL_KIND_FACE_COLOR, red, green, blue, kOk);
}

LONG dnpslkvInterface::SetFeatureColorFilter(double red, double green, double blue) {
    return ApplyColour(PSL_KIND_FEATURE_COLOR, red, green, blue, kFailed);
}

// Serves both the VARIANT and the plain list setter, which check the session beforehand. All codes
// are checked before the filter is touched, so one bad code among good ones leaves the previous
// selection as it was.
LONG dnpslkvInterface::ApplyFeatureTypes(const std::vector<int>& codes) {
    if (codes.empty())
        return kBadFeatureTypes;
    for (int code : codes)
        if (!dnpslValidFeatureTypeCode(code))
            return kBadFeatureTypes;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslFeatureTypeFilter*>(FilterOfKind(PSL_KIND_FEATURE_TYPE));
    if (!engine || !filter)
        return kFailed;
    filter->m_selectedTypes = dnpslFeatureTypesText(codes);
    dnpslApplyFilter(engine, filter);
    return kOk;
}

LONG dnpslkvInterface::SetFeatureTypeFilter(const VARIANT& codes) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    std::vector<int> values;
    if (!ReadCodes(codes, values))
        return kNoArray;
    return ApplyFeatureTypes(values);
}

LONG dnpslkvInterface::SetFeatureNameFilter(LPCTSTR name) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    // A null name becomes an empty one and is refused by the same test.
    const CString text = name ? CString(name) : CString();
    // A name with a control character could not be written back into a macro line.
    if (text.IsEmpty() || text.Find(L'@') >= 0 || !dnpslJournalTextIsSafe(text))
        return kBadName;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslFeatureNameFilter*>(FilterOfKind(PSL_KIND_FEATURE_NAME));
    if (!engine || !filter)
        return kFailed;
    filter->AddRecentName(text);
    dnpslApplyFilter(engine, filter);
    return kOk;
}

// Shared by the VARIANT and the list setter; both must have checked the session, since it is not
// tested here.
LONG dnpslkvInterface::ApplySurfaceTypes(const std::vector<int>& codes) {
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslSurfaceTypeFilter*>(FilterOfKind(PSL_KIND_SURFACE_TYPE));
    if (!engine || !filter)
        return kFailed;
    filter->m_selectedTypes = dnpslSurfaceTypesText(codes);
    dnpslApplyFilter(engine, filter);
    return kOk;
}

LONG dnpslkvInterface::SetSurfaceTypeFilter(const VARIANT& codes) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    std::vector<int> values;
    if (!ReadCodes(codes, values))
        return kNoArray;
    return ApplySurfaceTypes(values);
}

LONG dnpslkvInterface::SetShowHiddenEntities(BOOL show) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    if (!g_pPSLApp || !ActiveDoc())
        return kNoDocument;
    dnpslEngine* engine = ActiveEngine();
    if (!engine)
        return kFailed;
    engine->m_showHidden = show ? 1 : 0;
    return kOk;
}

LONG dnpslkvInterface::RemoveFilters(LONG mask) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    dnpslKvDoc* doc = ActiveDoc();
    if (!g_pPSLApp || !doc)
        return kNoDocument;
    // The range 1 to 127 allows any non-empty combination of seven bits, one for each filter kind.
    if (mask < 1 || mask > 127)
        return kBadMask;
    dnpslEngine* engine = doc->GetEngine();
    if (!engine)
        return kFailed;
    LONG code = kOk;
    // The document owns the filters; removal only takes them out of the engine's list, so a later
    // setter can apply the same object again. With mask 5, the filters whose kind bits are 1 and 4
    // are taken out. If one cannot be removed the answer becomes kNotApplied, but the loop goes on
    // and removes the others.
    for (const auto& owned : doc->m_filterSet) {
        dnpslFilter* filter = owned.get();
        if (!filter || !(filter->m_kindBit & mask))
            continue;
        if (!engine->m_filters.Remove(filter))
            code = kNotApplied;
    }
    return code;
}

// ---- run and selection ----

LONG dnpslkvInterface::Run(LONG option, LONG counts[4]) {
    // Filled in before the first check, so a caller never reads uninitialised counts after a
    // refusal.
    for (int i = 0; i < 4; ++i)
        counts[i] = -1;
    if (option != 0 && option != 1)
        return kBadOption;
    if (const LONG code = ValidateRun(); code != kOk)
        return code;
    dnpslKvDoc* doc = ActiveDoc();
    dnpslEngine* engine = doc->GetEngine();
    if (option == 1) {
        if (dnpslMainDlgExists())
            return kDialogOpen;
        if (IModelDoc2* host = doc->GetModelDoc2())
            host->Resync();
        kv::ComPtr<IFrame> frame;
        if (IKelvane* app = g_pPSLApp->GetHostApp(); app && SUCCEEDED(app->GetFrame(&frame)) && frame)
            frame->RedrawAll();
        // The dialog that would take the engine's state is never open here (refused above).
        return dnpslMainDlgExists() ? kOk : kFailed;
    }
    dnpslRunCounts found;
    engine->Run(&found);
    counts[0] = found.edges;
    counts[1] = found.loops;
    counts[2] = found.faces;
    counts[3] = found.features;
    // Reached only after a completed count, so refused runs leave the saved settings alone.
    dnpslSaveRunSettings(doc, engine);
    return kOk;
}

VARIANT dnpslkvInterface::RunVovozAvevuv(LONG option, LONG* status) {
    g_bPSLResults = true;
    if (!g_bPSLSessionOpen) {
        if (status)
            *status = kNoSession;
        return Empty();
    }
    LONG counts[4];
    const LONG code = Run(option, counts);
    if (status)
        *status = code;
    // With a session a failed run still returns four zeros, so a script can index the result; the
    // -1 marks from Run do not reach it. Without a session the result is an empty VARIANT.
    if (code != kOk)
        return LongArray({0, 0, 0, 0});
    return LongArray({int(counts[0]), int(counts[1]), int(counts[2]), int(counts[3])});
}

LONG dnpslkvInterface::SelectResults() {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    // Whatever ValidateRun finds wrong is reported as kNoResults here, not under its own code.
    if (!g_bPSLResults || ValidateRun() != kOk)
        return kNoResults;
    if (dnpslMainDlgExists())
        return kDialogOpen;
    dnpslEngine* engine = ActiveEngine();
    return engine->SelectResults() ? kOk : kSelectFailed;
}

// ---- getters ----

LONG dnpslkvInterface::GetSelectEntitiesTypes(LONG* status) {
    // Without a session the code is the return value itself and status stays unwritten; the count
    // getters below follow the same convention.
    if (!g_bPSLSessionOpen)
        return kNoSession;
    dnpslEngine* engine = ActiveEngine();
    if (!engine) {
        if (status)
            *status = kFailed;
        return 0;
    }
    const LONG kinds = dnpslSelectKinds(engine);
    if (status)
        *status = kinds ? kOk : kNoKind;
    return kinds;
}

LONG dnpslkvInterface::GetEdgeConvexityFilter(VARIANT_BOOL* convex, VARIANT_BOOL* concave,
                                              VARIANT_BOOL* mixed) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    // The outputs are reset before the checks that follow, so a filter that is missing or not
    // applied reads as three false flags. Null pointers are allowed and skipped.
    for (VARIANT_BOOL* flag : {convex, concave, mixed})
        if (flag)
            *flag = VARIANT_FALSE;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslEdgeConvexityFilter*>(FilterOfKind(PSL_KIND_EDGE_CONVEXITY));
    if (!engine || !filter)
        return kFailed;
    if (!dnpslIsApplied(engine, filter))
        return kNotApplied;
    // VARIANT_TRUE is -1, so the stored 0 or 1 has to be translated rather than assigned.
    if (convex)
        *convex = filter->m_convexEdges ? VARIANT_TRUE : VARIANT_FALSE;
    if (concave)
        *concave = filter->m_concaveEdges ? VARIANT_TRUE : VARIANT_FALSE;
    if (mixed)
        *mixed = filter->m_mixedLoops ? VARIANT_TRUE : VARIANT_FALSE;
    return kOk;
}

LONG dnpslkvInterface::GetEdgeAngleFilter(LONG* comparator, double* angle) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslEdgeAngleFilter*>(FilterOfKind(PSL_KIND_EDGE_ANGLE));
    if (!engine || !filter)
        return kFailed;
    if (!dnpslIsApplied(engine, filter))
        return kNotApplied;
    if (comparator)
        *comparator = filter->m_comparator;
    if (angle)
        *angle = filter->m_angle;
    return kOk;
}

LONG dnpslkvInterface::ReadColour(int kind, double* red, double* green, double* blue) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    dnpslEngine* engine = ActiveEngine();
    dnpslFilter* filter = FilterOfKind(kind);
    if (!engine || !filter)
        return kFailed;
    if (!dnpslIsApplied(engine, filter))
        return kNotApplied;
    // As in ApplyColour, any kind but the face colour is read as the feature colour filter.
    const int colour = kind == PSL_KIND_FACE_COLOR ? static_cast<dnpslFaceColorFilter*>(filter)->m_color
                                                   : static_cast<dnpslFeatureColorFilter*>(filter)->m_color;
    dnpslFractionsFromColour(colour, red, green, blue);
    return kOk;
}

LONG dnpslkvInterface::GetFaceColorFilter(double* red, double* green, double* blue) {
    return ReadColour(PSL_KIND_FACE_COLOR, red, green, blue);
}

LONG dnpslkvInterface::GetFeatureColorFilter(double* red, double* green, double* blue) {
    return ReadColour(PSL_KIND_FEATURE_COLOR, red, green, blue);
}

BSTR dnpslkvInterface::GetFeatureNameFilter(LONG* status) {
    LONG code = g_bPSLSessionOpen ? kOk : kNoSession;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslFeatureNameFilter*>(FilterOfKind(PSL_KIND_FEATURE_NAME));
    BSTR name = nullptr;
    if (!engine || !filter)
        code = kFailed;
    else if (!dnpslIsApplied(engine, filter))
        code = kNotApplied;
    else {
        code = kOk;
        // The caller owns the returned string and frees it with SysFreeString; in the other
        // branches it stays null.
        name = SysAllocString(filter->m_name);
    }
    if (status)
        *status = code;
    return name;
}

// The caller must have checked the session: without one, GetAppliedFiltersCount returns the
// kNoSession code, which would pass here for a positive count.
std::vector<int> dnpslkvInterface::AppliedKinds(LONG* status) {
    std::vector<int> kinds;
    const LONG count = GetAppliedFiltersCount(status);
    // An empty list and any failure are both reported as kNoFilter, replacing the more specific
    // code.
    if (count <= 0 || (status && *status != kOk)) {
        if (status)
            *status = kNoFilter;
        return kinds;
    }
    dnpslEngine* engine = ActiveEngine();
    // ElementAt gives a pointer to the slot that holds the filter pointer, hence the double
    // dereference. The engine is known to exist because the count came from it.
    for (int i = 0; i < engine->m_filters.GetSize(); ++i)
        kinds.push_back((*engine->m_filters.ElementAt(i))->m_kindBit);
    return kinds;
}

LONG dnpslkvInterface::GetAppliedFiltersCount(LONG* status) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    LONG code = kOk;
    LONG count = -1;
    if (!g_pPSLApp || !ActiveDoc())
        code = kNoDocument;
    else if (dnpslEngine* engine = ActiveEngine())
        count = engine->m_filters.GetSize();
    else
        code = kFailed;
    if (status)
        *status = code;
    return count;
}

VARIANT dnpslkvInterface::GetAppliedFilters(LONG* status) {
    if (!g_bPSLSessionOpen) {
        if (status)
            *status = kNoSession;
        return Empty();
    }
    LONG code = kOk;
    std::vector<int> kinds = AppliedKinds(&code);
    if (status)
        *status = code;
    return code == kOk ? LongArray(kinds) : Empty();
}

// Tests the causes from the outside in, so the first one that applies gives the code. The session
// is left to the callers, and a filter that is not applied has its own code here, unlike the
// surface types, which answer kNotApplied.
std::vector<int> dnpslkvInterface::FeatureTypeCodes(LONG* status) {
    LONG code = kOk;
    std::vector<int> codes;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslFeatureTypeFilter*>(FilterOfKind(PSL_KIND_FEATURE_TYPE));
    if (!g_pPSLApp || !ActiveDoc())
        code = kNoDocument;
    else if (!engine || !filter)
        code = kFailed;
    else if (!dnpslIsApplied(engine, filter))
        code = kFeatureTypeNotApplied;
    else if (filter->m_selectedTypes.IsEmpty())
        code = kFailed;
    else
        codes = SelectedFeatureTypeIds(filter->m_selectedTypes);
    if (status)
        *status = code;
    return codes;
}

LONG dnpslkvInterface::GetFeatureTypeFilterCount(LONG* status) {
    return CodeCount(&dnpslkvInterface::FeatureTypeCodes, status);
}

VARIANT dnpslkvInterface::GetFeatureTypeFilter(LONG* status) {
    return CodeArray(&dnpslkvInterface::FeatureTypeCodes, status);
}

// Runs the given reader and reduces its list to a size, so count and array getters for one filter
// cannot disagree. A failure gives -1, which keeps it apart from a valid count of 0.
LONG dnpslkvInterface::CodeCount(CodesFn codes, LONG* status) {
    if (!g_bPSLSessionOpen)
        return kNoSession;
    LONG code = kOk;
    const std::vector<int> found = (this->*codes)(&code);
    if (status)
        *status = code;
    return code == kOk ? LONG(found.size()) : -1;
}

VARIANT dnpslkvInterface::CodeArray(CodesFn codes, LONG* status) {
    if (!g_bPSLSessionOpen) {
        if (status)
            *status = kNoSession;
        return Empty();
    }
    LONG code = kOk;
    const std::vector<int> found = (this->*codes)(&code);
    if (status)
        *status = code;
    // A successful read without codes gives an empty VARIANT, not an array of length zero, so
    // scripts must test for that before indexing.
    return code == kOk && !found.empty() ? LongArray(found) : Empty();
}

std::vector<int> dnpslkvInterface::SurfaceTypeCodes(LONG* status) {
    LONG code = kOk;
    std::vector<int> codes;
    dnpslEngine* engine = ActiveEngine();
    auto* filter = static_cast<dnpslSurfaceTypeFilter*>(FilterOfKind(PSL_KIND_SURFACE_TYPE));
    if (!engine || !filter)
        code = kFailed;
    else if (!dnpslIsApplied(engine, filter))
        code = kNotApplied;
    else if (filter->m_selectedTypes.IsEmpty())
        code = kFailed;
    else
        codes = ParseSurfaceTypes(filter->m_selectedTypes);
    if (status)
        *status = code;
    return codes;
}

LONG dnpslkvInterface::GetSurfaceTypeCount(LONG* status) {
    return CodeCount(&dnpslkvInterface::SurfaceTypeCodes, status);
}

VARIANT dnpslkvInterface::GetSurfaceTypeFilter(LONG* status) {
    return CodeArray(&dnpslkvInterface::SurfaceTypeCodes, status);
}

BOOL dnpslkvInterface::GetShowHiddenEntities(LONG* status) {
    // Answers without a session as well: only the engine is needed, and status tells a real FALSE
    // from a missing engine.
    dnpslEngine* engine = ActiveEngine();
    if (status)
        *status = engine ? kOk : kFailed;
    return engine && engine->m_showHidden ? TRUE : FALSE;
}

// ---- exports ----

HRESULT dnpslGetToolObject(IDispatch* application, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Tells an application made here, which must be initialised, from one found already in place.
    bool created = false;
    if (!g_pPSLApp) {
        g_pPSLApp = new dnpslKvApp;
        dnResLoader::SetApplication(g_pPSLApp);
        created = true;
    }
    // An application the control made and initialised is used as it is: a second Init would wrap
    // every document and connect the host's events once more.
    if (created || (!g_pPSLApp->m_active && !g_pPSLApp->GetSettings())) {
        IKelvane* host = nullptr;
        if (application)
            application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host));
        // The application keeps the reference the query gave (its end releases it).
        const bool ok = host && g_pPSLApp->Init(host);
        if (!ok) {
            // The global is cleared before Terminate, so code that runs during the shutdown and
            // tests g_pPSLApp finds no application. The resource loader is detached last.
            dnpslApp* app = g_pPSLApp;
            g_pPSLApp = nullptr;
            app->Terminate();
            dnResLoader::SetApplication(nullptr);
            return E_FAIL;
        }
    }
    // The object lives while its clients hold it: the last release closes an open session.
    *object = dnpslkvInterface::DispatchForClient(g_pPSLInterface);
    return *object ? S_OK : E_FAIL;
}

int dnpslHasAutomationObject() {
    // Reads the reference count kept by CCmdTarget: an object that exists but that no client holds
    // counts as absent.
    return g_pPSLInterface && g_pPSLInterface->m_dwRef > 0 ? 1 : 0;
}

// ---- the early-bound interface ----

namespace {

using dn_automation::Answer;

/// The list members answer 10015 as their HRESULT without a session.
constexpr HRESULT kNoSessionResult = HRESULT(kNoSession);

// Writes as many entries as there are codes and is not told the size of the target, so the client
// must ask for the matching count first and provide that much room; three applied filters fill
// out[0] to out[2].
void CopyCodes(const std::vector<int>& codes, LONG* out) {
    if (!out)
        return;
    for (std::size_t i = 0; i < codes.size(); ++i)
        out[i] = codes[i];
}

std::vector<int> ListCodes(LONG count, const LONG* codes) {
    std::vector<int> values;
    // A null pointer or a count of zero or less gives an empty list, which ApplyFeatureTypes
    // answers with kBadFeatureTypes.
    for (LONG i = 0; codes && i < count; ++i)
        values.push_back(int(codes[i]));
    return values;
}

} // namespace

#define DN_AUTOMATION_SELF dnpslkvInterface
#define DN_AUTOMATION_PART Vovoz
// Expands the member list for the class and part named just above; both names must be defined here
// and are dropped again right after.
DN_AUTOMATION_DEFINE(DNPSL_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

#define PSL_X dnpslkvInterface::XVovoz

HRESULT PSL_X::Init(LONG* status) {
    // The prologue works out pThis, the outer object, from the address of the nested interface
    // part, so it has to come before any use of pThis.
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    const LONG code = pThis->Init();
    // A failure from Answer goes through unchanged. Otherwise S_FALSE tells a client that looks
    // only at the HRESULT that the call worked but no session was opened.
    const HRESULT hr = Answer(code, status);
    return FAILED(hr) ? hr : (code == kOk ? S_OK : S_FALSE);
}
// Without a session status is not written and the code itself is the HRESULT. That value is
// positive, so SUCCEEDED accepts it and a client has to compare it explicitly. The other list
// members do the same.
HRESULT PSL_X::SetFeatureTypeFilterList(LONG count, const LONG* codes, LONG* status) {
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    if (!g_bPSLSessionOpen)
        return kNoSessionResult;
    return Answer(pThis->ApplyFeatureTypes(ListCodes(count, codes)), status);
}
HRESULT PSL_X::RunVovozAvevuvList(LONG option, LONG* counts, LONG* status) {
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    if (!g_bPSLSessionOpen)
        return kNoSessionResult;
    g_bPSLResults = true;
    LONG found[4];
    const LONG code = pThis->Run(option, found);
    // The client's buffer is written only after a successful count; otherwise it keeps its
    // contents, and the -1 marks stay in the local array.
    if (code == kOk && option == 0 && counts)
        for (int i = 0; i < 4; ++i)
            counts[i] = found[i];
    return Answer(code, status);
}
HRESULT PSL_X::GetAppliedFiltersList(LONG* status, LONG* kinds) {
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    if (!g_bPSLSessionOpen)
        return kNoSessionResult;
    LONG code = kOk;
    // On failure the list is empty, so nothing is copied and the client's array keeps what it
    // held.
    CopyCodes(pThis->AppliedKinds(&code), kinds);
    return Answer(code, status);
}
HRESULT PSL_X::GetFeatureTypeFilterList(LONG* status, LONG* codes) {
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    if (!g_bPSLSessionOpen)
        return kNoSessionResult;
    LONG code = kOk;
    CopyCodes(pThis->FeatureTypeCodes(&code), codes);
    return Answer(code, status);
}
HRESULT PSL_X::SetSurfaceTypeFilterList(LONG count, const LONG* codes, LONG* status) {
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    if (!g_bPSLSessionOpen)
        return kNoSessionResult;
    return Answer(pThis->ApplySurfaceTypes(ListCodes(count, codes)), status);
}
HRESULT PSL_X::GetSurfaceTypeFilterList(LONG* status, LONG* codes) {
    METHOD_PROLOGUE(dnpslkvInterface, Vovoz)
    if (!g_bPSLSessionOpen)
        return kNoSessionResult;
    LONG code = kOk;
    CopyCodes(pThis->SurfaceTypeCodes(&code), codes);
    return Answer(code, status);
}
#undef PSL_X
