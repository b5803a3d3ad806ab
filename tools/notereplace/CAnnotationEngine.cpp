/*
 * Walks the annotations of a document text by text and finds or replaces a text in them, handing
 * the work to the property page when one is open. Going forward it takes the tool document's
 * annotations first and then the notes of the note groups; going backward it pops annotations
 * remembered on the tool document's stack. Each annotation gets a wrapper that uses the engine as
 * its site, hands out texts and raises the finished flags that move the walk on. The current
 * wrapper, text and match are shared by finding and replacing, so Replace needs a match found
 * before it. Changing the filter or the options restarts the walk.
 */
#include "tools/notereplace/CAnnotationEngine.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IAnnotationKinds.h"
#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "platform/com/ArrayVariant.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/notereplace/CMessageBoxEx.h"
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"

namespace {

/// The style of the protected-column question: Yes/No, the question icon, both extra buttons.
constexpr UINT kProtectedCellStyle = 0x3000024;
/// The page options every Find/Replace page is made with.
constexpr long kPageOptions = 4101;

void ShowToolMessage(UINT id) {
    dnResLoader scope;
    AfxMessageBox(dnLoadText(id).GetString(), MB_OK, 0);
}

/// The elements of a VT_ARRAY | VT_DISPATCH answer queried for `Interface`; the variant is cleared.
template <typename Interface> std::vector<kv::ComPtr<Interface>> TakeObjects(VARIANT& list) {
    // The pointers in the vector hold references of their own, so the objects outlive the clearing
    // of the array.
    std::vector<kv::ComPtr<Interface>> objects = kv::com::ObjectsOf<Interface>(list);
    VariantClear(&list);
    return objects;
}

/// The engine's document kind of a host document type: 1 part, 2 assembly, 0 drawing, -1 none.
int DocumentKindOf(IModelDoc2* document) {
    // Starting at -1 makes a null document end in the default case, as an unknown type does.
    LONG type = -1;
    if (document)
        document->GetType(&type);
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 0;
    default:
        return -1;
    }
}

/// The walk kind of the tool document's typed wrapper for an engine document kind.
int WalkKindOf(int documentKind) {
    // The three numberings differ: a drawing is host type 3, document kind 0 and walk kind 2,
    // while a part is 1, 1 and 0.
    switch (documentKind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 0:
        return 2;
    default:
        return -1;
    }
}

// COM promises one fixed pointer per object only for IUnknown, so both sides are queried for it
// before comparing; two other interface pointers of one object may differ. Null equals nothing,
// not even null.
bool SameObject(IUnknown* a, IUnknown* b) {
    if (!a || !b)
        return false;
    kv::ComPtr<IUnknown> left, right;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(left.GetAddressOf()));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(right.GetAddressOf()));
    return left && left.Get() == right.Get();
}

} // namespace

// Tells FindPrevious which wrappers to leave alone. For every other kind it raises the backward
// flag itself once the current text holds no earlier match, so that GetPrevText goes on to another
// annotation.
bool dnfraOwnsBackwardStep(CAnnotation* wrapper) {
    return dynamic_cast<CGTolAnnotation*>(wrapper) || dynamic_cast<CSurfaceFinishAnnotation*>(wrapper) ||
           dynamic_cast<CTableAnnotation*>(wrapper);
}

// The page must be set before Reset runs, because ResolveDocument takes the tool document from it.
// That step also replaces the host document and the kind set here with those of the tool document
// found.
CAnnotationEngine::CAnnotationEngine(IModelDoc2* document, dnPMPropPageFindRplAnnot* page)
    : m_page(page), m_hostDocument(document) {
    m_match.Clear();
    m_documentKind = DocumentKindOf(document);
    Reset();
}

// The wrapper goes first, as it keeps plain pointers to this engine and to the host document.
CAnnotationEngine::~CAnnotationEngine() {
    m_current.reset();
    ReleaseGroups();
    m_ownPage.reset();
}

