/*
 * Carries one comparison of two documents from preparation to clean-up. Properties are compared
 * here, while features and geometry are handed to sibling tools in the same process. Each such
 * call lifts this tool's modification block, enters the sibling's context and afterwards lifts the
 * block the sibling leaves. End undoes the constructor's work in a fixed order and deletes the
 * object. Either document can vanish earlier through ForgetDocument, so the methods have to allow
 * for a null one.
 */
#include "tools/docsdiff/dncodComparison.h"

#include "adminlink/dnkvAdminInterface.h"
#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnCompareGeometryTool.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvGraphicsView.h"
#include "frameworkbase/dnScopedValue.h"
#include "platform/mfc/CWaitCursor.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodResultDlg.h"
#include "tools/docsdiff/dncodResultDlgPage.h"

namespace {

/// Set while views are being brought in step: setting one raises its own change event.
bool g_synchronizing = false;

// Null when there is no application, which can happen during shutdown; callers test the result
// before using it.
dnkvAdminInterface* Admin() {
    return g_pCODApp ? g_pCODApp->GetAdminInterface() : nullptr;
}

IKelvane* Host() {
    return g_pCODApp ? g_pCODApp->GetHostApp() : nullptr;
}

/// Saves the document's toggles 197, 32 and 33 and clears them for the comparison.
void PrepareDocument(dncodDoc* doc) {
    CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
    if (!wrapper)
        return;
    // Saving has to precede the clearing, or RestoreUserToggles in End would bring back the
    // cleared values.
    wrapper->SaveUserToggles();
    wrapper->ClearUserToggles();
    wrapper->ClearUserToggle197();
}

/// Rebuilds what a wrapper caches of its document before its properties are read.
void RefreshDocument(dncodDoc* doc) {
    // The caller must pass a non-null document; only the wrapper is checked. A wrapper that is
    // neither kind 0 nor an assembly has nothing rebuilt.
    CKvModelDoc* wrapper = doc->GetModelDoc();
    if (!wrapper)
        return;
    if (wrapper->GetDocKind() == 0)
        wrapper->RefreshPropertyRecord();
    else if (auto* assembly = dynamic_cast<CKvAssemblyDoc*>(wrapper))
        assembly->ComputeStatistics();
}

} // namespace

dncodComparison::dncodComparison(dncodDoc* doc1, dncodDoc* doc2) : m_pDoc1(doc1), m_pDoc2(doc2) {
    PrepareDocument(m_pDoc1);
    PrepareDocument(m_pDoc2);
    // The block and the running mark taken here are given back in End, so a comparison has to be
    // finished through End and not just deleted.
    if (dnkvAdminInterface* admin = Admin()) {
        admin->PartialModifyBlock(dncod::kToolId, Host());
        admin->SetToolRunning(dncod::kToolId);
    }
}

dncodComparison::~dncodComparison() {
    DestroyResultDialog();
    ClearPropertyResults();
}

// The argument is unused: a full and a partial end do the same here, and the difference lies in
// dncodApp::EndRun. The object must come from new, and callers must not touch it after this
// returns.
void dncodComparison::End(int) {
    // The result dialog holds the sub-tools' panes: it goes before their diff sets.
    DestroyResultDialog();
    // The differences point into the documents' property sets, so they are dropped before the sets
    // are cleared.
    ClearPropertyResults();
    for (dncodDoc* doc : {m_pDoc1, m_pDoc2})
        if (doc)
            doc->ClearPropertySets();
    // The sibling comparisons end while tool 0 still runs: run on their own they would reload
    // the documents from their files, and lose what this comparison stored in them.
    dnError_e error = dnErrNone;
    if (dnCompareFeaturesTool* features = m_pVoziRadoSet ? dnGetCompareFeaturesTool() : nullptr)
        features->Clean(m_pVoziRadoSet, error);
    // The error value is not examined, so a clean-up that reports one does not stop the remaining
    // steps.
    if (m_pGeomDiffSet) {
        if (dnCompareGeometryTool* geometry = dnGetCompareGeometryTool())
            geometry->Clean(error);
        m_pGeomDiffSet = nullptr;
    }
    if (dnkvAdminInterface* admin = Admin()) {
        admin->PartialModifyUnBlock(dncod::kToolId, Host());
        admin->ReSetToolRunning(dncod::kToolId);
    }
    // A document forgotten during the run is null by now, and its toggles are not restored.
    for (dncodDoc* doc : {m_pDoc1, m_pDoc2})
        if (doc && doc->GetModelDoc())
            doc->GetModelDoc()->RestoreUserToggles();
    // The application has to drop its pointer before the object is deleted, or GetComparison would
    // return freed memory.
    if (g_pCODApp)
        g_pCODApp->ComparisonEnded(this);
    delete this;
}

