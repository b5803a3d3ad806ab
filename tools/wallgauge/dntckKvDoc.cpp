/*
 * Runs one thickness analysis session on a part, from the first change of the host's display to
 * its undoing. Start records which bodies are visible and opens the page; RunAnalysis then
 * compares the wanted parameters with the snapshot kept by the run controller and does only the
 * work the difference calls for. Results live in the run controller, and the views and the summary
 * read them from there. Each host setting is saved before its first change, with a flag that it
 * was, so that Close and the destructor can both ask for the restore and the second request finds
 * nothing to do.
 */
#include "tools/wallgauge/dntckKvDoc.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/TessRecords.h"
#include "frameworkbase/dnSplitPath.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IBody.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckColouring.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckKvJournalManager.h"
#include "tools/wallgauge/dntckKvgrView.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckProgress.h"
#include "tools/wallgauge/dntckRenderer.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/dntckSceneLights.h"
#include "tools/wallgauge/dntckViewerBinding.h"

#include <algorithm>
#include <cmath>

namespace {

/// The document appearance value the session zeroes while a result is shown.
constexpr int kDisplayValueIndex = 8;

/// The document's nine appearance values; false when the host answers none.
bool ReadDocAppearance(IModelDoc2* doc, double values[9]) {
    if (!doc)
        return false;
    _variant_t answer;
    std::vector<double> read;
    if (doc->GetMaterialPropertyValues(&answer) != S_OK || !kv::com::ReadArray(answer, &read) ||
        read.size() != 9)
        return false;
    // The caller's array is written only after all nine values have arrived, so a false answer
    // leaves it untouched.
    std::copy(read.begin(), read.end(), values);
    return true;
}

void WriteDocAppearance(IModelDoc2* doc, const double values[9]) {
    if (!doc)
        return;
    VARIANT_BOOL done = VARIANT_FALSE;
    doc->SetMaterialPropertyValues(kv::com::MakeArray(values, 9), &done);
}

bool IsVisible(IBody2* body) {
    VARIANT_BOOL visible = VARIANT_FALSE;
    return body && SUCCEEDED(body->get_Visible(&visible)) && visible;
}

/// The body's faces in host order.
std::vector<kv::ComPtr<IFace2>> BodyFaces(IBody2* body) {
    std::vector<kv::ComPtr<IFace2>> faces;
    kv::ComPtr<IFace2> face;
    if (!body || FAILED(body->IGetFirstFace(face.GetAddressOf())))
        return faces;
    // The successor is fetched before the current face is moved into the list, because the move
    // empties `face`. A failed fetch leaves `next` null and ends the walk with the faces found so
    // far.
    while (face) {
        kv::ComPtr<IFace2> next;
        if (FAILED(face->IGetNextFace(next.GetAddressOf())))
            next = nullptr;
        faces.push_back(std::move(face));
        face = std::move(next);
    }
    return faces;
}

/// The faces of `held`, for a reader that takes no reference.
std::vector<IFace2*> Pointers(const std::vector<kv::ComPtr<IFace2>>& held) {
    std::vector<IFace2*> faces;
    faces.reserve(held.size());
    for (const kv::ComPtr<IFace2>& face : held)
        faces.push_back(face.Get());
    return faces;
}

void ShowMessage(UINT id) {
    dnResLoader scope;
    AfxMessageBox(dnLoadToolText(id).GetString(), MB_OK, 0);
}

} // namespace

// The answer is empty for a null body, a failed call and a body without a name, so callers can't
// tell these cases apart.
CString dntckBodyName(IBody2* body) {
    _bstr_t name;
    CString text;
    if (body && SUCCEEDED(body->get_Name(name.GetAddress())) && !!name)
        text = static_cast<const wchar_t*>(name);
    return text;
}

dntckDoc::dntckDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dntckDoc::~dntckDoc() = default;

dntckKvDoc::dntckKvDoc(IModelDoc* doc)
    : dntckDoc(doc), m_lengthUnit(std::make_unique<dnKvLengthUnit>(doc)),
      m_angleUnit(std::make_unique<dnKvAngleUnit>(doc)) {
    if (IModelDoc2* doc2 = GetModelDoc2()) {
        IModelView* view = nullptr;
        if (SUCCEEDED(doc2->GetFirstModelView(&view)) && view)
            AddView(view);
    }
}