bool CAnnotationEngine::IsPageOpen() const {
    return m_page && m_page->IsOpen();
}

// ---- settings ---------------------------------------------------------------------------------

void CAnnotationEngine::SetFindText(const CString& text, bool fromPage) {
    // A text that came from the page is not sent back to it. Unlike a change of filter or options,
    // a new text leaves the walk where it is.
    m_findText = text;
    if (!fromPage && IsPageOpen())
        m_page->TakeFindText(text);
}

void CAnnotationEngine::SetReplaceText(const CString& text, bool fromPage) {
    m_replaceText = text;
    if (!fromPage && IsPageOpen())
        m_page->TakeReplaceText(text);
}

void CAnnotationEngine::SetFilter(int filter) {
    // Stored before Restart, which saves filter and options around a Reset that zeroes them.
    m_filter = filter;
    Restart();
    if (IsPageOpen())
        m_page->TakeFilter(filter);
}

void CAnnotationEngine::SetOptions(int options) {
    m_options = options;
    Restart();
    if (IsPageOpen())
        m_page->TakeOptions(options);
}

INoteGroup* CAnnotationEngine::GetCurrentNoteGroup() const {
    return m_currentGroup.Get();
}

// ---- what the wrappers ask --------------------------------------------------------------------

bool CAnnotationEngine::MatchesCell(const CString& text) const {
    return dnFraTextSearch::MatchesCell(text, m_findText, m_options & dnFraMatchCase,
                                        m_options & dnFraWholeWord);
}

int CAnnotationEngine::GetKeptCellAnswer() const {
    // Without the application object the answer is yes, the same value Reset puts back.
    return g_pFraApp ? static_cast<int>(g_pFraApp->GetTableAnswer()) : IDYES;
}

void CAnnotationEngine::SetKeptCellAnswer(int answer) {
    if (g_pFraApp)
        g_pFraApp->SetTableAnswer(answer);
}

int CAnnotationEngine::AskProtectedCellChange() {
    CString caption;
    {
        dnResLoader scope;
        caption = dnLoadText(dnfra::kIdsTitle);
    }
    CMessageBoxEx box(caption, dnfra::kIdsProtectedColumn, kProtectedCellStyle);
    return static_cast<int>(box.DoModal());
}

// ---- the walk ---------------------------------------------------------------------------------

void CAnnotationEngine::ResolveDocument() {
    // A page decides the document even when it has none to give; the active tool document is used
    // only when there is no page.
    dnfraKvDoc* document = nullptr;
    if (m_page)
        document = m_page->GetDocument();
    else if (g_pFraApp)
        document = g_pFraApp->GetActiveToolDoc();
    m_document = document;
    // The user may have activated a document of another kind, or closed the one the engine was
    // made for: the walk follows the document it now works on, and without one it has nothing.
    m_hostDocument = m_document ? m_document->GetHostDocument() : nullptr;
    m_documentKind = DocumentKindOf(m_hostDocument);
}

void CAnnotationEngine::NextDocumentAnnotation(IAnnotation** out) {
    *out = nullptr;
    // Without a tool document the result stays null, which GetNextText takes as the end of the
    // document's own annotations.
    if (m_document)
        m_document->NextAnnotation(WalkKindOf(m_documentKind), out);
}

void CAnnotationEngine::MakeWrapper(IAnnotation* annotation) {
    m_current = MakeAnnotationWrapper(annotation, this, m_hostDocument, m_direction);
    // The flag told of the previous wrapper. Left raised, it would make GetPrevText drop the new
    // one after its first text.
    if (m_direction == 0)
        m_backwardFinished = 0;
}

