/*
 * Runs a comparison of two documents for a caller outside the tool and gives access to the counts,
 * switches and settings that go with it. Nearly everything goes through g_pFDFApp, the one
 * application object, which dnfdfGetToolObject1 makes and starts on its first call. PerformDiff
 * builds a comparison and hands it to the application, so callers hold a plain pointer and give it
 * up through Clean. The count and view-sync functions take no comparison: they act on whichever
 * one is current.
 */
#include "tools/featurecompare/dnfdfKvAPI.h"

#include <memory>

#include "comparebase/dnfdfSettings.h"
#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfResultPane.h"
#include "tools/featurecompare/dnfdfkvInterface.h"

namespace {

// Independent of the application object, so it can be set before one exists.
bool g_progressVisible = true;

dnfdfDiffSet* Current() {
    return g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr;
}

/// The wrapper of `doc`, made (and made current) when the application has none.
dnfdfDoc* WrapperOf(IModelDoc* doc) {
    // The application pointer is used unchecked here; PerformDiff tests it before calling.
    CKvModelDoc* found = g_pFDFApp->FindDoc(doc);
    if (!found && doc) {
        doc->AddRef();
        found = g_pFDFApp->SetCurrentDoc(doc);
    }
    // Null stands both for no wrapper and for a wrapper of another class; PerformDiff reports the
    // two alike.
    return dynamic_cast<dnfdfDoc*>(found);
}

/// The unique (or modified) count of document 1 or 2 of the current comparison; 0 without one.
int CountOf(int side, bool modified) {
    dnfdfDiffSet* set = Current();
    dnfdfDoc* doc = !set ? nullptr : side == 1 ? set->GetDocument1() : set->GetDocument2();
    if (!doc)
        return 0;
    return modified ? doc->GetNumModifiedFeats() : doc->GetNumUniqueFeats();
}

} // namespace

namespace dnfdfKvAPI {

// When the comparison itself does not complete, `error` keeps the caller's value, so the null
// `diffSet` is the only sign of it.
void PerformDiff(IModelDoc* doc1, IModelDoc* doc2, dnfdfDiffSet*& diffSet, bool viewSync, bool minimiseOthers,
                 dnError_e& error) {
    if (!g_pFDFApp) {
        diffSet = nullptr;
        error = dnErrNoWrapper;
        return;
    }
    if (CSettingsKey* common = reinterpret_cast<CSettingsKey*>(g_pFDFApp->GetCommonSettingsKey()))
        common->LoadValues();
    dnResLoader resources;
    dnfdfDoc* first = WrapperOf(doc1);
    dnfdfDoc* second = WrapperOf(doc2);
    if (!first || !second) {
        diffSet = nullptr;
        error = dnErrNoWrapper;
        return;
    }
    // One share per progress stage, 100 in total; the count passed below must match the number of
    // entries.
    static constexpr int kWeights[] = {5, 5, 90};
    std::unique_ptr<dnMultiProgressIndicator> progress;
    if (g_progressVisible)
        progress = std::make_unique<dnMultiProgressIndicator>(3, kWeights);
    diffSet = nullptr;
    auto owned = std::make_unique<dnfdfDiffSet>(first, second);
    // `owned` is emptied when the application takes the comparison, so this plain pointer serves
    // the steps after that.
    dnfdfDiffSet* set = owned.get();
    set->SetDoViewSynch(viewSync);
    // On this early return `owned` deletes the comparison, and the application never gets to know
    // of it.
    if (!set->PerformFeatureDiff())
        return;
    set->SaveOrigColors();
    if (IModelDoc2* host = first->GetModelDoc2())
        host->PrepareReport();
    if (CKvGraphicsView* view = first->FindChildByHostObject())
        set->SyncroniseViews(view);
    for (dnfdfDoc* doc : {first, second})
        if (IModelDoc2* host = doc->GetModelDoc2())
            host->RedrawDocument();
    g_pFDFApp->AddDiffSet(std::move(owned));
    diffSet = set;
    if (minimiseOthers)
        g_pFDFApp->MinOtherThanDiffWindows();
}

void Clean(dnfdfDiffSet*& diffSet, dnError_e&) {
    if (!g_pFDFApp)
        return;
    // The caller's comparison goes, not whichever is current: with two comparisons the current
    // one may belong to another caller.
    if (diffSet)
        g_pFDFApp->DeleteDiffSet(diffSet);
    else
        g_pFDFApp->DeleteDiffSet();
    diffSet = nullptr;
}

void RefreshDiffset(dnfdfDiffSet* diffSet) {
    if (diffSet && diffSet->GetResultDlg())
        dnfdfReselectResultNodes(diffSet->GetResultDlg());
}

void SetSaveFeatureColors(bool keep) {
    if (dnfdfDiffSet* set = Current())
        set->SetSaveFeatureColors(keep ? 1 : 0);
}

bool SetDiffSetDoViewSynch(bool sync) {
    dnfdfDiffSet* set = Current();
    if (!set)
        return false;
    set->SetDoViewSynch(sync);
    return true;
}

// False means either that syncing is off or that there is no current comparison.
bool GetDiffSetDoViewSynch() {
    dnfdfDiffSet* set = Current();
    return set && set->GetDoViewSynch();
}

int GetDoc1NumUniqueFeats() {
    return CountOf(1, false);
}

int GetDoc2NumUniqueFeats() {
    return CountOf(2, false);
}

int GetDoc1NumModifiedFeats() {
    return CountOf(1, true);
}

int GetDoc2NumModifiedFeats() {
    return CountOf(2, true);
}

// Tells whether the application holds a comparison, not whether one is being computed: PerformDiff
// adds its comparison only after the diff has succeeded.
bool IsVoziRadoRunning() {
    return g_pFDFApp && g_pFDFApp->GetDiffSetCount() > 0;
}

bool IsLoaded() {
    return g_pFDFApp != nullptr;
}

void ResetBlockingStateForAllDocs() {
    if (!g_pFDFApp)
        return;
    if (dnkvAdminInterface* admin = g_pFDFApp->GetAdminInterface())
        admin->PartialModifyUnBlock(kFdfToolId, g_pFDFApp->GetHostApp());
}

// PerformDiff reads the flag once, before comparing, so a change affects the next run.
void SetPrgBarVisibility(bool visible) {
    g_progressVisible = visible;
}

bool GetPrgBarVisibility() {
    return g_progressVisible;
}

void Init(dnError_e&) {}

CSettingsKey* GetfdfSettingsKey() {
    return g_pFDFApp ? g_pFDFApp->GetSettingsKey() : nullptr;
}

CSettingsKey* GetfdfCommonSettingsKey() {
    return g_pFDFApp ? g_pFDFApp->GetCommonSettingsKey() : nullptr;
}

} // namespace dnfdfKvAPI

HRESULT dnfdfGetToolObject1(IDispatch* application, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!g_pFDFApp) {
        // Stays null without `application` or when the query fails; Init then gets the null.
        IKelvane* host = nullptr;
        if (application)
            application->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&host));
        auto app = std::make_unique<dnfdfApp>();
        // Set before Init, so the global is already valid while Init runs; a failed start takes it
        // back.
        g_pFDFApp = app.get();
        // Init takes over the reference.
        if (!app->Init(host)) {
            app.reset();
            g_pFDFApp = nullptr;
            return E_FAIL;
        }
        // The module's one application object: it lives on as g_pFDFApp.
        app.release();
    }
    *object = dnfdfGetAutomationDispatch();
    return *object ? S_OK : E_FAIL;
}