void dntckKvDoc::AttachToApp(CKvApp* app) {
    // This must be asked before the base call, which sets the application. A repeated attach that
    // went on from here would read back the VARIANT_FALSE written below and keep it as the user's
    // own setting.
    const bool first = GetApp() == nullptr;
    dntckDoc::AttachToApp(app);
    if (!first)
        return;
    if (IKelvane* host = app->GetHostApp()) {
        m_hostToggleSaved =
            SUCCEEDED(host->GetUserPreferenceToggle(kv::host::app_toggle::kFastGraphics, &m_savedHostToggle));
        host->SetUserPreferenceToggle(kv::host::app_toggle::kFastGraphics, VARIANT_FALSE);
    }
    m_savedDisplayValue = 0;
    if (dntckApp* tool = GetTool())
        tool->LoadParameters();
    if (dnkvAdminInterface* admin = app->GetAdminInterface()) {
        admin->SkipPlayBack(dntck::kToolId, app->GetHostApp());
        admin->ModifyBlock(dntck::kToolId, app->GetHostApp());
        admin->SetToolRunning(dntck::kToolId);
    }
    m_viewerBinding = std::make_unique<dntckViewerBinding>();
}

CKvGraphicsView* dntckKvDoc::CreateView() {
    return new dntckKvgrView(this);
}

dntckKvDoc::~dntckKvDoc() {
    // `app` may be null here, so each use of it is guarded. The host's settings are put back while
    // the application can still be reached, and the admin blocks taken in AttachToApp are lifted
    // one for one.
    CKvApp* app = GetApp();
    if (m_hostToggleSaved && app && app->GetHostApp())
        app->GetHostApp()->SetUserPreferenceToggle(kv::host::app_toggle::kFastGraphics, m_savedHostToggle);
    if (m_displayValueSaved) {
        double values[9];
        // The values are read afresh and only the one entry is replaced, so a change made to the
        // other eight during the session survives.
        if (ReadDocAppearance(GetModelDoc2(), values)) {
            values[kDisplayValueIndex] = m_savedDisplayValue;
            WriteDocAppearance(GetModelDoc2(), values);
        }
    }
    m_lengthUnit.reset();
    m_angleUnit.reset();
    ReleaseResults();
    if (dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr) {
        admin->UnSkipPlayBack(dntck::kToolId, app->GetHostApp());
        admin->ModifyUnBlock(dntck::kToolId, app->GetHostApp());
        admin->ReSetToolRunning(dntck::kToolId);
        if (dntckApp* tool = GetTool())
            if (dntckKvJournalManager* journal = tool->GetJournalManager())
                journal->RecordClose();
    }
    SetSelectedBody(nullptr);
    m_viewerBinding.reset();
    // The argument keeps Close from sending OnDocDestroyNotify for a session that is already being
    // destroyed. Close restores the display on both its paths, so the RestoreDisplayState call
    // after it finds its flags cleared and the body map empty.
    Close(true);
    RestoreDisplayState();
    m_analysisBody = nullptr;
}

dntckApp* dntckKvDoc::GetTool() const {
    return dynamic_cast<dntckApp*>(GetApp());
}

dntckParameters* dntckKvDoc::GetParameters() const {
    dntckApp* app = GetTool();
    return app ? app->GetParameters() : nullptr;
}

// Views of another type are passed over. The answer is null when no view of this tool exists,
// which the callers test for before they reach for a renderer.
dntckKvgrView* dntckKvDoc::GetFirstViewHook() const {
    for (int i = 0; i < GetViewCount(); ++i)
        if (auto* hook = dynamic_cast<dntckKvgrView*>(GetView(i)))
            return hook;
    return nullptr;
}

int dntckKvDoc::GetSolidBodyCount() const {
    return GetEntityArrayCount();
}

bool dntckKvDoc::CheckPart() {
    if (GetSolidBodyCount() >= 1)
        return true;
    // A silent session gets no message box, which would hold up a script; it learns of the missing
    // body from the status set below.
    if (!IsSilent())
        ShowMessage(dntck::kIdsNoBody);
    m_lastStatus = dntck::kStatusNoBody;
    return false;
}

