/*
 * Holds the state of one symmetry check on a part or assembly: the page, the body, the plane's
 * surface and transform, and everything in the host that must be put back afterwards. Starting a
 * check blocks macro recording, collects the bodies, saves the display state and only then opens
 * the page, which receives the current selection. The plane is prepared as a surface first and a
 * transform second, with the user able to cancel between steps. Features inserted on the way are
 * remembered and deleted when the check ends, and two global flags keep the tool's own changes
 * from being handled as the user's.
 */
#include "tools/mirroraudit/dnsckDoc.h"

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/dnScopedValue.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/ICallout.h"
#include "host/api/IDocOptions.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/IVertex.h"
#include "host/api/PreferenceIds.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnPMPageMirrorAudit.h"
#include "tools/mirroraudit/dnsckApp.h"
#include "tools/mirroraudit/dnsckProgress.h"
#include "tools/mirroraudit/dnsckTreeNode.h"

#include <algorithm>
#include <cmath>

// Non-zero lets ForwardRebuildNotify select the body again. It is held at 0 around the HideBody
// calls below, so that notifications they raise do not reach the page.
int dnsckRebuildNotify = 1;

namespace {

// The tool id under which a running check blocks macro recording.
constexpr long kToolId = 9;

// The host settings a check changes besides the fast-graphics toggle it needs on and the document
// toggles it needs off: the view flag it clears and the view mode it shows.
constexpr LONG kViewFlag = 1;
constexpr LONG kCheckViewMode = 5;
// The progress text while the plane is made.
constexpr UINT kIdsPreparing = 400;
// The two display options the label and the callout are given.
constexpr LONG kDisplayOptionA = 0;
constexpr LONG kDisplayOptionB = 1;

} // namespace

// The values are copied only when at least 16 were read; otherwise the caller's array is left
// untouched and the answer is false, so it must not be used unchecked.
bool dnsckTransformValues(IMathTransform* transform, double values[16]) {
    VARIANT data;
    VariantInit(&data);
    transform->get_ArrayData(&data);
    std::vector<double> read;
    const bool have = dnsckVariantToDoubles(data, read) && read.size() >= 16;
    VariantClear(&data);
    if (have)
        std::copy(read.begin(), read.begin() + 16, values);
    return have;
}

bool dnsckVariantToDoubles(const VARIANT& value, std::vector<double>& out) {
    return kv::com::ReadArray(value, &out);
}

namespace {

bool IsVisible(IBody2* body) {
    VARIANT_BOOL visible = VARIANT_FALSE;
    return body && SUCCEEDED(body->get_Visible(&visible)) && visible != VARIANT_FALSE;
}

} // namespace

dnsckDoc::dnsckDoc() {
    ResetState();
}

// The page goes first, because it keeps a pointer to this document. EndCheck follows while
// m_hostDoc can still be used to delete features, and the callout is released before the handler
// it was created with.
dnsckDoc::~dnsckDoc() {
    DestroyPage();
    EndCheck();
    m_label = nullptr;
    m_callout = nullptr;
    m_calloutHandler.reset();
    dnsckDoc::ResetCheck();
    ReleaseBodies();
    ReleaseSheet();
}

// Both sides get the same length, so the sheet is a square around the centre. Its first face
// becomes m_planeSurface: Detach and Attach hand the one reference over without counting it again.
// False means that no sheet or no face was made.
bool dnsckDoc::MakePlaneSheet(IModeler* modeler, const double centre[3], const double normal[3],
                              double side) {
    ReleaseSheet();
    modeler->CreatePlanarSheet(centre, normal, side, side, kv::host::kPlanarSheetRectangle, &m_sheet);
    if (!m_sheet)
        return false;
    kv::ComPtr<IFace2> face;
    m_sheet->IGetFirstFace(face.GetAddressOf());
    m_planeSurface.Attach(face.Detach());
    return m_planeSurface != nullptr;
}

void dnsckDoc::ReleaseSheet() {
    m_sheet = nullptr;
}

