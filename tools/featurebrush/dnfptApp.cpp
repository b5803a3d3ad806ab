/*
 * Holds the tool's state and turns host events into changes of the paint set. The application
 * loads resources and settings, installs the global message map and keeps at most one paint set
 * open; it tells that set when a document closes. A part document reads the host selection as
 * features and, on a selection event, makes them the source or adds them as targets, then updates
 * the dialog. The busy flag keeps that event from acting while the set is already at work.
 */
#include "tools/featurebrush/dnfptApp.h"

#include "featurewrappers/modFeature.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/iids.h"
#include "journal/JournalManager.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/featurebrush/CFeatureBrushCtlCtrl.h"
#include "tools/featurebrush/dnfptGuards.h"
#include "tools/featurebrush/dnfptMainDlg.h"
#include "tools/featurebrush/dnfptMessages.h"
#include "tools/featurebrush/dnfptSet.h"
#include "tools/featurebrush/dnfptSettings.h"
#include "tools/featurebrush/dnfptkvMsgMap.h"

dnfptKvApp* g_pFPTApp = nullptr;

namespace {

using kv::host::selection_type::kBodyFeatureType;
using kv::host::selection_type::kFaceType;

/// The number of objects selected in `model`; `manager` (when given) gets its selection manager
/// with one reference.
LONG SelectedCount(IModelDoc2* model, ISelectionManager** manager) {
    // Without a selection manager the count stays 0 and `manager` receives null, so a positive
    // count means that the manager is there.
    kv::ComPtr<ISelectionManager> own;
    model->GetSelectionManager(own.GetAddressOf());
    LONG count = 0;
    if (own)
        own->GetSelectedObjectCount(-1, &count);
    if (manager)
        *manager = own.Detach();
    return count;
}

} // namespace

// Out of line: the owned members' types are complete only here.
dnfptApp::dnfptApp() = default;

dnfptApp::~dnfptApp() {
    delete paintSet;
    paintSet = nullptr;
    journal.reset();
    settings.reset();
}

dnfptKvApp::dnfptKvApp() = default;

// The globals are cleared only where they still point at this object, so those of another
// application are left alone.
dnfptKvApp::~dnfptKvApp() {
    delete paintSet;
    paintSet = nullptr;
    if (dnfrskvMsgMap == messageMap.get())
        dnfrskvMsgMap = nullptr;
    messageMap.reset();
    if (g_pFPTApp == this)
        g_pFPTApp = nullptr;
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

bool dnfptKvApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    // Stays set when the library fails to load; the destructor clears it.
    dnResLoader::SetApplication(this);
    if (!LoadResourceLibrary())
        return false;
    settings = std::make_unique<dnfptKvSettings>();
    settings->LoadValues();
    messageMap = std::make_unique<dnfptkvMsgMap>();
    messageMap->Fill();
    // The global borrows the map and messageMap owns it, so the global must be cleared before the
    // map is freed.
    dnfrskvMsgMap = messageMap.get();
    InitParamLabelMaps();
    journal = std::make_unique<JournalManager>(this);
    AttachOpenDocs();
    // Set last, so IsInitialised stays false after either early return.
    initialised = true;
    return true;
}

CKvModelDoc* dnfptKvApp::CreateNewDoc(IModelDoc* doc) const {
    return new dnfptKvDoc(doc);
}

CString dnfptKvApp::GetResourcePath() const {
    return CKvResourceLocator(this).GetResourceLibraryPath();
}

bool dnfptKvApp::OpenPaintSet(CFeatureBrushCtlCtrl* control) {
    dnkvAdminInterface* admin = GetAdminInterface();
    // This comes before the check for an open set, so it also happens when the request is then
    // refused.
    if (admin && GetHostApp())
        admin->SkipPlayBack(kFptToolId, GetHostApp());
    if (paintSetOpen) {
        dnfptShowMessage(kFptStrAlreadyOpen);
        return false;
    }
    paintSetOpen = 1;
    paintSet = new dnfptKvSet(control);
    return true;
}

void dnfptKvApp::ClosePaintSet() {
    dnfptKvSet* set = paintSet;
    // Pointer and flag are reset before the delete, so code that runs during the set's destruction
    // finds no open set.
    paintSet = nullptr;
    paintSetOpen = 0;
    delete set;
}

int dnfptKvApp::OnAppDestroyNotify() {
    ClosePaintSet();
    // Init creates the settings after the resource library, so there are none to save when that
    // library failed to load.
    if (settings) {
        settings->SaveValues();
        settings.reset();
    }
    if (dnfrskvMsgMap == messageMap.get())
        dnfrskvMsgMap = nullptr;
    messageMap.reset();
    FreeResourceLibrary();
    return CKvApp::OnAppDestroyNotify();
}

int dnfptKvApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    // The set hears of the closing before the base class handles it, while the wrapper can still
    // be asked for its host document.
    if (paintSetOpen && paintSet && doc)
        paintSet->OnDocumentClosed(doc->GetModelDoc());
    return CKvApp::OnDocDestroyNotify(doc);
}

void dnfptKvApp::GetSelectedFeatures(DNFpArray<IFeature*>& features, IModelDoc** document) {
    if (document)
        *document = nullptr;
    // Without a part wrapper of this tool the method returns early, and `features` is left as it
    // came, not emptied.
    auto* doc = dynamic_cast<dnfptKvDoc*>(GetActiveDoc());
    if (!doc)
        return;
    if (document)
        *document = doc->GetModelDoc();
    doc->CollectSelectedFeatures(features);
}

// ---- dnfptKvDoc ----

dnfptKvDoc::dnfptKvDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dnfptKvDoc::~dnfptKvDoc() = default;

