/*
 * Builds and runs the page that finds and replaces text in a document's annotations, from creating
 * its controls to journaling its closing. The host's notifications lead to methods that copy the
 * controls into members, pass the kinds and options to the engine and decide which buttons are
 * enabled. Those members are the shared state: the application stores them, the journal records
 * their changes, and scripts set them before the controls follow. The engine is either the page's
 * own, replaced after a kind or option box changes, or one handed to the constructor, which the
 * page neither replaces nor deletes.
 */
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFrameElement.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/com/ComPtr.h"
#include "tools/notereplace/CAnnotationEngine.h"
#include "tools/notereplace/CRichNoteCtlDispatch.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"

namespace {

using namespace dnfra_page;

constexpr long kGroupOptions = 8;
constexpr long kComboValue = 2;
constexpr long kRichNoteValue = 1;
constexpr const wchar_t* kRichNoteProgId = L"DNKVRICHNOTECTL.RichNoteCtlCtrl.1";
/// The help command of a topic.
constexpr int kHelpCommand = 15;
// Bounds the entries read back from each combo box and the trimming of its list. ReadHistoryLists
// writes slots 0 to 4 of a dnfraHistory, so raising this value needs a history type with as many
// slots.
constexpr int kHistorySize = 5;

/// The ten kind boxes in their order on the page: id, bit, caption.
struct KindBox {
    unsigned id;
    int bit;
    unsigned caption;
};
// The order matters: the constructor makes one check box per row and CreatePage pairs
// m_kindBoxes[i] with the caption of row i. A new row also needs its bit in kAllTenKinds and its
// id accepted by IsKindBox, or a click on the box is ignored by OnCheckChanged.
constexpr KindBox kKindBoxes[] = {
    {kNotes, dnFraNote, dnfra::kIdsNotes},
    {kBalloons, dnFraBalloon, dnfra::kIdsBalloons},
    {kDimensions, dnFraDimension, dnfra::kIdsDimensions},
    {kHoleCallouts, dnFraHoleCallOut, dnfra::kIdsHoleCallouts},
    {kGtols, dnFraGtol, dnfra::kIdsGtols},
    {kSurfaceFinish, dnFraSFSymbol, dnfra::kIdsSurfaceFinish},
    {kWeldSymbols, dnFraWeldSymbol, dnfra::kIdsWeldSymbols},
    {kDatumFeatures, dnFraDatumFeatureSymbol, dnfra::kIdsDatumFeatures},
    {kDatumTargets, dnFraDatumTarget, dnfra::kIdsDatumTargets},
    {kTables, dnFraTable, dnfra::kIdsTables},
};
// ReadKindState compares the filter with this mask for equality, so it must hold exactly the bits
// of the table. With a table bit left out here, ticking every box would no longer tick the box for
// all kinds.
constexpr int kAllTenKinds = dnFraNote | dnFraBalloon | dnFraDimension | dnFraHoleCallOut | dnFraGtol |
                             dnFraSFSymbol | dnFraWeldSymbol | dnFraDatumFeatureSymbol | dnFraDatumTarget |
                             dnFraTable;

// The range covers ids 12 to 19. Ids 22, 23 and 24 are tested one by one because 20 and 21, the
// rich note field and the hidden-annotations option, lie between and are no kinds.
bool IsKindBox(int id) {
    // The controls' numbers are unsigned: a negative id is none of them.
    const unsigned control = static_cast<unsigned>(id);
    return (control >= kNotes && control <= kDatumTargets) || control == kAllKinds ||
           control == kHoleCallouts || control == kTables;
}

IPropertyManagerPageGroup* GroupOf(const dnPMPageGroupCtrl& group) {
    return static_cast<IPropertyManagerPageGroup*>(group.GetTypedInterface());
}

// A width of 0 means the control keeps the width it has; the labels and combo boxes are placed
// that way.
void Place(dnPMPageCtrl& control, short left, short top, short width = 0) {
    control.SetLeft(left);
    control.SetTop(top);
    if (width)
        control.SetWidth(width);
}

} // namespace