// A saved view mode of -1 means that none was saved, and RestoreViewMode then leaves the view
// alone. Both notify flags are global, so this switches them on again for the whole library.
void dnsckDoc::ResetState() {
    m_planeRef = nullptr;
    m_planeEntity = nullptr;
    m_display = SavedDisplay{};
    m_savedViewMode = -1;
    m_finished = 0;
    m_uniqueCount = m_symmetricCount = m_unsymmetricCount = 0;
    m_bodyStates.clear();
    m_viewNames.RemoveAll();
    dnsckSelectNotify = 1;
    dnsckRebuildNotify = 1;
    m_itemCount = 0;
}

void dnsckDoc::StartCheck() {
    m_owner = dynamic_cast<CKvModelDoc*>(this);
    m_hostDoc = m_owner ? m_owner->GetModelDoc2() : nullptr;
    // A second start while the page is open keeps the check that runs.
    if (m_page)
        return;
    // The block belongs to the running check, so that recording the user's own work before and
    // after it (and other tools' blocks) is not affected by a document merely being open.
    if (!m_playbackBlocked && g_pSCKApp) {
        if (dnkvAdminInterface* admin = g_pSCKApp->GetAdminInterface()) {
            admin->SkipPlayBack(kToolId, g_pSCKApp->GetHostApp());
            m_playbackBlocked = true;
        }
    }
    // This has to come before the test further down: dnsckCreateCalloutObjects is the fallback for
    // when neither the label nor the callout could be made here.
    CreateCallout();
    dnResLoader scope;
    CollectBodies();
    // The state is saved before the page exists, so what is put back later is the user's display
    // and not one the check has already changed.
    SaveDisplayState();
    if (!m_label && !m_callout)
        dnsckCreateCalloutObjects(m_hostDoc, &m_label, &m_callout);
    CString title;
    title.LoadString(dnPMPageMirrorAudit::kTitleText);
    RestoreHostResourceHandle();
    m_page = CreatePage(title);
    // With the flag at 0 the call below passes what the user had selected beforehand into the new
    // page. OnSelectionNotify sets it to 1, after which a change refreshes the selection list
    // without being applied to the page.
    m_pageUpdate = 0;
    OnSelectionChanged();
}

// A document whose owner is no part gets the assembly page, so a further document type would need
// its own case here.
std::unique_ptr<dnPMPageMirrorAudit> dnsckDoc::CreatePage(const CString& title) {
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    if (dynamic_cast<CKvPartDoc*>(m_owner))
        return std::make_unique<dnPMPageMirrorAuditPrt>(host, this, title, dnPMPageMirrorAudit::kPageOptions,
                                                        1);
    return std::make_unique<dnPMPageMirrorAuditAsm>(host, this, title, dnPMPageMirrorAudit::kPageOptions, 1);
}

// The page is moved out before it is destroyed, so m_page is already null while its destructor
// runs. A selection or rebuild notification arriving then finds no page and does not call into a
// half-destroyed one.
void dnsckDoc::DestroyPage() {
    std::unique_ptr<dnPMPageMirrorAudit> page = std::move(m_page);
    page.reset();
}

// The block is lifted only when StartCheck set it, so blocks of other tools stay. A repeated call
// finds no features and no block and changes nothing.
void dnsckDoc::EndCheck() {
    DeleteCreatedFeatures();
    if (m_playbackBlocked && g_pSCKApp) {
        if (dnkvAdminInterface* admin = g_pSCKApp->GetAdminInterface())
            admin->UnSkipPlayBack(kToolId, g_pSCKApp->GetHostApp());
    }
    m_playbackBlocked = false;
}

void dnsckDoc::ResetCheck() {
    // The plane's reference-plane interface belongs to the plane selection, cleared below.
    m_planeRef = nullptr;
    m_body = nullptr;
    m_planeSurface = nullptr;
    m_mathUtility = nullptr;
    m_planeTransform = nullptr;
    m_finished = 0;
    m_selections.Clear();
    m_viewNames.RemoveAll();
}

void dnsckDoc::RemovePlaneSurface() {
    // A run that stopped before its surface existed may have left its sketch: it goes too.
    DeleteCreatedFeatures();
    if (m_hostDoc && m_planeSurface)
        dnsckShowProgress(3, 50, L"");
}

