/*
 * Ties the Compare BOMs tool to its host: wraps assemblies and drawings as tool documents, adds
 * menus to suit the active document and owns the result pane. g_pBOMApp must be set before Init
 * runs, and dnbomStartedApp hands the application out only once its resource library is loaded.
 * Open and destroy notifications pass through the base class and then refresh the registered
 * selection dialog, which is not owned and may be null. That dialog also supplies the two compared
 * documents for UsesDoc and MinOtherThanDiffWindows.
 */
#include "tools/bomdiff/CdnCompBOMsApp.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/dnHostDocuments.h"
#include "host/api/IModelView.h"
#include "tools/bomdiff/CBOMResultDlg.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/dnbomDefs.h"
#include "tools/bomdiff/dnbomDoc.h"
#include "tools/bomdiff/dnbomHost.h"
#include "tools/bomdiff/dncompbomsFrame.h"

CdnCompBOMsApp* g_pBOMApp = nullptr;

namespace {

/// Set once default menus were added by any application of the module; every new application
/// clears it.
bool g_defaultMenusAdded = false;

} // namespace

CdnCompBOMsApp* dnbomStartedApp() {
    return g_pBOMApp && g_pBOMApp->IsInitialised() ? g_pBOMApp : nullptr;
}

CdnCompBOMsApp::CdnCompBOMsApp(CWnd* control) : m_control(control) {
    g_defaultMenusAdded = false;
}

CdnCompBOMsApp::~CdnCompBOMsApp() {
    // The pane's window goes first, while the application's members still exist. The global is
    // cleared only when it points to this object, so destroying another instance leaves it alone.
    DestroyResultDlg();
    if (g_pBOMApp == this)
        g_pBOMApp = nullptr;
}

bool CdnCompBOMsApp::Init(IKelvane* host) {
    // While g_pBOMApp is null the base Init is not even tried.
    if (!g_pBOMApp || !CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    // Without its texts the tool says so and stays started but refuses every entry.
    m_initialised = LoadResourceLibrary();
    AttachOpenDocs();
    return true;
}

long CdnCompBOMsApp::GetToolId() const {
    return dnbom::kToolId;
}

CKvModelDoc* CdnCompBOMsApp::CreateNewDoc(IModelDoc*) const {
    return nullptr;
}

namespace {

/// The wrapper of a new tool document of `kind`. The tool document is linked to the wrapper and
/// deleted when the application lets go of the wrapper (OnDocDestroyNotify).
CKvModelDoc* NewToolDocument(int kind, IModelDoc* doc) {
    auto tool = std::make_unique<dnbomDoc>(kind, doc);
    CKvModelDoc* wrapper = tool->GetDoc();
    // The record gives up its owner only once a wrapper exists to lead back to it. Without a
    // wrapper, `tool` deletes it on return.
    if (wrapper)
        tool.release();
    return wrapper;
}

} // namespace

CKvModelDoc* CdnCompBOMsApp::CreateNewAssemblyDoc(IModelDoc* doc) const {
    return NewToolDocument(1, doc);
}

CKvModelDoc* CdnCompBOMsApp::CreateNewDrawingDoc(IModelDoc* doc) const {
    return NewToolDocument(2, doc);
}

int CdnCompBOMsApp::OnDocOpenNotify(const CString& path) {
    // The base class handles the new document first, and the lists are refreshed only if it
    // reports success.
    if (!CKvApp::OnDocOpenNotify(path) || !m_selections)
        return 0;
    m_selections->PopulateComboBoxes();
    return 1;
}

int CdnCompBOMsApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    if (!doc)
        return 0;
    // The order matters. The record is looked up while the wrapper still exists, and the dialog
    // forgets it before it is deleted, so no stale pointer stays behind. The lists are filled
    // again only when both are gone.
    dnbomDoc* record = dnbomDoc::Of(doc);
    if (m_selections)
        m_selections->ForgetDoc(record);
    const int result = CKvApp::OnDocDestroyNotify(doc);
    const bool hadRecord = record != nullptr;
    delete record;
    if (m_selections)
        m_selections->PopulateComboBoxes();
    return hadRecord ? result : 0;
}

