// The compared documents of the application: which host documents are wrapped, finding them by
// host object, path, title or configuration, opening and creating, closing, temporary copies and
// the window arrangement around a comparison.
#include "tools/shapediff/CAddInApp.h"

#include <vector>

#include "featurewrappers/modHostArrays.h"
#include "framework/app/dnResLoader.h"
#include "framework/app/dnfckvFrame.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/FileSystem.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"

namespace {

/// An owned copy of `text` for one host call.
_bstr_t ToBstr(const CString& text) {
    return _bstr_t(text.GetString());
}

// String resource ids rather than the extensions themselves: LoadResourceText turns each into
// text, which is then compared without regard to case against the extension dnSplitPath finds.
constexpr UINT kIdsPartExtensions[] = {16, 17};
constexpr UINT kIdsAssemblyExtensions[] = {2894, 2895};
constexpr UINT kIdsHostFailure = 268;
/// Window states of the host's views.
constexpr int kWindowNormal = 0;
constexpr int kWindowMinimised = 2;

/// The document's path name (`path`) or title, empty without a document or an answer.
CString DocText(IModelDoc* doc, bool path) {
    // The result of the host call is not looked at. A null document or an unanswered call leaves
    // this string null, and the last line turns null into an empty string.
    _bstr_t text;
    if (doc)
        path ? doc->GetPathName(text.GetAddress()) : doc->GetTitle(text.GetAddress());
    return CString(text.GetBSTR() ? static_cast<const wchar_t*>(text) : L"");
}

/// The host's open documents in its order, one reference each.
std::vector<kv::ComPtr<IModelDoc2>> OpenHostDocs(IKelvane* host) {
    // Each failure below returns this list empty, so callers can loop over the result without
    // checking the host first. The references held here keep the documents alive while a caller
    // wraps or activates them.
    std::vector<kv::ComPtr<IModelDoc2>> docs;
    kv::ComPtr<IEnumDocuments> documents;
    if (!host || FAILED(host->EnumDocuments(documents.GetAddressOf())) || !documents)
        return docs;
    documents->Reset();
    while (kv::ComPtr<IModelDoc2> next = NextEnumItem<IModelDoc2>(documents.Get()))
        docs.push_back(std::move(next));
    return docs;
}

/// The window state of the document's active view, through its view wrapper.
void SetWindowState(CAddInDoc* doc, int state) {
    if (CKvGraphicsView* view = doc ? doc->FindChildByHostObject() : nullptr)
        view->SetFrameState(state);
}

} // namespace

// The document is wrapped before the open dialog refills its combo boxes, so the refill runs with
// the new wrapper in place.
int CAddInApp::OnDocOpenNotify(const CString& path) {
    OnDocumentOpenNotify(path);
    if (m_openDialog)
        m_openDialog->PopulateComboBoxes();
    return 1;
}

int CAddInApp::OnDocNewNotify(IDispatch*, long) {
    OnDocumentNewNotify(CString());
    return 1;
}

// The close handling hands the wrapper on to the base class, so `doc` must not be used after the
// first call; the dialog is refilled once that is done.
int CAddInApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    OnFileClosePreNotify(static_cast<CAddInDoc*>(doc));
    if (m_openDialog)
        m_openDialog->PopulateComboBoxes();
    return 1;
}

// Null does not have to mean failure: a document that already has a wrapper gives null too.
// Callers that want the existing wrapper look it up first, as GetOpenDocument and OpenNewDoc do.
CAddInDoc* CAddInApp::iCreateDoc(IModelDoc* doc, const CString& name) {
    if (!doc || CKvApp::FindDoc(doc))
        return nullptr;
    doc->AddRef(); // FindOrCreateDoc takes this reference over
    auto* wrapper = static_cast<CAddInDoc*>(FindOrCreateDoc(doc));
    if (wrapper)
        wrapper->SetGivenPath(name);
    return wrapper;
}

CAddInDoc* CAddInApp::CreateDoc(IModelDoc* doc) {
    return iCreateDoc(doc, DocText(doc, true));
}

// Documents already wrapped are passed over by iCreateDoc, so calling this again makes no second
// wrapper for them.
void CAddInApp::iCreateOpenDocs() {
    for (kv::ComPtr<IModelDoc2>& doc : OpenHostDocs(GetKVptr()))
        CreateDoc(doc.Get());
}

// The document wrapped is the host's active one; `path` does not select it but becomes the name
// the wrapper was given. With an empty path the title takes its place, so an active document
// titled "Part1" gets "Part1" as its given path.
void CAddInApp::OnDocumentOpenNotify(const CString& path) {
    kv::ComPtr<IModelDoc2> active;
    IKelvane* host = GetKVptr();
    if (!host || FAILED(host->GetActiveDocument(active.GetAddressOf())) || !active)
        return;
    iCreateDoc(active.Get(), path.IsEmpty() ? DocText(active.Get(), false) : path);
}

