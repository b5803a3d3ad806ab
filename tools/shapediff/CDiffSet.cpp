// The comparison record's life and the face comparison: every face of A and B classified as the
// same, modified or unique by the body difference engine, and the combined run of the dialog.
#include "tools/shapediff/CDiffSet.h"

#include "MIL/KV/MDL/MilAttributes.h"
#include "MIL/MilComList.h"
#include "adminlink/dnkvAdminInterface.h"
#include "bodydiff/BdfFaceArrays.h"
#include "bodydiff/BdfInterface.h"
#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/GdfVolumeEngine.h"
#include "tools/shapediff/dngdfProgress.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

// ReportComparisonProgress takes a stage index that must stay below this count; the calls here use
// stages 0, 3, 4 and 5.
constexpr int kComparisonStages = 7;
constexpr UINT kIdsBodyCheckA = 26;
constexpr UINT kIdsBodyCheckB = 27;
constexpr UINT kIdsFaceStopped = 177;
constexpr UINT kIdsFaceFailed = 178;
constexpr UINT kIdsFaceIdentical = 234;
constexpr UINT kIdsFaceDisjoint = 235;
constexpr UINT kIdsNoSolidOnlyVolumes = 2825;
constexpr UINT kIdsNoSolidNoVolumes = 2826;
constexpr UINT kIdsAssemblyFacesDropped = 2892;
constexpr UINT kIdsAssemblyOnlyFaces = 2893;

/// Face ids: one counter per process, never reused.
int g_nextFaceId = 21;

/// The link mark's definition: made once per process on the first compared face's document.
MOD_ATTRIB_DEF* g_linkDefinition = nullptr;

/// The mark a face carries while the engine runs: it names the face's record by an opaque id of
/// the layer's live-object table, never by an address.
class CLinkAttrib : public MOD_ATTRIB {
public:
    // The base marks the face as an entity, and the mark also holds the face itself, so that
    // CompareFaces can reach it through Face() when it takes the mark off again.
    CLinkAttrib(IFace2* face, const MDLAttribDef* definition)
        : MOD_ATTRIB(MDLEntity(static_cast<IEntity*>(face)), definition), m_face(face) {}
    IFace2* Face() const { return m_face.Get(); }

private:
    kv::ComPtr<IFace2> m_face;
};

/// The progress window of a run, open only when comparisons show it.
void OpenComparisonProgress(std::optional<dnMultiProgressIndicator>& progress) {
    // When progress is hidden the optional stays empty. Otherwise the caller's scope decides how
    // long the indicator lives, so the optional must be declared before the work it covers.
    if (dngdfIsProgressVisible()) {
        int weights[kComparisonStages] = {};
        MakeProgressWeights(weights);
        progress.emplace(kComparisonStages, weights);
    }
}

CSettingsKey* Settings() {
    return m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr;
}

/// An int of the tool key; `fallback` when it is missing.
int IntSetting(const wchar_t* name, int fallback) {
    // The fallback is preset, so it is also the answer when there is no application object or no
    // settings key.
    int value = fallback;
    if (CSettingsKey* key = Settings())
        key->GetIntValue(name, value);
    return value;
}

double DoubleSetting(const wchar_t* name, double fallback) {
    double value = fallback;
    if (CSettingsKey* key = Settings())
        key->GetDoubleValue(name, value);
    return value;
}

dnkvAdminInterface* Admin() {
    return m_pTheApp ? m_pTheApp->GetDNAdmin() : nullptr;
}

/// Compare Geometry runs by itself: tool 2 running and Compare Features (tool 0) not.
bool RunsOnItsOwn() {
    // Without an admin interface the answer is false; a run then neither records the documents'
    // state beforehand nor reloads them from file at the end.
    dnkvAdminInterface* admin = Admin();
    return admin && admin->GetToolRunning(kGdfToolId) && !admin->GetToolRunning(0);
}

int ShowMessage(UINT id, UINT type = MB_OK) {
    // The loader object stays in scope across the call because AfxMessageBox looks the string id
    // up only inside it.
    dnResLoader resources;
    return AfxMessageBox(id, type);
}

CString LoadText(UINT id) {
    dnResLoader resources;
    return CAddInApp::LoadResourceText(id);
}

