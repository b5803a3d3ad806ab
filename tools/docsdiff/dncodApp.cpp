/*
 * Keeps the state of one Compare Documents session: the wrapped host documents, the current
 * comparison, the temporary copies and the tables the tool reads its texts and pictures from. Init
 * publishes those tables in module-wide slots that the sibling tools also use, and
 * dncodContextScope swaps the slots around calls into such a tool. Host notifications keep the
 * tool documents and the open-documents dialog in step with what is open. A comparison is made by
 * CreateComparison, reports back through ComparisonEnded and deletes itself, so the application
 * never deletes its pointer. EndRun closes a run, and the destructor withdraws whatever is still
 * published.
 */
#include "tools/docsdiff/dncodApp.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IKelvane.h"
#include "journal/JournalManager.h"
#include "tools/docsdiff/CDialogOpenPartFiles.h"
#include "tools/docsdiff/dnResMap.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodKvMsgMap.h"
#include "tools/docsdiff/properties/PropItem.h"
#include "tools/docsdiff/ui/dncodListCtrl.h"
#include "tools/docsdiff/ui/dncodResultNodes.h"

dncodApp* g_pCODApp = nullptr;

namespace {

/// The control added to the tool's own pane.
constexpr const wchar_t* kPaneBitmap = L"Comparedoc_tab.bmp";

} // namespace

dncodToolContext dncodToolContext::Current() {
    return {dnResLoader::GetApplication(), dnfrskvMsgMap};
}

// The previous slots are saved in the initialiser, before the body overwrites them. Scopes may
// nest: each restores what it found, so they unwind in reverse order.
dncodContextScope::dncodContextScope(const dncodToolContext& context)
    : m_previous(dncodToolContext::Current()) {
    dnResLoader::SetApplication(context.app);
    dnfrskvMsgMap = context.messages;
}

dncodContextScope::~dncodContextScope() {
    dnResLoader::SetApplication(m_previous.app);
    dnfrskvMsgMap = m_previous.messages;
}

dncodApp::dncodApp() {
    // A further instance leaves the global pointing at the first, and the destructor clears it on
    // the same condition.
    if (!g_pCODApp)
        g_pCODApp = this;
}

dncodApp::~dncodApp() {
    m_ownPane.Delete();
    // Ended while the tool documents still exist, since End clears their property sets and
    // restores their toggles. End also deletes the comparison, so no delete follows.
    if (m_pComparison)
        m_pComparison->End(0);
    // Tool documents still held by wrappers the base deletes.
    for (int i = 0; i < GetDocCount(); ++i)
        delete dncodDoc::FromWrapper(GetDoc(i));
    m_journal.reset();
    // Each shared slot is cleared just when it still holds this application's own object; another
    // tool may have put its own there. Left set, it would dangle once the members are destroyed.
    if (dnfrskvMsgMap == m_messages.get())
        dnfrskvMsgMap = nullptr;
    if (dncodCurrentResMap == m_pictures.get())
        dncodCurrentResMap = nullptr;
    if (GetShownValuesEqual() == &dncodShownValuesEqual)
        SetShownValuesEqual(nullptr);
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
    if (g_pCODApp == this)
        g_pCODApp = nullptr;
}

bool dncodApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    LoadResourceLibrary(); // a missing library has been told; the tool goes on without texts
    m_messages = std::make_unique<dncodKvMsgMap>();
    // Each map is filled before it is published, so a lookup through the slot never meets a
    // half-filled one.
    m_messages->Fill();
    dnfrskvMsgMap = m_messages.get();
    m_pictures = std::make_unique<dncodKvResMap>();
    m_pictures->Fill();
    dncodCurrentResMap = m_pictures.get();
    SetShownValuesEqual(&dncodShownValuesEqual);
    InitParamLabelMaps();
    {
        // The block limits the resource scope to the two loads that need the tool's own resources.
        dnResLoader resources;
        ReloadPictures();
        m_views.SetupViewNamesMaps();
    }
    m_journal = std::make_unique<JournalManager>(this);
    AttachOpenDocs();
    return true;
}

dncodToolContext dncodApp::GetContext() const {
    // The slot type takes a non-const application, hence the cast in a const getter.
    return {const_cast<dncodApp*>(this), m_messages.get()};
}

namespace {

/// The wrapper of a new tool document of `kind`. The tool document is linked to the wrapper and
/// deleted when the application lets go of the wrapper (OnDocDestroyNotify, or the destructor).
CKvModelDoc* NewToolDocument(int kind, IModelDoc* doc) {
    // If no wrapper results, the unique_ptr deletes the tool document and null is returned.
    // Otherwise ownership is let go here, and the document is later found again through its
    // wrapper.
    auto tool = std::make_unique<dncodDoc>(kind, doc);
    CKvModelDoc* wrapper = tool->GetModelDoc();
    if (wrapper)
        tool.release();
    return wrapper;
}

} // namespace

CKvModelDoc* dncodApp::CreateNewDoc(IModelDoc* doc) const {
    return NewToolDocument(0, doc);
}