void dnsckDoc::CopyViewIDList(CStringArray& names) const {
    names.RemoveAll();
    for (INT_PTR i = 0; i < m_viewNames.GetSize(); ++i)
        names.Add(m_viewNames.GetAt(i));
}

void dnsckDoc::SetViewIDList(const CStringArray& names) {
    m_viewNames.RemoveAll();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_viewNames.Add(names.GetAt(i));
}

// The sign is dropped before comparing: (-3, 1, 2) gives 3.
double dnsckDoc::LargestMagnitude(double a, double b, double c) {
    return std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
}

// A zero dnsckSelectNotify suppresses exactly one change: that call skips the page and sets the
// flag back to 1. Code that selects several things in turn must clear it before each one.
void dnsckDoc::OnSelectionChanged() {
    if (m_page && dnsckSelectNotify) {
        m_selections.Refresh();
        if (!m_pageUpdate)
            m_page->ApplyHostSelection(m_selections.GetSelectionList());
    }
    dnsckSelectNotify = 1;
}

int dnsckDoc::OnSelectionNotify() {
    m_pageUpdate = 1;
    OnSelectionChanged();
    return 1;
}

int dnsckDoc::ForwardRebuildNotify(long, long, IUnknown*) {
    if (dnsckRebuildNotify && m_body && m_page)
        m_page->ReselectBody();
    return 1;
}

// A body already set is accepted as it is, without asking again whether it is visible. Otherwise
// the first body of the part is taken, unless m_severalBodies is set and RecordBody counted more
// than one. An assembly, or a part without bodies, answers false.
bool dnsckDoc::HasVisibleBody() {
    if (m_body)
        return true;
    auto* part = dynamic_cast<CKvPartDoc*>(m_owner);
    if (!m_hostDoc || !part)
        return false;
    // Of several bodies the user picks the one to check: none is taken in their place.
    if (m_severalBodies && m_itemCount > 1)
        return false;
    DNFpArray<IBody2*> bodies;
    part->CollectPartEntities(bodies);
    // The collected pointers are taken over as counted references, so the bodies that are not kept
    // are released when the vector goes.
    std::vector<kv::ComPtr<IBody2>> held = dnTakeReferences(bodies);
    if (!held.empty())
        m_body = std::move(held.front());
    return IsVisible(m_body);
}

bool dnsckDoc::IsViewFlagSet() {
    kv::ComPtr<IViewSettings> settings;
    if (!m_hostDoc || FAILED(m_hostDoc->GetViewSettings(settings.GetAddressOf())) || !settings)
        return false;
    VARIANT_BOOL on = VARIANT_FALSE;
    return SUCCEEDED(settings->GetFlag(0, &on)) && on != VARIANT_FALSE;
}

// The mode is recorded even when it is already the check's, and stays at its former value when it
// cannot be read. From a view mode of 2, for example, 2 is saved and 5 is set, and RestoreViewMode
// later sets 2.
void dnsckDoc::SaveViewMode() {
    kv::ComPtr<IViewSettings> settings;
    if (!m_hostDoc || FAILED(m_hostDoc->GetViewSettings(settings.GetAddressOf())) || !settings)
        return;
    LONG mode = -1;
    if (FAILED(settings->get_ViewMode(&mode)))
        return;
    m_savedViewMode = mode;
    if (mode != kCheckViewMode)
        settings->put_ViewMode(kCheckViewMode);
}

void dnsckDoc::RestoreViewMode() {
    kv::ComPtr<IViewSettings> settings;
    if (m_savedViewMode == -1 || !m_hostDoc || FAILED(m_hostDoc->GetViewSettings(settings.GetAddressOf())) ||
        !settings)
        return;
    settings->put_ViewMode(m_savedViewMode);
}

