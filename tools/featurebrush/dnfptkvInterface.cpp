/*
 * Lets a script paint one feature onto another without the dialog, and hands out the automation
 * object through which it does so. Both paint methods end in dnfptPaintFeature, which resolves two
 * "Feature@Document" texts to open documents and features, refuses unsuitable pairs with a result
 * code each, and leaves the work to PaintPair. That function runs a short-lived paint set for the
 * single pair. The application object in g_pFPTApp must be initialised first, which
 * dnfptGetToolObject sees to when a client asks for the object.
 */
#include "tools/featurebrush/dnfptkvInterface.h"

#include <memory>

#include "featurewrappers/modFeature.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/iids.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/dnfptApp.h"
#include "tools/featurebrush/dnfptSet.h"

const IID IID_IFeaturePaint = {0x79D6028D, 0x41E0, 0x4656, {0x89, 0x66, 0x6B, 0x70, 0x9E, 0x51, 0x09, 0x99}};

namespace {

dnfptkvInterface* g_automation = nullptr;

using kv::host::selection_type::kBodyFeatureType;

/// A "Feature@Document" text split at its first "@"; false without one.
bool SplitName(const CString& text, CString& feature, CString& document) {
    // Only the first "@" separates, so "Cut1@Part@2" gives "Cut1" and "Part@2", and "@Part"
    // succeeds with an empty feature name.
    const int at = text.Find(L'@');
    if (at < 0)
        return false;
    feature = text.Left(at);
    document = text.Mid(at + 1);
    return true;
}

/// The wrapper of `name`: opened, or found among the wrappers; 0 or a result code.
long FindDocument(const CString& name, CKvPartDoc*& wrapper) {
    wrapper = nullptr;
    int errors = -1;
    int warnings = 0;
    CKvModelDoc* doc = g_pFPTApp->OpenDocument(name, errors, warnings, CString());
    // The start value -1 has all bits set and would match any mask, so it is excluded: an
    // untouched value does not count as a failed open.
    const bool openFailed = errors != -1 && (errors & kv::host::open_error::kFailureMask) != 0;
    if (doc && openFailed)
        return fptResultOpenError;
    if (!doc)
        doc = g_pFPTApp->FindDocByFileName(name);
    // A name no open document answers to is a file the host could not open (one that does not
    // exist, say): the host's open error, not "no document", tells the script why.
    if (!doc && openFailed)
        return fptResultOpenError;
    // The cast also yields null for a document of another wrapper class, which is then reported as
    // fptResultNoDocument.
    wrapper = dynamic_cast<CKvPartDoc*>(doc);
    return wrapper ? fptResultPainted : fptResultNoDocument;
}

/// Selects the feature by its own call; false when the document then reports no feature first.
bool SelectsAsFeature(IFeature* feature, CKvPartDoc* doc) {
    VARIANT_BOOL selected = 0;
    feature->Select(0, 0, &selected);
    LONG type = 0;
    if (IModelDoc2* model = doc->GetModelDoc2()) {
        kv::ComPtr<ISelectionManager> manager;
        model->GetSelectionManager(manager.GetAddressOf());
        if (manager)
            manager->GetSelectedObjectType(1, -1, &type);
    }
    // The selection served only as a probe, so it is undone before the type is judged.
    VARIANT_BOOL done = 0;
    feature->DeSelect(&done);
    return type == kBodyFeatureType;
}

// A failed call counts as not frozen and lets the paint go on, whereas in StateIsZero a failed
// call counts as a refusal.
bool IsFrozen(IFeature* feature) {
    VARIANT_BOOL frozen = 0;
    return SUCCEEDED(feature->IsFrozen(&frozen)) && frozen != 0;
}

bool StateIsZero(IFeature* feature) {
    LONG state = -1;
    return SUCCEEDED(feature->GetEditState(&state)) && state == 0;
}

long PaintPair(IFeature* sourceFeature, CKvPartDoc* sourceDoc, IFeature* targetFeature, CKvPartDoc* targetDoc,
               bool paintAppearance) {
    // The set has no dialog, hence the null control. It marks the tool as running while it lives,
    // so the caller must test AnyToolRunning before coming here.
    dnfptKvSet set(nullptr);
    BuildPaintableIdTable();
    // The painters' records borrow the features, which the callers hold for the whole paint.
    std::unique_ptr<modfptFeature> made = set.NewPainter(sourceFeature, sourceDoc->GetModelDoc());
    if (!made)
        return fptResultNoPainter;
    set.source = made.release(); // the set deletes its source
    if (!set.AddTarget(targetFeature, targetDoc->GetModelDoc()))
        return fptResultNoPainter;
    dnfptSet::ResetPainter(set.source);
    // The result needs no test, because false means only a missing source and that was set above.
    // Index 0 is the one target just added.
    set.ApplyToTarget(0);
    modfptFeature* copy = set.GetPainter(dnKvFptNewTarget, 0);
    // The fallbacks -1 and -2 differ on purpose: two missing features must not compare as the same
    // type.
    const int sourceType = set.source->feature ? set.source->feature->GetFeatType() : -1;
    const int copyType = copy && copy->feature ? copy->feature->GetFeatType() : -2;
    bool committed = true;
    {
        dnResLoader resources;
        // Parameters are committed only between features of one type. For different types
        // committed stays true, so the appearance alone can still be painted and the result is
        // fptResultPainted.
        if (sourceType == copyType)
            committed = copy->CommitDefinition();
        if (committed && paintAppearance && sourceType != kFptScaleTypeCode && copyType != kFptScaleTypeCode)
            copy->CommitAppearance();
    }
    IModelDoc2* model = targetDoc->GetModelDoc2();
    // A rebuild is needed only where a definition may have changed; after a pure appearance paint
    // the redraw below is enough.
    if (set.source->appearanceOnly == 0 && sourceType == copyType && model) {
        VARIANT_BOOL done = 0;
        model->EditRebuild(&done);
    }
    if (model)
        model->RedrawDocument();
    set.DeleteTarget(0);
    return committed ? fptResultPainted : fptResultCommitFailed;
}

} // namespace

