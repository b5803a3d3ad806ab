// Compare BOMs' share of the sub-tools, apart: its result codes share their names with Compare
// Features' own.
#include "framework/docs/CKvModelDoc.h"
#include "platform/mfc/window/CComboBox.h"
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

namespace {

/// Compare BOMs' own wrapper of the host document `doc` wraps.
CKvModelDoc* BomWrapper(CKvModelDoc* doc) {
    return doc && g_pBOMApp ? g_pBOMApp->FindDoc(doc->GetModelDoc()) : nullptr;
}

} // namespace

int ChooseBom(int side, CKvModelDoc* doc, const CString& name, CComboBox* criteria, bool chosen) {
    if (!g_pCODApp || !g_pBOMApp || !g_pBOMApp->GetSelectionsDlg())
        return dnErrNotInitialised;
    dncodContextScope tool(g_pCODApp->m_bomContext);
    return g_pBOMApp->GetSelectionsDlg()->SelChangeBOM(name, side == 0, criteria, chosen, BomWrapper(doc));
}

int ChooseBomDocument(int side, CKvModelDoc* doc, CComboBox* boms, CComboBox* criteria, bool chosen) {
    if (!g_pCODApp || !g_pBOMApp || !g_pBOMApp->GetSelectionsDlg())
        return dnErrNotInitialised;
    int status = dnErrNone;
    {
        dncodContextScope tool(g_pCODApp->m_bomContext);
        status = g_pBOMApp->GetSelectionsDlg()->SelChangeDoc(boms, side == 0, chosen, BomWrapper(doc));
    }
    CString name;
    if (boms)
        boms->GetWindowText(name);
    ChooseBom(side, doc, name, criteria, chosen);
    return status;
}

bool RunBoms(const CString& criterion) {
    if (!g_pCODApp || !g_pBOMApp || !g_pBOMApp->GetSelectionsDlg())
        return false;
    dncodContextScope tool(g_pCODApp->m_bomContext);
    return g_pBOMApp->GetSelectionsDlg()->RunSilent(criterion) == dnErrNone;
}

} // namespace dncod
