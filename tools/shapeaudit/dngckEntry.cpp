/*
 * Connects the host's calls to the tool: starting the application, running the command, answering
 * the button and menu states, writing default settings and handing out the automation object. The
 * functions share g_pGCKApp, which must exist and be initialised before the command or its states
 * do anything. The command and an automation session exclude each other through the application's
 * busy mark.
 */
#include "tools/shapeaudit/dngckEntry.h"

#include "framework/app/dnResLoader.h"
#include "framework/app/dnToolModule.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckKvJournalManager.h"
#include "tools/shapeaudit/dngckSettings.h"
#include "tools/shapeaudit/dngckkvInterface.h"

namespace {

void ShowString(UINT id) {
    dnResLoader scope;
    CString text;
    text.LoadString(id);
    AfxMessageBox(text.GetString(), MB_OK, 0);
}

} // namespace

int dngckInitUserDLL3(IDispatch* application) {
    return dnStartToolApp<dngckKvApp>(g_pGCKApp, application,
                                      L"Could not initialize Geometry Analysis application.");
}

// Each refusal comes before the journal and the admin object are touched, so a refused command
// leaves no tool marked as running.
void dngckOnGeomCheck() {
    dngckApp* app = g_pGCKApp;
    // A start without its resources has no settings nor journal to run with.
    if (!app || !app->IsInitialised())
        return;
    if (app->IsBusy()) {
        ShowString(dngck::kIdsBusy);
        return;
    }
    // The active document may not have been wrapped yet, or may have a wrapper of another type.
    // Only then is the host asked for it, and only a part is wrapped anew.
    auto* doc = dynamic_cast<dngckKvDoc*>(app->GetActiveDoc());
    if (!doc) {
        kv::ComPtr<IModelDoc2> active;
        if (IKelvane* host = app->GetHostApp())
            host->GetActiveDocument(active.GetAddressOf());
        // The application takes over the reference of the document it wraps.
        if (active && app->GetActiveDocType() == kv::host::doc_type::kPart)
            doc = dynamic_cast<dngckKvDoc*>(app->SetCurrentDoc(active.Detach()));
    }
    if (!doc) {
        ShowString(dngck::kIdsNoPart);
        return;
    }
    // The journal session and the running mark are in place before the tool starts, so StartTool
    // already works under both.
    if (dngckKvJournalManager* journal = app->GetJournalManager())
        journal->StartJournalSession();
    if (dnkvAdminInterface* admin = app->GetAdminInterface()) {
        admin->SkipPlayBack(dngck::kToolId, app->GetHostApp());
        admin->SetToolRunning(dngck::kToolId);
    }
    doc->StartTool();
}

// Bodies are looked for only when the active document is a part, through a temporary wrapper that
// is gone before the answer. Without a host or an active document, hasBodies stays false and the
// button is off.
int dngckUpdateButtonState() {
    dngckApp* app = g_pGCKApp;
    if (!app || !app->IsInitialised())
        return 0;
    const long type = app->GetActiveDocType();
    bool hasBodies = false;
    if (type == 1) {
        kv::ComPtr<IModelDoc2> active;
        if (IKelvane* host = app->GetHostApp())
            host->GetActiveDocument(&active);
        if (active) {
            CKvPartDoc probe(active);
            hasBodies = !probe.IsEmpty();
        }
    }
    if (app->RefusesToolCommand())
        return 0;
    return type == 1 && hasBodies ? 1 : 0;
}

int dngckUpdateMenuState() {
    dngckApp* app = g_pGCKApp;
    if (!app || !app->IsInitialised())
        return 0;
    return app->RefusesToolCommand() ? 0 : 1;
}

// Saves freshly constructed settings objects, so the values written are the ones their
// constructors set.
HRESULT dngckRegisterServer() {
    dngckSettings version;
    version.SaveValues();
    dngckKvReportSettings report;
    report.SaveValues();
    return S_OK;
}

// An existing application is reused and the argument is then ignored. The application is made
// before object is tested, so a call with a null object can still start it and answer E_POINTER.
HRESULT dngckGetToolObject(IDispatch* application, IDispatch** object) {
    if (!g_pGCKApp && !dnCreateToolApp<dngckKvApp>(g_pGCKApp, application))
        return E_FAIL;
    if (!object)
        return E_POINTER;
    // TRUE adds a reference for the caller, who must release it.
    dngckkvInterface* tool = GetGckInterface();
    *object = tool->GetIDispatch(TRUE);
    return *object ? S_OK : E_FAIL;
}