// Visibility is tested before the kind, so a hidden annotation needs its option even when all
// types are chosen. A host type without a case keeps bit 0 and passes only under the all-types
// filter.
bool CAnnotationEngine::PassesFilter(CAnnotation* wrapper) const {
    if (!wrapper || !wrapper->IsUsable() || !wrapper->GetHostAnnotation())
        return false;
    IAnnotation* annotation = wrapper->GetHostAnnotation();
    LONG visible = 1;
    annotation->get_Visible(&visible);
    if (visible != 1 && !(m_options & dnFraIncludeHiddenAnnotation))
        return false;
    if (m_filter & dnFraAllTypes)
        return true;
    LONG type = 0;
    annotation->GetType(&type);
    int bit = 0;
    switch (type) {
    case dnfra_annotation_type::kDatumFeature:
        bit = dnFraDatumFeatureSymbol;
        break;
    case dnfra_annotation_type::kDatumTarget:
        bit = dnFraDatumTarget;
        break;
    case dnfra_annotation_type::kDimension: {
        // Hole callouts share the dimension type code, so the display object has to tell them
        // apart. If it can't be had, the annotation counts as a plain dimension; balloons and
        // notes below work the same way.
        VARIANT_BOOL callout = VARIANT_FALSE;
        if (auto display = wrapper->QueryKind<IDisplayDimension>())
            display->IsHoleCallout(&callout);
        bit = callout ? dnFraHoleCallOut : dnFraDimension;
        break;
    }
    case dnfra_annotation_type::kToleranceFrame:
        bit = dnFraGtol;
        break;
    case dnfra_annotation_type::kNote: {
        VARIANT_BOOL balloon = VARIANT_FALSE;
        if (auto note = wrapper->QueryKind<INote>())
            note->IsBalloon(&balloon);
        bit = balloon ? dnFraBalloon : dnFraNote;
        break;
    }
    case dnfra_annotation_type::kSurfaceFinish:
        bit = dnFraSFSymbol;
        break;
    case dnfra_annotation_type::kWeld:
        bit = dnFraWeldSymbol;
        break;
    case dnfra_annotation_type::kTable:
        bit = dnFraTable;
        break;
    default:
        break;
    }
    return (m_filter & bit) != 0;
}

// Loops until a wrapper gives a text that is not empty. An empty result therefore comes only with
// m_walkEnded set, and callers test that flag to stop. A call repeated after the forward end ends
// again at once, since the group walk stays exhausted until Reset.
CString CAnnotationEngine::GetNextText() {
    m_direction = 1;
    m_walkEnded = 0;
    CString result;
    while (result.IsEmpty()) {
        kv::ComPtr<IAnnotation> candidate;
        if (m_first) {
            NextDocumentAnnotation(candidate.GetAddressOf());
            m_first = 0;
            if (!candidate)
                m_forwardFinished = 1;
        }
        // The raised flag means the current annotation is used up, or that there is none left.
        // During the document's own walk it is lowered for the next wrapper; in the group walk it
        // stays raised, so each pass takes a new member.
        if (m_forwardFinished) {
            m_current.reset();
            if (!m_groupWalk) {
                if (!candidate)
                    NextDocumentAnnotation(candidate.GetAddressOf());
                m_forwardFinished = 0;
            }
            // Groups are reached only once the document gives no further annotation; true from the
            // fetch means that the groups are exhausted too.
            if (!candidate && FetchGroupAnnotation(candidate))
                break;
        }
        if (!m_current && candidate)
            MakeWrapper(candidate.Get());
        if (!m_current)
            continue;
        if (!PassesFilter(m_current.get())) {
            // The rejected wrapper is still current here. Raising the flag makes the next pass
            // drop it; without that the loop would test the same one forever.
            m_forwardFinished = 1;
            continue;
        }
        result = m_current->GetNextText();
    }
    return result;
}

// Indices and the pending flag are left alone; Reset puts them back so that the next walk asks the
// host for its groups again.
void CAnnotationEngine::ReleaseGroups() {
    m_currentMember = nullptr;
    m_currentGroup = nullptr;
    m_members.clear();
    m_groups.clear();
}