int dntckKvDoc::Start() {
    dnResLoader scope;
    if (!CheckPart()) {
        // The session goes away with the failed check; nothing of it may be touched afterwards.
        if (CKvApp* app = GetApp())
            app->OnDocDestroyNotify(this);
        return 0;
    }
    // The visibility is recorded before the page exists, so the map holds the state from before
    // anything the page may hide.
    CollectBodies();
    m_pageHolder = std::make_unique<dntckPageHolder>(this);
    m_pageHolder->CopyParametersIn(GetParameters());
    return 0;
}

void dntckKvDoc::CollectBodies() {
    ReleaseBodyMap();
    DNFpArray<IBody2*> bodies;
    CollectPartObjects(bodies, -1, false);
    for (kv::ComPtr<IBody2>& body : dnTakeReferences(bodies)) {
        // This is read into a variable first because the next line moves the reference out of
        // `body`.
        const bool visible = IsVisible(body.Get());
        m_bodyVisibility.emplace_back(std::move(body), visible);
    }
}

void dntckKvDoc::ReleaseBodyMap() {
    m_bodyVisibility.clear();
}

// Only bodies recorded as visible are hidden, so those the user had hidden beforehand are left
// alone. The list borrows its pointers from m_bodyVisibility, which must not be cleared until the
// call below returns.
int dntckKvDoc::HideOtherBodies(IBody2* body) {
    std::vector<IBody2*> others;
    for (const auto& [listed, visible] : m_bodyVisibility)
        if (listed.Get() != body && visible)
            others.push_back(listed.Get());
    SetBodiesVisible(others, false);
    return 1;
}

void dntckKvDoc::SetBodiesVisible(const std::vector<IBody2*>& bodies, bool visible) {
    // The page is told to ignore selection for the length of the loop, so that switching bodies
    // isn't taken for a choice by the user. The flag must be taken back on the way out, or the
    // page would stay deaf to real picks.
    if (m_pageHolder)
        m_pageHolder->SetIgnoreSelection(true);
    for (IBody2* body : bodies) {
        if (!body || IsVisible(body) == visible)
            continue;
        VARIANT_BOOL done = VARIANT_FALSE;
        // HideBody takes the opposite sense of `visible`: VARIANT_FALSE shows the body and
        // VARIANT_TRUE hides it.
        body->HideBody(visible ? VARIANT_FALSE : VARIANT_TRUE, &done);
    }
    if (m_pageHolder)
        m_pageHolder->SetIgnoreSelection(false);
    if (IModelDoc2* doc = GetModelDoc2())
        doc->RedrawDocument();
}

void dntckKvDoc::RestoreBodyVisibility() {
    // The present state is compared with the recorded one and only the differences are collected.
    // For bodies recorded as shown, shown, hidden and now shown, hidden, hidden, `show` gets the
    // second and `hide` stays empty. The map is cleared at the end, so a second call changes
    // nothing.
    std::vector<IBody2*> show, hide;
    for (const auto& [body, visible] : m_bodyVisibility) {
        const bool now = IsVisible(body.Get());
        if (visible && !now)
            show.push_back(body.Get());
        else if (!visible && now)
            hide.push_back(body.Get());
    }
    if (!show.empty())
        SetBodiesVisible(show, true);
    if (!hide.empty())
        SetBodiesVisible(hide, false);
    ReleaseBodyMap();
}

void dntckKvDoc::SetSelectedBody(IBody2* body) {
    m_selectedBody = body;
}