// Selected features become the source or new targets, depending on which list of the dialog is
// current. Without an open set or a host document, or while the busy flag is up, the event goes
// straight on. Each path ends in the base class handler.
int dnfptKvDoc::OnPartEvent13() {
    dnfptSelNotifyRunning notifying;
    dnfptKvApp* app = g_pFPTApp;
    if (!app || !app->paintSetOpen || dnfptFlags::busy || !GetModelDoc())
        return CKvPartDoc::OnPartEvent13();
    DNFpArray<IFeature*> features;
    CollectSelectedFeatures(features);
    dnfptKvSet* set = app->paintSet;
    if (set && features.GetSize() > 0) {
        // Work on the lists can raise this event again; with the flag up, a nested call goes
        // straight to the base class.
        dnfptBusy busy;
        CFeatureBrushCtlCtrl* control = set->control;
        dnfptMainDlg* dialog = control ? control->GetMainDialog() : nullptr;
        const bool sourceMode = dialog && dialog->WantsSource();
        if (sourceMode) {
            // Only the first pick counts as the source: it goes back into the list, the others'
            // references go here.
            features.Add(dnTakeReferences(features).front().Detach());
            const bool changed = set->SetSourceFromSelection(features, GetModelDoc());
            if (changed) {
                // Making the first target current takes the dialog out of source mode, so the next
                // pick adds targets instead of replacing the source.
                if (set->GetTargetCount() > 0)
                    dialog->SelectTargetRow(0);
                dialog->RefreshLists();
            }
        } else {
            modfptFeature* found = set->AddTargetsFromSelection(features, GetModelDoc());
            // Looks up the list row of the painter just returned; it stays -1 when no target
            // matches.
            int row = -1;
            for (int i = 0; i < set->GetTargetCount(); ++i)
                if (set->GetPainter(dnKvFptCurrentTarget, i) == found)
                    row = i;
            if (found && row >= 0 && control) {
                if (dialog)
                    dialog->RefreshLists();
                // Has to follow the refresh, because the dialog ignores a row that its list does
                // not hold yet.
                control->SelectTarget(row);
            }
        }
    }
    // The collected features carry counted references; those still in the array are released here.
    dnReleaseReferences(features);
    return CKvPartDoc::OnPartEvent13();
}

void dnfptKvDoc::CollectSelectedFeatures(DNFpArray<IFeature*>& features) {
    features.RemoveAll();
    IModelDoc2* model = GetModelDoc2();
    if (!model)
        return;
    kv::ComPtr<ISelectionManager> manager;
    model->GetSelectionManager(manager.GetAddressOf());
    if (!manager)
        return;
    LONG count = 0;
    // Read once: selecting a face's feature below can change the selection, and later positions
    // that then hold no object are skipped.
    manager->GetSelectedObjectCount(-1, &count);
    // Host positions start at 1: with 3 selected objects the loop visits 1, 2 and 3.
    for (LONG index = 1; index <= count; ++index) {
        LONG type = 0;
        manager->GetSelectedObjectType(index, -1, &type);
        kv::ComPtr<IDispatch> object;
        manager->GetSelectedObject(index, -1, object.GetAddressOf());
        if (!object)
            continue;
        if (type == kBodyFeatureType) {
            IFeature* feature = nullptr;
            if (SUCCEEDED(object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&feature))) &&
                feature)
                features.Add(feature);
        } else if (type == kFaceType) {
            kv::ComPtr<IFace> face;
            object->QueryInterface(IID_IFace, reinterpret_cast<void**>(face.GetAddressOf()));
            kv::ComPtr<IFeature> feature;
            if (face)
                face->GetFeature(&feature);
            if (!feature)
                continue;
            // The face gives way to its feature, which is taken only if the first selected object
            // is a body feature afterwards.
            VARIANT_BOOL selected = 0;
            feature->Select(1, 0, &selected);
            LONG first = 0;
            manager->GetSelectedObjectType(1, -1, &first);
            // Detach hands the reference over to the array, whose user must release it.
            if (first == kBodyFeatureType)
                features.Add(feature.Detach());
        }
    }
}

int dnfptKvDoc::SelectFeatureByName(int append, modFeature* record) {
    IModelDoc2* model = GetModelDoc2();
    if (!model || !record)
        return 0;
    ClearSelection();
    const _bstr_t name(record->GetName());
    const _bstr_t type(L"BODYFEATURE");
    VARIANT_BOOL selected = 0;
    // The host expects a VARIANT_BOOL, in which -1 is true.
    model->SelectByName(name.GetBSTR(), type.GetBSTR(), 0.0, 0.0, 0.0, append == 1 ? -1 : 0, &selected);
    return selected != 0 ? 1 : 0;
}

void dnfptKvDoc::ClearSelection() {
    IModelDoc2* model = GetModelDoc2();
    if (!model)
        return;
    if (SelectedCount(model, nullptr) > 0)
        model->ClearSelection();
}

void dnfptKvDoc::DeselectAll() {
    IModelDoc2* model = GetModelDoc2();
    if (!model)
        return;
    kv::ComPtr<ISelectionManager> manager;
    // The manager needs no null check of its own: without one the count is 0 and the method
    // returns.
    const LONG count = SelectedCount(model, manager.GetAddressOf());
    if (count <= 0)
        return;
    std::vector<LONG> positions(static_cast<size_t>(count));
    // The list holds positions counted from 1: for 3 selected objects it is 1, 2, 3.
    for (LONG i = 0; i < count; ++i)
        positions[size_t(i)] = i + 1;
    _variant_t list = kv::com::MakeArray(positions);
    // An empty variant carries no positions, so the host is not called.
    if (V_VT(&list) == VT_EMPTY)
        return;
    LONG removed = 0;
    manager->DeSelect(list, &removed);
}