// Takes at most one group and one member per call and returns true only at the end of the walk.
// With two groups of 0 and 2 notes, the first call opens the empty group and yields nothing, the
// second and third yield a note each, and the fourth ends the walk. The caller must accept a false
// result without a candidate and ask again.
bool CAnnotationEngine::FetchGroupAnnotation(kv::ComPtr<IAnnotation>& candidate) {
    m_groupWalk = 1;
    if (m_groupsPending) {
        VARIANT groups;
        VariantInit(&groups);
        if (m_hostDocument)
            m_hostDocument->GetNoteGroups(&groups);
        m_groups = TakeObjects<INoteGroup>(groups);
        m_groupIndex = 0;
        m_groupsPending = 0;
    }
    // The next group is opened only after the last member of the previous one was taken, so
    // m_currentGroup stays the group of the note being visited. SetGroupInstanceText relies on
    // that.
    if (m_groupIndex < m_groups.size() && m_memberIndex >= m_members.size()) {
        m_currentGroup = m_groups[m_groupIndex++];
        VARIANT notes;
        VariantInit(&notes);
        m_currentGroup->GetNotes(&notes);
        m_members = TakeObjects<IDispatch>(notes);
        m_memberIndex = 0;
    }
    if (m_memberIndex < m_members.size()) {
        m_currentMember = m_members[m_memberIndex++];
        // A member that is not a note leaves the candidate null and is passed over by the caller's
        // loop.
        if (kv::ComPtr<INote> note; SUCCEEDED(m_currentMember.As(note)) && note)
            note->GetAnnotation(candidate.GetAddressOf());
    }
    m_forwardFinished = 1;
    // The last note still returns false, because its text has yet to be searched; the end is
    // reported by the call after it.
    if (candidate || m_groupIndex < m_groups.size() || m_memberIndex < m_members.size())
        return false;
    m_walkEnded = 1;
    if (IsPageOpen())
        m_page->ClearField();
    m_currentMember = nullptr;
    m_currentGroup = nullptr;
    m_current.reset();
    if (m_hostDocument)
        m_hostDocument->ClearSelection();
    ShowToolMessage(dnfra::kIdsWalkEnded);
    return true;
}

// Skips entries for the annotation that is current, which RememberCurrent has usually put on top.
// With A below B on the stack and B current, B is popped and dropped and A is returned. If only
// the current one was there, the result is null and the stack is empty.
kv::ComPtr<IAnnotation> CAnnotationEngine::PopPreviousAnnotation() {
    kv::ComPtr<IAnnotation> previous;
    if (!m_document)
        return previous;
    if (m_document->IsAnnotationStackEmpty()) {
        if (IsPageOpen())
            m_page->UpdateFindPreviousButton();
        return previous;
    }
    while (!m_document->IsAnnotationStackEmpty()) {
        previous = m_document->PopAnnotation();
        if (!m_current || !SameObject(previous.Get(), m_current->GetHostAnnotation()))
            return previous;
        previous = nullptr;
    }
    return previous;
}

// The annotation was just popped, so RememberCurrent is called to put it back, and the next step
// back skips it as the current one. An annotation without an owner is neither selected nor
// remembered. The text returned may be empty.
CString CAnnotationEngine::TakeBackward(IAnnotation* annotation) {
    MakeWrapper(annotation);
    kv::ComPtr<IDispatch> owner;
    annotation->GetOwner(owner.GetAddressOf());
    if (owner) {
        m_current->Select(nullptr);
        RememberCurrent();
        if (m_document)
            m_document->PositionDrawingWalk(annotation);
    }
    m_lastTaken = annotation;
    return m_current->GetPrevText();
}