// Prepares the host's display, turns the chosen faces into ids, and then either starts a first
// analysis or updates the existing one. Only the first entry of `bodies` is analysed. Without
// parameters nothing is touched.
bool dntckKvDoc::RunAnalysis(const std::vector<IBody2*>& bodies, const std::vector<IFace2*>& faces) {
    dntckParameters* params = GetParameters();
    if (!params)
        return true;
    // The host's state is saved once, at the first change: a later run must not take the
    // session's own settings for the user's.
    if (!m_togglesChanged) {
        SaveUserToggles();
        m_togglesChanged = true;
    }
    // The toggles are set on each run, and must come after SaveUserToggles above or the saved
    // state would hold these values.
    SetUserToggle(197, 0);
    ClearUserToggles();
    double appearance[9];
    if (ReadDocAppearance(GetModelDoc2(), appearance)) {
        // The user's value is kept from the first successful read only, since later runs read back
        // the zero written below.
        if (!m_displayValueSaved) {
            m_savedDisplayValue = appearance[kDisplayValueIndex];
            m_displayValueSaved = true;
        }
        appearance[kDisplayValueIndex] = 0;
        WriteDocAppearance(GetModelDoc2(), appearance);
    }
    m_lastStatus = dntck::kStatusNone;
    {
        CWaitCursor wait;
        IBody2* body = bodies.empty() ? nullptr : bodies.front();
        const bool newBody = body != m_analysisBody;
        if (newBody && body) {
            SetSelectedBody(body);
            // The faces need their numbers before the loop below asks for ids, as it drops a face
            // whose id is not above 0.
            NumberBodyFaces(body);
        }
        // Only faces of the analysed body can be chosen: ids are per body.
        params->FaceSelection.clear();
        for (IFace2* face : faces) {
            kv::ComPtr<IBody2> owner;
            LONG id = 0;
            if (face && SUCCEEDED(face->IGetBody(owner.GetAddressOf())) && owner.Get() == body &&
                SUCCEEDED(face->GetFaceId(&id)) && id > 0)
                params->FaceSelection.push_back(static_cast<int>(id));
        }
        if (m_runController) {
            m_lastStatus = dntck::kStatusResults;
            // The pick refers to the results shown so far, so it is dropped before these are
            // replaced.
            ResetViewPick();
            // The checks go from the dearest change to the cheapest, and the first that applies
            // covers those after it. A new resolution needs a new mesh; a new face choice or
            // method measures the existing mesh again; a new target or colour only repaints. If
            // both the resolution and a colour changed, the full analysis alone is enough, because
            // it ends in RefreshColours. With no difference the results stay as they are.
            if (newBody || ResolutionChanged()) {
                m_lastStatus = dntck::kStatusNone;
                m_runController.reset();
                AnalyseBodies(bodies);
            } else if (FaceOptionsChanged()) {
                ReRunAnalysis();
            } else if (ParametersChanged()) {
                RefreshColours();
            }
        } else {
            dntckApp* tool = GetTool();
            dnkvAdminInterface* admin = tool ? tool->GetAdminInterface() : nullptr;
            if (admin)
                admin->UnSkipPlayBack(dntck::kToolId, tool->GetHostApp());
            if (tool && tool->GetJournalManager())
                tool->GetJournalManager()->RecordStart();
            // Playback skipping is lifted just for the journal entry above and must be switched on
            // again before the analysis goes on.
            if (admin)
                admin->SkipPlayBack(dntck::kToolId, tool->GetHostApp());
            ApplyDisplayMode();
            AnalyseBodies(bodies);
        }
    }
    if (m_lastStatus == dntck::kStatusNone)
        m_lastStatus = dntck::kStatusResults;
    m_firstRunPending = 0;
    m_runRecorded = false;
    return true;
}

bool dntckKvDoc::ResolutionChanged() const {
    const dntckParameters* params = GetParameters();
    // There must be a run controller and parameters here, as neither is checked; RunAnalysis calls
    // this only with both at hand. The same holds for the two comparisons that follow.
    const dntckParameters& last = m_runController->GetSnapshot();
    return last.Resolution != params->Resolution || last.UserTessValue != params->UserTessValue ||
           last.UserTessFlag != params->UserTessFlag;
}

bool dntckKvDoc::FaceOptionsChanged() const {
    const dntckParameters* params = GetParameters();
    const dntckParameters& last = m_runController->GetSnapshot();
    if (last.UsesSphereMethod() != params->UsesSphereMethod())
        return true;
    // The counts are compared first because the loop below looks in one direction only. Going from
    // faces 3 and 7 to face 3 alone, it would find 3 in the old list and miss that 7 is gone.
    // Order doesn't matter: 7, 3 after 3, 7 is no change.
    if (last.GetFaceCount() != params->GetFaceCount())
        return true;
    for (int id : params->FaceSelection)
        if (std::find(last.FaceSelection.begin(), last.FaceSelection.end(), id) == last.FaceSelection.end())
            return true;
    return false;
}