// Without a host document the constructor stops early: m_engine stays null and no page is created
// or shown, which is why the later methods test m_engine before using it. The kind boxes are made
// before that check, so Control and the check helpers can search them in either case.
dnPMPropPageFindRplAnnot::dnPMPropPageFindRplAnnot(IKelvane* application, dnfraKvDoc* document,
                                                   const CString& title, long options, int,
                                                   CAnnotationEngine* engine)
    : dnPMPropPage(application, title, options), m_searchGroup(kSearchGroup, L"", kGroupOptions),
      m_findLabel(kFindLabel, L""), m_findCombo(kFindCombo, L"", L""), m_replaceLabel(kReplaceLabel, L""),
      m_replaceCombo(kReplaceCombo, L"", L""), m_findNextButton(kFindNext, L"", L""),
      m_findPreviousButton(kFindPrevious, L"", L""), m_replaceButton(kReplace, L"", L""),
      m_replaceAllButton(kReplaceAll, L"", L""), m_textGroup(kTextGroup, L"", kGroupOptions),
      m_richNoteHolder(kRichNote, L""), m_optionsGroup(kOptionsGroup, L"", kGroupOptions),
      m_wholeWordBox(kWholeWord, L"", L""), m_matchCaseBox(kMatchCase, L"", L""),
      m_includeHiddenBox(kIncludeHidden, L"", L""), m_kindsGroup(kKindsGroup, L"", kGroupOptions),
      m_allKindsBox(kAllKinds, L"", L""), m_document(document) {
    for (const KindBox& box : kKindBoxes)
        m_kindBoxes.push_back(std::make_unique<dnPMPageCheckCtrl>(box.id, L"", L""));
    IModelDoc2* host = m_document ? m_document->GetHostDocument() : nullptr;
    if (!host)
        return;
    if (engine) {
        m_engineSupplied = 1;
        m_engine = engine;
    } else {
        // The engine is given a pointer to this page, so it must not outlive it; m_ownEngine holds
        // it for that reason. m_engine only points at the engine in use and owns nothing.
        m_ownEngine = std::make_unique<CAnnotationEngine>(host, this);
        m_engine = m_ownEngine.get();
    }
    m_filter = 0;
    m_options = 0;
    // Called from a constructor, these virtual methods run as defined in this class, even when the
    // object being built is of a derived class. CreatePage comes first because ShowPage displays
    // the controls it adds.
    CreatePage(application);
    ShowPage();
}

dnPMPropPageFindRplAnnot::~dnPMPropPageFindRplAnnot() {
    // Both objects are dropped here, while the page's controls still exist, the field's wrapper
    // first and then the engine that was given a pointer to this page. An engine supplied from
    // outside is left untouched.
    m_richNote.reset();
    m_ownEngine.reset();
}

// Looks through the fixed controls first and then the kind boxes, comparing ids. An id that no
// control has gives null, which CheckState reads as unchecked and SetCheck ignores.
dnPMPageCtrl* dnPMPropPageFindRplAnnot::Control(unsigned id) const {
    auto* self = const_cast<dnPMPropPageFindRplAnnot*>(this);
    for (dnPMPageCtrl* control : std::initializer_list<dnPMPageCtrl*>{
             &self->m_searchGroup, &self->m_findLabel, &self->m_findCombo, &self->m_replaceLabel,
             &self->m_replaceCombo, &self->m_findNextButton, &self->m_findPreviousButton,
             &self->m_replaceButton, &self->m_replaceAllButton, &self->m_textGroup, &self->m_richNoteHolder,
             &self->m_optionsGroup, &self->m_wholeWordBox, &self->m_matchCaseBox, &self->m_includeHiddenBox,
             &self->m_kindsGroup, &self->m_allKindsBox})
        if (control->GetId() == id)
            return control;
    for (const auto& box : m_kindBoxes)
        if (box->GetId() == id)
            return box.get();
    return nullptr;
}

