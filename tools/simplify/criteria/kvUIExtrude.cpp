/*
 * Runs the extrusion dialog, whose rows appear, gray out and move with the choices made. Fields
 * pass to the controls and back through DoDataExchange. OnInitDialog builds the find form, then
 * reworks it for modify mode, calling the same handlers that later answer the user. Those handlers
 * work out visibility and enabling from the controls' present state, so several run twice during
 * setup. The layout depends on initialRect and compactLayout, which must be set before a handler
 * that reaches ApplyLayout.
 */
#include "tools/simplify/criteria/kvUIExtrude.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"

#include <cmath>

namespace {

/// The seven combos whose resource entry 0 gives way to "any" or "unchanged", with the field each
/// selects.
constexpr int kOptionCombos[] = {kvUIExtrude::kIdBossOptionCombo,  kvUIExtrude::kIdCutOptionCombo,
                                 kvUIExtrude::kIdEndOption1ACombo, kvUIExtrude::kIdEndOption1BCombo,
                                 kvUIExtrude::kIdDirection2Combo,  kvUIExtrude::kIdEndOption2ACombo,
                                 kvUIExtrude::kIdEndOption2BCombo};
/// The controls of the thin-feature block, which moves up when direction 2 is off.
constexpr int kThinBlock[] = {
    kvUIExtrude::kIdThinFeatureCheck,  kvUIExtrude::kIdThinFrame,       kvUIExtrude::kIdThinTypeLabel,
    kvUIExtrude::kIdThickness1Label,   kvUIExtrude::kIdThickness2Label, kvUIExtrude::kIdThinTypeCombo,
    kvUIExtrude::kIdThickness1Compare, kvUIExtrude::kIdThickness1Edit,  kvUIExtrude::kIdThickness1Spin,
    kvUIExtrude::kIdThickness2Compare, kvUIExtrude::kIdThickness2Edit,  kvUIExtrude::kIdThickness2Spin};

// Rounds up to whole pixels: 110.7 becomes 111.
int Ceil(double x) {
    return static_cast<int>(std::ceil(x));
}

} // namespace

BEGIN_MESSAGE_MAP(kvUIExtrude, dnCriteriaDialog)
ON_CBN_SELCHANGE(kIdEndCondition1Combo, OnEndCondition1)
ON_CBN_SELCHANGE(kIdEndCondition2Combo, OnEndCondition2)
ON_CBN_SELCHANGE(kIdDirection2Combo, OnDirection2)
ON_CBN_SELCHANGE(kIdThinTypeCombo, OnThinType)
ON_CBN_SELCHANGE(kIdStartConditionCombo, OnStartCondition)
ON_BN_CLICKED(kIdDraft1Check, OnDraft1)
ON_BN_CLICKED(kIdChangeDraft1Check, OnChangeDraft1)
ON_BN_CLICKED(kIdDraft2Check, OnDraft2)
ON_BN_CLICKED(kIdChangeDraft2Check, OnChangeDraft2)
ON_BN_CLICKED(kIdThinFeatureCheck, OnThin)
ON_BN_CLICKED(kIdThickness1Compare, OnCompareThickness1)
ON_BN_CLICKED(kIdDraftAngle1Compare, OnCompareDraftAngle1)
ON_BN_CLICKED(kIdDepth1Compare, OnCompareDepth1)
ON_BN_CLICKED(kIdDraftAngle2Compare, OnCompareDraftAngle2)
ON_BN_CLICKED(kIdDepth2Compare, OnCompareDepth2)
ON_BN_CLICKED(kIdStartOffsetCompare, OnCompareStartOffset)
ON_BN_CLICKED(kIdThickness2Compare, OnCompareThickness2)
END_MESSAGE_MAP()

kvUIExtrude::kvUIExtrude() : dnCriteriaDialog(kTemplateId) {}