// Records each setting before changing it, since RestoreDisplayState works from m_display alone. A
// setting added here needs its counterpart there.
void dnsckDoc::SaveDisplayState() {
    if (IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr) {
        VARIANT_BOOL on = VARIANT_FALSE;
        host->GetUserPreferenceToggle(kv::host::app_toggle::kFastGraphics, &on);
        m_display.fastGraphics = on;
        if (on == VARIANT_FALSE)
            host->SetUserPreferenceToggle(kv::host::app_toggle::kFastGraphics, VARIANT_TRUE);
    }
    if (m_owner) {
        using namespace kv::host::doc_toggle;
        for (auto [id, saved] : {std::pair{kCheckColoursOffFirst, &m_display.checkColoursOffFirst},
                                 {kCheckColoursOffSecond, &m_display.checkColoursOffSecond}}) {
            *saved = m_owner->GetUserToggle(id) ? 1 : 0;
            if (*saved)
                m_owner->SetUserToggle(id, 0);
        }
        m_owner->SaveUserToggles();
        m_owner->ClearUserToggles();
        m_owner->ClearUserToggle197();
    }
    if (!m_hostDoc)
        return;
    // The display record's ninth value is put back when the check ends, so it is kept as it is
    // now: a record never read would be overwritten with zero.
    if (dynamic_cast<CKvPartDoc*>(m_owner)) {
        VARIANT record;
        VariantInit(&record);
        std::vector<double> values;
        if (SUCCEEDED(m_hostDoc->GetMaterialPropertyValues(&record)) &&
            dnsckVariantToDoubles(record, values) && values.size() >= 9)
            m_display.ninthValue = values[8];
        VariantClear(&record);
    }
    kv::ComPtr<IModelView> view;
    if (FAILED(m_hostDoc->GetActiveView(view.GetAddressOf())) || !view)
        return;
    using namespace kv::host::display_mode;
    m_display.displayMode = kShaded;
    for (LONG mode : {kShaded, kShadedWithEdges, kHiddenLinesGreyed, kHiddenLinesRemoved}) {
        VARIANT_BOOL on = VARIANT_FALSE;
        if (SUCCEEDED(view->get_DisplayMode(mode, &on)) && on == 1)
            m_display.displayMode = mode;
    }
    VARIANT_BOOL edges = VARIANT_FALSE;
    m_display.secondDisplayMode =
        SUCCEEDED(view->get_DisplayMode(kEdgesOverlay, &edges)) && edges == 1 ? kEdgesOverlay : kShaded;
    kv::ComPtr<IViewSettings> settings;
    if (SUCCEEDED(m_hostDoc->GetViewSettings(settings.GetAddressOf())) && settings) {
        VARIANT_BOOL flag = VARIANT_FALSE;
        settings->GetFlag(kViewFlag, &flag);
        m_display.viewFlag = flag != VARIANT_FALSE ? 1 : 0;
        // The flag is cleared only if it was on, and RestoreDisplayState sets it again under the
        // same condition, so a flag that was off is never touched.
        if (m_display.viewFlag)
            settings->SetFlag(kViewFlag, VARIANT_FALSE);
    }
    kv::ComPtr<IDocOptions> options;
    if (SUCCEEDED(m_hostDoc->GetDisplayOptions(options.GetAddressOf())) && options) {
        LONG flag = 0;
        options->get_Flag(&flag);
        m_display.extensionFlag = flag != 0 ? 1 : 0;
        if (m_display.extensionFlag)
            options->put_Flag(0);
    }
    // The check shows its colours on shaded faces without edges drawn over them.
    if (m_display.displayMode != 2)
        m_hostDoc->SetDisplayMode(kv::host::display_mode::kShaded, VARIANT_TRUE);
    if (m_display.secondDisplayMode == 6)
        m_hostDoc->SetDisplayMode(kv::host::display_mode::kEdgesOverlay, VARIANT_FALSE);
}

