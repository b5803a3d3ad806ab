// The four buttons of the Find/Replace page and the search inside its rich-edit field.
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IAnnotation.h"
#include "host/api/IEntity.h"
#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/notereplace/CAnnotationEngine.h"
#include "tools/notereplace/CRichNoteCtlDispatch.h"
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"
#include "tools/notereplace/dnfraWalkers.h"

namespace {

constexpr LONG kDrawingDocument = 3;

void ShowNoKindMessage() {
    dnResLoader scope;
    AfxMessageBox(dnLoadText(dnfra::kIdsNoKind).GetString(), MB_OK, 0);
}

} // namespace

// kFindDown is set for backward searches too: FindLastInField finds the last match by repeated
// forward searches. The flags come from m_options, not from the check boxes.
long dnPMPropPageFindRplAnnot::SearchFlags() const {
    return kFindDown | ((m_options & dnFraMatchCase) ? kFindMatchCase : 0) |
           ((m_options & dnFraWholeWord) ? kFindWholeWord : 0);
}

void dnPMPropPageFindRplAnnot::ClearField() {
    m_annotationText.Empty();
    if (!m_richNote)
        return;
    // Clear removes the selected text, so the whole text is selected first. m_annotationText is
    // emptied even without a field, which makes the next search fetch a new annotation.
    m_richNote->SetSel(0, -1);
    m_richNote->HideSelection(TRUE, FALSE);
    m_richNote->Clear();
}

// A selection is taken as the previous match, and the search goes on behind it; without one it
// starts at 0. In "M6 bolt, M6 nut" with "M6" selected at 0 to 2, the search from 2 finds 9, and 9
// to 11 becomes the selection and the engine's match. When nothing more is found the field is
// emptied, so the caller moves on to the next annotation.
int dnPMPropPageFindRplAnnot::FindForwardInField() {
    if (m_annotationText.IsEmpty() || !m_richNote || !m_engine)
        return 0;
    LONG start = 0, end = 0;
    m_richNote->GetSel(start, end);
    const bool selected = end > start;
    const LONG from = selected ? end : 0;
    const LONG to = selected ? m_annotationText.GetLength() : -1;
    const LONG found = m_richNote->FindText(m_findText, SearchFlags(), from, to);
    dnFraMatchRange& match = m_engine->GetMatchRange();
    if (selected) {
        m_richNote->SetText(m_annotationText);
        match.Clear();
    }
    if (found < 0) {
        ClearField();
        return 0;
    }
    m_richNote->SetSel(found, found + m_findText.GetLength());
    match.SetStart(found);
    match.SetEnd(found + m_findText.GetLength());
    m_richNote->HideSelection(FALSE, FALSE);
    return 1;
}

// Searches forward again and again in what is left behind each match. For "M6" in "M6 bolt, M6
// nut" the first call finds 0 and moves the offset to 2; the rest has a match at 7, moving it to
// 11; " nut" has none, so the match is set to 11 - 2 = 9 up to 11. Ranges set on the way are
// relative to the rest and are overwritten by that last call. The field is left holding the rest,
// so SearchField puts the full text back. Both m_engine and m_richNote must exist.
int dnPMPropPageFindRplAnnot::FindLastInField(const CString& text, bool firstCall) {
    if (firstCall) {
        m_backwardBase = text;
        m_backwardOffset = 0;
    }
    dnFraMatchRange& match = m_engine->GetMatchRange();
    m_richNote->SetText(text);
    const LONG found = m_richNote->FindText(m_findText, SearchFlags(), 0, -1);
    const int length = m_findText.GetLength();
    if (found < 0) {
        match.SetStart(m_backwardOffset - length);
        match.SetEnd(m_backwardOffset);
        return 0;
    }
    match.SetStart(found);
    match.SetEnd(found + length);
    m_backwardOffset += found + length;
    FindLastInField(m_backwardBase.Mid(m_backwardOffset), false);
    return 1;
}

// Setting the flag before popping means that while it stays set, a further call takes nothing more
// off the stack.
void dnPMPropPageFindRplAnnot::StepBackPastCurrent() {
    CAnnotation* current = m_engine ? m_engine->GetCurrent() : nullptr;
    if (!current || m_engine->GetBackwardFinished() || dnfraOwnsBackwardStep(current))
        return;
    m_engine->SetBackwardFinished(1);
    if (m_document && !m_document->IsAnnotationStackEmpty())
        m_document->PopAnnotation();
}

