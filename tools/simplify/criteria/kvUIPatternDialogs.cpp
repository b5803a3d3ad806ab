/*
 * Runs the dialogs that search for circular and linear patterns and those that give such patterns
 * new values. Each one sets the limits of its edits, lets the base OnInitDialog carry the members
 * into the controls through DoDataExchange, and then adjusts what the exchange has written: list
 * texts, selections, blanks and disabled items. That order matters, because a later exchange
 * towards the controls would overwrite the adjustments. On OK the same DoDataExchange runs the
 * other way and fills the public members for the caller.
 */
#include "tools/simplify/criteria/kvUIPatternDialogs.h"

using namespace dnCriteriaStrings;

namespace {

/// The three-way choices' texts: any, no, yes.
constexpr UINT kChoiceTexts[] = {2881, 2882, 2883};
// Upper limit of both spacings, in metres like the spacing members. The search dialog accepts 1000
// itself, the new-value dialog only values below it.
constexpr double kMaxSpacing = 1000.0;

} // namespace

// ---- circular pattern criteria ----

BEGIN_MESSAGE_MAP(CFindCirPatternDlg, dnCriteriaDialog)
ON_BN_CLICKED(kIdInstanceCountCompare, OnCompareInstanceCount)
ON_BN_CLICKED(kIdAngleCompare, OnCompareAngle)
ON_BN_CLICKED(kIdSeedCountCompare, OnCompareSeedCount)
END_MESSAGE_MAP()

CFindCirPatternDlg::CFindCirPatternDlg() : dnCriteriaDialog(kTemplateId) {}

// One routine serves both directions, chosen by save. The DDX_Control lines come before the
// SetValue calls because they attach the edit objects to their windows on the first pass.
void CFindCirPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdEqualSpacingCombo, equalSpacingIndex);
    DDX_CBIndex(dx, kIdOptionCombo, optionIndex);
    DDX_CBIndex(dx, kIdSeedKindCombo, seedKindIndex);
    DDX_Control(dx, kIdAngleEdit, m_angleEdit);
    DDX_Control(dx, kIdAngleSpin, m_angleSpin);
    DDX_Control(dx, kIdInstanceEdit, m_instanceEdit);
    DDX_Control(dx, kIdInstanceSpin, m_instanceSpin);
    DDX_Control(dx, kIdSeedEdit, m_seedEdit);
    DDX_Control(dx, kIdSeedSpin, m_seedSpin);
    m_angleEdit.SetValue(save, angle);
    m_instanceEdit.SetValue(save, instanceCount);
    m_seedEdit.SetValue(save, seedCount);
}

