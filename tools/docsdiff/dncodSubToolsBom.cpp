// Compare BOMs' share of the sub-tools, apart: its result codes share their names with Compare
// Features' own.
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodSubTools.h"

namespace dncod {

namespace {

/// The selection dialog Compare Documents gives the BOM application for its runs.
CSelectionsDlg* g_selections = nullptr;

} // namespace

void StartSubTools(CWnd* control) {
    if (!g_pCODApp)
        return;
    StartFeatureAndGeometryTools(control);
    IKelvane* host = g_pCODApp->GetHostApp();
    dncodContextScope ours(g_pCODApp->GetContext());
    if (g_pBOMApp) {
        g_pBOMApp->SetParentWnd(control);
    } else if (host) {
        g_pBOMApp = new CdnCompBOMsApp(nullptr);
        host->AddRef();
        const bool started = g_pBOMApp->Init(host);
        HoldAdmin(g_pBOMApp);
        if (started) {
            g_pBOMApp->SetParentWnd(control);
            if (dnkvAdminInterface* admin = g_pBOMApp->GetAdminInterface())
                admin->SkipPlayBack(dnbom::kToolId, host);
        }
        g_pCODApp->m_bomContext = dncodToolContext::Current();
    }
    if (g_pBOMApp && !g_selections) {
        g_selections = new CSelectionsDlg(nullptr);
        g_pBOMApp->SetSelectionsDlg(g_selections);
    }
}

void EndSubTools() {
    if (!g_pCODApp)
        return;
    EndFeatureAndGeometryTools();
    if (g_pBOMApp && g_pBOMApp->GetSelectionsDlg() == g_selections)
        g_pBOMApp->SetSelectionsDlg(nullptr);
    delete g_selections;
    g_selections = nullptr;
    if (g_pBOMApp) {
        dncodContextScope scope(g_pCODApp->m_bomContext);
        g_pBOMApp->OnAppDestroyNotify();
        g_pBOMApp = nullptr;
    }
}

bool RunBoms(const CString& criterion) {
    if (!g_pCODApp || !g_pBOMApp || !g_pBOMApp->GetSelectionsDlg())
        return false;
    dncodContextScope tool(g_pCODApp->m_bomContext);
    return g_pBOMApp->GetSelectionsDlg()->RunSilent(criterion) == dnErrNone;
}

} // namespace dncod