/// Gives up a run that cannot start: the part files made from assemblies close, the running flag
/// and an assembly's partial block go.
void AbandonRun(CAddInDoc* a, CAddInDoc* b) {
    // For exits taken before a CDiffSet exists: its destructor, which otherwise lifts the block
    // and resets the running flag, will not run for them. Either document may be null.
    bool assembly = false;
    for (CAddInDoc* doc : {a, b})
        if (doc && doc->IsAssembly()) {
            assembly = true;
            if (m_pTheApp)
                m_pTheApp->ClosePartFile(doc);
        }
    if (dnkvAdminInterface* admin = Admin()) {
        admin->ReSetToolRunning(kGdfToolId);
        // The block is lifted here only if one of the two documents is an assembly.
        if (assembly && m_pTheApp)
            admin->PartialModifyUnBlock(kGdfToolId, m_pTheApp->GetKVptr());
    }
}

/// The records of one engine array, kept by `doc` in `list`: faces without a link mark get none,
/// and a face met again in the same array keeps its first record's id.
void AddRecords(IFace2** faces, int count, CAddInDoc* doc, DNFpArray<dngdfKvFace*>& list) {
    // The map lives for one call, so ids are shared only within one engine array. With the counter
    // at 21, the faces F, G, F give three records with ids 21, 22 and 21, and the next call starts
    // at 23.
    std::unordered_map<IFace2*, int> ids;
    for (int i = 0; i < count; ++i) {
        IFace2* face = faces[i];
        // The mark is the filter, so this must run while the marks of CompareFaces are still on
        // the faces; once they are off, no face would get a record.
        if (!face || !mil_entity_get_attrib(MDLEntity(static_cast<IEntity*>(face)), g_linkDefinition))
            continue;
        auto record = std::make_unique<dngdfKvFace>();
        record->m_pFace = face;
        record->m_pDoc = doc;
        // The placeholder 0 is overwritten at once for a new face. The counter advances only then,
        // so a repeated face uses up no id.
        const auto [known, added] = ids.try_emplace(face, 0);
        if (added)
            known->second = g_nextFaceId++;
        record->m_nID = known->second;
        // The document takes the record over; the list only refers to it.
        doc->AddFace(list, std::move(record));
    }
}

} // namespace

CDiffSet::CDiffSet(bool silent, const mil_transform* alignment) {
    m_bSilent = silent ? 1 : 0;
    mil_transform_init(&m_Alignment);
    // Without an alignment the transform stays as initialised.
    if (alignment)
        mil_transform_copy(&m_Alignment, alignment);
    m_bDoVolumeDiff = IntSetting(L"DoVolumeDiff", 1);
    m_bDoVedovaziZuro = IntSetting(L"DoVedovaziZuro", 1);
    m_nDetails = IntSetting(L"Details", 0);
    // The block and the running flag set here are undone in the destructor, so every set that is
    // constructed must also be destroyed. A non-null admin implies that m_pTheApp is set, which is
    // why it is used unchecked.
    if (dnkvAdminInterface* admin = Admin()) {
        admin->PartialModifyBlock(kGdfToolId, m_pTheApp->GetKVptr());
        admin->SetToolRunning(kGdfToolId);
    }
}