void CAnnotationEngine::EndBackwardWalk() {
    m_walkEnded = 1;
    // The next forward step must fetch an annotation, as no wrapper is left. With neither this
    // flag nor the finished flag set, the loop in GetNextText would run without ever fetching.
    m_first = 1;
    if (IsPageOpen()) {
        m_page->ClearField();
        m_page->UpdateFindPreviousButton();
    }
    m_current.reset();
    ShowToolMessage(dnfra::kIdsWalkStart);
}

// Takes one step per call and, unlike GetNextText, may return an empty text before the walk has
// ended. The caller has to look at m_walkEnded and ask again.
CString CAnnotationEngine::GetPrevText() {
    m_direction = 0;
    m_walkEnded = 0;
    if (!m_current || m_backwardFinished) {
        kv::ComPtr<IAnnotation> previous = PopPreviousAnnotation();
        // Without an annotation to go back to the walk ends, whether or not one was current,
        // so a caller that asks again is never left waiting for a text.
        if (!previous) {
            EndBackwardWalk();
            return CString();
        }
        m_current.reset();
        return TakeBackward(previous.Get());
    }
    return m_current->GetPrevText();
}

void CAnnotationEngine::RememberCurrent() {
    if (!m_current || !m_document)
        return;
    const CString name = m_current->GetName();
    // An annotation without a name is not pushed, so the backward walk can't return to it.
    if (name.IsEmpty())
        return;
    // Several matches in one annotation give one stack entry. When the stack is empty the same
    // name is pushed again, since the earlier entry has been popped.
    if (!m_lastName.IsEmpty() && m_lastName == name && !m_document->IsAnnotationStackEmpty())
        return;
    m_lastName = name;
    m_document->PushAnnotation(m_current->GetHostAnnotation());
}

// Also zeroes the filter and the options, so a caller that wants to keep them goes through
// Restart. The find and replace texts stay, and the match is not touched: the callers clear it.
void CAnnotationEngine::Reset() {
    m_filter = 0;
    m_options = 0;
    m_current.reset();
    m_direction = 0;
    m_forwardFinished = 0;
    m_backwardFinished = 0;
    m_first = 1;
    m_groupsPending = 1;
    ReleaseGroups();
    m_groupIndex = 0;
    m_memberIndex = 0;
    m_groupWalk = 0;
    m_currentText.Empty();
    // Has to come before ResetWalk, so that the walk set back is that of the document now worked
    // on, not of the one before.
    ResolveDocument();
    if (m_document)
        m_document->ResetWalk();
    m_walkEnded = 0;
    m_lastTaken = nullptr;
    if (g_pFraApp)
        g_pFraApp->SetTableAnswer(IDYES);
}

void CAnnotationEngine::Restart() {
    m_match.Clear();
    const int filter = m_filter;
    const int options = m_options;
    DropCurrent();
    m_filter = filter;
    m_options = options;
}

void CAnnotationEngine::DropCurrent() {
    m_current.reset();
    Reset();
}

// Drops whatever the engine holds of a tool document that is going away. Filter, options and texts
// survive, and the next search looks for a document again through HasDocumentToSearch.
void CAnnotationEngine::ForgetDocument(dnfraKvDoc* document) {
    if (!document)
        return;
    // The page made for scripts goes with its document, as a document's own page does.
    if (m_ownPage && m_ownPage->GetDocument() == document) {
        m_ownPage.reset();
        m_page = nullptr;
    }
    // The engine works on another document, whose walk and match must stay as they are.
    if (document != m_document)
        return;
    m_match.Clear();
    m_current.reset();
    ReleaseGroups();
    m_lastTaken = nullptr;
    // A redraw still owed is given up along with the document.
    m_redrawOwed = nullptr;
    m_currentText.Empty();
    m_document = nullptr;
    m_hostDocument = nullptr;
    m_documentKind = -1;
}

bool CAnnotationEngine::HasDocumentToSearch() {
    if (!m_document)
        Restart();
    return m_document != nullptr;
}

// ---- the automation path ----------------------------------------------------------------------

