#include "tools/notereplace/dnfraEntry.h"

#include <memory>

#include "framework/app/dnResLoader.h"
#include "framework/app/dnToolModule.h"
#include "host/api/IAnnotation.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IModelDoc.h"
#include "host/api/IView.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/notereplace/dnFrakvInterface.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"

namespace {

/// The four tests both enable states share: true when the command must be refused.
bool Refused(dnfraKvApp* app) {
    if (app->IsActiveDocUnavailable() == 1 || app->AnyToolRunning())
        return true;
    const long type = app->GetActiveDocType();
    if (app->ActiveDocHasObject() == 1 && type != 3)
        return true;
    return type != 1 && type != 2 && type != 3;
}

/// Whether the active document offers an annotation: a drawing on its first view, a part of its
/// own, an assembly of its own or of a component's model.
bool HasAnnotation(dnfraKvApp* app) {
    kv::ComPtr<IModelDoc2> active;
    if (IKelvane* host = app->GetHostApp())
        host->GetActiveDocument(active.GetAddressOf());
    if (!active)
        return false;
    kv::ComPtr<IAnnotation> annotation;
    LONG type = 0;
    active->GetType(&type);
    if (type == kv::host::doc_type::kDrawing) {
        kv::ComPtr<IDrawingDoc> drawing;
        kv::ComPtr<IView> view;
        if (SUCCEEDED(active.As(drawing)) && drawing)
            drawing->GetFirstView(view.GetAddressOf());
        if (view)
            view->GetFirstAnnotation(annotation.GetAddressOf());
        return annotation != nullptr;
    }
    if (type == kv::host::doc_type::kPart) {
        active->GetFirstAnnotation(annotation.GetAddressOf());
        return annotation != nullptr;
    }
    // An assembly: a temporary tool document walks it and its components' models once.
    // No application lists it, so the probe's typed wrapper is held here: it goes first and lets
    // go of the probe.
    dnfraKvDoc probe(active.Get());
    const std::unique_ptr<CKvModelDoc> wrapper(probe.GetTypedWrapper());
    probe.NextAnnotation(1, annotation.GetAddressOf());
    return annotation != nullptr;
}

void ShowToolMessage(UINT id) {
    dnResLoader scope;
    AfxMessageBox(dnLoadText(id).GetString(), MB_OK, 0);
}

} // namespace

int dnfraInitUserDLL3(IDispatch* application) {
    return dnStartToolApp<dnfraKvApp>(g_pFraApp, application,
                                      L"Could not initialize Find/Replace Annotation application.");
}

void dnfraOnFRAnnot() {
    dnfraKvApp* app = g_pFraApp;
    if (!app) {
        AfxMessageBox(L"App not loaded", MB_OK, 0);
        return;
    }
    // A start without its resources has no settings nor journal to run with.
    if (!app->IsInitialised())
        return;
    dnResLoader scope;
    dnfraKvDoc* document = app->GetActiveToolDoc();
    if (!document) {
        ShowToolMessage(dnfra::kIdsNoDocument);
        return;
    }
    dnfraRecordJournal(dnfraJournalCommand::ToolStart, CString(), 0, true);
    document->ShowPage();
}

int dnfraUpdateMenuState() {
    dnfraKvApp* app = g_pFraApp;
    if (!app || !app->IsInitialised())
        return 0;
    return Refused(app) ? 0 : 1;
}

int dnfraUpdateButtonState() {
    dnfraKvApp* app = g_pFraApp;
    if (!app || !app->IsInitialised() || Refused(app))
        return 0;
    return HasAnnotation(app) ? 1 : 0;
}

HRESULT dnfraGetToolObject(IDispatch* application, IDispatch** object) {
    // An application that does not start still answers the automation object.
    if (!g_pFraApp)
        dnCreateToolApp<dnfraKvApp>(g_pFraApp, application);
    if (!object)
        return S_OK;
    bool created = false;
    dnFrakvInterface* tool = dnfraGetAutomationObject(created);
    *object = tool->GetIDispatch(created ? FALSE : TRUE);
    return S_OK;
}