CDiffSet::~CDiffSet() {
    CWaitCursor wait;
    IKelvane* host = m_pTheApp ? m_pTheApp->GetKVptr() : nullptr;
    CString activeTitle;
    // The active document's title is noted first, because the reloading and closing below can
    // change which document is active; it is activated again near the end.
    if (host) {
        kv::ComPtr<IModelDoc2> active;
        if (SUCCEEDED(host->GetActiveDocument(&active)) && active) {
            _bstr_t title;
            active->GetTitle(title.GetAddress());
            activeTitle = static_cast<const wchar_t*>(title);
        }
    }
    if (dnkvAdminInterface* admin = Admin())
        admin->PartialModifyUnBlock(kGdfToolId, host);

    // In display mode 1 the result bodies are shown inside the parts: they go before B's own list.
    if (m_nVolumeMode == 1) {
        ShowIntersection(false);
        ShowOwnSubtraction(false);
        ShowOtherSubtraction(false);
    }
    for (CAddInDoc* doc : {m_pDocA, m_pDocB}) {
        if (!doc)
            continue;
        // The order matters: kept appearances are restored and the result lists emptied while the
        // document is still the one that was compared, and only then may it be read back from its
        // file.
        doc->RestoreDisplayToggles();
        if (m_bSaveFaceColors)
            doc->RestoreAppearance();
        doc->ClearResults();
        // A run that keeps its face colours must not reload, since that would drop them. The test
        // reads the tool's running flag, so the flag may be reset only after this loop.
        if (!m_bSaveFaceColors && RunsOnItsOwn())
            doc->ReloadFromFile();
    }
    if (m_nVolumeMode == 1)
        RestorePartProperties();

    bool reactivate = true;
    if (m_pResultDoc) {
        if (m_bShowIntersect)
            ShowIntersection(false);
        if (m_bShowSubtract) {
            ShowOwnSubtraction(false);
            ShowOtherSubtraction(false);
        }
        m_bShowIntersect = m_bShowSubtract = 1;
        if (m_bCloseResultDoc && m_pTheApp) {
            // The title has to be read before the document closes. If the result document was the
            // active one, there is nothing left to activate afterwards.
            if (m_pResultDoc->GetTitle() == activeTitle)
                reactivate = false;
            m_pTheApp->CloseDoc(m_pResultDoc);
        }
    }
    m_IntersectBodies.ReleaseAll();
    m_AMinusBBodies.ReleaseAll();
    m_AMinusBCopies.ReleaseAll();
    m_IntersectFeatures.clear();
    m_AMinusBFeatures.clear();
    // The documents are only let go here, not deleted: the set does not own them.
    m_pDocA = m_pDocB = m_pResultDoc = nullptr;
    if (m_pResultWnd) {
        m_pResultWnd->DestroyWindow();
        m_pResultWnd = nullptr;
    }
    if (reactivate && host && !activeTitle.IsEmpty()) {
        LONG errors = 0;
        kv::ComPtr<IDispatch> shown;
        host->ActivateDocument(_bstr_t(static_cast<const wchar_t*>(activeTitle)), 0, &errors, &shown);
    }
    if (dnkvAdminInterface* admin = Admin()) {
        admin->PartialModifyUnBlock(kGdfToolId, host);
        admin->ReSetToolRunning(kGdfToolId);
    }
    if (m_pTheApp)
        m_pTheApp->DeleteTempCopiedFiles();
}

