/*
 * Starts, drives and ends the sibling comparison tools inside this process. Starting a tool leaves
 * its module context in a member of g_pCODApp, and the later calls that run or end the tool enter
 * that context through a dncodContextScope, which gives the previous one back on return. A tool
 * therefore has to be started before it is run. The run functions turn a missing application
 * object or tool into a plain failure result.
 */
#include "tools/docsdiff/dncodSubTools.h"

#include "comparebase/dnCompareBomsTool.h"
#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnCompareGeometryTool.h"
#include "framework/docs/CKvModelDoc.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"

namespace dncod {

namespace {

/// A sibling tool's options sheet made, pages and all, in that tool's own context (the tools
/// number their page templates alike, with different contents).
std::unique_ptr<CPropertySheet> SheetInContext(const dncodToolContext& context, dncodSheetMaker make,
                                               CWnd* parent) {
    // Without a remembered application there is no tool context to enter, so the sheet is made in
    // the current one and its pages are not created ahead.
    if (!context.app)
        return make(parent);
    // The scope lasts until the return, so the pages are created while the tool's own templates
    // are in reach. Pages left for later would be looked up in whichever context is current then.
    dncodContextScope tool(context);
    std::unique_ptr<CPropertySheet> sheet = make(parent);
    CompOptionsDlg::CreateAllPages(sheet.get());
    return sheet;
}

// Has the plain signature that SetSheetMakers takes, so the context is fetched from g_pCODApp at
// the time of the call.
std::unique_ptr<CPropertySheet> FeatureOptionsSheet(CWnd* parent) {
    return g_pCODApp ? SheetInContext(g_pCODApp->m_featureContext, &dncodFeatureOptionsSheet, parent)
                     : dncodFeatureOptionsSheet(parent);
}

std::unique_ptr<CPropertySheet> GeometryOptionsSheet(CWnd* parent) {
    return g_pCODApp ? SheetInContext(g_pCODApp->m_geometryContext, &dncodGeometryOptionsSheet, parent)
                     : dncodGeometryOptionsSheet(parent);
}

} // namespace

void HoldAdmin(CKvApp* app) {
    if (dnkvAdminInterface* admin = app ? app->GetAdminInterface() : nullptr)
        admin->ExternalAddRef();
}

// Needs g_pCODApp, which is used here without a test. Repeated calls are fine: StartSubTool only
// rebinds a tool whose application exists.
void StartFeatureAndGeometryTools(CWnd* control) {
    // Each tool takes the module's resource and message slots when it starts: its context is
    // remembered and ours given back.
    if (dnCompareFeaturesTool* features = dnGetCompareFeaturesTool())
        StartSubTool(*features, control, g_pCODApp->m_featureContext);
    if (dnCompareGeometryTool* geometry = dnGetCompareGeometryTool())
        StartSubTool(*geometry, control, g_pCODApp->m_geometryContext);
    CompOptionsDlg::SetSheetMakers(&FeatureOptionsSheet, &GeometryOptionsSheet);
}

// The sheet makers are withdrawn first, so the options dialog no longer holds them while the tools
// end. Each application then ends in the context its start left behind.
void EndFeatureAndGeometryTools() {
    CompOptionsDlg::SetSheetMakers(nullptr, nullptr);
    dnCompareFeaturesTool* features = dnGetCompareFeaturesTool();
    if (features && features->App()) {
        dncodContextScope scope(g_pCODApp->m_featureContext);
        features->EndApp();
    }
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    if (geometry && geometry->App()) {
        dncodContextScope scope(g_pCODApp->m_geometryContext);
        geometry->EndApp();
    }
}

// Three outcomes come out of two flags: true for a clean run with differences, false with
// `identical` set for identical documents, and false with `identical` clear for anything else,
// such as a tool that was not started.
bool RunFeatures(const SubToolRun& run, bool& identical) {
    identical = false;
    dnCompareFeaturesTool* features = dnGetCompareFeaturesTool();
    if (!g_pCODApp || !features || !features->App() || !run.first || !run.second)
        return false;
    dncodContextScope tool(g_pCODApp->m_featureContext);
    int status = 1;
    const int error =
        features->RunSilent(run.first->GetTitle(), run.second->GetTitle(), run.first->GetPathName(),
                            run.second->GetPathName(), run.config1, run.config2, status);
    identical = status == dnfdfStatusIdentical;
    return !identical && error == 0 && status == dnfdfStatusDifferent;
}

// True tells only that the tool returned 0; it does not say whether the geometries differ.
bool RunGeometry(const SubToolRun& run) {
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    if (!g_pCODApp || !geometry || !geometry->App() || !run.first || !run.second)
        return false;
    dncodContextScope tool(g_pCODApp->m_geometryContext);
    dnGeometryRunChoice choice;
    choice.first = run.first->GetModelDoc2();
    choice.second = run.second->GetModelDoc2();
    choice.title1 = run.first->GetTitle();
    choice.title2 = run.second->GetTitle();
    choice.path1 = run.first->GetPathName();
    choice.path2 = run.second->GetPathName();
    choice.config1 = run.config1;
    choice.config2 = run.config2;
    choice.useCoordSys = run.useCoordSys;
    choice.coordSys1 = run.coordSys1;
    choice.coordSys2 = run.coordSys2;
    choice.openOptions1 = run.openOptions1;
    choice.openOptions2 = run.openOptions2;
    choice.sameFile = run.sameFile;
    return geometry->RunSilent(choice) == 0;
}

// Rebinds a running tool to the new window and leaves its remembered context alone. Otherwise it
// makes the application from Compare Documents' context, for which g_pCODApp must exist; without a
// host nothing is started.
void StartSubTool(dnCompareSubTool& tool, CWnd* control, dncodToolContext& context) {
    IKelvane* host = g_pCODApp->GetHostApp();
    dncodContextScope ours(g_pCODApp->GetContext());
    if (tool.App()) {
        tool.SetParentWnd(control);
        return;
    }
    if (!host)
        return;
    const bool started = tool.MakeApp(host);
    // Done before the result of MakeApp is looked at, because the tool may hold an application
    // even after an unsuccessful start.
    HoldAdmin(tool.App());
    if (started) {
        tool.SetParentWnd(control);
        if (dnkvAdminInterface* admin = tool.Admin())
            admin->SkipPlayBack(tool.ToolId(), host);
    }
    // Must be read before `ours` goes out of scope: until then the current context is the one the
    // start left, afterwards it is the caller's again.
    context = dncodToolContext::Current();
}

void StartSubTools(CWnd* control) {
    if (!g_pCODApp)
        return;
    StartFeatureAndGeometryTools(control);
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    if (!boms)
        return;
    StartSubTool(*boms, control, g_pCODApp->m_bomContext);
    boms->AttachSelections();
}

// The feature and geometry tools end first, then the BOM tool, whose selections are detached even
// if it has no application.
void EndSubTools() {
    if (!g_pCODApp)
        return;
    EndFeatureAndGeometryTools();
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    if (!boms)
        return;
    boms->DetachSelections();
    if (boms->App()) {
        dncodContextScope scope(g_pCODApp->m_bomContext);
        boms->EndApp();
    }
}

// Side 0 is passed on as true, any other value as false. kNotStarted is the answer without an
// application object or a tool.
int ChooseBom(int side, CKvModelDoc* doc, const CString& name, CComboBox* criteria, bool chosen) {
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    if (!g_pCODApp || !boms)
        return dnCompareBomsTool::kNotStarted;
    dncodContextScope tool(g_pCODApp->m_bomContext);
    return boms->ChooseBom(side == 0, doc, name, criteria, chosen);
}

int ChooseBomDocument(int side, CKvModelDoc* doc, CComboBox* boms, CComboBox* criteria, bool chosen) {
    dnCompareBomsTool* tool = dnGetCompareBomsTool();
    if (!g_pCODApp || !tool)
        return dnCompareBomsTool::kNotStarted;
    dncodContextScope scope(g_pCODApp->m_bomContext);
    return tool->ChooseDocument(side == 0, doc, boms, criteria, chosen);
}

bool RunBoms(const CString& criterion) {
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    if (!g_pCODApp || !boms)
        return false;
    dncodContextScope tool(g_pCODApp->m_bomContext);
    return boms->Run(criterion);
}

} // namespace dncod