void CdnCompBOMsApp::CreateFrame(bool first) {
    IKelvane* host = GetHostApp();
    if (!host)
        return;
    kv::ComPtr<IModelDoc2> active;
    host->GetActiveDocument(&active);
    if (!active) {
        // Default menus are added once per application, however often this runs without an active
        // document. Assembly and drawing menus below have no such guard.
        if (g_defaultMenusAdded)
            return;
        g_defaultMenusAdded = true;
        if (!m_frame)
            m_frame = std::make_unique<dncompbomsFrame>(this);
        m_frame->AddDefaultMenus(first);
        return;
    }
    // If GetType fails, the type stays 0 and no menu is added.
    LONG type = 0;
    active->GetType(&type);
    if (type != 2 && type != 3)
        return;
    if (!m_frame)
        m_frame = std::make_unique<dncompbomsFrame>(this);
    if (type == 2)
        m_frame->AddAsslyMenus(first);
    else
        m_frame->AddDrawMenus(first);
}

int CdnCompBOMsApp::GetDocList(CObList& list) const {
    // The list is not emptied first, so the count returned includes what it held before.
    for (int i = 0; i < GetDocCount(); ++i)
        list.AddTail(GetDoc(i));
    return static_cast<int>(list.GetCount());
}

bool CdnCompBOMsApp::UsesDoc(CKvModelDoc* doc) const {
    if (!doc || !m_selections)
        return false;
    const dnbomDoc* ref = m_selections->GetRefDoc();
    const dnbomDoc* mod = m_selections->GetModDoc();
    return (ref && ref->GetDoc() == doc) || (mod && mod->GetDoc() == doc);
}

void CdnCompBOMsApp::MinOtherThanDiffWindows() {
    dnResLoader resources;
    dnbomDoc* ref = m_selections ? m_selections->GetRefDoc() : nullptr;
    dnbomDoc* mod = m_selections ? m_selections->GetModDoc() : nullptr;
    if (!ref || !mod)
        return;
    // The two compared windows get their state first, then the remaining wrapped documents, then
    // visible parts.
    for (dnbomDoc* compared : {ref, mod}) {
        ActivateDoc(compared->GetDoc());
        dnbom::SetActiveViewFrameState(compared->GetDoc()->GetModelDoc2(), 0);
    }
    for (int i = 0; i < GetDocCount(); ++i) {
        CKvModelDoc* other = GetDoc(i);
        if (other == ref->GetDoc() || other == mod->GetDoc())
            continue;
        ActivateDoc(other);
        dnbom::SetActiveViewFrameState(other->GetModelDoc2(), 2);
    }
    // Parts are never wrapped by this tool: the host's own list finds them.
    dnForEachHostDocument(GetHostApp(), [this](IModelDoc2* doc) {
        LONG type = 0;
        VARIANT_BOOL visible = 0;
        if (FAILED(doc->GetType(&type)) || type != 1 || FAILED(doc->get_Visible(&visible)) || !visible)
            return;
        dnbom::SetActiveViewFrameState(dnbom::ActivateByTitle(GetHostApp(), doc), 2);
    });
    // The loops above may leave another document active, so the reference is activated again
    // before tiling.
    ActivateDoc(ref->GetDoc());
    dnfckvFrame::TileWindows(1);
}

void CdnCompBOMsApp::SetResultDlg(std::unique_ptr<CBOMResultDlg> pane) {
    DestroyResultDlg();
    m_result = std::move(pane);
}

void CdnCompBOMsApp::DestroyResultDlg() {
    // The pane is moved out before its window is destroyed. GetResultDlg already answers null
    // during the destruction, and a nested call finds nothing to destroy a second time. The object
    // itself dies at the end of this function, after its window.
    std::unique_ptr<CBOMResultDlg> pane = std::move(m_result);
    if (pane && pane->GetSafeHwnd())
        pane->DestroyWindow();
}
