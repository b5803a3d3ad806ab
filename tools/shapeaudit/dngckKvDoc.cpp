/*
 * Wraps one part document for the Geometry Analysis tool and answers what a check run needs to
 * know about it: body lists, face, edge and vertex counts, options, texts. StartTool leads to
 * ShowResultsPage, which creates the results page or shows the open one. CreateRunObjects builds
 * the annotation manager, highlight manager and check library and starts the journal session;
 * DeleteRunObjects takes them down and discards journal lines not yet written. The globally shared
 * g_pGCKApp supplies the journal, the options and the admin interface, and may be null.
 */
#include "tools/shapeaudit/dngckKvDoc.h"

#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IModelView.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/shapeaudit/dnPMPropPageGckResults.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckDefs.h"
#include "tools/shapeaudit/dngckHighlightMgr.h"
#include "tools/shapeaudit/dngckKvJournalManager.h"
#include "tools/shapeaudit/dngckkvInterface.h"

#include <set>

namespace {

/// Calls `visit` with each IDispatch element of an array the host handed out.
template <class Visit> void ForEachDispatch(VARIANT& array, Visit visit) {
    // A variant without an array, or with a null one, counts as an empty list.
    if (!(array.vt & VT_ARRAY) || !array.parray)
        return;
    const ULONG count = kv::com::SafeArrayCount(array.parray);
    for (ULONG i = 0; i < count; ++i) {
        VARIANT element;
        VariantInit(&element);
        if (SUCCEEDED(kv::com::SafeArrayGetAs(array.parray, static_cast<LONG>(i), VT_DISPATCH, &element)) &&
            element.pdispVal)
            visit(element.pdispVal);
        // Clearing releases the element, so the pointer given to `visit` is borrowed for that
        // call; a visitor that wants to keep the object has to take its own reference.
        VariantClear(&element);
    }
}

/// Calls `visit` with each edge of each face of `body`, in face then edge order.
template <class Visit> void ForEachFaceEdge(IBody2* body, Visit visit) {
    // Faces overlap in their edges: one lying between two faces is visited once from each side, so
    // callers that count have to remove the repeats.
    if (!body)
        return;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.GetAddressOf());
    while (face) {
        LONG count = 0;
        face->GetEdgeCount(&count);
        if (count > 0) {
            VARIANT edges;
            VariantInit(&edges);
            if (SUCCEEDED(face->GetEdges(&edges)))
                ForEachDispatch(edges, [&](IDispatch* edge) { visit(edge); });
            VariantClear(&edges);
        }
        // The next face is fetched while the current one is still held, because the walk asks the
        // current face for its successor.
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
}

} // namespace

dngckDoc::dngckDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

// The header just forward-declares the manager classes held by unique_ptr. Destroying them needs
// the full types, so the destructor is defined here and not in the header.
dngckDoc::~dngckDoc() = default;

dngckKvDoc::dngckKvDoc(IModelDoc* doc)
    : dngckDoc(doc), m_lengthUnit(std::make_unique<dnKvLengthUnit>(doc)),
      m_angleUnit(std::make_unique<dnKvAngleUnit>(doc)) {
    if (IModelDoc2* doc2 = GetModelDoc2()) {
        // A document whose host has no view, or fails to return one, is still constructed, just
        // with no view added.
        IModelView* view = nullptr;
        if (SUCCEEDED(doc2->GetFirstModelView(&view)) && view)
            AddView(view);
    }
}

dngckKvDoc::~dngckKvDoc() {
    // A script's session on this part ends with it, and with it the tool's hold on the suite.
    if (m_lib && g_bGCKSessionOpen)
        DropAutomationSession(this);
    // The member is cleared before OnClosed, so code reached from there that asks GetResultsPage
    // gets null and does not find the closing page. The document never deletes the page itself.
    if (m_page) {
        dnPMPropPageGckResults* page = m_page;
        m_page = nullptr;
        page->OnClosed();
    }
    DeleteRunObjects();
}

// Every manager gets this document as its owner, so none may outlive it. Without an application
// the objects are still made, but no journal session starts and the tool is not marked as running.
bool dngckKvDoc::CreateRunObjects() {
    m_annot = std::make_unique<dngckKvAnnotMgr>(this);
    m_highlight = std::make_unique<dngckKvHighlightMgr>(this);
    m_lib = std::make_unique<dngckLibInterface>(this);
    if (g_pGCKApp) {
        if (dngckKvJournalManager* journal = g_pGCKApp->GetJournalManager())
            journal->StartJournalSession();
        if (dnkvAdminInterface* admin = g_pGCKApp->GetAdminInterface())
            admin->SetToolRunning(dngck::kToolId);
    }
    return true;
}

// Can be called more than once, since resetting an empty pointer does nothing; the destructor
// relies on that. The journal reset drops unwritten statements, so a session worth keeping has to
// be written before this.
bool dngckKvDoc::DeleteRunObjects() {
    m_annot.reset();
    m_lib.reset();
    m_highlight.reset();
    if (g_pGCKApp)
        if (dngckKvJournalManager* journal = g_pGCKApp->GetJournalManager())
            journal->Reset();
    return true;
}