bool dntckKvDoc::ParametersChanged() const {
    const dntckParameters* params = GetParameters();
    const dntckParameters& last = m_runController->GetSnapshot();
    // These values affect only how measured results are judged and painted, so a difference here
    // is answered by RefreshColours without measuring again.
    return last.TargetThickness != params->TargetThickness || last.Analysis_Type != params->Analysis_Type ||
           last.ThickRegionLimit != params->ThickRegionLimit ||
           last.FullColorRange != params->FullColorRange ||
           last.TargetThicknessColor != params->TargetThicknessColor ||
           last.MinimumThicknessColor != params->MinimumThicknessColor ||
           last.ThickRegionThicknessColor != params->ThickRegionThicknessColor;
}

double dntckKvDoc::GetDefaultDeviation(IBody2* body, double level) {
    double extents[3] = {0, 0, 0};
    GetBodyBoxExtents(body, extents);
    // The deviation follows the longest side of the body's box and shrinks as the level rises. For
    // a longest side of 0.5 m, level 60 gives 0.5 * 40 / 1000 = 0.02 m and level 80 gives 0.01 m;
    // level 100 would give 0.
    return std::max({extents[0], extents[1], extents[2]}) * (100 - level) / 1000;
}

bool dntckKvDoc::AnalyseBodies(const std::vector<IBody2*>& bodies) {
    dnResLoader scope;
    dntckParameters* params = GetParameters();
    // Only the analysed (first) body is tessellated: its faces are the ones the tessellation's
    // face records are paired with.
    IBody2* body = bodies.empty() ? nullptr : bodies.front();
    std::unique_ptr<dnBodyTriangles> tessellation;
    if (body) {
        // A deviation entered by the user replaces the one derived from the resolution level only
        // while the flag is exactly 1.
        const double deviation =
            params->UserTessFlag == 1 ? params->UserTessValue : GetDefaultDeviation(body, params->Resolution);
        tessellation.reset(TessellateBody(body, deviation, params->TessellationTolerance));
    }
    int triangles = 0;
    // The triangles are summed over the face records, since a tessellation can have records and
    // still hold no triangle.
    for (int i = 0; tessellation && i < tessellation->GetSize(); ++i)
        triangles += (*tessellation->ElementAt(i))->GetSize();
    // A tessellation without triangles gives the library an empty mesh to measure.
    if (!tessellation || triangles == 0) {
        if (!IsSilent())
            ShowMessage(dntck::kIdsNoTessellation);
        m_lastStatus = dntck::kStatusNoTessellation;
        return false;
    }
    bool ran = false;
    {
        // `faces` owns the references while Run works with the bare pointers taken from it, so it
        // must stay in scope until Run has returned.
        const std::vector<kv::ComPtr<IFace2>> faces = BodyFaces(body);
        m_runController = std::make_unique<dntckRunController>(params);
        ran = m_runController->Run(std::move(tessellation), Pointers(faces));
    }
    // A failed run gives back the user's toggles and drops the controller made above, so no
    // half-finished result can be drawn or summed up. m_analysisBody is left as it was.
    if (!ran) {
        m_lastStatus = dntck::kStatusNone;
        RestoreToggles();
        ReleaseResults();
        return false;
    }
    // The lights are set up once and kept over later runs; ReleaseResults restores and drops them,
    // after which the next successful run makes them again.
    if (!m_sceneLights) {
        m_sceneLights = std::make_unique<dntckSceneLights>(this);
        m_sceneLights->Apply();
    }
    m_analysisBody = body;
    m_lastStatus = dntck::kStatusResults;
    // Besides painting, this stores the parameters as the snapshot against which the next
    // RunAnalysis compares.
    RefreshColours();
    return true;
}

bool dntckKvDoc::ReRunAnalysis() {
    dnResLoader scope;
    // A progress display that is still open is closed first, so that the new one starts from the
    // beginning.
    dntckEndProgress();
    dntckStartProgress();
    // Analyse works on the controller already there, so the body isn't tessellated again. A stop
    // by the user counts as a failure even when Analyse itself succeeded, and all results are then
    // released.
    const bool ran = m_runController->Analyse() && !dntckProgressStopped();
    dntckEndProgress();
    if (!ran) {
        RestoreToggles();
        ReleaseResults();
        return false;
    }
    RefreshColours();
    return true;
}