BOOL CFindCirPatternDlg::OnInitDialog() {
    // Without an active document the limits are not set up, but the rest of the initialisation
    // still runs.
    if (dnActiveDocument()) {
        SetupEdit(m_angleEdit, m_angleSpin, angle, 0.0, 1, kTwoPi, 1, kRangeMessage, true);
        // The counts are held as doubles and cut to whole numbers for the edit, so 3.7 would start
        // as 3. Zero is allowed in a search, unlike in the new-value dialogs, where counts start
        // at 1.
        m_instanceEdit.Setup(static_cast<int>(instanceCount), 0, 1, 1000, 1, kRangeMessage, &m_instanceSpin,
                             true);
        m_seedEdit.Setup(static_cast<int>(seedCount), 0, 1, 1000, 1, kRangeMessage, &m_seedSpin, true);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    // The texts go in as any, no, yes, so a list position is the index the members hold: 2 is yes.
    // The seed kind list is not filled here.
    for (int list : {kIdEqualSpacingCombo, kIdOptionCombo}) {
        for (UINT text : kChoiceTexts)
            AppendComboString(list, text);
    }
    // An index can be selected only once its entry exists. The exchange ran before the texts were
    // added, so the selection is made here.
    SelectCombo(kIdEqualSpacingCombo, equalSpacingIndex);
    SelectCombo(kIdOptionCombo, optionIndex);
    ShowComparison(kIdInstanceCountCompare, cmpInstanceCount);
    ShowComparison(kIdAngleCompare, cmpAngle);
    ShowComparison(kIdSeedCountCompare, cmpSeedCount);
    return focus;
}

// ---- linear pattern criteria ----

BEGIN_MESSAGE_MAP(CFindLinPatternDlg, dnCriteriaDialog)
ON_BN_CLICKED(kIdBothDirectionsCheck, OnBothDirections)
ON_BN_CLICKED(kIdCount1Compare, OnCompareCount1)
ON_BN_CLICKED(kIdSpacing1Compare, OnCompareSpacing1)
ON_BN_CLICKED(kIdCount2Compare, OnCompareCount2)
ON_BN_CLICKED(kIdSpacing2Compare, OnCompareSpacing2)
ON_BN_CLICKED(kIdSeedCountCompare, OnCompareSeedCount)
END_MESSAGE_MAP()

CFindLinPatternDlg::CFindLinPatternDlg() : dnCriteriaDialog(kTemplateId) {}

// The comparison codes do not pass through this exchange; the compare handlers work on those
// members directly.
void CFindLinPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, kIdBothDirectionsCheck, bothDirections);
    DDX_CBIndex(dx, kIdDir2OptionCombo, dir2OptionIndex);
    DDX_CBIndex(dx, kIdOptionCombo, optionIndex);
    DDX_CBIndex(dx, kIdSeedKindCombo, seedKindIndex);
    DDX_Control(dx, kIdSpacing1Edit, m_spacing1Edit);
    DDX_Control(dx, kIdSpacing2Edit, m_spacing2Edit);
    DDX_Control(dx, kIdSpacing1Spin, m_spacing1Spin);
    DDX_Control(dx, kIdSpacing2Spin, m_spacing2Spin);
    DDX_Control(dx, kIdCount1Edit, m_count1Edit);
    DDX_Control(dx, kIdCount2Edit, m_count2Edit);
    DDX_Control(dx, kIdCount1Spin, m_count1Spin);
    DDX_Control(dx, kIdCount2Spin, m_count2Spin);
    DDX_Control(dx, kIdSeedEdit, m_seedEdit);
    DDX_Control(dx, kIdSeedSpin, m_seedSpin);
    m_spacing1Edit.SetValue(save, spacing1);
    m_spacing2Edit.SetValue(save, spacing2);
    m_count1Edit.SetValue(save, count1);
    m_count2Edit.SetValue(save, count2);
    m_seedEdit.SetValue(save, seedCount);
}

BOOL CFindLinPatternDlg::OnInitDialog() {
    if (dnActiveDocument()) {
        SetupEdit(m_spacing1Edit, m_spacing1Spin, spacing1, 0.0, 1, kMaxSpacing, 1, kRangeMessage, true);
        SetupEdit(m_spacing2Edit, m_spacing2Spin, spacing2, 0.0, 1, kMaxSpacing, 1, kRangeMessage, true);
        m_count1Edit.Setup(static_cast<int>(count1), 0, 1, 1000, 1, kRangeMessage, &m_count1Spin, true);
        m_count2Edit.Setup(static_cast<int>(count2), 0, 1, 1000, 1, kRangeMessage, &m_count2Spin, true);
        m_seedEdit.Setup(static_cast<int>(seedCount), 0, 1, 1000, 1, kRangeMessage, &m_seedSpin, true);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    for (int list : {kIdOptionCombo, kIdDir2OptionCombo}) {
        for (UINT text : kChoiceTexts)
            AppendComboString(list, text);
    }
    SelectCombo(kIdOptionCombo, optionIndex);
    SelectCombo(kIdDir2OptionCombo, dir2OptionIndex);
    ShowComparison(kIdCount1Compare, cmpCount1);
    ShowComparison(kIdSpacing1Compare, cmpSpacing1);
    ShowComparison(kIdCount2Compare, cmpCount2);
    ShowComparison(kIdSpacing2Compare, cmpSpacing2);
    ShowComparison(kIdSeedCountCompare, cmpSeedCount);
    // Called by hand because no click has happened yet: it brings the second direction's items in
    // line with the box the exchange has just set.
    OnBothDirections();
    return focus;
}

void CFindLinPatternDlg::OnBothDirections() {
    // The member follows the box at each click, not just on OK.
    bothDirections = IsChecked(kIdBothDirectionsCheck) ? 1 : 0;
    // Disabling does not clear the edits, and DoDataExchange still reads them. Whether spacing2
    // and count2 count is therefore told by bothDirections, not by their values.
    EnableItems({kIdCount2Compare, kIdSpacing2Compare, kIdDirection2Static1, kIdDirection2Static2,
                 kIdCount2Edit, kIdSpacing2Edit, kIdSpacing2Spin, kIdCount2Spin, kIdDirection2Static3,
                 kIdDir2OptionCombo},
                bothDirections != 0);
}

// ---- circular pattern new values ----

BEGIN_MESSAGE_MAP(CRepCirPatternDlg, dnCriteriaDialog)
ON_BN_CLICKED(kIdEqualSpacingCheck, OnEqualSpacing)
ON_EN_CHANGE(kIdAngleEdit, OnAngleChange)
END_MESSAGE_MAP()

CRepCirPatternDlg::CRepCirPatternDlg() : dnCriteriaDialog(kTemplateId) {}

void CRepCirPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, kIdEqualSpacingCheck, equalSpacing);
    DDX_Check(dx, kIdOptionCheck, option);
    DDX_Control(dx, kIdAngleEdit, m_angleEdit);
    DDX_Control(dx, kIdAngleSpin, m_angleSpin);
    DDX_Control(dx, kIdInstanceEdit, m_instanceEdit);
    DDX_Control(dx, kIdInstanceSpin, m_instanceSpin);
    m_angleEdit.SetValue(save, angle);
    m_instanceEdit.SetValue(save, instanceCount);
}

