/*
 * Runs the simple-hole dialog for both finding and modifying. OnInitDialog sets the limits, lets
 * the base class set up the dialog, then arranges the rows by calling the same handlers that later
 * answer the user's clicks. Modify mode goes on to replace choices with "unchanged" entries and to
 * hide the comparison buttons. OnOK finally notes which edits were left empty.
 */
#include "tools/simplify/criteria/kvUISimpleHole.h"

using namespace dnCriteriaStrings;

namespace {
/// The draft group: label, edit, spin, comparison button and the three draft-flag choices.
constexpr std::initializer_list<int> kDraftGroup = {
    kvUISimpleHole::kIdDraftAngleLabel, kvUISimpleHole::kIdDraftAngleEdit,
    kvUISimpleHole::kIdDraftAngleSpin,  kvUISimpleHole::kIdDraftAngleCompare,
    kvUISimpleHole::kIdDraftFlagRadio1, kvUISimpleHole::kIdDraftFlagRadio2,
    kvUISimpleHole::kIdDraftFlagRadio3};
} // namespace

BEGIN_MESSAGE_MAP(kvUISimpleHole, dnCriteriaDialog)
ON_CBN_SELCHANGE(kIdEndConditionCombo, OnEndCondition)
ON_BN_CLICKED(kIdDraftCheck, OnDraft)
ON_BN_CLICKED(kIdApplyDraftCheck, OnApplyDraft)
ON_BN_CLICKED(kIdDepthCompare, OnCompareDepth)
ON_BN_CLICKED(kIdDiameterCompare, OnCompareDiameter)
ON_BN_CLICKED(kIdDraftAngleCompare, OnCompareDraftAngle)
END_MESSAGE_MAP()

kvUISimpleHole::kvUISimpleHole() : dnCriteriaDialog(kTemplateId) {}

// Runs in both directions, with save telling SetValue which one. The DDX_Control calls come first
// because the edit objects must be attached to their windows before values pass through them.
void kvUISimpleHole::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdEndConditionCombo, endConditionIndex);
    DDX_Control(dx, kIdDepthEdit, m_depthEdit);
    DDX_Control(dx, kIdDepthSpin, m_depthSpin);
    DDX_Control(dx, kIdDiameterEdit, m_diameterEdit);
    DDX_Control(dx, kIdDiameterSpin, m_diameterSpin);
    DDX_Control(dx, kIdDraftAngleEdit, m_draftAngleEdit);
    DDX_Control(dx, kIdDraftAngleSpin, m_draftAngleSpin);
    m_depthEdit.SetValue(save, depth);
    m_diameterEdit.SetValue(save, diameter);
    m_draftAngleEdit.SetValue(save, draftAngle);
    DDX_Check(dx, kIdDraftCheck, draftChecked);
    // The choice is the position within the radio group, so 0, 1 and 2 stand for the three buttons
    // in order.
    DDX_Radio(dx, kIdDraftFlagRadio1, draftFlagChoice);
    DDX_Check(dx, kIdApplyDraftCheck, applyDraft);
    DDX_CBIndex(dx, kIdEndOption1Combo, endOption1);
    DDX_CBIndex(dx, kIdEndOption2Combo, endOption2);
}