// One routine serves both directions: save is false when the fields fill the controls and true
// when they are read back. Each edit is attached before its SetValue call.
void kvUIExtrude::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, kIdDraft1Check, draft1On);
    DDX_Control(dx, kIdDepth1Edit, m_depth1Edit);
    m_depth1Edit.SetValue(save, depth1);
    DDX_Control(dx, kIdDraftAngle1Edit, m_draftAngle1Edit);
    m_draftAngle1Edit.SetValue(save, draftAngle1);
    DDX_CBIndex(dx, kIdEndCondition1Combo, endCondition1Index);
    DDX_Control(dx, kIdThickness1Edit, m_thickness1Edit);
    m_thickness1Edit.SetValue(save, thickness1);
    DDX_Check(dx, kIdDraft1OptionCheck, draft1Option);
    DDX_Check(dx, kIdChangeDraft1Check, changeDraft1);
    DDX_Check(dx, kIdThinFeatureCheck, thinFeature);
    DDX_Check(dx, kIdDraft2Check, draft2On);
    DDX_Control(dx, kIdDepth2Edit, m_depth2Edit);
    m_depth2Edit.SetValue(save, depth2);
    DDX_Control(dx, kIdDraftAngle2Edit, m_draftAngle2Edit);
    m_draftAngle2Edit.SetValue(save, draftAngle2);
    DDX_CBIndex(dx, kIdDirection2Combo, direction2Index);
    DDX_CBIndex(dx, kIdEndCondition2Combo, endCondition2Index);
    DDX_Check(dx, kIdDraft2OptionCheck, draft2Option);
    DDX_Check(dx, kIdChangeDraft2Check, changeDraft2);
    DDX_CBIndex(dx, kIdStartConditionCombo, startConditionIndex);
    DDX_CBIndex(dx, kIdBossOptionCombo, bossOptionIndex);
    DDX_CBIndex(dx, kIdCutOptionCombo, cutOptionIndex);
    DDX_CBIndex(dx, kIdThinTypeCombo, thinTypeIndex);
    DDX_Control(dx, kIdStartOffsetEdit, m_startOffsetEdit);
    m_startOffsetEdit.SetValue(save, startOffset);
    DDX_Control(dx, kIdThickness2Edit, m_thickness2Edit);
    m_thickness2Edit.SetValue(save, thickness2);
    DDX_CBIndex(dx, kIdEndOption1ACombo, endOption1AIndex);
    DDX_CBIndex(dx, kIdEndOption1BCombo, endOption1BIndex);
    DDX_CBIndex(dx, kIdEndOption2ACombo, endOption2AIndex);
    DDX_CBIndex(dx, kIdEndOption2BCombo, endOption2BIndex);
    DDX_Control(dx, kIdDraftAngle1Spin, m_draftAngle1Spin);
    DDX_Control(dx, kIdThickness1Spin, m_thickness1Spin);
    DDX_Control(dx, kIdDepth1Spin, m_depth1Spin);
    DDX_Control(dx, kIdDraftAngle2Spin, m_draftAngle2Spin);
    DDX_Control(dx, kIdDepth2Spin, m_depth2Spin);
    DDX_Control(dx, kIdStartOffsetSpin, m_startOffsetSpin);
    DDX_Control(dx, kIdThickness2Spin, m_thickness2Spin);
}