DiffStatus CDiffSet::CompareFaces(CAddInDoc* a, CAddInDoc* b) {
    std::optional<dnMultiProgressIndicator> progress;
    OpenComparisonProgress(progress);
    ReportComparisonProgress(5, 0);
    m_pDocA = a;
    m_pDocB = b;
    // These holders keep a reference to every face until the function returns; the plain pointers
    // in the engine arrays, the marks and the record lookups depend on that.
    const std::vector<kv::ComPtr<IFace2>> heldA = a ? a->GetAllFaces() : std::vector<kv::ComPtr<IFace2>>();
    const std::vector<kv::ComPtr<IFace2>> heldB = b ? b->GetAllFaces() : std::vector<kv::ComPtr<IFace2>>();
    // Leaving here is harmless to the engine's state, as neither the callback nor a mark has been
    // set yet. It also guarantees that facesA[0] exists below.
    if (heldA.empty() || heldB.empty())
        return kDiffFailed;
    // The engine takes plain arrays; the references stay with the holders.
    std::vector<IFace2*> facesA(heldA.begin(), heldA.end()), facesB(heldB.begin(), heldB.end());
    const int countA = int(facesA.size()), countB = int(facesB.size());
    BdfSetProgressCallback(BodyDiffProgressCallback);
    m_dPosTol = DoubleSetting(L"PosTolerance", -1.0);
    m_dAngTol = DoubleSetting(L"AngleTolerance", -1.0);
    BdfSetOptions({.positionTolerance = m_dPosTol, .angleTolerance = m_dAngTol, .minOverlapRatio = 0.5});

    if (!g_linkDefinition)
        g_linkDefinition =
            mil_create_attrib_def("TKZ_BODYDIFF_LINK_ATTRIBUTE", MDLEntity(static_cast<IEntity*>(facesA[0])));
    // The marks live exactly as long as the engine runs, whichever way it ends.
    std::vector<std::unique_ptr<CLinkAttrib>> marks;
    for (const std::vector<IFace2*>* faces : {&facesA, &facesB})
        for (IFace2* face : *faces)
            marks.push_back(std::make_unique<CLinkAttrib>(face, g_linkDefinition));

    BdfFaceArrays found;
    // The identical and modified results are pairs: one count serves both the A and the B array.
    // The faces found on one side only have a count each.
    const bool ran =
        BdfBodySetDiff(countA, facesA.data(), countB, facesB.data(), &found.identicalCount, &found.identicalA,
                       &found.identicalB, &found.modifiedCount, &found.modifiedA, &found.modifiedB,
                       &found.onlyACount, &found.onlyA, &found.onlyBCount, &found.onlyB);
    // A failed engine run counts as failed even if the user also cancelled. After a cancel the
    // arrays the engine filled are ignored, so no partial classification reaches the documents.
    DiffStatus status = kDiffCompared;
    if (!ran)
        status = kDiffFailed;
    else if (dnMultiProgressDlg* shown =
                 dngdfIsProgressVisible() ? dnMultiProgressIndicator::Current() : nullptr;
             shown && !shown->Check())
        status = kDiffCancelled;

    // The two faces of a modified pair do not share an id. From counter 21, two modified pairs of
    // distinct faces give A 21 and 22 and B 23 and 24; unique faces then start at 25.
    if (status == kDiffCompared) {
        // Ids are handed out in this order: modified pairs, then unique faces, then same pairs.
        AddRecords(found.modifiedA, found.modifiedCount, a, a->GetModifiedFaces());
        AddRecords(found.modifiedB, found.modifiedCount, b, b->GetModifiedFaces());
        AddRecords(found.onlyA, found.onlyACount, a, a->GetUniqueFaces());
        AddRecords(found.onlyB, found.onlyBCount, b, b->GetUniqueFaces());
        AddRecords(found.identicalA, found.identicalCount, a, a->GetSameFaces());
        AddRecords(found.identicalB, found.identicalCount, b, b->GetSameFaces());
    }
    // This has to follow AddRecords, which skips unmarked faces, and runs for failed and cancelled
    // comparisons too, so that no mark stays behind in the model.
    for (const std::unique_ptr<CLinkAttrib>& mark : marks)
        mil_entity_delete_attrib(MDLEntity(static_cast<IEntity*>(mark->Face())), g_linkDefinition);
    marks.clear();
    BdfSetProgressCallback(nullptr);
    return status;
}

// Refines a compared status and otherwise leaves it alone. Six same faces and nothing else give
// identical; 6 unique in A and 8 in B with no same or modified ones give disjoint; 6 unique in A
// and none in B stay compared. Same and modified faces are counted in A only, because they come in
// pairs.
void CDiffSet::ClassifyFaceResult() {
    if (!m_pDocA || !m_pDocB)
        return;
    const int sameA = m_pDocA->GetSameFaces().GetSize();
    const int uniqueA = m_pDocA->GetUniqueFaces().GetSize();
    const int uniqueB = m_pDocB->GetUniqueFaces().GetSize();
    const int modifiedA = m_pDocA->GetModifiedFaces().GetSize();
    if (sameA > 0 && uniqueA == 0 && uniqueB == 0 && modifiedA == 0)
        m_FaceStatus = kDiffIdentical;
    else if (uniqueA > 0 && uniqueB > 0 && sameA == 0 && modifiedA == 0)
        m_FaceStatus = kDiffDisjoint;
}