void dnsckDoc::RestoreDisplayState() {
    if (IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr)
        host->SetUserPreferenceToggle(kv::host::app_toggle::kFastGraphics,
                                      m_display.fastGraphics ? VARIANT_TRUE : VARIANT_FALSE);
    if (m_owner) {
        using namespace kv::host::doc_toggle;
        m_owner->SetUserToggle(kCheckColoursOffFirst, m_display.checkColoursOffFirst ? 1 : 0);
        m_owner->SetUserToggle(kCheckColoursOffSecond, m_display.checkColoursOffSecond ? 1 : 0);
        m_owner->RestoreUserToggles();
    }
    if (!m_hostDoc)
        return;
    using namespace kv::host::display_mode;
    // A saved kShaded needs no call, because that is the mode the check itself shows.
    if (m_display.displayMode == kHiddenLinesRemoved || m_display.displayMode == kHiddenLinesGreyed ||
        m_display.displayMode == kShadedWithEdges)
        m_hostDoc->SetDisplayMode(m_display.displayMode, VARIANT_TRUE);
    if (m_display.secondDisplayMode == kEdgesOverlay)
        m_hostDoc->SetDisplayMode(kEdgesOverlay, VARIANT_TRUE);
    kv::ComPtr<IViewSettings> settings;
    if (m_display.viewFlag && SUCCEEDED(m_hostDoc->GetViewSettings(settings.GetAddressOf())) && settings)
        settings->SetFlag(kViewFlag, VARIANT_TRUE);
    kv::ComPtr<IDocOptions> options;
    if (m_display.extensionFlag && SUCCEEDED(m_hostDoc->GetDisplayOptions(options.GetAddressOf())) && options)
        options->put_Flag(m_display.extensionFlag);
    if (dynamic_cast<CKvPartDoc*>(m_owner)) {
        VARIANT record;
        VariantInit(&record);
        std::vector<double> values;
        // The record is read afresh and only its ninth value, values[8], is replaced, so other
        // values changed during the check survive. Nothing is written when the ninth value still
        // matches, which spares the document a needless change.
        if (SUCCEEDED(m_hostDoc->GetMaterialPropertyValues(&record)) &&
            dnsckVariantToDoubles(record, values) && values.size() >= 9 &&
            values[8] != m_display.ninthValue) {
            values[8] = m_display.ninthValue;
            VARIANT changed = dnsckDoublesToVariant(values.data(), static_cast<int>(values.size()));
            VARIANT_BOOL done = VARIANT_FALSE;
            m_hostDoc->SetMaterialPropertyValues(changed, &done);
            VariantClear(&changed);
        }
        VariantClear(&record);
    }
}

// The page is destroyed before the application is told that the document goes, as it still refers
// to this object. No member is used after the notification, and none should be, because it may end
// this document's life.
void dnsckDoc::CloseCheck() {
    DestroyPage();
    if (g_pSCKApp && m_owner)
        g_pSCKApp->OnDocDestroyNotify(m_owner);
}

// Answers the first feature of the type that is not locked, comparing type names without regard to
// case, or null when there is none. The lock state starts as locked, so a feature whose state
// cannot be read is passed over.
kv::ComPtr<IFeature> dnsckDoc::FindFeatureByType(const CString& type) {
    if (!m_hostDoc)
        return nullptr;
    kv::ComPtr<IModelDoc2> doc(m_hostDoc);
    const _bstr_t typeText(type.GetString());
    LONG count = 0;
    kv::ComPtr<IFeature> found;
    if (SUCCEEDED(doc->GetItemCountOfType(typeText, &count))) {
        for (LONG i = 0; i < count && !found; ++i) {
            kv::ComPtr<IFeature> item;
            _bstr_t itemType, itemName;
            doc->GetItemAt(typeText, i, &item, itemType.GetAddress(), itemName.GetAddress());
            VARIANT_BOOL locked = VARIANT_TRUE;
            if (item && type.CompareNoCase(itemType.GetBSTR() ? itemType.GetBSTR() : L"") == 0 &&
                SUCCEEDED(item->IsLocked(&locked)) && locked == VARIANT_FALSE)
                found = std::move(item);
        }
    }
    return found;
}

// Compares the recorded state, -1 for visible and 0 for hidden, with the present one and changes
// only the bodies that differ. A body recorded as -1 that is hidden now is shown again. With
// checkValid set, bodies whose status is not 0, or cannot be read, are left out.
int dnsckDoc::RestoreBodyStates(bool checkValid) {
    std::vector<IBody2*> show, hide;
    for (const auto& [body, state] : m_bodyStates) {
        if (checkValid) {
            LONG status = -1;
            body->GetStatus(&status);
            if (status != 0)
                continue;
        }
        const bool now = IsVisible(body);
        if (state != 0 && !now)
            show.push_back(body);
        else if (state == 0 && now)
            hide.push_back(body);
    }
    SetBodiesState(show, true);
    SetBodiesState(hide, false);
    return 1;
}