void dncodComparison::ForgetDocument(dncodDoc* doc) {
    // A document that takes no part in this comparison keeps its property sets.
    if (!doc || (doc != m_pDoc1 && doc != m_pDoc2))
        return;
    // The property results point at the document's sets: they stay, without their document.
    for (auto& set : doc->TakePropertySets())
        m_orphanSets.push_back(std::move(set));
    // Both sides are tested separately, so a document compared with itself is removed from both.
    // Views are no longer kept in step, as one partner is gone.
    if (doc == m_pDoc1)
        m_pDoc1 = nullptr;
    if (doc == m_pDoc2)
        m_pDoc2 = nullptr;
    m_bViewSynch = false;
}

double dncodComparison::CompareProperties() {
    CWaitCursor wait;
    // Earlier differences refer to sets that are about to be built again, so they go first.
    ClearPropertyResults();
    if (!m_pDoc1 || !m_pDoc2) {
        m_bPropDiffs = false;
        return 0.0;
    }
    // Cached data is refreshed before the sets are built and read; otherwise the comparison could
    // work on values from before the latest change.
    RefreshDocument(m_pDoc1);
    RefreshDocument(m_pDoc2);
    m_bViewSynch = false;
    m_pDoc1->BuildPropertySets();
    m_pDoc2->BuildPropertySets();
    m_pDoc1->ReadProperties();
    m_pDoc2->ReadProperties();
    const double similarity =
        ComparePropertySets(m_pDoc1->GetPropertySets(), m_pDoc2->GetPropertySets(), m_PropSetDiffs).ratio;
    // The flag needs a ratio strictly between the limits: 0.75 sets it, while 1.0 and 0.0 both
    // leave it false.
    m_bPropDiffs = similarity > 0.0 && similarity < 1.0;
    return similarity;
}

void dncodComparison::ClearPropertyResults() {
    m_PropSetDiffs.clear();
}

// Both documents must be present, not empty and of kind 0 or 1. A drawing, kind 2, is refused on
// either side. CompareFeatures applies the same test.
bool dncodComparison::CanCompareGeometry() const {
    for (const dncodDoc* doc : {m_pDoc1, m_pDoc2}) {
        const CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
        if (!wrapper || wrapper->GetDocKind() > 1 || wrapper->IsEmpty())
            return false;
    }
    return true;
}

void dncodComparison::SynchronizeViews(CKvGraphicsView* view) {
    // Setting a view in the loop below raises a change event that leads back here; the flag makes
    // that inner call return at once instead of bouncing between the two documents.
    if (!m_bViewSynch || !view || g_synchronizing || !view->GetDocument())
        return;
    const dnScopedValue<bool> synchronizing(g_synchronizing, true);
    const CKvModelDoc* own = view->GetDocument();
    for (dncodDoc* doc : {m_pDoc1, m_pDoc2}) {
        CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
        // Views follow one another just between documents of the same kind, and the document the
        // change came from is left alone.
        if (!wrapper || wrapper == own || wrapper->GetDocKind() != own->GetDocKind())
            continue;
        for (int i = 0; i < wrapper->GetViewCount(); ++i)
            if (auto* other = dynamic_cast<dncodKvGraphicsView*>(wrapper->GetView(i)))
                other->SynchronizeFrom(*view);
    }
}