// Changes only whether the ends belong to the range, not the ends themselves. With equal spacing 0
// and a full turn are accepted; without it both are refused.
void CRepCirPatternDlg::ApplyAngleRange(bool equal) {
    if (equal)
        m_angleEdit.SetLimitModes(1, 1, kRangeMessage);
    else
        m_angleEdit.SetLimitModes(0, 0, kOpenRangeMessage);
}

BOOL CRepCirPatternDlg::OnInitDialog() {
    // Writing text into an edit raises EN_CHANGE, so the flag keeps OnAngleChange idle during the
    // first exchange. Clearing it here also covers a dialog object that is shown a second time.
    m_initialised = false;
    if (dnActiveDocument()) {
        SetupEdit(m_angleEdit, m_angleSpin, angle, 0.0, 1, kTwoPi, 1, kRangeMessage, false);
        m_instanceEdit.Setup(static_cast<int>(instanceCount), 1, 1, 1000, 1, kRangeMessage, &m_instanceSpin,
                             false);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    // Has to be set before the direct call of OnAngleChange below, which would otherwise return at
    // once.
    m_initialised = true;
    // Blanking follows the base call, since the exchange there writes the numbers of the members
    // into the edits.
    if (severalFeatures) {
        BlankNumber(m_instanceEdit);
        Blank(m_angleEdit);
    }
    OnAngleChange();
    // Replaces the inclusive limits given at setup by those that fit the box as it now stands.
    ApplyAngleRange(IsChecked(kIdEqualSpacingCheck));
    return focus;
}

// The new range is tried first and undone if the typed angle does not fit. With a full turn
// entered and the box being cleared, the strict range refuses the angle, the box is ticked again,
// the inclusive range returns and equalSpacing stays as it was.
void CRepCirPatternDlg::OnEqualSpacing() {
    const bool equal = IsChecked(kIdEqualSpacingCheck);
    ApplyAngleRange(equal);
    // A blank angle keeps the features' own, whatever the box says.
    if (m_angleEdit.m_empty || m_angleEdit.IsValueInRange()) {
        equalSpacing = equal ? 1 : 0;
        return;
    }
    // Shown before the roll-back, while the limits that refused the angle are still set.
    m_angleEdit.ShowRangeMessage();
    // Setting a check mark from code raises no BN_CLICKED, so this handler does not run again and
    // the range must be restored explicitly.
    SetChecked(kIdEqualSpacingCheck, equal ? 0 : 1);
    ApplyAngleRange(!equal);
}

void CRepCirPatternDlg::OnAngleChange() {
    if (!m_initialised)
        return;
    // Starts as zeros, so a missing control reads as an empty text and leaves the box disabled.
    wchar_t text[128] = {};
    if (HWND edit = Item(kIdAngleEdit))
        ::GetWindowTextW(edit, text, 128);
    CString typed(text);
    // Spaces alone count as blank.
    typed.Trim();
    EnableItems({kIdEqualSpacingCheck}, !typed.IsEmpty());
}

// ---- linear pattern new values ----

BEGIN_MESSAGE_MAP(CRepLinPatternDlg, dnCriteriaDialog)
END_MESSAGE_MAP()

CRepLinPatternDlg::CRepLinPatternDlg() : dnCriteriaDialog(kTemplateId) {}

// Fills the members before the dialog is shown. It does not set secondDirection, which the caller
// has to do itself.
void CRepLinPatternDlg::FillFromFeature(double dir1Count, double dir2Count, double dir1Spacing,
                                        double dir2Spacing, bool dir2Option, bool optionA, bool several) {
    severalFeatures = several;
    if (several)
        return;
    count1 = dir1Count;
    // A second direction of (almost) zero gets values the limits accept: counts 4 and 0 with
    // spacings 0.05 and 0 become 4 and 1 with 0.05 and 0.05.
    count2 = std::fabs(dir2Count) < 1e-9 ? 1.0 : dir2Count;
    spacing1 = dir1Spacing;
    spacing2 = std::fabs(dir2Spacing) < 1e-9 ? dir1Spacing : dir2Spacing;
    // Index 0 is kept for "leave as it is", so false becomes 1 and true 2.
    dir2OptionIndex = dir2Option ? 2 : 1;
    optionIndex = optionA ? 2 : 1;
}

void CRepLinPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdDir2OptionCombo, dir2OptionIndex);
    DDX_CBIndex(dx, kIdOptionCombo, optionIndex);
    DDX_Control(dx, kIdSpacing1Edit, m_spacing1Edit);
    DDX_Control(dx, kIdSpacing2Edit, m_spacing2Edit);
    DDX_Control(dx, kIdSpacing1Spin, m_spacing1Spin);
    DDX_Control(dx, kIdSpacing2Spin, m_spacing2Spin);
    DDX_Control(dx, kIdCount1Edit, m_count1Edit);
    DDX_Control(dx, kIdCount2Edit, m_count2Edit);
    DDX_Control(dx, kIdCount1Spin, m_count1Spin);
    DDX_Control(dx, kIdCount2Spin, m_count2Spin);
    m_spacing1Edit.SetValue(save, spacing1);
    m_spacing2Edit.SetValue(save, spacing2);
    m_count1Edit.SetValue(save, count1);
    m_count2Edit.SetValue(save, count2);
}