// Drawing is switched off for the whole batch, so that the view is redrawn once at the end and not
// after each body. An empty list returns before any of this, without a wait cursor or redraw.
void dnsckDoc::SetBodiesState(const std::vector<IBody2*>& bodies, bool visible) {
    if (bodies.empty())
        return;
    CWaitCursor wait;
    if (m_hostDoc)
        m_hostDoc->put_EnableGraphicsUpdate(VARIANT_FALSE);
    for (IBody2* body : bodies) {
        if (!body || IsVisible(body) == visible)
            continue;
        // HideBody takes the wish to hide, hence the reversed argument below. The pause covers
        // this one call and ends with the loop pass.
        const dnScopedValue<int> pause(dnsckRebuildNotify, 0);
        VARIANT_BOOL done = VARIANT_FALSE;
        body->HideBody(visible ? VARIANT_FALSE : VARIANT_TRUE, &done);
    }
    if (m_hostDoc)
        m_hostDoc->put_EnableGraphicsUpdate(VARIANT_TRUE);
    if (m_owner)
        m_hostDoc->RedrawDocument();
}

// Hides the bodies whose names differ from the given one, ignoring case; the given body itself is
// not shown if it was hidden. It records no states, so RestoreBodyStates brings back only bodies
// already in m_bodyStates. The answer is 1 even if there was nothing to hide, and 0 without a body
// or part.
int dnsckDoc::IsolateBody(IBody2* body) {
    if (!m_hostDoc || !body)
        return 0;
    _bstr_t name;
    body->get_Name(name.GetAddress());
    const CString keep(name.GetBSTR() ? name.GetBSTR() : L"");
    kv::ComPtr<IPartDoc> part;
    if (FAILED(m_hostDoc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))) ||
        !part)
        return 0;
    VARIANT bodies;
    VariantInit(&bodies);
    // These references keep the bodies alive after the array is cleared, until SetBodiesState has
    // finished with the plain pointers in `hide`.
    std::vector<kv::ComPtr<IBody2>> others;
    if (SUCCEEDED(part->GetBodies(-1, VARIANT_FALSE, &bodies))) {
        for (const kv::ComPtr<IDispatch>& element : kv::com::ArrayElements<kv::ComPtr<IDispatch>>(bodies)) {
            if (!element)
                continue;
            kv::ComPtr<IBody2> other;
            element.As(other);
            _bstr_t otherName;
            if (other && SUCCEEDED(other->get_Name(otherName.GetAddress())) &&
                keep.CompareNoCase(otherName.GetBSTR() ? otherName.GetBSTR() : L"") != 0)
                others.push_back(other);
        }
    }
    VariantClear(&bodies);
    std::vector<IBody2*> hide;
    for (const auto& other : others)
        hide.push_back(other.Get());
    SetBodiesState(hide, false);
    return 1;
}

void dnsckDoc::ReleaseBodies() {
    m_bodyStates.clear();
}

void dnsckDoc::RememberCreatedFeature(IFeature* feature) {
    if (!feature)
        return;
    m_createdFeatures.emplace_back(feature);
}

// Deletes the newest feature first, so one built on an earlier feature goes before it. Each entry
// leaves the list before its deletion, so a nested call made meanwhile does not meet it again.
void dnsckDoc::DeleteCreatedFeatures() {
    IModelDoc2* model = m_hostDoc;
    while (!m_createdFeatures.empty()) {
        kv::ComPtr<IFeature> feature = std::move(m_createdFeatures.back());
        m_createdFeatures.pop_back();
        dnsckDeleteFeature(model, feature);
    }
}

void dnsckDoc::SetBody(IBody2* body) {
    m_body = body;
}

