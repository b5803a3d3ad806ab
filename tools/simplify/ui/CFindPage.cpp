/*
 * Drives searching for features by category and type, and editing and applying replacement values
 * to the rows found. The two combos hold positions that are mirrored as indexes in the owning
 * sheet, and the text of the chosen type selects the handler that does the work. A feature picked
 * in the model sets both combos and can supply the handler's criteria at the next run. Button and
 * combo events arrive through OnCommand, and most of them end in calls on the sheet, its result
 * tree or the current handler. The category must be settled before the type, because each category
 * refills the type combo.
 */
#include "tools/simplify/ui/CFindPage.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/dnScopedValue.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/ISelectionManager.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/DataExchange.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"
#include "tools/simplify/handlers/dnfrsRunState.h"
#include "tools/simplify/shell/dnfrsApp.h"
#include "tools/simplify/shell/dnfrsSettings.h"
#include "tools/simplify/ui/CMyPropertySheet.h"
#include "tools/simplify/ui/MyTreeCtrl.h"
#include "tools/simplify/ui/dnfrsPageTips.h"

namespace {

// The position in this array is the category index used throughout: it is the combo row, the
// sheet's category index, the case in CategoryTypes and the category column of kTypeMap.
// Reordering one means reordering all.
constexpr UINT kCategoryTexts[4] = {2964, 2965, 2966, 2967};
// In this and the three arrays below, an entry's place is its row in the type combo, so the
// position column of kTypeMap depends on the order.
constexpr UINT kBossTypes[] = {2804, 2806, 2921, 2923};
constexpr UINT kCutTypes[] = {2805, 2807, 2922, 2924};
constexpr UINT kOtherTypes[] = {2797, 2798, 2799, 2800, 2801, 2802, 2803, 2808, 2900, 2903};
constexpr UINT kPatternTypes[] = {2885, 2884, 2974, 2870, 2873, 2879};
constexpr UINT kIdsMirror = 2870;
// Types whose found rows can be searched for but not modified. OnFeatureTypeChanged compares the
// combo text with these strings to set m_noModify, which then keeps Modify and Apply All disabled.
constexpr UINT kNoModifyTypes[] = {2870, 2873, 2879};
constexpr UINT kIdsDocumentChanged = 105;
constexpr UINT kIdsNoRow = 198;
constexpr UINT kIdsResetFirst = 194;
constexpr UINT kIdsNoPart = 2706;
constexpr UINT kIdsTipTitle = 107;
constexpr UINT kIdsTipText = 108;
constexpr UINT kIdsCriteriaTip = 3071;
constexpr UINT kIdsPercentTip = 110;
/// The host's selection type of a body feature.
using kv::host::selection_type::kBodyFeatureType;

// One host type name with the combo rows it leads to. Several names may share a target, as
// Extrusion, Boss and BOSSThin all do with category 0, position 0.
struct TypeMapping {
    const wchar_t* name;
    // True compares the whole name case-sensitively, false compares the whole name ignoring case.
    // Neither matches a prefix, which is why the Thin variants have entries of their own.
    bool exact;
    int category;
    int position;
};
// Example: MirrorPattern gives category 3, position 3, and kPatternTypes[3] is 2870, the mirror
// string. A new row must point at an existing place in its category's array.
constexpr TypeMapping kTypeMap[] = {
    {L"Extrusion", true, 0, 0},       {L"Boss", true, 0, 0},
    {L"BOSSThin", false, 0, 0},       {L"Revolution", true, 0, 1},
    {L"RevolutionThin", false, 0, 1}, {L"Sweep", true, 0, 2},
    {L"Blend", true, 0, 3},           {L"Cut", true, 1, 0},
    {L"CutThin", false, 1, 0},        {L"RevCut", true, 1, 1},
    {L"RevCutThin", false, 1, 1},     {L"SweepCut", true, 1, 2},
    {L"BlendCut", true, 1, 3},        {L"SketchHole", true, 2, 0},
    {L"HoleWzd", true, 2, 1},         {L"Fillet", true, 2, 2},
    {L"VarFillet", true, 2, 3},       {L"Chamfer", true, 2, 4},
    {L"Draft", true, 2, 5},           {L"Rib", false, 2, 6},
    {L"Dome", false, 2, 7},           {L"Shell", true, 2, 8},
    {L"Scale", false, 2, 9},          {L"LPattern", true, 3, 0},
    {L"CirPattern", true, 3, 1},      {L"CurvePattern", false, 3, 2},
    {L"MirrorPattern", true, 3, 3},   {L"MirrorSolid", true, 3, 3},
    {L"TablePattern", false, 3, 4},   {L"SketchPattern", false, 3, 5},
};

// Requires a non-null window document before comparing, so having no current document and no
// window document does not count as a match.
bool CurrentDocIsWindows(CMyPropertySheet* sheet) {
    dnfrsApp* app = g_pFRSApp;
    return app && sheet && sheet->GetWindowDoc() && app->GetCurrentDoc() == sheet->GetWindowDoc();
}

} // namespace