// True means that the run may go on, not that the bodies passed: it is also the answer when the
// check is switched off or the user accepts a failed body. False means a cancel or a No.
bool CDiffSet::CheckBodies(CAddInDoc* a, CAddInDoc* b) {
    if (IntSetting(L"CheckBody", 0) != 1)
        return true;
    const struct {
        CAddInDoc* doc;
        int stage;
        UINT question;
    } sides[] = {{a, 3, kIdsBodyCheckA}, {b, 4, kIdsBodyCheckB}};
    for (const auto& side : sides) {
        ReportComparisonProgress(side.stage, 0);
        const bool valid = side.doc->CheckBodies();
        // The cancel is tested before the check's result, so a cancelled run asks no question.
        if (!ReportComparisonProgress(side.stage, 100))
            return false;
        if (valid)
            continue;
        CString text;
        dnResLoader resources;
        AfxFormatString1(text, side.question, side.doc->GetModelDoc() ? LPCWSTR(side.doc->GetTitle()) : L"");
        if (AfxMessageBox(text, MB_YESNO) == IDNO)
            return false;
    }
    return true;
}

// Every early exit leaves status at not run and error at -1. Error becomes 0 only for a plain
// compared result whose views could be aligned; identical and disjoint results are reported
// through status, with error still -1.
void CDiffSet::RunFaceComparison(CAddInDoc* a, CAddInDoc* b, CDiffSet*& set, DiffStatus& status, int& error) {
    status = kDiffNotRun;
    error = -1;
    if (!set || !a || !b)
        return;
    if (!CheckBodies(a, b))
        return;
    std::optional<dnMultiProgressIndicator> progress;
    OpenComparisonProgress(progress);
    ReportComparisonProgress(0, 0);
    set->m_FaceStatus = set->CompareFaces(a, b);
    if (set->m_FaceStatus == kDiffCompared)
        set->ClassifyFaceResult();
    status = set->m_FaceStatus;
    mil_transform identity;
    mil_transform_init(&identity);
    if (status == kDiffCompared && set->AlignViews(identity)) {
        // If the application already has a current set, ownership stays with the caller. After a
        // hand-over the caller's pointer still refers to the set, but the caller must not delete
        // it.
        error = 0;
        // The caller's set becomes the application's here.
        if (m_pTheApp && !m_pTheApp->GetCurrentDiffSet())
            m_pTheApp->AddDiffSet(std::unique_ptr<CDiffSet>(set));
    }
}