// ---- building and showing ---------------------------------------------------------------------

void dnPMPropPageFindRplAnnot::CreatePage(IKelvane*) {
    if (!m_pPage)
        return;
    dnResLoader scope;
    SetToolResourceHandle();
    m_searchGroup.SetCaption(dnLoadText(dnfra::kIdsTitle));
    if (m_searchGroup.AddToPage(m_pPage)) {
        m_searchGroup.SetWidth(1000);
        IPropertyManagerPageGroup* group = GroupOf(m_searchGroup);
        m_findLabel.AddToGroup(group);
        m_findLabel.SetCaption(dnLoadText(dnfra::kIdsFindLabel));
        Place(m_findLabel, 19, 174);
        m_findCombo.AddToGroup(group);
        const CString empty;
        m_findCombo.AddItems(1, &empty);
        m_findCombo.ApplyValue(kComboValue);
        Place(m_findCombo, 19, 191);
        m_replaceLabel.AddToGroup(group);
        m_replaceLabel.SetCaption(dnLoadText(dnfra::kIdsReplaceLabel));
        Place(m_replaceLabel, 19, 208);
        m_replaceCombo.AddToGroup(group);
        m_replaceCombo.ApplyValue(kComboValue);
        Place(m_replaceCombo, 19, 225);
        const struct {
            dnPMPageBtnCtrl& button;
            unsigned caption;
            short left, top, width;
        } buttons[] = {{m_findNextButton, dnfra::kIdsFindNext, 1, 242, 46},
                       {m_findPreviousButton, dnfra::kIdsFindPrevious, 48, 242, 52},
                       {m_replaceButton, dnfra::kIdsReplace, 1, 257, 46},
                       {m_replaceAllButton, dnfra::kIdsReplaceAll, 48, 257, 52}};
        for (const auto& entry : buttons) {
            entry.button.AddToGroup(group);
            entry.button.SetCaption(dnLoadText(entry.caption));
            Place(entry.button, entry.left, entry.top, entry.width);
            // No text has been entered yet, so the four buttons start disabled; the Update methods
            // enable them once their conditions hold.
            entry.button.SetEnabled(0);
        }
    }
    m_textGroup.SetCaption(dnLoadText(dnfra::kIdsTextGroup));
    if (m_textGroup.AddToPage(m_pPage)) {
        m_richNoteHolder.AddToGroup(GroupOf(m_textGroup));
        m_richNoteHolder.SetHeight(100);
        m_richNoteHolder.SetControlClass(kRichNoteProgId, L"");
        m_richNoteHolder.SetLeft(10);
        m_richNoteHolder.CallHostOption(kRichNoteValue);
    }
    m_optionsGroup.SetCaption(dnLoadText(dnfra::kIdsOptionsGroup));
    if (m_optionsGroup.AddToPage(m_pPage)) {
        IPropertyManagerPageGroup* group = GroupOf(m_optionsGroup);
        const struct {
            dnPMPageCheckCtrl& box;
            unsigned caption;
        } boxes[] = {{m_wholeWordBox, dnfra::kIdsWholeWord},
                     {m_matchCaseBox, dnfra::kIdsMatchCase},
                     {m_includeHiddenBox, dnfra::kIdsIncludeHidden}};
        for (const auto& entry : boxes) {
            entry.box.AddToGroup(group);
            entry.box.SetCaption(dnLoadText(entry.caption));
        }
    }
    m_kindsGroup.SetCaption(dnLoadText(dnfra::kIdsKindsGroup));
    if (m_kindsGroup.AddToPage(m_pPage)) {
        IPropertyManagerPageGroup* group = GroupOf(m_kindsGroup);
        for (std::size_t i = 0; i < m_kindBoxes.size(); ++i) {
            m_kindBoxes[i]->AddToGroup(group);
            m_kindBoxes[i]->SetCaption(dnLoadText(kKindBoxes[i].caption));
        }
        m_allKindsBox.AddToGroup(group);
        m_allKindsBox.SetCaption(dnLoadText(dnfra::kIdsAllKinds));
    }
}