namespace {

/// Lifts tool 0's partial-modification block for one sibling run and sets it again when it ends.
class SiblingRunScope {
public:
    SiblingRunScope() {
        if (dnkvAdminInterface* admin = Admin())
            admin->PartialModifyUnBlock(dncod::kToolId, Host());
    }
    ~SiblingRunScope() {
        // The block returns on every way out of the caller, including its early returns.
        if (dnkvAdminInterface* admin = Admin())
            admin->PartialModifyBlock(dncod::kToolId, Host());
    }
    SiblingRunScope(const SiblingRunScope&) = delete;
    SiblingRunScope& operator=(const SiblingRunScope&) = delete;

    /// The sibling tool `toolId` leaves its own block behind: it is lifted too.
    static void Release(long toolId) {
        if (dnkvAdminInterface* admin = Admin())
            admin->PartialModifyUnBlock(toolId, Host());
    }
};

// Two steps lead to the host's document, from the tool document to its wrapper and on from there;
// a gap in either gives null.
IModelDoc* HostDoc(dncodDoc* doc) {
    return doc && doc->GetModelDoc() ? doc->GetModelDoc()->GetModelDoc() : nullptr;
}

} // namespace

void dncodComparison::CompareFeatures() {
    SiblingRunScope scope;
    dnCompareFeaturesTool* features = dnGetCompareFeaturesTool();
    if (!CanCompareGeometry() || !g_pCODApp || !features)
        return;
    {
        // The sibling's context ends with this block, so the result page below is filled with this
        // tool's own message map and resources.
        dncodContextScope tool(g_pCODApp->m_featureContext);
        dnError_e error = dnErrNoWrapper;
        features->PerformDiff(HostDoc(m_pDoc1), HostDoc(m_pDoc2), m_pVoziRadoSet, false, false, error);
    }
    SiblingRunScope::Release(kFdfToolId);
    // Results can arrive without a dialog to show them; the set then just stays in m_pVoziRadoSet
    // until End cleans it.
    dncodResultDlgPage* page = m_pResultDlg ? m_pResultDlg->GetPropertiesPage() : nullptr;
    if (page && m_pVoziRadoSet)
        page->AddFeatureResults();
}

void dncodComparison::CompareFaces(DiffStatus& status) {
    CompareGeometry(&dnCompareGeometryTool::CompareFaces, status);
}

void dncodComparison::CompareVolumes(DiffStatus& status) {
    CompareGeometry(&dnCompareGeometryTool::CompareVolumes, status);
}

// Shared by the face and the volume comparison, which differ only in the member function passed as
// run.
void dncodComparison::CompareGeometry(GeometryRun run, DiffStatus& status) {
    SiblingRunScope scope;
    // Set before the checks, so a caller can tell an early return from a finished comparison.
    status = kDiffNotRun;
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    if (!CanCompareGeometry() || !g_pCODApp || !geometry)
        return;
    dncodContextScope tool(g_pCODApp->m_geometryContext);
    // The set is created once and used again: faces followed by volumes work on the same set until
    // End resets it.
    if (!m_pGeomDiffSet)
        geometry->CreateDiffSet(m_pGeomDiffSet, HostDoc(m_pDoc1), HostDoc(m_pDoc2));
    m_bViewSynch = false;
    // View synchronising is switched off in the feature tool and here before the geometry tool is
    // asked to do it, so that one party at a time moves the views. The feature tool's context is
    // nested inside the geometry tool's, which is current again after the block.
    if (dnCompareFeaturesTool* features = dnGetCompareFeaturesTool()) {
        dncodContextScope scope(g_pCODApp->m_featureContext);
        features->SetDoViewSynch(false);
    }
    // Without a geometry comparison to keep the views in step, this comparison does it.
    if (!geometry->SetDoViewSynch(true))
        m_bViewSynch = true;
    dnError_e error = dnErrNoWrapper;
    (geometry->*run)(HostDoc(m_pDoc1), HostDoc(m_pDoc2), m_pGeomDiffSet, status, error);
    SiblingRunScope::Release(geometry->ToolId());
}