void CAddInApp::OnFileClosePreNotify(CAddInDoc* doc) {
    if (!doc)
        return;
    dnResLoader resources;
    // The member is cleared before the set is deleted, so the set no longer refers to the closing
    // document by then. A document that is neither A nor B must be the result, since the set was
    // found by containing it. The wrapper itself goes to the base class last.
    if (CDiffSet* set = FindDiffSetContaining(doc)) {
        // The comparison goes with its document; the closing document is no longer its own.
        if (set->m_pDocA == doc)
            set->m_pDocA = nullptr;
        else if (set->m_pDocB == doc)
            set->m_pDocB = nullptr;
        else
            set->m_pResultDoc = nullptr;
        DeleteDiffSet(set);
    }
    CKvApp::OnDocDestroyNotify(doc);
}

CAddInDoc* CAddInApp::GetOpenDocument(const CString& path, IModelDoc2* doc) {
    if (!doc)
        return nullptr;
    if (auto* listed = static_cast<CAddInDoc*>(CKvApp::FindDoc(doc))) {
        // The host document is wrapped, but perhaps under another name. For a path ending in Gear,
        // a wrapper titled "gear" matches and is returned at once; one titled "Bolt" makes the
        // path lookup go first, and is returned only if that finds nothing.
        if (dnSplitPath(path).GetFileTitle().CompareNoCase(listed->GetTitle()) != 0)
            if (CAddInDoc* byName = FindDoc(path))
                return byName;
        return listed;
    }
    return iCreateDoc(doc, path);
}

CAddInDoc* CAddInApp::OpenDoc(const CString& path, long& status, int& error, const CString& configuration,
                              bool noActivate) {
    dnResLoader resources;
    const CString extension = dnSplitPath(path).GetExtension();
    bool native = false;
    for (UINT id :
         {kIdsPartExtensions[0], kIdsPartExtensions[1], kIdsAssemblyExtensions[0], kIdsAssemblyExtensions[1]})
        if (extension.CompareNoCase(LoadResourceText(id)) == 0)
            native = true;
    // Two flags give three cases: a part extension sets both, an assembly extension sets `native`
    // alone, and anything else sets neither and is treated as a foreign file.
    bool part = false;
    for (UINT id : kIdsPartExtensions)
        if (extension.CompareNoCase(LoadResourceText(id)) == 0)
            part = true;
    int errors = -1;
    int openStatus = 0;
    // Parts and foreign files take the route that honours the no-activation wish; assemblies the
    // plain open.
    CKvModelDoc* opened = part || !native
                              ? OpenOrImportPart(path, errors, openStatus, configuration, noActivate)
                              : OpenDocument(path, errors, openStatus, configuration);
    // Only a native file reports its open errors here; for a foreign file `status` keeps the value
    // the caller passed in. `error` is likewise written in one case only, so callers must
    // initialise both.
    status = native ? errors : status;
    if (openStatus == 8)
        error = 8;
    auto* wrapper = static_cast<CAddInDoc*>(opened);
    // A name the wrapper already carries, for instance from the open event, is kept; the path
    // fills in only when there is none.
    if (wrapper && !path.IsEmpty() && wrapper->GetGivenPath().IsEmpty())
        wrapper->SetGivenPath(path);
    return wrapper;
}

CAddInDoc* CAddInApp::OpenNewDoc() {
    dnResLoader resources;
    IKelvane* host = GetKVptr();
    if (!host)
        return nullptr;
    dnkvAdminInterface* admin = GetAdminInterface();
    // The prompt toggle and the admin block are both changed around NewPart. A failed creation
    // does not return at once but runs on to the lines that put both back, and only then returns
    // null.
    dnUserToggleScope toggle(host, kv::host::app_toggle::kPromptOnOpen, 0);
    if (admin)
        admin->PartialModifyUnBlock(kGdfToolId, host);
    kv::ComPtr<IModelDoc2> created;
    if (FAILED(host->NewPart(created.GetAddressOf())) || !created) {
        created = nullptr;
        AfxMessageBox(LoadResourceText(kIdsHostFailure), MB_OK);
    }
    toggle.Restore();
    if (admin)
        admin->PartialModifyBlock(kGdfToolId, host);
    if (!created)
        return nullptr;
    // The light is a matter of display: `lit` and the call's result are not looked at, so a part
    // whose light could not be set is still returned.
    const double direction[3] = {-0.25, 0.25, 0.75};
    VARIANT_BOOL lit = VARIANT_FALSE;
    created->SetLightSource(ToBstr(L"Direction1"), 4, 0.9, 0xFFFFFF, 1.0, direction[0], direction[1],
                            direction[2], 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.51, 0.1, 0.0, VARIANT_FALSE,
                            &lit);
    // The host's new-document event may have wrapped the part during NewPart. iCreateDoc would
    // then answer null, so the existing wrapper is looked for first.
    if (auto* listed = static_cast<CAddInDoc*>(CKvApp::FindDoc(created.Get())))
        return listed;
    CAddInDoc* wrapper = iCreateDoc(created.Get(), DocText(created.Get(), false));
    if (wrapper)
        created->ShowNamedView(ToBstr(CString()), 7);
    return wrapper;
}