// A nonzero answer from Show ends the method: nothing is journaled, m_open stays 0 and no rich
// note field is attached. On success the opening is journaled before SkipPlayBack is called.
// OnPageClosed lifts the skip before it journals the close, and RecordChangedValues lifts it
// around its entries.
void dnPMPropPageFindRplAnnot::ShowPage() {
    if (m_pPage) {
        LONG answer = 0;
        {
            dnResLoader scope;
            SetToolResourceHandle();
            m_pPage->Show(&answer);
        }
        if (answer != 0)
            return;
        dnfraRecordJournal(dnfraJournalCommand::InitPMPage, CString(), 0, true);
        if (g_pFraApp && g_pFraApp->GetAdminInterface())
            g_pFraApp->GetAdminInterface()->SkipPlayBack(dnfra::kToolId, g_pFraApp->GetHostApp());
        m_open = 1;
    }
    if (!m_richNote)
        AttachRichNoteField();
    if (g_pFraApp) {
        CString text;
        {
            dnResLoader scope;
            text = dnLoadText(dnfra::kIdsLoaderText);
        }
        IFrameElement* element = nullptr;
        g_pFraApp->SetFrameElementText(&element, text);
        if (element)
            m_pAuxInterface.Attach(element);
    }
}

// Attach takes over the reference GetControl returns, so the smart pointer releases it on leaving.
// The reference QueryInterface adds is passed on to the wrapper and not released here. If either
// step yields nothing, m_richNote stays null and the searches in the field report no match.
void dnPMPropPageFindRplAnnot::AttachRichNoteField() {
    kv::ComPtr<IUnknown> control;
    control.Attach(m_richNoteHolder.GetControl());
    if (!control)
        return;
    IDispatch* dispatch = nullptr;
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    if (dispatch)
        m_richNote = std::make_unique<CRichNoteCtlDispatch>(dispatch);
}

// ---- host notifications -----------------------------------------------------------------------

int dnPMPropPageFindRplAnnot::OnCloseAccept() {
    StoreState();
    return 0;
}

void dnPMPropPageFindRplAnnot::OnCloseCancel() {
    // Closing with the close box keeps what the user chose, as closing with OK does.
    StoreState();
}

// The field's wrapper goes first, as the control belongs to the page being closed. Emptying the
// recorded values makes the next RecordChangedValues journal any value that is not empty or 0
// again, even one unchanged since this page was open. The walk and the engine's current annotation
// are dropped last, so nothing is carried over as the current match.
void dnPMPropPageFindRplAnnot::OnPageClosed() {
    ReleaseAuxInterface();
    m_richNote.reset();
    if (g_pFraApp && g_pFraApp->GetAdminInterface())
        g_pFraApp->GetAdminInterface()->UnSkipPlayBack(dnfra::kToolId, g_pFraApp->GetHostApp());
    dnfraRecordJournal(dnfraJournalCommand::Close, CString(), 0, true);
    m_open = 0;
    m_recordedFindText.Empty();
    m_recordedReplaceText.Empty();
    m_recordedOptions = 0;
    m_recordedFilter = 0;
    if (m_document)
        m_document->ResetWalk();
    if (m_engine)
        m_engine->DropCurrent();
}

void dnPMPropPageFindRplAnnot::OnHelpRequest(VARIANT_BOOL* handled) {
    const CString path = g_pFraApp ? g_pFraApp->GetLanguageFilePath(dnfra::kIdsHelpFile) : CString();
    if (dnContextHelp* help = GetHelpInstance())
        help->ShowContextHelp(dnfra::kIdHelpTopic, path, kHelpCommand);
    if (handled)
        *handled = VARIANT_TRUE;
}

void dnPMPropPageFindRplAnnot::OnCheckChanged(int id, VARIANT_BOOL) {
    if (id == kWholeWord || id == kMatchCase || id == kIncludeHidden)
        OnOptionCheckChanged();
    else if (IsKindBox(id))
        OnKindCheckChanged(id);
}