// Only the context menu goes through the map; commands are dispatched by hand in OnCommand.
BEGIN_MESSAGE_MAP(CFindPage, CResizeDialog)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CFindPage::CFindPage(CMyPropertySheet* sheet)
    : CResizeDialog(CMyPropertySheet::kFindPageTemplate, nullptr, 1), m_sheet(sheet) {}

CFindPage::~CFindPage() = default;

// The returned array has static storage, so callers neither free nor copy it. An unknown category
// yields null with a count of 0, which lets a loop over the result simply do nothing.
const UINT* CFindPage::CategoryTypes(int category, int* count) {
    switch (category) {
    case 0:
        *count = static_cast<int>(std::size(kBossTypes));
        return kBossTypes;
    case 1:
        *count = static_cast<int>(std::size(kCutTypes));
        return kCutTypes;
    case 2:
        *count = static_cast<int>(std::size(kOtherTypes));
        return kOtherTypes;
    case 3:
        *count = static_cast<int>(std::size(kPatternTypes));
        return kPatternTypes;
    default:
        *count = 0;
        return nullptr;
    }
}

// Searches the table in order and stops at the first match. On failure both outputs keep their
// previous values, so callers must test the result before using them.
bool CFindPage::MapFeatureTypeName(const CString& typeName, int* category, int* position) {
    for (const TypeMapping& entry : kTypeMap) {
        const bool same = entry.exact ? typeName == entry.name : typeName.CompareNoCase(entry.name) == 0;
        if (same) {
            *category = entry.category;
            *position = entry.position;
            return true;
        }
    }
    return false;
}

void CFindPage::DoDataExchange(CDataExchange* dx) {
    CResizeDialog::DoDataExchange(dx);
    DDX_Control(dx, kIdType, m_typeCombo);
    DDX_Control(dx, kIdCategory, m_categoryCombo);
    DDX_Control(dx, kIdCriteria, m_criteriaButton);
    DDX_Check(dx, kIdIncludeSuppressed, m_includeSuppressed);
    DDX_Check(dx, kIdIncludeUnsuppressed, m_includeUnsuppressed);
    DDX_Control(dx, kIdReference, m_referenceList);
    DDX_Control(dx, kIdModify, m_modifyButton);
    DDX_Control(dx, kIdApplySelected, m_applySelectedButton);
    DDX_Control(dx, kIdApplyAll, m_applyAllButton);
    // The run, stop, tree and status controls lie in this page's template but are bound to objects
    // the sheet owns, so other code can reach them through the sheet. The check box likewise reads
    // and writes the sheet's own field directly.
    if (m_sheet) {
        DDX_Control(dx, kIdRun, m_sheet->GetRunButton());
        DDX_Control(dx, kIdStop, m_sheet->GetStopButton());
        DDX_Control(dx, kIdResultTree, m_sheet->GetResultTree());
        DDX_Control(dx, kIdStatus, m_sheet->GetStatusText());
        DDX_Check(dx, kIdUnsuppressChildren, m_sheet->m_unsuppressChildren);
    }
    // A percentage that is not a number makes the exchange fail here. Being last, it lets the
    // check boxes above reach their variables first.
    DDX_Text(dx, kIdPercentEdit, m_volumeTolerance);
}