bool CAnnotationEngine::FindInCurrentText(bool forward) {
    // Each search goes on from the last match: a hit at 3 with a find text of length 2 sets start
    // 3 and end 5, so the next forward search is given 5 and the next backward one 3. A miss
    // clears the match, so the following text is searched without the old positions.
    dnFraTextSearch search(m_currentText, m_findText, m_replaceText, m_options & dnFraMatchCase,
                           m_options & dnFraWholeWord);
    const int position =
        forward ? search.FindForward(m_match.GetEnd()) : search.FindBackward(m_match.GetStart());
    if (position < 0) {
        m_match.Clear();
        return false;
    }
    m_match.SetStart(position);
    m_match.SetEnd(position + m_findText.GetLength());
    return true;
}

// Returns the success code also when the walk ends without a match. The match is then cleared,
// which makes a following Replace answer that there is none.
long CAnnotationEngine::FindNext() {
    const long result = m_findText.IsEmpty() ? dnfra::kEmptyFindText : dnfra::kOk;
    if (m_filter == 0) {
        ShowToolMessage(dnfra::kIdsNoKind);
        return result;
    }
    if (result != dnfra::kOk)
        return result;
    if (IsPageOpen()) {
        m_page->FindNext(true);
        return dnfra::kOk;
    }
    if (!HasDocumentToSearch())
        return dnfra::kNoDocument;
    // The rest of the current text is tried before a new one is fetched, so further matches in the
    // same text are found first.
    while (!FindInCurrentText(true)) {
        m_currentText = GetNextText();
        if (m_walkEnded)
            break;
    }
    // At the end of the walk the wrapper has been dropped, so nothing is selected or remembered
    // then.
    if (m_current) {
        m_current->Select(nullptr);
        RememberCurrent();
    }
    return dnfra::kOk;
}

// Needs a match to start from and returns the start of the one found. When the walk reaches its
// beginning the match has already been cleared by the failed search, so the result is -1.
long CAnnotationEngine::FindPrevious() {
    if (m_match.GetStart() == -1)
        return dnfra::kNoCurrentMatch;
    if (IsPageOpen()) {
        m_page->FindPrevious();
        return m_match.GetStart();
    }
    if (m_currentText.IsEmpty())
        m_currentText = GetPrevText();
    while (!FindInCurrentText(false)) {
        // These wrappers are done after one text, so the flag is raised for them and the next call
        // pops another annotation.
        if (m_current && !m_backwardFinished && !dnfraOwnsBackwardStep(m_current.get()))
            m_backwardFinished = 1;
        m_currentText = GetPrevText();
        if (m_walkEnded)
            break;
    }
    return m_match.GetStart();
}

long CAnnotationEngine::Replace() {
    if (m_match.GetStart() == -1)
        return dnfra::kNoCurrentMatch;
    if (IsPageOpen()) {
        m_page->Replace(true);
        return dnfra::kOk;
    }
    // The walk ended or a reset came between: nothing to write to.
    if (!m_current)
        return dnfra::kOk;
    const int start = m_match.GetStart();
    dnFraTextSearch search(m_currentText, m_findText, m_replaceText, m_options & dnFraMatchCase,
                           m_options & dnFraWholeWord);
    // The text is rebuilt before the write, and the match start is left unchanged during SetText
    // because a wrapper may ask for it through GetMatchStart.
    m_currentText = search.ReplaceAt(start);
    m_current->SetText(m_currentText);
    // Moves the end behind the inserted text: a match at 4 replaced by three characters ends at 7.
    // A replacement that contains the find text is thus not matched again by the next forward
    // search.
    m_match.SetEnd(start + m_replaceText.GetLength());
    return dnfra::kOk;
}

// Called by a wrapper after its write; true tells it to skip its own redraw. One document is kept,
// so many writes to it lead to a single redraw.
bool CAnnotationEngine::HoldRedraw(IModelDoc2* document) {
    if (!m_holdRedraws)
        return false;
    if (document)
        m_redrawOwed = document;
    return true;
}