void dnPMPropPageFindRplAnnot::OnButtonPressed(int id) {
    switch (id) {
    case kFindNext:
        FindNext(true);
        break;
    case kFindPrevious:
        FindPrevious();
        break;
    case kReplace:
        Replace(true);
        break;
    case kReplaceAll:
        ReplaceAll();
        break;
    default:
        break;
    }
}

void dnPMPropPageFindRplAnnot::OnComboSelChanged(int, long) {
    ComboReaction();
}

void dnPMPropPageFindRplAnnot::OnComboTextChanged(int, BSTR) {
    ComboReaction();
}

// Shared by both combo notifications, whose arguments are not needed because both texts are read
// afresh. The members must be read first, since the three button updates look at m_findText and
// m_replaceText and not at the controls.
void dnPMPropPageFindRplAnnot::ComboReaction() {
    ExchangeControls(true);
    UpdateReplaceAllButton();
    UpdateFindNextButton();
    UpdateReplaceButton();
    if (g_pFraApp)
        g_pFraApp->ResetAllDocuments();
}

// ---- kinds and options ------------------------------------------------------------------------

bool dnPMPropPageFindRplAnnot::CheckState(unsigned id) const {
    auto* box = dynamic_cast<dnPMPageCheckCtrl*>(Control(id));
    return box && box->GetChecked();
}

void dnPMPropPageFindRplAnnot::SetCheck(unsigned id, bool checked) {
    if (auto* box = dynamic_cast<dnPMPageCheckCtrl*>(Control(id)))
        box->SetChecked(checked ? 1 : 0);
}

void dnPMPropPageFindRplAnnot::OnKindCheckChanged(int id) {
    ApplyChoice(true, id == kAllKinds);
}

void dnPMPropPageFindRplAnnot::OnOptionCheckChanged() {
    ExchangeControls(true);
    ApplyChoice(false, false);
}

// With a supplied engine the click has no lasting effect: the boxes are set back from m_filter and
// m_options, and the field is emptied. With its own engine the page makes a new one and then reads
// the boxes into it. That order matters, because values stored before RecreateEngine would go to
// the engine about to be deleted.
void dnPMPropPageFindRplAnnot::ApplyChoice(bool kinds, bool fromAllBox) {
    if (g_pFraApp)
        g_pFraApp->ResetAllDocuments();
    if (m_engineSupplied) {
        ShowKindState();
        ClearField();
    } else {
        RecreateEngine();
        if (kinds)
            ReadKindState(fromAllBox);
        else
            ReadOptionState();
    }
    UpdateReplaceButton();
    UpdateFindPreviousButton();
    UpdateReplaceAllButton();
}

// The old engine is deleted before the new one is constructed; a plain assignment would have both
// alive for a moment. m_engine dangles until it is set again, so nothing may use it in between.
// The new engine receives only the filter or only the options from ApplyChoice; FindNext stores
// both before it searches.
void dnPMPropPageFindRplAnnot::RecreateEngine() {
    m_ownEngine.reset();
    m_ownEngine =
        std::make_unique<CAnnotationEngine>(m_document ? m_document->GetHostDocument() : nullptr, this);
    m_engine = m_ownEngine.get();
    ClearField();
}

// Which box was clicked decides who follows whom. Ticking the last of the ten kinds makes m_filter
// equal kAllTenKinds, so the box for all kinds is ticked and dnFraAllTypes is added; unticking one
// kind later clears that box. A click on the box for all kinds sets the ten others to its own
// state, and unticking it leaves a filter of 0, with which a search run refuses to start.
void dnPMPropPageFindRplAnnot::ReadKindState(bool fromAllBox) {
    m_filter = 0;
    for (const KindBox& box : kKindBoxes)
        if (CheckState(box.id))
            m_filter |= box.bit;
    if (m_filter == kAllTenKinds && !fromAllBox) {
        SetCheck(kAllKinds, true);
        m_filter |= dnFraAllTypes;
    } else if (fromAllBox) {
        const bool all = CheckState(kAllKinds);
        m_filter = all ? dnfra::kAllKindBits : 0;
        for (const KindBox& box : kKindBoxes)
            SetCheck(box.id, all);
    } else {
        SetCheck(kAllKinds, false);
    }
    if (m_engine)
        m_engine->StoreFilter(m_filter);
}