CAddInDoc* CAddInApp::FindDoc(IModelDoc* doc) const {
    return static_cast<CAddInDoc*>(CKvApp::FindDoc(doc));
}

CAddInDoc* CAddInApp::FindDoc(const CString& path) const {
    return static_cast<CAddInDoc*>(FindDocByFileName(path));
}

CAddInDoc* CAddInApp::iFindDoc(const CString& path, const CString& configuration) const {
    return static_cast<CAddInDoc*>(FindDocByPath(path, configuration));
}

bool CAddInApp::isDocTitleExists(const CString& title) const {
    for (int i = 0; i < GetDocCount(); ++i)
        if (GetDoc(i)->GetTitle().CompareNoCase(title) == 0)
            return true;
    return false;
}

// The link is the part interface itself: MakePartFromAssembly stores the same pointer in the
// assembly's wrapper and in that of the part saved from it. Without the null check, two documents
// that have no part interface would count as a pair.
CAddInDoc* CAddInApp::FindPartDocCorrespondingToAssemblyDoc(const CAddInDoc* doc) const {
    if (!doc || !doc->GetPartDoc())
        return nullptr;
    for (int i = 0; i < GetDocCount(); ++i) {
        CAddInDoc* other = GetDocument(i);
        if (other != doc && other->GetPartDoc() == doc->GetPartDoc())
            return other;
    }
    return nullptr;
}

CAddInDoc* CAddInApp::GetActiveDoc() {
    return static_cast<CAddInDoc*>(CKvApp::GetActiveDoc());
}

// The document type is not checked: whatever is wrapped and outside a comparison is added. The
// result is the length of the whole list, so 3 additions to a list that came with 2 entries give
// 5.
int CAddInApp::GetUnUsedPartDocs(CObList& list) const {
    for (int i = 0; i < GetDocCount(); ++i)
        if (CAddInDoc* doc = GetDocument(i); !FindDiffSetContaining(doc))
            list.AddTail(doc);
    return int(list.GetCount());
}

void CAddInApp::CloseDoc(CAddInDoc* doc) {
    if (!doc)
        return;
    dnResLoader resources;
    IKelvane* host = GetKVptr();
    if (!host)
        return;
    // The host closes by title, and `doc` is a dangling pointer once it has done so; nothing after
    // the close may touch it.
    const CString title = doc->GetTitle();
    dnkvAdminInterface* admin = GetAdminInterface();
    if (admin)
        admin->PartialModifyUnBlock(kGdfToolId, host);
    host->CloseDocument(ToBstr(title)); // the close event deletes the wrapper
    if (admin)
        admin->PartialModifyBlock(kGdfToolId, host);
}

void CAddInApp::CloseAllDocs() {
    // One walk over a snapshot: a document the host keeps open is passed over, not retried.
    std::vector<IModelDoc*> snapshot;
    // Host pointers are kept instead of wrappers, because closing deletes the wrapper. Each is
    // looked up again before its turn, and one no longer listed is skipped.
    for (int i = 0; i < GetDocCount(); ++i)
        snapshot.push_back(GetDoc(i)->GetModelDoc());
    for (IModelDoc* hostDoc : snapshot)
        if (CAddInDoc* doc = FindDoc(hostDoc))
            CloseDoc(doc);
}

// A null document is ignored, which lets MinOtherThanDiffWindows pass its members unchecked. The
// host finds the window by title, and a failed activation goes unreported.
void CAddInApp::ActivateDoc(CAddInDoc* doc) {
    IKelvane* host = GetKVptr();
    if (!host || !doc)
        return;
    LONG errors = -1;
    kv::ComPtr<IDispatch> activated;
    host->ActivateDocument(ToBstr(doc->GetModelDoc() ? doc->GetTitle() : CString()), -1, &errors,
                           activated.GetAddressOf());
}

void CAddInApp::ClosePartFile(CAddInDoc* assembly) {
    CAddInDoc* part = FindPartDocCorrespondingToAssemblyDoc(assembly);
    if (part) {
        // The path is read while the wrapper still exists, since CloseDoc ends with its deletion.
        // The file is removed after the close, when the host no longer has it as an open document.
        const CString path = part->GetPathName();
        CloseDoc(part);
        // Only the part this process wrote is deleted.
        if (!path.IsEmpty() && kv::fs::WasCreatedByThisProcess(path.GetString()))
            kv::fs::DeleteCreatedPath(path.GetString());
    }
    // The private folder the part was saved in goes too, whether or not the part was opened.
    if (assembly)
        assembly->DeletePartFolder();
}