BOOL kvUISimpleHole::OnInitDialog() {
    const bool find = mode != kModifyMode;
    // Find mode accepts 0 as a value; modify mode starts just above it, at 1e-6 here and at 1e-8
    // for the draft angle.
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_depthEdit, m_depthSpin, depth, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_diameterEdit, m_diameterSpin, diameter, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_draftAngleEdit, m_draftAngleSpin, draftAngle, find ? 0.0 : 1e-8, 1, kMaxDraftAngle, 1,
              kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    // Must follow the base call, because both handlers read the state of controls rather than the
    // fields.
    OnEndCondition();
    OnDraft();
    ShowComparison(kIdDepthCompare, cmpDepth);
    ShowComparison(kIdDiameterCompare, cmpDiameter);
    ShowComparison(kIdDraftAngleCompare, cmpDraftAngle);
    ShowItems({kIdApplyDraftCheck}, false);
    SetTitleString(2791);
    for (int id : {kIdEndOption1Combo, kIdEndOption2Combo}) {
        DeleteComboEntry(id, 0);
        InsertComboString(id, 0, find ? kAny : kUnchanged);
    }
    // Deleting entry 0 loses the selection if it stood there, so both choices are selected again.
    if (find) {
        SelectCombo(kIdEndOption1Combo, endOption1);
        SelectCombo(kIdEndOption2Combo, endOption2);
        return focus;
    }
    // Whatever applyDraft held, the box starts cleared, and OnApplyDraft then locks the draft
    // check box and its group until the user ticks it.
    SetChecked(kIdApplyDraftCheck, BST_UNCHECKED);
    OnApplyDraft();
    EnableItems({kIdEndConditionCombo}, false);
    ShowItems({kIdDraftFlagRadio3, kIdDepthCompare, kIdDiameterCompare, kIdDraftAngleCompare}, false);
    // OnEndCondition hid this row unless the index was 1. It is shown again here, and depthRowKind
    // then has the last word.
    ShowItems({kIdDepthLabel, kIdDepthEdit, kIdDepthSpin}, true);
    ShowItems({kIdApplyDraftCheck}, true);
    // Read before the list changes: deleting entry 0 moves old entry 6 to position 5, and the
    // selection then goes to the appended entry.
    const int noted = ComboIndex(kIdEndConditionCombo);
    DeleteComboEntry(kIdEndConditionCombo, 0);
    SelectCombo(kIdEndConditionCombo, AppendComboString(kIdEndConditionCombo, kUnchanged));
    ShowItems({kIdEndOption1Combo, kIdEndOption2Combo, kIdEndOption1Label, kIdEndOption2Label}, noted == 6);
    if (depthRowKind == 0)
        ShowItems({kIdDepthLabel, kIdDepthEdit, kIdDepthSpin}, false);
    else if (depthRowKind == 2)
        m_depthEdit.SetWindowText(L"");
    // Emptied edits that the user does not fill are reported by OnOK as not given.
    if (blankValues) {
        Blank(m_depthEdit);
        Blank(m_diameterEdit);
        if (draftChecked)
            Blank(m_draftAngleEdit);
    }
    SetDlgItemText(kIdDraftCheck, L"App&ly Draft");
    SetTitleString(2792);
    return focus;
}

// Index 1 shows the depth row, index 6 the two end options, and any other index neither.
void kvUISimpleHole::OnEndCondition() {
    const int index = ComboIndex(kIdEndConditionCombo);
    ShowItems({kIdDepthLabel, kIdDepthEdit, kIdDepthSpin, kIdDepthCompare}, index == 1);
    ShowItems({kIdEndOption1Combo, kIdEndOption2Combo, kIdEndOption1Label, kIdEndOption2Label}, index == 6);
}

void kvUISimpleHole::OnDraft() {
    EnableItems(kDraftGroup, IsChecked(kIdDraftCheck));
}

// The group needs both ticks: with apply set and draft clear, the draft check box is enabled but
// its group stays disabled.
void kvUISimpleHole::OnApplyDraft() {
    const bool apply = IsChecked(kIdApplyDraftCheck);
    EnableItems({kIdDraftCheck}, apply);
    EnableItems(kDraftGroup, apply && IsChecked(kIdDraftCheck));
}

void kvUISimpleHole::OnOK() {
    // Find mode leaves the three flags as they were. If the base class keeps the dialog open, the
    // next OK sets them afresh.
    if (mode == kModifyMode) {
        depthGiven = !m_depthEdit.m_empty;
        diameterGiven = !m_diameterEdit.m_empty;
        draftAngleGiven = !m_draftAngleEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}