// The visibility is recorded before the body may be hidden below, so the original state can be
// restored. Bodies with status 0 stay as they are and are counted in m_itemCount, which
// HasVisibleBody uses to tell whether the user must choose. A status that cannot be read stays -1
// and counts as not 0.
void dnsckDoc::RecordBody(IBody2* body) {
    VARIANT_BOOL visible = VARIANT_FALSE;
    if (!body || FAILED(body->get_Visible(&visible)))
        return;
    m_bodyStates.emplace(body, visible != VARIANT_FALSE ? -1 : 0);
    LONG status = -1;
    body->GetStatus(&status);
    if (status != 0) {
        const dnScopedValue<int> pause(dnsckRebuildNotify, 0);
        VARIANT_BOOL done = VARIANT_FALSE;
        body->HideBody(VARIANT_TRUE, &done);
    } else {
        ++m_itemCount;
    }
}

// Works from what is selected in the host at the time of the call, so the plane's references must
// be selected beforehand. It reports no failure itself; PreparePlane looks at m_planeTransform
// afterwards.
void dnsckDoc::BuildTransformFromSelection() {
    if (!m_hostDoc)
        return;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (FAILED(m_hostDoc->InsertCoordinateSystem(VARIANT_FALSE, VARIANT_TRUE, VARIANT_FALSE, &done)) ||
        done == VARIANT_FALSE)
        return;
    kv::ComPtr<IFeature> system = FindFeatureByType(L"CoordSys");
    if (!system)
        return;
    // Remembered before the steps that can fail, so that DeleteCreatedFeatures removes the
    // coordinate system on the early returns below as well.
    RememberCreatedFeature(system.Get());
    _bstr_t name;
    system->get_Name(name.GetAddress());
    double values[16];
    std::fill(std::begin(values), std::end(values), -1.0);
    const HRESULT read = m_hostDoc->IGetCoordinateSystemTransformByName(name, values);
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    if (FAILED(read) || !host)
        return;
    // Both are dropped before new ones are requested, so a failure from here on leaves
    // m_planeTransform null instead of keeping an older plane's transform.
    m_mathUtility = nullptr;
    m_planeTransform = nullptr;
    host->GetMathUtility(&m_mathUtility);
    if (!m_mathUtility)
        return;
    VARIANT data = dnsckDoublesToVariant(values, 16);
    // For a frame whose origin lies at (0, 0, 5) in the model with parallel axes, this takes (0,
    // 0, 0) to (0, 0, 5), and its inverse takes (0, 0, 5) to (0, 0, 0).
    kv::ComPtr<IMathTransform> toModel;
    m_mathUtility->CreateTransform(data, toModel.GetAddressOf());
    VariantClear(&data);
    // The host's coordinate system takes points of its frame into the model; the engine moves
    // the body the other way, into the frame.
    if (toModel)
        toModel->Inverse(&m_planeTransform);
}

// Without an application or settings the mode counts as 0, which gives text 355. Modes other than
// 0 and 1 share 382.
UINT dnsckDoc::NoPlaneText() {
    const int mode = g_pSCKApp && g_pSCKApp->GetSettings() ? g_pSCKApp->GetSettings()->planeDefinition : 0;
    return mode == 0 ? 355 : mode == 1 ? 381 : 382;
}

void dnsckSendUserMessage(UINT id) {
    IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr;
    if (!host)
        return;
    CString text;
    text.LoadString(id);
    LONG answer = 0;
    host->SendMessageToUser(_bstr_t(text.GetString()), kv::host::message_icon::kWarning,
                            kv::host::message_buttons::kOk, &answer);
}

// The caller owns the array in the returned VARIANT and must call VariantClear on it after use.
VARIANT dnsckDoublesToVariant(const double* values, int count) {
    return kv::com::MakeArray(values, static_cast<std::size_t>(count)).Detach();
}