void dntckKvDoc::RestoreToggles() {
    // Without this check a second call would restore toggles that no run has changed since.
    // Clearing the flag below makes the next run save the user's state anew.
    if (!m_togglesChanged)
        return;
    RestoreUserToggles();
    m_togglesChanged = false;
}

bool dntckKvDoc::RefreshColours() {
    if (!m_runController)
        return true;
    if (dntckParameters* params = GetParameters()) {
        // The snapshot has to follow each repaint. If it lagged behind, ParametersChanged would
        // report the same difference on every later run.
        m_runController->SetSnapshot(*params);
        if (dntckApp* tool = GetTool())
            tool->StoreParameters();
    }
    if (dntckKvgrView* hook = GetFirstViewHook()) {
        if (dntckRenderer* renderer = hook->GetRenderer())
            renderer->UpdateColours();
        if (IModelDoc2* doc = GetModelDoc2())
            doc->RedrawDocument();
    }
    return true;
}

void dntckKvDoc::ResetViewPick() {
    if (dntckKvgrView* hook = GetFirstViewHook())
        if (dntckRenderer* renderer = hook->GetRenderer())
            renderer->ResetPick();
    if (IModelDoc2* doc = GetModelDoc2())
        doc->RedrawDocument();
}

bool dntckKvDoc::ReleaseResults() {
    // The controller goes first, so the redraw at the end finds no results. The face choice is
    // cleared with it because its ids belong to the body that was analysed.
    m_runController.reset();
    if (dntckParameters* params = GetParameters())
        params->FaceSelection.clear();
    if (m_sceneLights) {
        m_sceneLights->Restore();
        m_sceneLights.reset();
    }
    // The page may already be gone, or not yet made, when results are released, as in the
    // destructor or a script's session.
    if (m_pageHolder && m_pageHolder->HasPage())
        m_pageHolder->RestoreSelection();
    if (IModelDoc2* doc = GetModelDoc2())
        doc->RefreshGraphics();
    return true;
}

void dntckKvDoc::ApplyDisplayMode() {
    // Saved once: a run after released results finds the session's own mode 2.
    if (m_displayModeChanged)
        return;
    dntckKvgrView* hook = GetFirstViewHook();
    IModelView* view = hook ? hook->GetModelView() : nullptr;
    IModelDoc2* doc = GetModelDoc2();
    if (!view || !doc)
        return;
    using namespace kv::host::display_mode;
    // Each mode is asked for in turn and a later match overwrites an earlier one, so the last mode
    // reported as on is the one restored.
    for (LONG mode : {kShaded, kShadedWithEdges, kHiddenLinesGreyed, kHiddenLinesRemoved}) {
        VARIANT_BOOL on = VARIANT_FALSE;
        if (SUCCEEDED(view->get_DisplayMode(mode, &on)) && on)
            m_savedDisplayMode = static_cast<int>(mode);
    }
    VARIANT_BOOL edges = VARIANT_FALSE;
    if (SUCCEEDED(view->get_DisplayMode(kEdgesOverlay, &edges)) && edges)
        m_savedEdgeMode = kEdgesOverlay;
    if (m_savedDisplayMode != kShaded)
        doc->SetDisplayMode(kShaded, VARIANT_TRUE);
    if (m_savedEdgeMode == kEdgesOverlay)
        doc->SetDisplayMode(kEdgesOverlay, VARIANT_FALSE);
    // The flag is set only when a view and a document were found; otherwise a later run tries
    // again.
    m_displayModeChanged = true;
}

void dntckKvDoc::RestoreDisplayMode() {
    if (!m_displayModeChanged)
        return;
    // The flag is cleared before the document is fetched, so the restore is attempted once even if
    // the document is no longer there.
    m_displayModeChanged = false;
    IModelDoc2* doc = GetModelDoc2();
    if (!doc)
        return;
    using namespace kv::host::display_mode;
    if (m_savedEdgeMode == kEdgesOverlay)
        doc->SetDisplayMode(kEdgesOverlay, VARIANT_TRUE);
    // Only a saved value within the range of the display modes is passed on.
    if (m_savedDisplayMode >= kHiddenLinesRemoved && m_savedDisplayMode <= kShadedWithEdges)
        doc->SetDisplayMode(m_savedDisplayMode, VARIANT_TRUE);
}