// The order matters: the controls must be bound by the data exchange before they are filled or
// disabled, and the stored tolerance and the sheet's check states must be in the members before
// the final UpdateData(FALSE) shows them.
BOOL CFindPage::OnInitDialog() {
    CResizeDialog::OnInitDialog();
    UpdateData(FALSE);
    DisableModifyButtons();
    if (dnfrsApp* app = g_pFRSApp)
        if (dnfrsSettings* settings = app->GetSettings())
            settings->GetDoubleValue(kFrsVolumeTolerance, m_volumeTolerance);
    FillTypeCombos();
    OnCategoryChanged();
    OnFeatureTypeChanged();
    if (m_sheet) {
        m_includeSuppressed = m_sheet->m_includeSuppressed;
        m_includeUnsuppressed = m_sheet->m_includeUnsuppressed;
        m_sheet->GetResultTree().ResetResultTree();
    }
    dnfrsCreatePageTips(m_toolTip, *this,
                        {{kIdUnsuppressChildren, kIdsUnsuppressChildrenTip},
                         {kIdCriteria, kIdsCriteriaTip},
                         {kIdPercentEdit, kIdsPercentTip}});
    // Starts in exact mode with the percentage controls off. Percent only makes sense against a
    // reference, so its radio stays disabled until PickReference enables it.
    CheckRadioButton(kIdExact, kIdPercent, kIdExact);
    for (int id : {kIdPercent, kIdPercentEdit, kIdSpin})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
    UpdateData(FALSE);
    ProbeHostSelection();
    // Needs the feature text that OnFeatureTypeChanged stored in the sheet above, since the
    // handler is looked up by that text.
    SelectCurrentHandler();
    return TRUE;
}

// Only remembers the feature in m_pending; it does not touch the combos. A missing part, model or
// selection manager leaves m_pending empty.
void CFindPage::ProbeHostSelection() {
    dnfrsPartDoc* part = m_sheet ? m_sheet->GetPartDoc() : nullptr;
    kv::ComPtr<ISelectionManager> selection;
    if (!part || !part->GetModelDoc2() ||
        FAILED(part->GetModelDoc2()->GetSelectionManager(selection.GetAddressOf())) || !selection)
        return;
    // Stays 0 if the call fails, so the loop below is skipped. Selection indexes run from 1 to
    // count.
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    // The feature selected last, if any, becomes the reference at the window's first layout.
    for (LONG i = count; i >= 1; --i) {
        LONG type = -1;
        selection->GetSelectedObjectType(i, -1, &type);
        // Other kinds of selection are passed over. With three objects of which only the second is
        // a body feature, index 3 is skipped and index 2 is taken.
        if (type != kBodyFeatureType)
            continue;
        kv::ComPtr<IDispatch> object;
        kv::ComPtr<IFeature> feature;
        if (SUCCEEDED(selection->GetSelectedObject(i, -1, object.GetAddressOf())) && object &&
            SUCCEEDED(object.As(feature)) && feature)
            m_pending = std::move(feature);
        // Ends the search at the last body feature even when it could not be fetched; earlier ones
        // are not tried.
        return;
    }
}