// Returns 1 when a new results page was made. 0 has two meanings: the part has no bodies, or the
// page was already open and was shown again.
int dngckKvDoc::StartTool() {
    if (IsEmpty()) {
        {
            dnResLoader scope;
            CString text;
            text.LoadString(dngck::kIdsNoBodies);
            AfxMessageBox(text.GetString(), MB_OK, 0);
        }
        // A refused start takes back the playback skip and the running mark for this tool, so the
        // host is not left believing that it runs.
        if (dnkvAdminInterface* admin = g_pGCKApp ? g_pGCKApp->GetAdminInterface() : nullptr) {
            admin->UnSkipPlayBack(dngck::kToolId, g_pGCKApp->GetHostApp());
            admin->ReSetToolRunning(dngck::kToolId);
        }
        return 0;
    }
    const int shown = ShowResultsPage();
    Redraw();
    return shown;
}

void dngckKvDoc::HostCall120() {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    if (IModelDoc2* doc = GetModelDoc2())
        doc->ModuleCall120();
}

void dngckKvDoc::HostCall560() {
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    if (IModelDoc2* doc = GetModelDoc2())
        doc->PrepareReport();
}

// The count starts at 0 and stays there for a null body or when the host leaves it unset.
int dngckKvDoc::GetBodyFaceCount(IBody2* body) {
    LONG count = 0;
    if (body)
        body->GetFaceCount(&count);
    return static_cast<int>(count);
}

// Counts by interface pointer. A box has 6 faces with 4 edges each, so 24 visits; when the host
// hands out one pointer per edge, the set folds them to 12.
int dngckKvDoc::GetBodyEdgeCount(IBody2* body) {
    std::set<IDispatch*> edges;
    ForEachFaceEdge(body, [&](IDispatch* edge) { edges.insert(edge); });
    return static_cast<int>(edges.size());
}

// Uses the same walk as the edge count and asks each visited edge for both ends. On a box every
// corner is reached many times and the set reduces them to 8. An edge for which the host returns
// no vertex, such as a full circle, adds nothing.
int dngckKvDoc::GetBodyVertexCount(IBody2* body) {
    std::set<IUnknown*> vertices;
    ForEachFaceEdge(body, [&](IDispatch* object) {
        kv::ComPtr<IEdge> edge;
        if (FAILED(object->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()))) || !edge)
            return;
        for (bool start : {true, false}) {
            kv::ComPtr<IVertex> vertex;
            if (start)
                edge->IGetStartVertex(vertex.GetAddressOf());
            else
                edge->IGetEndVertex(vertex.GetAddressOf());
            if (vertex)
                vertices.insert(vertex.Get());
        }
    });
    return static_cast<int>(vertices.size());
}

int dngckKvDoc::OnPartEvent13() {
    // The headless views repaint from the document on every picture: the redraw is all there is.
    Redraw();
    return dngckDoc::OnPartEvent13();
}

// Null without an application, so callers have to test the result.
const dngckCheckOptions* dngckKvDoc::GetCheckOptions() {
    return g_pGCKApp ? g_pGCKApp->GetCheckOptions() : nullptr;
}

void dngckKvDoc::RecordRunStart(const dngckCheckOptions& options) {
    if (g_pGCKApp)
        if (dngckKvJournalManager* journal = g_pGCKApp->GetJournalManager())
            journal->RecordChecks(options);
}

// The loader object has to exist while the text is read, as it selects the tool's resource
// library.
CString dngckKvDoc::LoadString(UINT id) {
    dnResLoader scope;
    CString text;
    text.LoadString(id);
    return text;
}

CString dngckKvDoc::GetInstallFolder() {
    return CKvResourceLocator(g_pGCKApp).GetLoaderFolder();
}

// Without a host model the array is left as it was.
bool dngckKvDoc::CollectBodies(DNFpArray<IBody2*>& bodies) const {
    if (!GetModelDoc2())
        return false;
    return CollectSolidAndSheetBodies(bodies);
}

int dngckKvDoc::ShowResultsPage() {
    ClearSelection();
    if (g_pGCKApp)
        if (dnkvAdminInterface* admin = g_pGCKApp->GetAdminInterface())
            admin->ModifyBlock(dngck::kToolId, g_pGCKApp->GetHostApp());
    // At most one page is tracked per document. The open one is reused, so its state survives a
    // second start.
    if (m_page) {
        m_page->Show();
        return 0;
    }
    // The title is loaded in its own block so that the resource scope has ended before the page is
    // constructed.
    CString title;
    {
        dnResLoader scope;
        title.LoadString(dngck::kIdsPageTitle);
    }
    m_page = new dnPMPropPageGckResults(g_pGCKApp ? g_pGCKApp->GetHostApp() : nullptr, this, title,
                                        dnPMPropPageGckResults::kPageOptions, 1);
    return 1;
}

// Does not repaint; StartTool calls Redraw itself once the page is up.
void dngckKvDoc::ClearSelection() const {
    if (IModelDoc2* doc = GetModelDoc2())
        doc->ClearSelection();
}

void dngckKvDoc::Redraw() const {
    if (IModelDoc2* doc = GetModelDoc2())
        doc->RedrawDocument();
}

void dngckKvDoc::SetReportViews(const CStringArray& views) {
    m_reportViews.RemoveAll();
    for (int i = 0; i < views.GetSize(); ++i)
        m_reportViews.Add(views[i]);
}

// With no stored views the caller's array is left untouched, not emptied. Pass an empty array if
// "none" must be recognisable.
void dngckKvDoc::GetReportViews(CStringArray& views) const {
    if (m_reportViews.GetSize() == 0)
        return;
    views.RemoveAll();
    for (int i = 0; i < m_reportViews.GetSize(); ++i)
        views.Add(m_reportViews[i]);
}
