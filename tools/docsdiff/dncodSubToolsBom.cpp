// Compare BOMs' share of the sub-tools, driven through the interface the tool registers in the
// module (comparebase/dnCompareBomsTool.h).
#include "comparebase/dnCompareBomsTool.h"
#include "framework/docs/CKvModelDoc.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodSubTools.h"

namespace dncod {

// A second call for a running tool changes only its parent window. A first call enters our
// context, makes the application, takes the admin reference and remembers the context that
// results.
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
    // The reference is taken for whatever application the tool now holds, whether or not the start
    // succeeded, since its end will give one back.
    HoldAdmin(tool.App());
    if (started) {
        tool.SetParentWnd(control);
        if (dnkvAdminInterface* admin = tool.Admin())
            admin->SkipPlayBack(tool.ToolId(), host);
    }
    // Read while `ours` is still alive; once the function returns, the scope has restored the
    // caller's context.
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
    // Runs on each call, also when the tool was already started and StartSubTool merely rebound
    // its window.
    boms->AttachSelections();
}

void EndSubTools() {
    if (!g_pCODApp)
        return;
    EndFeatureAndGeometryTools();
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    if (!boms)
        return;
    // Selections are detached while the application still exists; EndApp then runs in the BOM
    // tool's remembered context.
    boms->DetachSelections();
    if (boms->App()) {
        dncodContextScope scope(g_pCODApp->m_bomContext);
        boms->EndApp();
    }
}

int ChooseBom(int side, CKvModelDoc* doc, const CString& name, CComboBox* criteria, bool chosen) {
    dnCompareBomsTool* boms = dnGetCompareBomsTool();
    if (!g_pCODApp || !boms)
        return dnCompareBomsTool::kNotStarted;
    dncodContextScope tool(g_pCODApp->m_bomContext);
    return boms->ChooseBom(side == 0, doc, name, criteria, chosen);
}

// The scope covers the whole call, so the tool fills both combo boxes with its own context in
// force.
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