// Rebuilds both lists from the sheet's indexes, not from what the combos showed, so a new choice
// must be stored in the sheet before the call.
void CFindPage::FillTypeCombos() {
    if (!m_sheet || !m_categoryCombo.GetSafeHwnd())
        return;
    m_categoryCombo.ResetContent();
    for (UINT id : kCategoryTexts)
        m_categoryCombo.AddString(dnfrsText(id));
    int category = m_sheet->GetCategoryIndex();
    // Brings a category outside 0 to 3 back to 0 and stores it, so the sheet and the combo agree.
    if (category < 0 || category > 3) {
        category = 0;
        m_sheet->SetCategoryIndex(0);
    }
    m_typeCombo.ResetContent();
    int count = 0;
    const UINT* types = CategoryTypes(category, &count);
    for (int i = 0; i < count; ++i)
        m_typeCombo.AddString(dnfrsText(types[i]));
    // Without a part the lists are filled but nothing is selected, and the handlers that read
    // GetCurSel then see a negative value and skip their work.
    if (m_sheet->GetPartDoc()) {
        // An index kept from a longer list may not fit the new one: row 7 of category 2 is out of
        // range in category 0, which has 4 types, so it becomes 0.
        if (m_sheet->GetFeatureIndex() < 0 || m_sheet->GetFeatureIndex() >= count)
            m_sheet->SetFeatureIndex(0);
        m_typeCombo.SetCurSel(m_sheet->GetFeatureIndex());
        m_categoryCombo.SetCurSel(category);
    }
}

void CFindPage::OnCategoryChanged() {
    if (!m_sheet)
        return;
    const int selection = m_categoryCombo.GetCurSel();
    // The choice must be saved before FillTypeCombos, which empties the category combo and
    // reselects from the sheet. With no row chosen, the sheet's category stays as it was.
    if (selection >= 0) {
        m_sheet->SetCategoryIndex(selection);
        CString text;
        m_categoryCombo.GetLBText(selection, text);
        m_sheet->SetCategoryText(text);
    }
    FillTypeCombos();
    OnFeatureTypeChanged();
}

// Stores the chosen type in the sheet and works out what it permits. It does not switch the
// handler; SelectCurrentHandler does that later from the stored text.
void CFindPage::OnFeatureTypeChanged() {
    if (!m_sheet || !m_sheet->GetPartDoc() || m_inTypeChange)
        return;
    // Marks the change as in progress so that a nested call returns at the check above.
    const dnScopedValue<bool> inTypeChange(m_inTypeChange, true);
    const int selection = m_typeCombo.GetCurSel();
    m_sheet->SetFeatureIndex(selection);
    if (selection >= 0) {
        CString text;
        m_typeCombo.GetLBText(selection, text);
        m_sheet->SetFeatureText(text);
        m_noModify = false;
        for (UINT id : kNoModifyTypes)
            if (text.CompareNoCase(dnfrsText(id)) == 0)
                m_noModify = true;
        // The criteria button needs a type other than mirror, an idle sheet and an enabled type
        // combo. The last condition keeps it off while EnableSearchControls has the search locked.
        m_criteriaButton.EnableWindow(text.CompareNoCase(dnfrsText(kIdsMirror)) != 0 && !m_sheet->IsBusy() &&
                                      m_typeCombo.IsWindowEnabled());
    }
}

void CFindPage::SelectCurrentHandler() {
    dnfrsPartDoc* part = m_sheet ? m_sheet->GetPartDoc() : nullptr;
    if (!part || m_typeCombo.GetCurSel() < 0)
        return;
    // Starts from the present handler, so if the lookup leaves the pointer alone, that handler
    // remains current.
    dnFeatureList* current = part->GetCurrentHandler();
    GetFeatureListByName(m_sheet->GetFeatureText(), part->GetHandlers(), &current);
    part->SetCurrentHandler(current);
}

// With no type selected the control keeps its present state, whatever value is passed in.
void CFindPage::EnableUnlessMirror(CWnd* control, bool enable) {
    const int selection = m_typeCombo.GetCurSel();
    if (!control || selection < 0)
        return;
    CString text;
    m_typeCombo.GetLBText(selection, text);
    control->EnableWindow(enable && text.CompareNoCase(dnfrsText(kIdsMirror)) != 0);
}