void CAddInApp::ClosePartDocsCorrespondingToAssemblies() {
    if (!m_currentDiffSet)
        return;
    // The braces copy both pointers before the loop starts, so the comparison is not read again
    // after a close.
    for (CAddInDoc* doc : {m_currentDiffSet->m_pDocA, m_currentDiffSet->m_pDocB})
        if (doc && doc->IsAssembly())
            ClosePartFile(doc);
}

int CAddInApp::iCheckIfDocWithSameNameExists(const CString& path, const CString& configuration) const {
    return CheckDocumentConflict(path, configuration);
}

int CAddInApp::CopyRenameFile(CString& path, const CString& configuration) {
    // `path` is passed on by reference for the copy, so the original is kept here: the working
    // folder must be the one with the components, not the temporary one.
    const CString source = path;
    if (!CopyToTempFolder(path, configuration))
        return 0;
    // The copy of an assembly finds its components through the working folder (the host looks
    // there for component files missing beside the copy).
    dnResLoader resources;
    const CString extension = dnSplitPath(source).GetExtension();
    for (UINT id : kIdsAssemblyExtensions)
        if (extension.CompareNoCase(LoadResourceText(id)) == 0)
            SetCurrentWorkingDirectory(source);
    return 1;
}

int CAddInApp::DeleteTempCopiedFiles() {
    return CloseTemporaryDocs();
}

// Document A stays in view in either mode. With a result document, `showResult` true leaves A and
// the result normal and minimises B; false leaves A and B normal and minimises the result. Without
// a result, B's window state is not changed here.
void CAddInApp::MinOtherThanDiffWindows(bool showResult) {
    if (!m_currentDiffSet)
        return;
    CAddInDoc* a = m_currentDiffSet->m_pDocA;
    CAddInDoc* b = m_currentDiffSet->m_pDocB;
    CAddInDoc* c = m_currentDiffSet->m_pResultDoc;
    // The parts saved from assemblies are closed first, so the walk below does not meet their
    // windows.
    for (CAddInDoc* doc : {a, b})
        if (doc && doc->IsAssembly())
            ClosePartFile(doc);
    ActivateDoc(a);
    SetWindowState(a, kWindowNormal);
    if (c)
        ActivateDoc(c);
    for (int i = 0; i < GetDocCount(); ++i) {
        CAddInDoc* doc = GetDocument(i);
        if (doc == a || doc == b || doc == c)
            continue;
        // Each document is activated before its state is set, because the state is applied to a
        // view found through the document.
        ActivateDoc(doc);
        SetWindowState(doc, kWindowMinimised);
    }
    MinimiseOtherKinds();
    ActivateDoc(a);
    if (c) {
        ActivateDoc(b);
        SetWindowState(b, showResult ? kWindowMinimised : kWindowNormal);
        ActivateDoc(c);
        if (IModelDoc2* result = c->GetModelDoc2())
            result->RedrawDocument();
        SetWindowState(c, showResult ? kWindowNormal : kWindowMinimised);
    }
    // Tiling comes after all the window states are set, and the last activation leaves A as the
    // active document whatever the tiling did.
    ActivateDoc(b);
    ActivateDoc(a);
    dnfckvFrame::TileWindows(MDITILE_HORIZONTAL);
    ActivateDoc(a);
}

// This covers visible documents that are neither parts nor assemblies. It walks the host's own
// list, so they need no wrapper. Without a host that list is empty, and `host` is not used in the
// loop.
void CAddInApp::MinimiseOtherKinds() {
    IKelvane* host = GetKVptr();
    for (kv::ComPtr<IModelDoc2>& doc : OpenHostDocs(host)) {
        LONG type = 0;
        VARIANT_BOOL visible = VARIANT_FALSE;
        // A document whose type or visibility cannot be read is left as it is.
        if (FAILED(doc->GetType(&type)) || type == kv::host::doc_type::kPart ||
            type == kv::host::doc_type::kAssembly || FAILED(doc->get_Visible(&visible)) || visible != 1)
            continue;
        LONG errors = -1;
        kv::ComPtr<IDispatch> activated;
        host->ActivateDocument(ToBstr(DocText(doc.Get(), false)), -1, &errors, activated.GetAddressOf());
        kv::ComPtr<IModelView> view;
        if (SUCCEEDED(doc->GetActiveView(view.GetAddressOf())) && view)
            view->put_FrameState(kWindowMinimised);
    }
}