void CAnnotationEngine::HoldRedraws(bool hold) {
    m_holdRedraws = hold;
    if (hold)
        return;
    // The member is emptied before the host is called, and the local pointer keeps the document
    // alive during the redraw.
    kv::ComPtr<IModelDoc2> owed = std::move(m_redrawOwed);
    m_redrawOwed = nullptr;
    if (owed)
        owed->RedrawDocument();
}

long CAnnotationEngine::ReplaceAll() {
    // No kind chosen, nothing searched: no match was there to replace.
    if (m_filter == 0) {
        ShowToolMessage(dnfra::kIdsNoKind);
        return dnfra::kNoCurrentMatch;
    }
    if (IsPageOpen()) {
        m_page->ReplaceAll();
        return dnfra::kOk;
    }
    Restart();
    // Tested only after Restart, which looks up the document anew.
    if (!m_document)
        return dnfra::kNoDocument;
    if (m_findText.IsEmpty())
        return dnfra::kEmptyFindText;
    // From here to the release below the loop is left only by break. A return added in between
    // would leave redraws held for later writes.
    HoldRedraws(true);
    // Each text of the walk is replaced in one pass and written once: as many matches as it
    // holds cost no more than reading it.
    for (;;) {
        m_currentText = GetNextText();
        if (m_walkEnded)
            break;
        if (!m_current)
            continue;
        if (!m_current->WritesWholeText()) {
            // One match at a time, as Find Next and Replace take them.
            m_match.Clear();
            // Ends even if the replacement contains the find text, since Replace moves the match
            // end past what it inserted.
            while (FindInCurrentText(true)) {
                m_current->Select(nullptr);
                RememberCurrent();
                Replace();
            }
            continue;
        }
        int replaced = 0;
        const CString text = dnFraTextSearch(m_currentText, m_findText, m_replaceText,
                                             m_options & dnFraMatchCase, m_options & dnFraWholeWord)
                                 .ReplaceEvery(replaced);
        // A text without a match is neither selected, remembered nor written, so the host sees
        // changes only where something was replaced.
        if (replaced == 0)
            continue;
        m_current->Select(nullptr);
        RememberCurrent();
        m_currentText = text;
        m_current->SetText(m_currentText);
    }
    HoldRedraws(false);
    // The next search starts again at the document's first annotation.
    Restart();
    return dnfra::kOk;
}

// A page that exists but is closed is shown again. Otherwise the engine makes one of its own,
// which needs the application object and a tool document; m_page then points to it while m_ownPage
// owns it.
long CAnnotationEngine::OpenPage() {
    if (m_page) {
        if (m_page->IsOpen())
            return dnfra::kPageAlreadyOpen;
        m_page->ShowPage();
    } else {
        if (!g_pFraApp || !m_document)
            return dnfra::kNoOpenPage;
        CString title;
        {
            dnResLoader scope;
            title = dnLoadText(dnfra::kIdsTitle);
        }
        m_ownPage = std::make_unique<dnPMPropPageFindRplAnnot>(g_pFraApp->GetHostApp(), m_document, title,
                                                               kPageOptions, 1, this);
        m_page = m_ownPage.get();
    }
    if (g_pFraApp)
        g_pFraApp->ApplyPageState(m_page);
    return dnfra::kOk;
}

long CAnnotationEngine::ClosePage() {
    if (!IsPageOpen())
        return dnfra::kNoOpenPage;
    m_page->CloseAccept();
    return dnfra::kOk;
}

// Destroys only a page the engine made itself; one handed in from outside is closed and forgotten.
// With m_page null, the next Reset takes the active tool document.
void CAnnotationEngine::ClosePageAndDelete() {
    ClosePage();
    m_ownPage.reset();
    m_page = nullptr;
}