void dntckKvDoc::RestoreDisplayState() {
    RestoreBodyVisibility();
    RestoreToggles();
    RestoreDisplayMode();
}

bool dntckKvDoc::Close(bool keepSession) {
    // This path restores the display and answers false without a journal entry and without ending
    // the session, whatever `keepSession` says. It also serves a second Close, as the first one
    // drops the page holder.
    if (IsSilent() || !m_pageHolder) {
        // A script's session leaves the host as a user's would.
        RestoreDisplayState();
        return false;
    }
    // The journal is written before anything is taken down, and only if there are results to
    // record.
    if (m_runController)
        RecordJournal(CString());
    ResetViewPick();
    // The bodies are switched back while the page holder still exists, because SetBodiesVisible
    // uses it to hold off selection handling.
    RestoreBodyVisibility();
    RestoreToggles();
    m_pageHolder.reset();
    RestoreDisplayMode();
    // The notification comes last because it may destroy this session; no member may be used after
    // it.
    if (!keepSession)
        if (CKvApp* app = GetApp())
            app->OnDocDestroyNotify(this);
    return true;
}

void dntckKvDoc::RecordJournal(const CString& reportPath) {
    // RunAnalysis clears both marks when it finishes, so nothing is written before the first run.
    if (m_firstRunPending || m_runRecorded)
        return;
    dntckApp* tool = GetTool();
    dntckKvJournalManager* journal = tool ? tool->GetJournalManager() : nullptr;
    const dntckParameters* params = GetParameters();
    if (!journal || !params)
        return;
    // An empty report path is replaced by the part's own path without its extension, which is what
    // Close relies on.
    CString path = reportPath;
    if (path.IsEmpty())
        path = dnSplitPath(GetPathName()).GetPathWithoutExtension();
    dnkvAdminInterface* admin = tool->GetAdminInterface();
    if (admin)
        admin->UnSkipPlayBack(dntck::kToolId, tool->GetHostApp());
    // The resolution is recorded as a step from 1 to 3: 60 becomes 2, 80 becomes 3 and any other
    // value becomes 1.
    const int level = params->Resolution == 60 ? 2 : params->Resolution == 80 ? 3 : 1;
    // The body's name is recorded only where the part leaves a choice; with a single solid body it
    // would add nothing.
    if (GetSolidBodyCount() >= 2)
        journal->RecordBody(dntckBodyName(m_analysisBody));
    if (params->Analysis_Type != 0)
        journal->RecordThickRun(params->TargetThickness, params->ThickRegionLimit,
                                params->CornersZeroThickness != 0, level, path);
    else
        journal->RecordThinRun(params->TargetThickness, level, path);
    if (admin)
        admin->SkipPlayBack(dntck::kToolId, tool->GetHostApp());
}

CString dntckKvDoc::FormatLength(double metres) const {
    if (!m_lengthUnit)
        return CString();
    // Unit types below 4 are written as a decimal number with four places and the unit's name
    // right behind it. With a conversion factor of 1000, 0.0025 m becomes 2.5000 and the name. The
    // other types are left to the unit's own formatting.
    if (m_lengthUnit->GetUnitType() < 4) {
        CString text;
        text.Format(L"%.4f%s", metres * m_lengthUnit->GetConversionFactor(),
                    m_lengthUnit->GetUnitName(0).GetString());
        return text;
    }
    return m_lengthUnit->ValueToText(metres, 1, 0);
}

double dntckKvDoc::GetBandCentre(double low, double high, double value) const {
    const dntckParameters* params = GetParameters();
    // Without parameters the band count is passed as 0.
    return dntckBandCentre(low, high, value, params ? params->NumberOfColorBands : short(0));
}