// Returns 0 when the caller should fetch another annotation. That is so at once if a backward
// search stands on a match at position 0, or a forward one has the whole text selected. Backward,
// only the text before the selection is searched: with 9 to 11 selected that is Left(9). As this
// part begins at 0, its positions also hold in the full text.
int dnPMPropPageFindRplAnnot::SearchField(bool forward) {
    if (!m_richNote || !m_engine)
        return 0;
    LONG start = 0, end = 0;
    m_richNote->GetSel(start, end);
    const LONG length = m_richNote->GetTextLength();
    if ((!forward && start == 0 && end > start) || (forward && start == 0 && end == length)) {
        if (!forward)
            StepBackPastCurrent();
        return 0;
    }
    if (m_annotationText.IsEmpty())
        return 0;
    if (forward)
        return FindForwardInField();
    const CString before = start == 0 ? m_annotationText : m_annotationText.Left(start);
    if (FindLastInField(before, true)) {
        dnFraMatchRange& match = m_engine->GetMatchRange();
        m_richNote->SetText(m_annotationText);
        m_richNote->SetSel(match.GetStart(), match.GetEnd());
        m_richNote->HideSelection(FALSE, FALSE);
        return 1;
    }
    StepBackPastCurrent();
    return 0;
}

void dnPMPropPageFindRplAnnot::SelectInHost() {
    CAnnotation* current = m_engine->GetCurrent();
    if (!current)
        return;
    if (INoteGroup* group = m_engine->GetCurrentNoteGroup()) {
        // A note of a note group: only while the host has an active document.
        CKvModelDoc* active = g_pFraApp ? g_pFraApp->GetActiveDoc() : nullptr;
        IModelDoc2* model = active ? active->GetModelDoc2() : nullptr;
        if (!model)
            return;
        m_engine->RememberCurrent();
        SelectNoteGroup(model, group);
        return;
    }
    current->Select(nullptr);
    m_engine->RememberCurrent();
}

void dnPMPropPageFindRplAnnot::SelectNoteGroup(IModelDoc2* model, INoteGroup* group) {
    // A part or an assembly shows what the group lists: its first object is selected. A drawing
    // selects the group itself.
    LONG type = 0;
    model->GetType(&type);
    kv::ComPtr<IEntity> entity;
    if (type == kDrawingDocument) {
        group->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()));
    } else {
        VARIANT listed;
        VariantInit(&listed);
        if (SUCCEEDED(group->GetListedObjects(&listed))) {
            std::vector<kv::ComPtr<IEntity>> objects = dnfraObjectsOf<IEntity>(listed);
            if (!objects.empty())
                entity = objects.front();
        }
        // The smart pointers hold their own references, so the chosen entity stays valid after the
        // list is cleared.
        VariantClear(&listed);
    }
    if (!entity)
        return;
    VARIANT_BOOL selected = 0;
    entity->Select(VARIANT_FALSE, 0, &selected);
}

bool dnPMPropPageFindRplAnnot::StartSearchRun() {
    if (m_filter == 0) {
        ShowNoKindMessage();
        return false;
    }
    SendUsageRecordOnce();
    return true;
}

void dnPMPropPageFindRplAnnot::FindNext(bool record) {
    if (!m_engine || !StartSearchRun())
        return;
    AddFindTextToHistory();
    if (!m_engineSupplied) {
        RecordChangedValues();
        ExchangeControls(true);
    }
    if (m_engine->IsWalkEnded())
        m_engine->DropCurrent();
    if (g_pFraApp && !g_pFraApp->IsSamePageState(m_findText, m_options, m_filter)) {
        StoreState();
        ClearField();
        g_pFraApp->ResetAllDocuments();
        m_engine->DropCurrent();
    }
    // The engine may have been made anew since the last search, with only its filter or only its
    // options stored, so both are passed on each time.
    m_engine->StoreFilter(m_filter);
    m_engine->StoreOptions(m_options | (m_includeHidden ? dnFraIncludeHiddenAnnotation : 0));
    m_engine->SetFindText(m_findText, true);
    // The annotation in the field is searched to its end before the next one is fetched. Each new
    // text is shown with the caret at 0, so the next round searches it from the start. Without a
    // field SearchField finds nothing and the loop runs until the walk ends.
    while (!SearchField(true)) {
        m_annotationText = m_engine->GetNextText();
        if (m_engine->IsWalkEnded())
            break;
        if (!m_engine->MatchesCell(m_annotationText))
            continue;
        if (m_richNote) {
            m_richNote->SetText(m_annotationText);
            m_richNote->SetSel(0, 0);
        }
        ExchangeControls(false);
    }
    SelectInHost();
    UpdateFindPreviousButton();
    UpdateReplaceButton();
    if (record && !m_engineSupplied)
        dnfraRecordJournal(dnfraJournalCommand::FindNext, CString(), 0, false);
}