void CFindPage::EnableSearchControls(bool enable) {
    m_categoryCombo.EnableWindow(enable);
    m_typeCombo.EnableWindow(enable);
    // Passes through the mirror check, so unlocking the search does not enable criteria for a type
    // that has none to edit here.
    EnableUnlessMirror(&m_criteriaButton, enable);
    for (int id :
         {int(kIdIncludeSuppressed), int(kIdIncludeUnsuppressed), 650, 651, int(kIdUnsuppressChildren)})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable);
}

void CFindPage::DisableModifyButtons() {
    for (CButton* button : {&m_applySelectedButton, &m_applyAllButton, &m_modifyButton})
        if (button->GetSafeHwnd())
            button->EnableWindow(FALSE);
}

// Recomputes the three buttons from the selection, the replacement values and m_noModify. For a
// modifiable type, two selected rows without values enable only Modify; values without selected
// rows enable only Apply All; both together enable all three.
void CFindPage::UpdateModifyButtons() {
    m_applyAllButton.EnableWindow(m_replaceValuesSet && !m_noModify);
    dnFeatureList* handler = m_sheet ? m_sheet->GetCurrentHandler() : nullptr;
    const int selected = handler ? handler->Selected().GetSize() : 0;
    if (selected == 0 || !m_replaceValuesSet) {
        m_applySelectedButton.EnableWindow(FALSE);
        m_modifyButton.EnableWindow(selected > 0 && !m_noModify);
    } else {
        m_applySelectedButton.EnableWindow(!m_noModify);
        m_modifyButton.EnableWindow(!m_noModify);
    }
}

void CFindPage::OnRunButton() {
    if (!m_sheet)
        return;
    // Records which type this run searched, so EditCriteria can tell later whether the results
    // still belong to the chosen type.
    m_sheet->SetPrevIndexes(m_sheet->GetFeatureIndex(), m_sheet->GetCategoryIndex());
    UpdateData(TRUE);
    m_sheet->m_includeSuppressed = m_includeSuppressed;
    m_sheet->m_includeUnsuppressed = m_includeUnsuppressed;
    m_exact = IsDlgButtonChecked(kIdPercent) ? 0 : 1;
    m_sheet->ResetResults();
    if (m_typeCombo.GetCurSel() < 0)
        return;
    // The handler must match the type now in the combo before its criteria are touched, since
    // changing the combo alone does not switch it.
    SelectCurrentHandler();
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    if (m_reference && handler) {
        // In exact mode a new reference replaces the criteria, while one already taken over by
        // EditCriteria leaves them alone, so edits made by the user survive the run. Percent mode
        // clears the criteria on each run with a reference.
        if (m_exact && m_referenceIsNew) {
            handler->ResetCriteria();
            handler->CriteriaFromSelection(m_reference);
        } else if (!m_exact) {
            handler->ResetCriteria();
        }
    }
    m_sheet->RunCurrentMode();
    // Moves the focus only if the global sheet pointer still equals this sheet once the run has
    // returned.
    if (g_pFRSSheet == m_sheet)
        m_sheet->GetResultTree().SetFocus();
}

void CFindPage::OnStopButton() {
    if (m_sheet)
        m_sheet->OnStop();
}