// The reverse of ReadKindState: the boxes follow m_filter and m_options. The box for all kinds is
// ticked either by dnFraAllTypes or by the ten single bits together, so both forms of a full
// filter look the same.
void dnPMPropPageFindRplAnnot::ShowKindState() {
    const bool all = (m_filter & dnFraAllTypes) != 0;
    for (const KindBox& box : kKindBoxes)
        SetCheck(box.id, all || (m_filter & box.bit));
    SetCheck(kAllKinds, all || (m_filter & kAllTenKinds) == kAllTenKinds);
    SetCheck(kWholeWord, m_options & dnFraWholeWord);
    SetCheck(kMatchCase, m_options & dnFraMatchCase);
    SetCheck(kIncludeHidden, m_options & dnFraIncludeHiddenAnnotation);
}

// Builds m_options anew from the three flags, not from the boxes, so ExchangeControls(true) must
// have run before. OnOptionCheckChanged does so. Bits other than these three are not kept.
void dnPMPropPageFindRplAnnot::ReadOptionState() {
    m_options = (m_matchCase ? dnFraMatchCase : 0) | (m_wholeWord ? dnFraWholeWord : 0) |
                (m_includeHidden ? dnFraIncludeHiddenAnnotation : 0);
    if (m_engine)
        m_engine->StoreOptions(m_options);
}

// Works on the two texts and the three option flags only. m_options and m_filter are not touched
// in either direction; ReadOptionState and ReadKindState bring those up to date from the boxes.
void dnPMPropPageFindRplAnnot::ExchangeControls(bool fromControls) {
    if (fromControls) {
        m_findText = m_findCombo.GetItemText(-1);
        m_replaceText = m_replaceCombo.GetItemText(-1);
        m_wholeWord = CheckState(kWholeWord) ? 1 : 0;
        m_matchCase = CheckState(kMatchCase) ? 1 : 0;
        m_includeHidden = CheckState(kIncludeHidden) ? 1 : 0;
        return;
    }
    m_findCombo.SetEditText(m_findText);
    m_replaceCombo.SetEditText(m_replaceText);
    SetCheck(kWholeWord, m_wholeWord);
    SetCheck(kMatchCase, m_matchCase);
    SetCheck(kIncludeHidden, m_includeHidden);
}

// ---- buttons ----------------------------------------------------------------------------------

void dnPMPropPageFindRplAnnot::UpdateFindNextButton() {
    m_findNextButton.SetEnabled(!m_findText.IsEmpty() ? 1 : 0);
}

// Going back depends on the document's stack of visited annotations, not on the find text, so this
// is updated after searches and walk resets.
void dnPMPropPageFindRplAnnot::UpdateFindPreviousButton() {
    m_findPreviousButton.SetEnabled(m_document && !m_document->IsAnnotationStackEmpty() ? 1 : 0);
}

// Needs a match selected in the field, unlike Replace All. Without a field both positions stay 0,
// so end > start fails and the button is disabled.
void dnPMPropPageFindRplAnnot::UpdateReplaceButton() {
    LONG start = 0, end = 0;
    if (m_richNote)
        m_richNote->GetSel(start, end);
    const bool on = !m_findText.IsEmpty() && !m_replaceText.IsEmpty() && end > start && m_filter != 0;
    m_replaceButton.SetEnabled(on ? 1 : 0);
}

void dnPMPropPageFindRplAnnot::UpdateReplaceAllButton() {
    const bool on = !m_findText.IsEmpty() && !m_replaceText.IsEmpty() && m_filter != 0;
    m_replaceAllButton.SetEnabled(on ? 1 : 0);
}