CKvModelDoc* dncodApp::CreateNewAssemblyDoc(IModelDoc* doc) const {
    return NewToolDocument(1, doc);
}

CKvModelDoc* dncodApp::CreateNewDrawingDoc(IModelDoc* doc) const {
    return NewToolDocument(2, doc);
}

int dncodApp::OnDocOpenNotify(const CString& path) {
    const int result = CKvApp::OnDocOpenNotify(path);
    // The lists are refreshed only when the base reports a nonzero result and the dialog has a
    // window.
    if (result && m_pOpenDlg && m_pOpenDlg->GetSafeHwnd())
        m_pOpenDlg->RefreshDocumentLists();
    return result;
}

int dncodApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    if (!doc)
        return 0;
    if (dncodDoc* tool = dncodDoc::FromWrapper(doc)) {
        // Nothing may reach the tool document once it is gone: the comparison and the dialog's
        // choice let go of it first.
        if (m_pComparison)
            m_pComparison->ForgetDocument(tool);
        if (m_pOpenDlg)
            m_pOpenDlg->ForgetDocument(tool);
        delete tool;
    }
    // The base handles the wrapper after the tool document is gone, and the lists are refreshed
    // last, so they are built from the state after the close.
    const int result = CKvApp::OnDocDestroyNotify(doc);
    if (m_pOpenDlg && m_pOpenDlg->GetSafeHwnd())
        m_pOpenDlg->RefreshDocumentLists();
    return result;
}

dncodComparison* dncodApp::CreateComparison(dncodDoc* doc1, dncodDoc* doc2) {
    // End calls ComparisonEnded and deletes the old comparison, so the pointer is already null
    // when the new one is stored.
    if (m_pComparison)
        m_pComparison->End(0);
    m_pComparison = new dncodComparison(doc1, doc2);
    return m_pComparison;
}

void dncodApp::ComparisonEnded(dncodComparison* comparison) {
    // A comparison that is no longer the current one must not clear its successor.
    if (m_pComparison == comparison)
        m_pComparison = nullptr;
}

void dncodApp::EndRun(bool full) {
    // The comparison goes first because the documents closed below may be the ones it is using.
    // The playback skip is lifted after the closing, which thus still falls inside the skipped
    // stretch.
    if (m_pComparison)
        m_pComparison->End(full ? 1 : 0);
    m_pComparison = nullptr;
    if (!full)
        return;
    CloseTemporaryDocs();
    CloseTempVersionFiles();
    if (dnkvAdminInterface* admin = GetAdminInterface(); admin && GetHostApp()) {
        admin->UnSkipPlayBack(dncod::kToolId, GetHostApp());
        // A script's run has no skipped block of its own: the comparisons it started took it.
        // It ends with the run, so the journal's skipped block is closed and what the host
        // records after the run plays again.
        for (long tool : {long(dnCompareFeatures), long(dnCompareGeometry), long(dnCompareBOMs)})
            admin->UnSkipPlayBack(tool, GetHostApp());
        admin->ReSetToolRunning(dncod::kToolId);
    }
}

void dncodApp::CloseTempVersionFiles() {
    // The list is emptied before the copies are closed, so a call arriving during the closing
    // finds nothing to close a second time.
    const std::vector<CString> paths = std::move(m_TempVersionFiles);
    m_TempVersionFiles.clear();
    CloseCopies(paths);
}

void dncodApp::ArrangeCompareWindows() {
    if (!m_pComparison || !m_pComparison->GetDoc1() || !m_pComparison->GetDoc2())
        return;
    CKvModelDoc* first = m_pComparison->GetDoc1()->GetModelDoc();
    CKvModelDoc* second = m_pComparison->GetDoc2()->GetModelDoc();
    if (!first || !second)
        return;
    dnResLoader resources;
    // The document is activated before its first view is changed. With A, B and C open and A
    // compared to B, A and B get state 0 and C gets state 2, which keeps C out of the tiling.
    auto setState = [this](CKvModelDoc* doc, int state) {
        ActivateDoc(doc);
        if (CKvGraphicsView* view = doc->GetView(0))
            view->SetFrameState(state);
    };
    setState(first, 0);
    setState(second, 0);
    for (int i = 0; i < GetDocCount(); ++i)
        if (CKvModelDoc* doc = GetDoc(i); doc && doc != first && doc != second)
            setState(doc, 2);
    // Activating the second and then the first leaves the first in front; it is activated again
    // after the tiling.
    ActivateDoc(second);
    ActivateDoc(first);
    dnfckvFrame::TileWindows(1);
    ActivateDoc(first);
}

bool dncodApp::OpenCompareTaskPane() {
    if (m_ownPane.IsOpen())
        return true;
    dnResLoader resources;
    CString tooltip;
    tooltip.LoadString(dncod::kIdsCaptionProperties);
    // The callback holds a bare pointer to this application, so the pane must not outlive it; the
    // destructor deletes the pane before anything else.
    return m_ownPane.Create(GetHostApp(), kPaneBitmap, tooltip, dncod::kProgId, dncod::kEventsIid,
                            [this] { m_ownPane.Delete(); });
}