BOOL CRepLinPatternDlg::OnInitDialog() {
    if (dnActiveDocument()) {
        // Spacings exclude both ends, so 0 is refused; counts include theirs and run from 1 to
        // 1000.
        SetupEdit(m_spacing1Edit, m_spacing1Spin, spacing1, 0.0, 0, kMaxSpacing, 0, kOpenRangeMessage, false);
        SetupEdit(m_spacing2Edit, m_spacing2Spin, spacing2, 0.0, 0, kMaxSpacing, 0, kOpenRangeMessage, false);
        m_count1Edit.Setup(static_cast<int>(count1), 1, 1, 1000, 1, kRangeMessage, &m_count1Spin, false);
        m_count2Edit.Setup(static_cast<int>(count2), 1, 1, 1000, 1, kRangeMessage, &m_count2Spin, false);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    if (severalFeatures) {
        Blank(m_spacing1Edit);
        Blank(m_spacing2Edit);
        BlankNumber(m_count1Edit);
        BlankNumber(m_count2Edit);
        // FillFromFeature returns early for several features and leaves the index members alone,
        // so a reused object could still hold an earlier feature's choices.
        SelectCombo(kIdDir2OptionCombo, 0);
        SelectCombo(kIdOptionCombo, 0);
    } else if (!secondDirection) {
        Blank(m_spacing2Edit);
        BlankNumber(m_count2Edit);
        EnableItems({kIdSpacing2Edit, kIdSpacing2Spin, kIdCount2Edit, kIdCount2Spin, kIdDirection2Static1,
                     kIdDirection2Static2, kIdDirection2Static3, kIdDir2OptionCombo},
                    false);
    }
    return focus;
}