// ---- state kept by the application and the journal ---------------------------------------------

void dnPMPropPageFindRplAnnot::LoadState(const CString& findText, int options, int filter,
                                         const dnfraHistory& findHistory,
                                         const dnfraHistory& replaceHistory) {
    m_findText = findText;
    m_options = options;
    m_filter = filter;
    m_findHistory = findHistory;
    m_replaceHistory = replaceHistory;
    // The boxes must be set before the lists are filled: FillHistoryLists ends in the combo
    // reaction, which reads the option boxes into the three flags. In the other order the flags
    // would take the boxes' previous state, and ExchangeControls(false) would write that state
    // back.
    ShowKindState();
    FillHistoryLists();
    ExchangeControls(false);
}

void dnPMPropPageFindRplAnnot::StoreState() {
    if (g_pFraApp)
        g_pFraApp->StorePageState(m_findText, m_options, m_filter, m_findHistory, m_replaceHistory);
}

// Journals only what differs from the last recorded value, so pressing a button twice with the
// same settings adds no second set of entries. Playback skipping is lifted for these entries and
// restored at the end, so an early return added in between would leave it lifted.
void dnPMPropPageFindRplAnnot::RecordChangedValues() {
    dnkvAdminInterface* admin = g_pFraApp ? g_pFraApp->GetAdminInterface() : nullptr;
    if (admin)
        admin->UnSkipPlayBack(dnfra::kToolId, g_pFraApp->GetHostApp());
    if (m_findText.CompareNoCase(m_recordedFindText.GetString()) != 0) {
        m_recordedFindText = m_findText;
        dnfraRecordJournal(dnfraJournalCommand::FindText, m_findText, 0, true);
    }
    if (m_replaceText.CompareNoCase(m_recordedReplaceText.GetString()) != 0) {
        m_recordedReplaceText = m_replaceText;
        dnfraRecordJournal(dnfraJournalCommand::ReplaceText, m_replaceText, 0, true);
    }
    if (m_options != m_recordedOptions) {
        m_recordedOptions = m_options;
        dnfraRecordJournal(dnfraJournalCommand::Options, CString(), m_options, true);
    }
    if (m_filter != m_recordedFilter) {
        m_recordedFilter = m_filter;
        dnfraRecordJournal(dnfraJournalCommand::AnnotationFilter, CString(), m_filter, true);
    }
    if (admin)
        admin->SkipPlayBack(dnfra::kToolId, g_pFraApp->GetHostApp());
}

// The find combo box starts with one empty item; the history is the items after it, so a
// leading empty item is passed over rather than taken for the list's end.
void dnPMPropPageFindRplAnnot::AddToHistory(dnPMPageComboCtrl& combo, const CString& text) {
    if (text.IsEmpty())
        return;
    // For a find list of an empty item and a, b, c, d, e, first is 1 and count reaches 5, so
    // adding f deletes item 1, which is a, and five entries remain. A replace list has no leading
    // empty item, so first is 0 once it holds a text. While it is still empty, first is 1, the
    // loop ends at once and the text is simply added.
    const short first = combo.GetItemText(0).IsEmpty() ? 1 : 0;
    short count = 0;
    for (short i = first; !combo.GetItemText(i).IsEmpty(); ++i) {
        // The comparison is exact, so texts that differ only in case are separate entries. A text
        // already listed keeps its place and is not moved to the end.
        if (combo.GetItemText(i) == text)
            return;
        ++count;
    }
    if (count >= kHistorySize)
        combo.DeleteItem(first);
    combo.AddItems(1, &text);
    ReadHistoryLists();
}

void dnPMPropPageFindRplAnnot::AddFindTextToHistory() {
    AddToHistory(m_findCombo, m_findText);
}

void dnPMPropPageFindRplAnnot::AddReplaceTextToHistory() {
    AddToHistory(m_replaceCombo, m_replaceText);
}