// Takes the end vertex of the first edge and looks among the next three for an edge that starts or
// ends there. With edges A to B and B to C, B is shared and the second edge is adjacent. The
// outputs count only when the answer is true: `first` and `shared` may be filled although no
// adjacent edge was found.
bool dnsckDoc::FindSurfaceCorner(kv::ComPtr<IEdge>& first, kv::ComPtr<IEdge>& adjacent,
                                 kv::ComPtr<IVertex>& shared) {
    kv::ComPtr<IFace2> face;
    if (!m_planeSurface ||
        FAILED(m_planeSurface->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))) ||
        !face)
        return false;
    std::vector<kv::ComPtr<IEdge>> edges;
    VARIANT list;
    VariantInit(&list);
    if (SUCCEEDED(face->GetEdges(&list))) {
        // The first four elements, in place: one that is null or no edge stays a null entry.
        std::vector<kv::ComPtr<IUnknown>> elements;
        // An array that cannot be read as IUnknown elements is read as IDispatch elements instead.
        if (!kv::com::ReadArray(list, &elements))
            for (const kv::ComPtr<IDispatch>& element : kv::com::ArrayElements<kv::ComPtr<IDispatch>>(list))
                elements.emplace_back(element.Get());
        for (std::size_t i = 0; i < elements.size() && i < 4; ++i) {
            kv::ComPtr<IEdge> edge;
            if (elements[i])
                elements[i]->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
            edges.push_back(edge);
        }
    }
    VariantClear(&list);
    auto vertexOf = [](IEdge* edge, bool end) {
        kv::ComPtr<IVertex> vertex;
        if (edge)
            end ? edge->IGetEndVertex(vertex.GetAddressOf()) : edge->IGetStartVertex(vertex.GetAddressOf());
        return vertex;
    };
    if (edges.empty() || !edges[0] || !(shared = vertexOf(edges[0].Get(), true)))
        return false;
    first = edges[0];
    // Vertices are matched by interface pointer and not by position, so two separate vertices at
    // one point do not count as shared.
    for (std::size_t i = 1; i < edges.size(); ++i)
        if (edges[i] && (vertexOf(edges[i].Get(), false).Get() == shared.Get() ||
                         vertexOf(edges[i].Get(), true).Get() == shared.Get())) {
            adjacent = edges[i];
            return true;
        }
    return false;
}

// Does nothing once a callout exists. The label and the callout are made independently, so one may
// be there without the other.
void dnsckDoc::CreateCallout() {
    kv::ComPtr<ICalloutFactory> factory;
    if (!m_hostDoc || m_callout || FAILED(m_hostDoc->GetCalloutFactory(factory.GetAddressOf())) || !factory)
        return;
    static const CString entity(L"Entity");
    kv::ComPtr<ISelectData> label;
    if (SUCCEEDED(m_hostDoc->CreateEntityLabel(label.GetAddressOf())) && label) {
        label->put_Text(_bstr_t(entity.GetString()));
        label->SetOption(kDisplayOptionA, 2);
        label->SetOption(kDisplayOptionB, 1);
        m_label.Attach(label.Detach());
    }
    if (!m_calloutHandler)
        m_calloutHandler.reset(new dnCalloutHandler);
    kv::ComPtr<IDispatch> handler;
    // TRUE asks for a counted reference, which Attach takes over without adding another.
    handler.Attach(m_calloutHandler->GetIDispatch(TRUE));
    if (handler) {
        kv::ComPtr<ICallout> callout;
        if (SUCCEEDED(factory->CreateCallout(1, handler, callout.GetAddressOf())) && callout) {
            callout->put_Label(0, _bstr_t(entity.GetString()));
            callout->SetCalloutOption(kDisplayOptionA, 2);
            callout->SetCalloutOption(kDisplayOptionB, 1);
            callout->put_RowFlag(0, VARIANT_TRUE);
            callout->put_Flag(VARIANT_TRUE);
            m_callout.Attach(callout.Detach());
        }
    }
}

// Stops with false when the user cancels between the steps or the surface cannot be built.
bool dnsckDoc::PreparePlane(dnMultiProgressIndicator& progress) {
    CString preparing;
    preparing.LoadString(kIdsPreparing);
    dnsckShowProgress(0, 0, preparing.GetString());
    if (!dnsckShowProgress(1, 0, L""))
        return false;
    if (!BuildPlaneSurface()) {
        m_finished = 0;
        return false;
    }
    dnsckShowProgress(1, 100, L"");
    if (!dnsckShowProgress(2, 0, L""))
        return false;
    BuildPlaneTransform();
    dnsckShowProgress(2, 100, L"");
    // BuildPlaneTransform's outcome is checked only here, through the two objects, together with a
    // last look for a cancel during that step.
    return m_planeSurface && m_planeTransform && progress.Continue();
}