void dnPMPropPageFindRplAnnot::FindPrevious() {
    if (!m_engine)
        return;
    if (!m_engineSupplied)
        RecordChangedValues();
    if (m_annotationText.IsEmpty()) {
        m_annotationText = m_engine->GetPrevText();
        ExchangeControls(false);
    }
    while (!SearchField(false)) {
        m_annotationText = m_engine->GetPrevText();
        if (m_engine->IsWalkEnded())
            break;
        // An empty selection at 0 makes SearchField search the whole new text and not just the
        // part before an old match.
        if (m_richNote)
            m_richNote->SetSel(0, 0);
    }
    if (CAnnotation* current = m_engine->GetCurrent()) {
        kv::ComPtr<IDispatch> owner;
        if (IAnnotation* annotation = current->GetHostAnnotation())
            annotation->GetOwner(owner.GetAddressOf());
        if (owner)
            current->Select(nullptr);
    }
    UpdateReplaceButton();
    dnfraRecordJournal(dnfraJournalCommand::FindPrevious, CString(), 0, false);
}

void dnPMPropPageFindRplAnnot::Replace(bool record) {
    ExchangeControls(true);
    if (!m_richNote || !m_engine)
        return;
    LONG start = 0, end = 0;
    m_richNote->GetSel(start, end);
    if (end <= start)
        return;
    m_richNote->ReplaceSel(m_replaceText, FALSE);
    const LONG replacedEnd = start + m_replaceText.GetLength();
    dnFraMatchRange& match = m_engine->GetMatchRange();
    match.SetStart(start);
    match.SetEnd(replacedEnd);
    // The selection covers the inserted text, so the next forward search starts behind it.
    // Replacing "M6" at 9 to 11 with "M6x1" selects 9 to 13, and the "M6" inside it is not found
    // again; otherwise ReplaceAll would never finish.
    m_richNote->SetSel(start, replacedEnd);
    m_richNote->HideSelection(TRUE, FALSE);
    m_annotationText = m_richNote->GetText();
    // A formatted note makes the change again in its formatted text from the engine's match, find
    // text and replace text: the engine must hold the page's replace text, or the match would be
    // replaced by whatever a script set last (nothing, in a session of the page alone).
    m_engine->SetReplaceText(m_replaceText, true);
    if (CAnnotation* current = m_engine->GetCurrent())
        current->SetText(m_annotationText);
    AddReplaceTextToHistory();
    ExchangeControls(true);
    if (record && !m_engineSupplied) {
        RecordChangedValues();
        dnfraRecordJournal(dnfraJournalCommand::Replace, CString(), 0, false);
    }
}

void dnPMPropPageFindRplAnnot::ReplaceAll() {
    ExchangeControls(true);
    if (!m_engine || !StartSearchRun())
        return;
    m_engine->DropCurrent();
    m_engine->StoreOptions(m_options | (m_includeHidden ? dnFraIncludeHiddenAnnotation : 0));
    m_engine->StoreFilter(m_filter);
    ClearField();
    // The document is redrawn once, after the last replacement.
    m_engine->HoldRedraws(true);
    // Each pass replaces one match, so a text with two matches takes two passes. The end of the
    // walk is tested before Replace, as there is no new match then. Passing false keeps the single
    // steps out of the journal, which gets one entry for the whole run.
    for (;;) {
        FindNext(false);
        if (m_engine->IsWalkEnded())
            break;
        Replace(false);
    }
    m_engine->HoldRedraws(false);
    if (m_document)
        m_document->ResetWalk();
    UpdateFindPreviousButton();
    if (!m_engineSupplied) {
        RecordChangedValues();
        dnfraRecordJournal(dnfraJournalCommand::ReplaceAll, CString(), 0, false);
    }
}