BOOL kvUIExtrude::OnInitDialog() {
    using namespace dnCriteriaStrings;
    const bool find = mode != kModifyMode;
    // A search may use zero; a modify must write at least 1e-6 for lengths, and 1e-8 for the
    // angles below.
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_depth1Edit, m_depth1Spin, depth1, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_depth2Edit, m_depth2Spin, depth2, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_startOffsetEdit, m_startOffsetSpin, startOffset, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_thickness1Edit, m_thickness1Spin, thickness1, least, 1, 10000.0, 1, kRangeMessage, find);
    SetupEdit(m_thickness2Edit, m_thickness2Spin, thickness2, least, 1, 10000.0, 1, kRangeMessage, find);
    const double leastAngle = find ? 0.0 : 1e-8;
    SetupEdit(m_draftAngle1Edit, m_draftAngle1Spin, draftAngle1, leastAngle, 1, kMaxDraftAngle, 1,
              kRangeMessage, find);
    SetupEdit(m_draftAngle2Edit, m_draftAngle2Spin, draftAngle2, leastAngle, 1, kMaxDraftAngle, 1,
              kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();

    // The controls stand where the template put them, so the flag is reset even if this object was
    // shown before.
    compactLayout = false;
    ShowComparison(kIdDepth1Compare, cmpDepth1);
    ShowComparison(kIdDraftAngle1Compare, cmpDraftAngle1);
    ShowComparison(kIdThickness1Compare, cmpThickness1);
    ShowComparison(kIdDepth2Compare, cmpDepth2);
    ShowComparison(kIdDraftAngle2Compare, cmpDraftAngle2);
    ShowComparison(kIdStartOffsetCompare, cmpStartOffset);
    ShowComparison(kIdThickness2Compare, cmpThickness2);
    SetChecked(kIdThinFeatureCheck, thinFeature);
    SelectCombo(kIdEndCondition1Combo, endCondition1Index);
    // Must be taken before the handlers run: ApplyLayout computes heights from this rectangle, and
    // one measured after a resize would shrink the dialog again.
    GetWindowRect(&initialRect);

    // Windows sends no change notification for selections and checks set from code, so the
    // handlers are called by hand.
    OnStartCondition();
    OnEndCondition1();
    OnThin();
    OnDraft1();

    SetTitleString(featureKind == 2 ? 2781 : 2779);
    ShowItems({kIdBossOptionLabel, kIdBossOptionCombo}, featureKind == 1);
    ShowItems({kIdCutOptionLabel, kIdCutOptionCombo}, featureKind == 2);
    // Same order as kOptionCombos; the loop pairs the two arrays by position, so a change to one
    // needs the same change in the other.
    const int selections[] = {bossOptionIndex, cutOptionIndex,   endOption1AIndex, endOption1BIndex,
                              direction2Index, endOption2AIndex, endOption2BIndex};
    for (size_t i = 0; i < std::size(kOptionCombos); ++i) {
        // Entry 0 is swapped in place, so the entries from 1 up keep their indexes and the stored
        // selections stay valid. The selection is set again because deleting the selected entry
        // clears it.
        DeleteComboEntry(kOptionCombos[i], 0);
        InsertComboString(kOptionCombos[i], 0, find ? kAny : kUnchanged);
        SelectCombo(kOptionCombos[i], selections[i]);
    }
    ShowItems({kIdDraft1OptionCheck, kIdChangeDraft1Check, kIdDraft2OptionCheck, kIdChangeDraft2Check},
              false);
    // Has to follow the loop, since it reads the rebuilt direction 2 combo. It also runs
    // OnEndCondition2 and OnDraft2, which were not called above.
    OnDirection2();
    if (find)
        return focus;

    // Without the find-only first entry, the combo index is the code itself. Field value 1 now
    // selects what was entry 2, the one OnStartCondition looks for in find mode.
    DeleteComboEntry(kIdStartConditionCombo, 0);
    SelectCombo(kIdStartConditionCombo, startConditionIndex);
    OnStartCondition();
    LockComboUnchanged(kIdStartConditionCombo);
    // Comes after OnStartCondition, which shows this button together with the offset row.
    ShowItems({kIdStartOffsetCompare}, false);

    ShowItems({kIdDraft1OptionCheck, kIdChangeDraft1Check}, true);
    // The draft starts as not to be changed, whatever changeDraft1 held; OnChangeDraft1 then
    // disables the draft check and the angle row until the user ticks the box.
    SetChecked(kIdChangeDraft1Check, BST_UNCHECKED);
    OnChangeDraft1();
    ShowItems({kIdDepth1Compare, kIdDraftAngle1Compare}, false);

    DeleteComboEntry(kIdEndCondition1Combo, 0);
    SelectCombo(kIdEndCondition1Combo, endCondition1Index);
    OnEndCondition1();
    LockComboUnchanged(kIdEndCondition1Combo);
    SetChecked(kIdChangeDraft2Check, BST_UNCHECKED);
    OnChangeDraft2();
    ShowItems({kIdDepth2Compare, kIdDraftAngle2Compare}, false);
    // Direction 2 cannot be switched by the user here, and neither can the thin check below; a
    // modify takes both as they are.
    EnableItems({kIdDirection2Combo}, false);

    DeleteComboEntry(kIdEndCondition2Combo, 0);
    SelectCombo(kIdEndCondition2Combo, endCondition2Index);
    OnEndCondition2();
    LockComboUnchanged(kIdEndCondition2Combo);
    EnableItems({kIdThinFeatureCheck}, false);

    DeleteComboEntry(kIdThinTypeCombo, 0);
    SelectCombo(kIdThinTypeCombo, thinTypeIndex);
    OnThinType();
    // Hidden last, because OnThin shows both buttons along with the thickness rows.
    ShowItems({kIdThickness1Compare, kIdThickness2Compare}, false);

    SetTitleString(featureKind == 2 ? 2782 : 2780);
    {
        const dnResLoader scope;
        SetDlgItemText(kIdDraft1Check, LoadResString(2860));
    }

    // Depth 2 is touched only while direction 2 is on; otherwise the show calls below would bring
    // back a row that OnDirection2 has hidden.
    const bool direction2 = Direction2On();
    if (depthPresence == 0) {
        ShowItems({kIdDepth1Label, kIdDepth1Edit, kIdDepth1Spin}, false);
        if (direction2)
            ShowItems({kIdDepth2Label, kIdDepth2Edit, kIdDepth2Spin}, false);
    } else {
        ShowItems({kIdDepth1Label, kIdDepth1Edit, kIdDepth1Spin}, true);
        if (direction2)
            ShowItems({kIdDepth2Label, kIdDepth2Edit, kIdDepth2Spin}, true);
        // Some features have a depth and some have none, so the rows are shown but start empty.
        if (depthPresence == 2) {
            m_depth1Edit.SetWindowText(L"");
            if (direction2)
                m_depth2Edit.SetWindowText(L"");
        }
    }
    // Done at the end, so that no earlier step fills the edits again.
    if (blankValues) {
        Blank(m_depth1Edit);
        Blank(m_thickness1Edit);
        Blank(m_thickness2Edit);
        Blank(m_draftAngle1Edit);
        Blank(m_depth2Edit);
        Blank(m_draftAngle2Edit);
    }
    return focus;
}