void dntckKvDoc::GetCriticalFeatureNames(std::vector<CString>& names) const {
    if (!m_runController || !m_analysisBody)
        return;
    // Faces are matched to the critical ids first, and their features are then gathered without
    // repeats, in the order of the body's faces. Three critical faces, two of them made by one
    // feature, give two names. Names are appended, so a caller reusing a list must clear it.
    std::vector<int> critical;
    m_runController->CollectCriticalFaces(critical);
    std::vector<kv::ComPtr<IFeature>> features;
    for (const kv::ComPtr<IFace2>& face : BodyFaces(m_analysisBody)) {
        LONG id = 0;
        if (FAILED(face->GetFaceId(&id)) || std::find(critical.begin(), critical.end(), id) == critical.end())
            continue;
        kv::ComPtr<IFeature> feature;
        if (FAILED(face->GetFeature(&feature)) || !feature)
            continue;
        // Features are compared by their interface pointer and not by name, so two features that
        // happen to share a name both count.
        if (std::find(features.begin(), features.end(), feature) == features.end())
            features.push_back(std::move(feature));
    }
    for (const kv::ComPtr<IFeature>& feature : features) {
        _bstr_t name;
        // A feature whose name can't be read still adds an empty entry, which keeps the length of
        // the list equal to the number of features.
        if (SUCCEEDED(feature->get_Name(name.GetAddress())) && !!name)
            names.emplace_back(static_cast<const wchar_t*>(name));
        else
            names.emplace_back();
    }
}

int dntckKvDoc::GetCriticalFeatureCount() const {
    std::vector<CString> names;
    GetCriticalFeatureNames(names);
    return static_cast<int>(names.size());
}

void dntckKvDoc::FillResultsSummary(dntckRunStatistics& record) const {
    const dntckParameters* params = GetParameters();
    // Without a result the record is left exactly as the caller passed it, not zeroed.
    if (!m_runController || !params)
        return;
    const dntckRunController& run = *m_runController;
    record.AnalysedArea = run.GetAnalysedArea();
    record.CriticalArea = run.GetCriticalArea();
    record.Deviation = run.GetDeviation();
    record.AverageCriticalThickness = run.GetAverageCriticalThickness();
    record.AverageThickness = run.GetAverageThickness();
    record.CriticalFaceCount = run.GetCriticalFaceCount();
    record.CriticalFeatureNames.clear();
    GetCriticalFeatureNames(record.CriticalFeatureNames);
    record.CriticalFeatureCount = static_cast<int>(record.CriticalFeatureNames.size());
    double smallest = 0, largest = 0;
    run.GetThicknessRange(smallest, largest);
    // The controller gives the range in millimetres while the record holds metres, so 2.5 becomes
    // 0.0025.
    record.MinimumThickness = smallest / dntck::kLibraryScale;
    record.MaximumThickness = largest / dntck::kLibraryScale;
    // The band count comes from the session's own statistics, not from the run.
    record.BandCount = m_statistics.BandCount;
    const dntckBandStatistics bands = run.GetBandStatistics();
    std::copy(bands.Bounds, bands.Bounds + 5, record.BandBounds);
    std::copy(bands.FaceCounts, bands.FaceCounts + 4, record.BandFaceCounts);
    std::copy(bands.Areas, bands.Areas + 4, record.BandAreas);
    const bool thick = params->IsThick();
    for (int i = 0; i < 4; ++i) {
        // For a thin analysis the shares are filled in reverse at once, so they need no swap
        // below. Areas of 1, 2, 3 and 4 out of 10 give shares of 40, 30, 20 and 10, which match
        // the areas after they have been swapped to 4, 3, 2, 1.
        const double area = thick ? bands.Areas[i] : bands.Areas[3 - i];
        // An empty result has no share to give.
        record.BandShares[i] = record.AnalysedArea > 0 ? area / record.AnalysedArea * 100 : 0;
    }
    // The bounds, areas and face counts are turned round together so that each index still means
    // the same band. Of the five bounds the middle one keeps its place.
    if (!thick) {
        std::swap(record.BandBounds[0], record.BandBounds[4]);
        std::swap(record.BandBounds[1], record.BandBounds[3]);
        std::swap(record.BandAreas[0], record.BandAreas[3]);
        std::swap(record.BandAreas[1], record.BandAreas[2]);
        std::swap(record.BandFaceCounts[0], record.BandFaceCounts[3]);
        std::swap(record.BandFaceCounts[1], record.BandFaceCounts[2]);
    }
}