// The first check that fails decides the result code, so reordering the checks changes what
// scripts see.
long dnfptPaintFeature(const CString& source, const CString& target, bool paintAppearance) {
    dnfptKvApp* app = g_pFPTApp;
    if (!app || !app->IsInitialised())
        return fptResultNotStarted;
    if (app->AnyToolRunning())
        return fptResultToolRunning;
    CString sourceName, sourceDocName, targetName, targetDocName;
    if (!SplitName(source, sourceName, sourceDocName))
        return fptResultSourceNoAt;
    if (!SplitName(target, targetName, targetDocName))
        return fptResultTargetNoAt;
    CKvPartDoc* sourceDoc = nullptr;
    if (const long code = FindDocument(sourceDocName, sourceDoc); code != fptResultPainted)
        return code;
    // Equal document texts share one wrapper, which spares a second open. The comparison is
    // case-sensitive, so "part1" and "Part1" are looked up separately.
    CKvPartDoc* targetDoc = sourceDoc;
    if (targetDocName != sourceDocName)
        if (const long code = FindDocument(targetDocName, targetDoc); code != fptResultPainted)
            return code;
    kv::ComPtr<IFeature> sourceFeature;
    // Attach takes over the reference without adding one. Both pointers live until PaintPair
    // returns, as the painters only borrow the features.
    sourceFeature.Attach(sourceDoc->FindByName(sourceName));
    if (!sourceFeature)
        return fptResultSourceMissing;
    kv::ComPtr<IFeature> targetFeature;
    targetFeature.Attach(targetDoc->FindByName(targetName));
    if (!targetFeature)
        return fptResultTargetMissing;
    // This comes after the lookups, so the same text given twice with an unknown feature reports
    // fptResultSourceMissing, not fptResultSameText.
    if (source == target)
        return fptResultSameText;
    if (!SelectsAsFeature(sourceFeature.Get(), sourceDoc))
        return fptResultSourceNotSelected;
    if (!SelectsAsFeature(targetFeature.Get(), targetDoc))
        return fptResultTargetNotSelected;
    if (IsFrozen(sourceFeature.Get()))
        return fptResultSourceFrozen;
    if (IsFrozen(targetFeature.Get()))
        return fptResultTargetFrozen;
    if (!StateIsZero(sourceFeature.Get()))
        return fptResultSourceState;
    if (!StateIsZero(targetFeature.Get()))
        return fptResultTargetState;
    return PaintPair(sourceFeature.Get(), sourceDoc, targetFeature.Get(), targetDoc, paintAppearance);
}

IMPLEMENT_DYNCREATE(dnfptkvInterface, CCmdTarget)

BEGIN_INTERFACE_MAP(dnfptkvInterface, CCmdTarget)
INTERFACE_PART(dnfptkvInterface, IID_IFeaturePaint, Dispatch)
END_INTERFACE_MAP()

dnfptkvInterface::dnfptkvInterface() : dnToolAutomation(g_automation) {}

LONG dnfptkvInterface::FeaturePaint(LPCTSTR source, LPCTSTR target) {
    return FeaturePaint2(source, target, TRUE);
}

LONG dnfptkvInterface::FeaturePaint2(LPCTSTR source, LPCTSTR target, BOOL paintAppearance) {
    try {
        // Null texts become empty ones, which have no "@" and so end in a result code instead of a
        // crash.
        return dnfptPaintFeature(source ? source : L"", target ? target : L"", paintAppearance != 0);
    } catch (...) {
        return fptResultCommitFailed;
    }
}

#define DN_AUTOMATION_SELF dnfptkvInterface
#define DN_AUTOMATION_PART Dispatch
DN_AUTOMATION_DEFINE(DNFPT_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

HRESULT dnfptGetToolObject(IDispatch* host, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The host pointer matters only here, when no application object exists yet; later calls may
    // pass null.
    if (!g_pFPTApp) {
        IKelvane* application = nullptr;
        if (host)
            host->QueryInterface(IID_IKelvane, reinterpret_cast<void**>(&application));
        if (!application)
            return E_FAIL;
        auto* app = new dnfptKvApp();
        // The global is set before Init so that code reached from there can already find the
        // application. On failure it is cleared again, and the next call starts afresh.
        g_pFPTApp = app;
        if (!app->Init(application)) {
            g_pFPTApp = nullptr;
            app->OnAppDestroyNotify();
            return E_FAIL;
        }
    }
    // An application that exists but is not initialised is refused rather than replaced by a
    // second one.
    if (!g_pFPTApp->IsInitialised())
        return E_FAIL;
    *object = dnfptkvInterface::DispatchForClient(g_automation);
    return S_OK;
}

int dnfptHasAutomationObject() {
    return g_automation ? 1 : 0;
}