void CFindPage::OnCriteriaButton() {
    if (!m_sheet)
        return;
    // The Run button's enabled state decides the path. When it is disabled, the user must agree to
    // drop the results before the criteria can be edited; cancelling changes nothing.
    if (m_sheet->GetRunButton().IsWindowEnabled()) {
        EditCriteria();
        return;
    }
    if (AfxMessageBox(dnfrsText(kIdsResetFirst), MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
        m_sheet->ResetResults();
        EditCriteria();
    }
}

void CFindPage::EditCriteria() {
    dnfrsApp* app = g_pFRSApp;
    if (!m_sheet || !app)
        return;
    // Criteria are edited against the window's own part, so if another document is current the
    // part is made current first. Without a part there is nothing to edit and the user is told so.
    if (!CurrentDocIsWindows(m_sheet)) {
        if (!m_sheet->GetPartDoc()) {
            AfxMessageBox(dnfrsText(kIdsNoPart), MB_OK | MB_ICONWARNING);
            return;
        }
        app->MakeCurrent(m_sheet->GetPartDoc());
    }
    m_criteriaButton.EnableWindow(FALSE);
    OnCategoryChanged();
    OnFeatureTypeChanged();
    // The type differs from the one last run, so the tree and Modify, which concern the old
    // results, are disabled and the handler is switched. The stored pair becomes -1, -1, so it
    // matches no valid choice until the next run records a new one.
    if (m_sheet->GetFeatureIndex() != m_sheet->GetPrevFeatureIndex() ||
        m_sheet->GetCategoryIndex() != m_sheet->GetPrevCategoryIndex()) {
        m_sheet->SetPrevIndexes(-1, -1);
        m_sheet->GetResultTree().EnableWindow(FALSE);
        m_modifyButton.EnableWindow(FALSE);
        SelectCurrentHandler();
    }
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    // Fills the criteria from the reference once, before the user sees them. Clearing the flag
    // stops a later exact run from overwriting what the user then edits.
    if (handler && m_reference && m_referenceIsNew) {
        handler->CriteriaFromSelection(m_reference);
        m_referenceIsNew = false;
    }
    // The focus goes to Run only when the edit reports success, ready for a search with the new
    // criteria.
    if (handler && handler->EditFindCriteria())
        m_sheet->GetRunButton().SetFocus();
    EnableUnlessMirror(&m_criteriaButton, true);
}

void CFindPage::ModifySelected() {
    if (!m_sheet || !m_sheet->GetPartDoc())
        return;
    m_criteriaButton.EnableWindow(FALSE);
    m_modifyButton.EnableWindow(FALSE);
    // The results belong to the window's document. When another one is current, no values are
    // edited whichever answer is given; agreeing also clears the results.
    if (!CurrentDocIsWindows(m_sheet)) {
        if (AfxMessageBox(dnfrsText(kIdsDocumentChanged), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            m_sheet->ResetResults();
        return;
    }
    dnFeatureList* handler = m_sheet->GetCurrentHandler();
    // Copies the tree's selection into the handler, which the value editor then works on. A false
    // result means there is no usable row, and the user gets a message instead.
    if (!handler || !m_sheet->GetResultTree().CollectSelectionIntoHandler(handler)) {
        AfxMessageBox(dnfrsText(kIdsNoRow), MB_OK | MB_ICONINFORMATION);
    } else if (handler->EditReplaceValues()) {
        // Set only after the editor reports success. UpdateModifyButtons relies on it to decide
        // whether the apply buttons may be enabled.
        m_replaceValuesSet = true;
        m_applySelectedButton.EnableWindow(TRUE);
        m_applyAllButton.EnableWindow(!m_noModify);
    }
    EnableUnlessMirror(&m_criteriaButton, true);
    m_modifyButton.EnableWindow(!m_noModify);
}

// Runs the replacement over all found features or only the selected rows, with the search controls
// locked and Stop available meanwhile.
void CFindPage::ApplyReplaceValues(bool all) {
    dnfrsApp* app = g_pFRSApp;
    if (!m_sheet || !app)
        return;
    dnfrsBusyScope busy;
    // Cleared at the start so that a stop requested during an earlier run does not carry over into
    // this one.
    dnfrsRun().runStopped = false;
    // Turns off the host's regenerate prompt for the duration of the work. Both ways out from here
    // restore it explicitly.
    dnUserToggleScope toggle(app->GetHostApp(), kv::host::app_toggle::kRegenerateOnEditPrompt, 0);
    if (!CurrentDocIsWindows(m_sheet)) {
        if (AfxMessageBox(dnfrsText(kIdsDocumentChanged), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            m_sheet->ResetResults();
        toggle.Restore();
        return;
    }
    EnableSearchControls(false);
    DisableModifyButtons();
    m_criteriaButton.EnableWindow(FALSE);
    m_sheet->GetResultTree().EnableWindow(FALSE);
    m_sheet->GetStopButton().EnableWindow(TRUE);
    m_sheet->GetRunButton().EnableWindow(FALSE);
    if (dnFeatureList* handler = m_sheet->GetCurrentHandler()) {
        // The tree's selection is needed only for the selected rows, and it must reach the handler
        // before ReplaceSelected is called.
        if (!all)
            m_sheet->GetResultTree().CollectSelectionIntoHandler(handler);
        handler->ClearMarks();
        if (all)
            handler->ReplaceAll();
        else
            handler->ReplaceSelected();
    }
    m_sheet->GetStopButton().EnableWindow(FALSE);
    m_sheet->GetRunButton().EnableWindow(TRUE);
    // Worked out afresh instead of put back as it was, because the handler's selection may differ
    // after the replacement.
    UpdateModifyButtons();
    EnableSearchControls(true);
    m_sheet->GetResultTree().EnableWindow(TRUE);
    toggle.Restore();
}

void CFindPage::OnSuppressedCheck() {
    UpdateData(TRUE);
    // At least one of the two checks must stay on, or the search would cover no features. Clearing
    // the only ticked box ticks it again: suppressed 1 and unsuppressed 0 becomes 0 and 0, then 1
    // and 0.
    if (!m_includeSuppressed && !m_includeUnsuppressed) {
        m_includeSuppressed = 1;
        UpdateData(FALSE);
    }
    if (m_sheet)
        m_sheet->m_includeSuppressed = m_includeSuppressed;
}

void CFindPage::OnUnsuppressedCheck() {
    UpdateData(TRUE);
    // The same rule from the other side: the box just cleared is the one restored, so the other
    // box is not changed behind the user's back.
    if (!m_includeSuppressed && !m_includeUnsuppressed) {
        m_includeUnsuppressed = 1;
        UpdateData(FALSE);
    }
    if (m_sheet)
        m_sheet->m_includeUnsuppressed = m_includeUnsuppressed;
}

// Acts only if the radio is really checked, so PickReference can call it without knowing the
// current mode.
void CFindPage::OnPercentRadio() {
    if (!IsDlgButtonChecked(kIdPercent))
        return;
    for (int id : {kIdPercentEdit, kIdSpin})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(TRUE);
}

void CFindPage::OnExactRadio() {
    if (!IsDlgButtonChecked(kIdExact))
        return;
    for (int id : {kIdPercentEdit, kIdSpin})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(FALSE);
}

void CFindPage::ShowUnknownTypeTip() {
    IKelvane* host = g_pFRSApp ? g_pFRSApp->GetHostApp() : nullptr;
    if (host)
        host->GetNotificationCall();
    m_referenceList.ResetContent();
    if (!host || !m_referenceList.GetSafeHwnd())
        return;
    // Beside the reference list: 20 pixels in from its left edge, at its middle (screen).
    CRect bounds;
    m_referenceList.GetWindowRect(&bounds);
    const CString title = dnfrsText(kIdsTipTitle);
    const CString message = dnfrsText(kIdsTipText);
    const _bstr_t titleText(title.GetString());
    const _bstr_t messageText(message.GetString());
    const _bstr_t empty(L"");
    host->ShowBubbleTooltip(bounds.left + 20, (bounds.top + bounds.bottom) / 2, 3, titleText, messageText, 0,
                            empty, empty, 0, 0, empty, empty);
}

// Hands ownership of the stored feature to the caller instead of sharing it.
kv::ComPtr<IFeature> CFindPage::TakePendingFeature() {
    return std::move(m_pending);
}

void CFindPage::PickReference(IFeature* feature) {
    if (!feature)
        return;
    _bstr_t type;
    feature->GetTypeName(type.GetAddress());
    // A missing type name becomes an empty string, which matches no table entry and so leads to
    // the tip.
    const CString typeName = !type ? CString() : CString(static_cast<const wchar_t*>(type));
    int category = -1, position = -1;
    // Checked before the reference or the combos change, so an unknown type does not replace the
    // reference already held.
    if (!MapFeatureTypeName(typeName, &category, &position)) {
        ShowUnknownTypeTip();
        return;
    }
    m_referenceList.ResetContent();
    m_reference = feature;
    m_referenceIsNew = true;
    _bstr_t name;
    feature->get_Name(name.GetAddress());
    m_referenceList.AddString(!name ? CString() : CString(static_cast<const wchar_t*>(name)));
    if (m_sheet) {
        // The category comes first because OnCategoryChanged refills the type list and may reset
        // the feature index. RevCut, for example, selects category 1, then position 1, which is
        // string 2807. SetCurSel sends no change notification, so the handlers are called by hand
        // and OnCommand does not clear the new reference.
        m_sheet->SetCategoryIndex(category);
        m_categoryCombo.SetCurSel(category);
        OnCategoryChanged();
        m_sheet->SetFeatureIndex(position);
        m_typeCombo.SetCurSel(position);
        OnFeatureTypeChanged();
    }
    if (CWnd* percent = GetDlgItem(kIdPercent))
        percent->EnableWindow(TRUE);
    OnPercentRadio();
}

void CFindPage::ClearReference() {
    if (!m_reference)
        return;
    // Criteria taken from the reference would otherwise outlive it and keep narrowing later
    // searches.
    if (dnFeatureList* handler = m_sheet ? m_sheet->GetCurrentHandler() : nullptr)
        handler->ResetCriteria();
    m_reference = nullptr;
    m_referenceIsNew = false;
    m_referenceList.ResetContent();
    if (CWnd* percent = GetDlgItem(kIdPercent))
        percent->EnableWindow(FALSE);
    // Checking the radio from code sends no click, so OnExactRadio is called to disable the
    // percentage controls.
    CheckRadioButton(kIdExact, kIdPercent, kIdExact);
    OnExactRadio();
}

BOOL CFindPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && (id == kIdCategory || id == kIdType)) {
        // A type chosen by the user no longer follows from the picked feature, so the reference
        // goes first, while the handler whose criteria it may have filled is still current.
        ClearReference();
        if (id == kIdCategory)
            OnCategoryChanged();
        else
            OnFeatureTypeChanged();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case kIdRun:
            OnRunButton();
            return TRUE;
        case kIdStop:
            OnStopButton();
            return TRUE;
        case kIdCriteria:
            OnCriteriaButton();
            return TRUE;
        case kIdModify:
            ModifySelected();
            return TRUE;
        case kIdApplySelected:
        case kIdApplyAll:
            ApplyReplaceValues(id == kIdApplyAll);
            // Passes the tree's selection to the host after the replacement, provided this sheet
            // is still the global one.
            if (m_sheet && g_pFRSSheet == m_sheet)
                m_sheet->GetResultTree().SyncSelectionToHost(false);
            return TRUE;
        case kIdIncludeSuppressed:
            OnSuppressedCheck();
            return TRUE;
        case kIdIncludeUnsuppressed:
            OnUnsuppressedCheck();
            return TRUE;
        case kIdUnsuppressChildren:
            // The exchange writes the box straight into the sheet's field, so nothing needs
            // copying afterwards.
            UpdateData(TRUE);
            return TRUE;
        case kIdExact:
            OnExactRadio();
            return TRUE;
        case kIdPercent:
            OnPercentRadio();
            return TRUE;
        default:
            break;
        }
    }
    return CResizeDialog::OnCommand(wParam, lParam);
}

BOOL CFindPage::PreTranslateMessage(MSG* msg) {
    // Messages can arrive before OnInitDialog has created the tips, so the window is checked
    // first.
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.RelayEvent(msg);
    return CResizeDialog::PreTranslateMessage(msg);
}

BOOL CFindPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CResizeDialog::OnNotify(wParam, lParam, result);
}

void CFindPage::OnContextMenu(CWnd*, CPoint point) {
    // The point is in screen coordinates, as the message delivers it, and is passed on without
    // conversion.
    if (m_sheet)
        m_sheet->GetResultTree().OnPageContextMenu(point);
}