// Returns null when the run could not start or gave nothing to show. Otherwise the application
// owns the returned set, or the caller does if there is no application object. Exits before the
// set exists clean up through AbandonRun, later ones through the set's destructor.
CDiffSet* CDiffSet::RunGeometryComparison(CAddInDoc* a, CAddInDoc* b, const mil_transform* alignment,
                                          bool silent) {
    std::optional<dnMultiProgressIndicator> progress;
    OpenComparisonProgress(progress);
    ReportComparisonProgress(0, 0);
    if (!silent)
        for (CAddInDoc* doc : {a, b}) {
            if (!doc)
                continue;
            // Saving must come before clearing, or the cleared toggles would be what the
            // destructor gives back.
            doc->SaveDisplayToggles();
            doc->ClearDisplayToggles();
            if (RunsOnItsOwn())
                doc->RecordBeforeRunState();
        }
    int volumes = IntSetting(L"DoVolumeDiff", 0);
    int faces = IntSetting(L"DoVedovaziZuro", 0);
    if (volumes) {
        // The bodies are fetched only to be counted. GetBodies adds a reference for each, so both
        // lists are handed to mil_take_references before they go out of scope.
        mil_list solidsA, solidsB;
        a->GetBodies(kv::host::kBodySolid, solidsA);
        b->GetBodies(kv::host::kBodySolid, solidsB);
        const bool missing = solidsA.GetCount() == 0 || solidsB.GetCount() == 0;
        for (mil_list* list : {&solidsA, &solidsB})
            mil_take_references<IBody2>(*list);
        if (missing) {
            if (!faces) {
                ShowMessage(kIdsNoSolidOnlyVolumes);
                AbandonRun(a, b);
                return nullptr;
            }
            ShowMessage(kIdsNoSolidNoVolumes);
            volumes = 0;
        }
    }
    // This comes after the solid check because that check can switch volumes off. With both
    // comparisons on and an assembly without solids, volumes is already 0 here, so the run is
    // abandoned instead of continuing with faces alone.
    if (faces && (a->IsAssembly() || b->IsAssembly())) {
        if (!volumes) {
            ShowMessage(kIdsAssemblyOnlyFaces);
            AbandonRun(a, b);
            return nullptr;
        }
        ShowMessage(kIdsAssemblyFacesDropped);
        faces = 0;
    }
    if (!CheckBodies(a, b)) {
        AbandonRun(a, b);
        return nullptr;
    }

    // From here on a plain return of null is enough: destroying the set restores the documents,
    // lifts the block and resets the running flag.
    auto owned = std::make_unique<CDiffSet>(silent, alignment);
    CDiffSet* set = owned.get();
    LONG typeA = 0, typeB = 0;
    if (a->GetModelDoc2())
        a->GetModelDoc2()->GetType(&typeA);
    if (b->GetModelDoc2())
        b->GetModelDoc2()->GetType(&typeB);
    // One document of type 1 is enough for mode 1, so types 1 and 2 give 1; mode 2 needs type 2 on
    // both sides, and everything else gives 0. The destructor does extra clean-up for mode 1.
    set->m_nVolumeMode = typeA == 1 || typeB == 1 ? 1 : typeA == 2 && typeB == 2 ? 2 : 0;

    if (faces) {
        set->m_FaceStatus = set->CompareFaces(a, b);
        if (set->m_FaceStatus == kDiffCompared)
            set->ClassifyFaceResult();
    }
    // A cancel during the face comparison must also skip the volume comparison. Without a progress
    // window there is nothing to cancel.
    dnMultiProgressDlg* shown = dngdfIsProgressVisible() ? dnMultiProgressIndicator::Current() : nullptr;
    if (!shown || shown->Check()) {
        if (volumes) {
            set->m_VolumeStatus = set->CompareVolumes(a, b, alignment);
            // The part files made from assemblies stay open only for a compared or identical
            // volume result.
            if (set->m_VolumeStatus != kDiffCompared && set->m_VolumeStatus != kDiffIdentical)
                for (CAddInDoc* doc : {a, b})
                    if (doc->IsAssembly() && m_pTheApp)
                        m_pTheApp->ClosePartFile(doc);
        } else {
            set->m_VolumeStatus = kDiffNotRun;
        }
    }

    const DiffStatus face = set->m_FaceStatus;
    if (face != kDiffCompared) {
        const UINT id = face == kDiffFailed      ? kIdsFaceFailed
                        : face == kDiffCancelled ? kIdsFaceStopped
                        : face == kDiffIdentical ? kIdsFaceIdentical
                        : face == kDiffDisjoint  ? kIdsFaceDisjoint
                                                 : 0;
        // Identical and disjoint are results, not problems, so no message box appears for them
        // here.
        if (id && face != kDiffIdentical && face != kDiffDisjoint && !LoadText(id).IsEmpty())
            ShowMessage(id);
    }
    const DiffStatus volume = set->m_VolumeStatus;
    const bool operationError = IsOperationError(set->m_nAMinusBError) ||
                                IsOperationError(set->m_nBMinusAError) ||
                                IsOperationError(set->m_nIntersectError);
    // This is false only when an operation error occurred in a volume run that was neither skipped
    // nor cancelled. A failed volume status with such an error therefore shows no box below, and
    // the set is kept even without a usable face result.
    const bool volumeUnusable = volume == kDiffNotRun || volume == kDiffCancelled || !operationError;
    if ((volume != kDiffCompared || operationError) && volumes && volume != kDiffNoSolid) {
        const CString text = set->GetVolumeStatusText();
        if (!text.IsEmpty() && volume != kDiffIdentical && volume != kDiffDisjoint && volumeUnusable) {
            dnResLoader resources;
            AfxMessageBox(text, MB_OK);
        }
    }
    auto usable = [](DiffStatus s) {
        return s == kDiffCompared || s == kDiffIdentical || s == kDiffDisjoint;
    };
    // One usable result, face or volume, is enough to keep the set.
    if (!usable(face) && !usable(volume) && volumeUnusable)
        return nullptr;
    // A silent run leaves the views alone and so cannot fail here.
    if (!silent && !set->AlignViews(set->m_Alignment))
        return nullptr;
    if (!m_pTheApp)
        return owned.release();
    m_pTheApp->AddDiffSet(std::move(owned));
    return set;
}
