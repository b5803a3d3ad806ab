#include "tools/docsdiff/dncodSubTools.h"

#include "framework/docs/CKvModelDoc.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"

namespace dncod {

namespace {

/// A sibling tool's options sheet made, pages and all, in that tool's own context (the tools
/// number their page templates alike, with different contents).
CPropertySheet* SheetInContext(const dncodToolContext& context, dncodSheetMaker make, CWnd* parent) {
    if (!context.app)
        return make(parent);
    dncodContextScope tool(context);
    return CompOptionsDlg::CreateAllPages(make(parent));
}

CPropertySheet* FeatureOptionsSheet(CWnd* parent) {
    return g_pCODApp
               ? SheetInContext(g_pCODApp->m_featureContext, &CFDFOpenPartFilesDlg::GetOptionsSheet, parent)
               : CFDFOpenPartFilesDlg::GetOptionsSheet(parent);
}

CPropertySheet* GeometryOptionsSheet(CWnd* parent) {
    return g_pCODApp ? SheetInContext(g_pCODApp->m_geometryContext, &CGDFDialogOpenPartFiles::GetOptionsSheet,
                                      parent)
                     : CGDFDialogOpenPartFiles::GetOptionsSheet(parent);
}

} // namespace

void HoldAdmin(CKvApp* app) {
    if (dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr)
        admin->ExternalAddRef();
}

void StartFeatureAndGeometryTools(CWnd* control) {
    IKelvane* host = g_pCODApp->GetHostApp();
    dncodContextScope ours(g_pCODApp->GetContext());
    // Each tool takes the module's resource and message slots when it starts: its context is
    // remembered and ours given back.
    if (g_pFDFApp) {
        g_pFDFApp->SetParentWnd(control);
    } else if (host) {
        g_pFDFApp = new dnfdfApp();
        host->AddRef();
        const bool started = g_pFDFApp->Init(host);
        HoldAdmin(g_pFDFApp);
        if (started) {
            g_pFDFApp->SetParentWnd(control);
            if (dnkvAdminInterface* admin = g_pFDFApp->GetAdminInterface())
                admin->SkipPlayBack(kFdfToolId, host);
        }
        g_pCODApp->m_featureContext = dncodToolContext::Current();
    }
    dncodContextScope again(g_pCODApp->GetContext());
    if (m_pTheApp) {
        m_pTheApp->SetParentWnd(control);
    } else if (host) {
        host->AddRef();
        auto* geometry = new CAddInApp(host);
        m_pTheApp = geometry;
        const bool started = geometry->Start();
        HoldAdmin(geometry);
        if (started) {
            geometry->SetParentWnd(control);
            if (dnkvAdminInterface* admin = geometry->GetDNAdmin())
                admin->SkipPlayBack(kGdfToolId, host);
        }
        g_pCODApp->m_geometryContext = dncodToolContext::Current();
    }
    CompOptionsDlg::SetSheetMakers(&FeatureOptionsSheet, &GeometryOptionsSheet);
}

void EndFeatureAndGeometryTools() {
    CompOptionsDlg::SetSheetMakers(nullptr, nullptr);
    if (g_pFDFApp) {
        dncodContextScope scope(g_pCODApp->m_featureContext);
        g_pFDFApp->OnAppDestroyNotify();
        g_pFDFApp = nullptr;
    }
    if (m_pTheApp) {
        dncodContextScope scope(g_pCODApp->m_geometryContext);
        m_pTheApp->OnAppExitNotify();
        m_pTheApp = nullptr;
    }
}

bool RunFeatures(const SubToolRun& run, bool& identical) {
    identical = false;
    if (!g_pCODApp || !g_pFDFApp || !run.first || !run.second)
        return false;
    dncodContextScope tool(g_pCODApp->m_featureContext);
    CFDFOpenPartFilesDlg runner(nullptr, run.first->GetTitle(), run.second->GetTitle(),
                                run.first->GetPathName(), run.second->GetPathName(), run.config1,
                                run.config2);
    int status = 1;
    const int error = runner.RunSilent(status);
    identical = status == dnfdfStatusIdentical;
    return !identical && error == 0 && status == dnfdfStatusDifferent;
}

bool RunGeometry(const SubToolRun& run) {
    if (!g_pCODApp || !m_pTheApp || !run.first || !run.second)
        return false;
    dncodContextScope tool(g_pCODApp->m_geometryContext);
    CGDFDialogOpenPartFiles runner(
        nullptr, run.first->GetModelDoc2(), run.second->GetModelDoc2(), run.first->GetTitle(),
        run.second->GetTitle(), run.first->GetPathName(), run.second->GetPathName(), run.config1, run.config2,
        run.useCoordSys, run.coordSys1, run.coordSys2, run.openOptions1, run.openOptions2, run.sameFile);
    return runner.RunSilent() == 0;
}

} // namespace dncod