void dnPMPropPageFindRplAnnot::ReadHistoryLists() {
    const struct {
        dnPMPageComboCtrl& combo;
        dnfraHistory& history;
    } lists[] = {{m_findCombo, m_findHistory}, {m_replaceCombo, m_replaceHistory}};
    for (const auto& list : lists) {
        const short first = list.combo.GetItemText(0).IsEmpty() ? 1 : 0;
        // Copies up to five items, starting after a leading empty one, and stops at the first
        // empty text. Slots beyond the list's end are not cleared and keep what they held before.
        for (short i = 0; i < kHistorySize; ++i) {
            const CString item = list.combo.GetItemText(short(first + i));
            if (item.IsEmpty())
                break;
            list.history[i] = item;
        }
    }
}

// A page shown again keeps its lists: an entry already listed is not added a second time.
void dnPMPropPageFindRplAnnot::FillHistoryLists() {
    const struct {
        dnPMPageComboCtrl& combo;
        const dnfraHistory& history;
    } lists[] = {{m_findCombo, m_findHistory}, {m_replaceCombo, m_replaceHistory}};
    for (const auto& list : lists) {
        for (const CString& entry : list.history) {
            if (entry.IsEmpty())
                continue;
            bool listed = false;
            // Looks at six positions, 0 to 5, because five entries in the find list sit at 1 to 5
            // behind the empty item. A limit of i < kHistorySize would miss the last one and add
            // it twice.
            for (short i = 0; i <= kHistorySize && !listed; ++i)
                listed = list.combo.GetItemText(i) == entry;
            if (!listed)
                list.combo.AddItems(1, &entry);
        }
    }
    // The arguments are ignored; the call is made for the combo reaction, which reads the controls
    // and updates the buttons after the lists have changed.
    OnComboSelChanged(-1, 1);
}

void dnPMPropPageFindRplAnnot::SendUsageRecordOnce() {
    if (!g_pFraApp || g_pFraApp->IsUsageSent())
        return;
    g_pFraApp->SendUsageRecord(L"CMD:FindReplaceAnnot");
    g_pFraApp->SetUsageSent();
}

// ---- what a script hands the open page ----------------------------------------------------------

void dnPMPropPageFindRplAnnot::TakeFindText(const CString& text) {
    m_findText = text;
    ShowTakenTexts();
}

void dnPMPropPageFindRplAnnot::TakeReplaceText(const CString& text) {
    m_replaceText = text;
    ShowTakenTexts();
}

// The caller has already put the new text in its member. The members must be written to the
// controls before anything reads them back, or the old text in the combo box would replace the
// script's.
void dnPMPropPageFindRplAnnot::ShowTakenTexts() {
    ExchangeControls(false);
    UpdateFindNextButton();
    UpdateFindPreviousButton();
    UpdateReplaceButton();
    UpdateReplaceAllButton();
    if (g_pFraApp)
        g_pFraApp->ResetAllDocuments();
}

void dnPMPropPageFindRplAnnot::TakeFilter(int filter) {
    m_filter = filter;
    ShowKindState();
    // The boxes set just before are read back as if clicked. With dnFraAllTypes the id for all
    // kinds is passed, so the filter becomes kAllKindBits. Otherwise -1 stands for no particular
    // box: ten single bits gain dnFraAllTypes, and with the page's own engine bits that belong to
    // no box drop out.
    OnKindCheckChanged((filter & dnFraAllTypes) ? static_cast<int>(kAllKinds) : -1);
}

void dnPMPropPageFindRplAnnot::TakeOptions(int options) {
    m_options = options;
    m_matchCase = (options & dnFraMatchCase) ? 1 : 0;
    m_wholeWord = (options & dnFraWholeWord) ? 1 : 0;
    m_includeHidden = (options & dnFraIncludeHiddenAnnotation) ? 1 : 0;
    // The boxes have to show the new options before OnOptionCheckChanged, which reads them back
    // into the three flags and, with the page's own engine, rebuilds m_options from those.
    // Skipping this step would restore the options shown earlier.
    ShowKindState();
    OnOptionCheckChanged();
}