void kvUIExtrude::OnOK() {
    // Covers the six edits that blankValues empties. Their state is taken before the base call
    // ends the dialog.
    if (mode == kModifyMode) {
        thickness1Given = !m_thickness1Edit.m_empty;
        draftAngle1Given = !m_draftAngle1Edit.m_empty;
        depth1Given = !m_depth1Edit.m_empty;
        thickness2Given = !m_thickness2Edit.m_empty;
        draftAngle2Given = !m_draftAngle2Edit.m_empty;
        depth2Given = !m_depth2Edit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}

// Lets the handlers test one set of codes in both modes: index 6 in find mode and index 5 in
// modify mode both give 5, and "any" at index 0 gives -1, which matches no case.
int kvUIExtrude::EndCode(int comboId) const {
    const int index = ComboIndex(comboId);
    return mode == kModifyMode ? index : index - 1;
}

void kvUIExtrude::OnEndCondition1() {
    const int code = EndCode(kIdEndCondition1Combo);
    // The depth row is usable for codes 0 and 6 alone; in find mode these are indexes 1 and 7, so
    // "any" leaves it disabled.
    EnableItems({kIdDepth1Label, kIdDepth1Compare, kIdDepth1Edit, kIdDepth1Spin}, code == 0 || code == 6);
    ShowItems({kIdEndOption1ALabel, kIdEndOption1BLabel, kIdEndOption1ACombo, kIdEndOption1BCombo},
              code == 5);
    if (code != 6) {
        ShowItems({kIdDirection2Combo}, true);
        return;
    }
    ShowItems({kIdDirection2Combo}, false);
    // Code 6 rules out direction 2. If it was on, the combo is moved to entry 2 and OnDirection2
    // is called by hand to hide the rows and shrink the dialog. A later change to another code
    // shows the combo again but does not restore the old choice.
    if (ComboIndex(kIdDirection2Combo) == 1) {
        SelectCombo(kIdDirection2Combo, 2);
        OnDirection2();
    }
}

void kvUIExtrude::OnEndCondition2() {
    const int code = EndCode(kIdEndCondition2Combo);
    EnableItems({kIdDepth2Label, kIdDepth2Compare, kIdDepth2Edit, kIdDepth2Spin}, code == 0);
    // The end options of direction 2 are offered in find mode only, unlike those of direction 1.
    ShowItems({kIdEndOption2ALabel, kIdEndOption2BLabel, kIdEndOption2ACombo, kIdEndOption2BCombo},
              code == 5 && mode != kModifyMode);
}

// OnEndCondition2 and OnDraft2 run first because they settle enabling and the end options; the
// visibility set afterwards must have the last word when direction 2 is off.
void kvUIExtrude::OnDirection2() {
    ApplyLayout();
    OnEndCondition2();
    OnDraft2();
    const bool on = Direction2On();
    ShowItems({kIdDirection2Label1, kIdDirection2Label2, kIdDirection2Label3, kIdEndCondition2Combo,
               kIdDraft2Check, kIdDepth2Label, kIdDepth2Compare, kIdDepth2Edit, kIdDepth2Spin,
               kIdDraftAngle2Label, kIdDraftAngle2Compare, kIdDraftAngle2Edit, kIdDraftAngle2Spin,
               kIdDraft2OptionCheck},
              on);
    // In find mode index 6 is code 5, for which OnEndCondition2 has just shown these controls;
    // with direction 2 off they are hidden again.
    if (ComboIndex(kIdEndCondition2Combo) == 6)
        ShowItems({kIdEndOption2ALabel, kIdEndOption2BLabel, kIdEndOption2ACombo, kIdEndOption2BCombo}, on);
    if (mode == kModifyMode) {
        ShowItems({kIdDraft2OptionCheck, kIdChangeDraft2Check}, on);
        // The list above shows the comparison buttons with their rows, so modify mode has to hide
        // them again.
        ShowItems({kIdDepth2Compare, kIdDraftAngle2Compare}, false);
    }
}

// Ignores the change check: in modify mode the draft check can be clicked only while
// OnChangeDraft1 has it enabled.
void kvUIExtrude::OnDraft1() {
    EnableItems({kIdDraftAngle1Label, kIdDraftAngle1Compare, kIdDraftAngle1Edit, kIdDraftAngle1Spin,
                 kIdDraft1OptionCheck},
                IsChecked(kIdDraft1Check));
}

// Unticking the change box disables the draft check but keeps its tick, so ticking the box again
// brings back the angle row as it was.
void kvUIExtrude::OnChangeDraft1() {
    const bool change = IsChecked(kIdChangeDraft1Check);
    EnableItems({kIdDraft1Check}, change);
    EnableItems({kIdDraftAngle1Label, kIdDraftAngle1Compare, kIdDraftAngle1Edit, kIdDraftAngle1Spin,
                 kIdDraft1OptionCheck},
                change && IsChecked(kIdDraft1Check));
}

// The angle needs both the draft check and direction 2.
void kvUIExtrude::OnDraft2() {
    EnableItems({kIdDraftAngle2Label, kIdDraftAngle2Compare, kIdDraftAngle2Edit, kIdDraftAngle2Spin,
                 kIdDraft2OptionCheck},
                IsChecked(kIdDraft2Check) && Direction2On());
}

// Direction 2 is not tested, since OnDirection2 hides this check and its rows while it is off.
void kvUIExtrude::OnChangeDraft2() {
    const bool change = IsChecked(kIdChangeDraft2Check);
    EnableItems({kIdDraft2Check}, change);
    EnableItems({kIdDraftAngle2Label, kIdDraftAngle2Compare, kIdDraftAngle2Edit, kIdDraftAngle2Spin,
                 kIdDraft2OptionCheck},
                change && IsChecked(kIdDraft2Check));
}

// Shows or hides the whole block first and lets OnThinType narrow it; in the reverse order the
// second thickness would reappear for types that have one value.
void kvUIExtrude::OnThin() {
    ApplyLayout();
    const bool thin = IsChecked(kIdThinFeatureCheck);
    ShowItems({kIdThinTypeLabel, kIdThickness1Label, kIdThinTypeCombo, kIdThickness1Compare,
               kIdThickness1Edit, kIdThickness1Spin, kIdThickness2Label, kIdThickness2Compare,
               kIdThickness2Edit, kIdThickness2Spin},
              thin);
    if (thin)
        OnThinType();
}

void kvUIExtrude::OnThinType() {
    const int index = ComboIndex(kIdThinTypeCombo);
    const bool find = mode != kModifyMode;
    // Modify mode lacks the "any" entry, so find index 3 and modify index 2 are the same type, the
    // one with a second thickness. "Any" at find index 0 also shows the second row.
    const bool secondRow = find ? (index == 0 || index == 3) : index == 2;
    ShowItems({kIdThickness2Label, kIdThickness2Edit, kIdThickness2Spin}, secondRow);
    if (find)
        ShowItems({kIdThickness2Compare}, secondRow);
    // Under "any" the thickness edits stay visible but cannot be used.
    EnableItems({kIdThickness1Label, kIdThickness1Compare, kIdThickness1Edit, kIdThickness1Spin,
                 kIdThickness2Label, kIdThickness2Edit, kIdThickness2Spin},
                !(find && index == 0));
}

void kvUIExtrude::OnStartCondition() {
    // Modify mode tests the field, so the result is the same before and after OnInitDialog drops
    // entry 0 of the combo.
    const bool shown =
        mode == kModifyMode ? startConditionIndex == 1 : ComboIndex(kIdStartConditionCombo) == 2;
    ShowItems({kIdStartOffsetLabel, kIdStartOffsetCompare, kIdStartOffsetEdit, kIdStartOffsetSpin}, shown);
}

// Heights derive from the original one, so repeated calls do not add up. With h = 410 the dialog
// is 410 high with both parts on, 336 with thin alone, 340 with direction 2 alone and 229 with
// neither.
void kvUIExtrude::ApplyLayout() {
    const int h = initialRect.Height();
    const bool thin = IsChecked(kIdThinFeatureCheck);
    const bool direction2 = Direction2On();
    int height = h;
    if (thin && !direction2)
        height = h - Ceil(0.18 * h);
    else if (!thin && direction2)
        height = h - Ceil(0.17 * h);
    else if (!thin && !direction2)
        height = h - Ceil(0.44 * h);
    CRect now;
    GetWindowRect(&now);
    SetWindowPos(nullptr, now.left, now.top, now.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Also taken from the original height, so the moves up and down cancel exactly: 111 pixels for
    // h = 410. The flag keeps a second call in the same state from moving the block again.
    const int shift = Ceil(0.27 * h);
    if (!direction2 && !compactLayout) {
        MoveThinBlock(-shift);
        compactLayout = true;
    } else if (direction2 && compactLayout) {
        MoveThinBlock(shift);
        compactLayout = false;
    }
}

// A negative dy moves the block up; controls absent from the dialog are skipped.
void kvUIExtrude::MoveThinBlock(int dy) {
    for (int id : kThinBlock) {
        HWND item = Item(id);
        if (!item)
            continue;
        CRect rect;
        ::GetWindowRect(item, &rect);
        // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's
        // client coordinates.
        ScreenToClient(&rect);
        ::MoveWindow(item, rect.left, rect.top + dy, rect.Width(), rect.Height(), TRUE);
    }
}
