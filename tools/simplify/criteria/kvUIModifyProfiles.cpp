#include "tools/simplify/criteria/kvUIModifyProfiles.h"

#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/window/CComboBox.h"

using namespace dnCriteriaStrings;

namespace {

/// Modify-mode groups have no comparison button.
constexpr int kModifyGroup = 1;

/// A condition combo's rule over its value: entry 1 disables it, entries 0 and 2 to 4 enable
/// it, others leave it; a value of exactly 0 becomes 1.0, which the edit then shows.
void ApplyCondition(dnKvFRSNumberGroup& value, int entry) {
    if (entry == 1)
        value.Enable(false);
    else if (entry >= 0 && entry <= 4)
        value.Enable(true);
    if (value.m_value == 0.0) {
        value.m_value = 1.0;
        if (value.m_edit.GetSafeHwnd())
            value.m_edit.SetValue(false, value.m_value);
    }
}

} // namespace

// ---- curve-driven pattern ----

BEGIN_MESSAGE_MAP(kvUIModifyCurveDrivenPattern, dnCriteriaDialog)
ON_CBN_SELENDOK(kIdSpacing1ModeCombo, OnSpacing1Mode)
ON_CBN_SELENDOK(kIdSpacing2ModeCombo, OnSpacing2Mode)
END_MESSAGE_MAP()

kvUIModifyCurveDrivenPattern::kvUIModifyCurveDrivenPattern() : dnCriteriaDialog(kTemplateId) {
    count1.Init(this, kModifyGroup, 1, 1, 1000, 1, kRangeMessage, kIdCount1Edit, kIdCount1Spin, 0,
                kIdCount1Label);
    count2.Init(this, kModifyGroup, 1, 1, 1000, 1, kRangeMessage, kIdCount2Edit, kIdCount2Spin, 0,
                kIdCount2Label);
    spacing1.Init(this, kModifyGroup, 0, 0, 1000.0, 0, kOpenRangeMessage, kIdSpacing1Edit, kIdSpacing1Spin, 0,
                  kIdSpacing1Label);
    spacing2.Init(this, kModifyGroup, 0, 0, 1000.0, 0, kOpenRangeMessage, kIdSpacing2Edit, kIdSpacing2Spin, 0,
                  kIdSpacing2Label);
}

void kvUIModifyCurveDrivenPattern::DoDataExchange(CDataExchange* dx) {
    count1.ExchangeData(dx);
    count2.ExchangeData(dx);
    spacing1.ExchangeData(dx);
    spacing2.ExchangeData(dx);
    DDX_CBIndex(dx, kIdSpacing1ModeCombo, spacing1ModeIndex);
    DDX_CBIndex(dx, kIdSpacing2ModeCombo, spacing2ModeIndex);
    DDX_CBIndex(dx, kIdFirstModeCombo, option630Index);
    DDX_CBIndex(dx, kIdSecondModeCombo, option525Index);
    DDX_CBIndex(dx, kIdDir2ExtraOptionCombo, option634Index);
    DDX_CBIndex(dx, kIdOptionACombo, option638Index);
}

BOOL kvUIModifyCurveDrivenPattern::OnInitDialog() {
    count1.SetupIntegerControls();
    count2.SetupIntegerControls();
    spacing1.SetupControls();
    spacing2.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    OnSpacing1Mode();
    OnSpacing2Mode();
    if (blankValues) {
        count1.SetEmpty(true);
        count2.SetEmpty(true);
    } else if (hasDirection2) {
        EnableDirection2();
        for (dnKvFRSEditGroup* group :
             {static_cast<dnKvFRSEditGroup*>(&count1), static_cast<dnKvFRSEditGroup*>(&count2),
              static_cast<dnKvFRSEditGroup*>(&spacing1), static_cast<dnKvFRSEditGroup*>(&spacing2)})
            group->SetEmpty(false);
    } else {
        count2.Enable(false);
        spacing2.Enable(false);
        EnableItems(
            {kIdSpacing2ModeCombo, kIdDir2ExtraOptionCombo, kIdDirection2Static2, kIdDirection2Static1},
            false);
        count1.SetEmpty(false);
        spacing1.SetEmpty(false);
        count2.SetEmpty(true);
    }
    return focus;
}

void kvUIModifyCurveDrivenPattern::EnableDirection2() {
    count2.Enable(true);
    spacing2.Enable(ComboIndex(kIdSpacing2ModeCombo) == 1);
    EnableItems({kIdSpacing2ModeCombo, kIdDir2ExtraOptionCombo, kIdDirection2Static2, kIdDirection2Static1},
                true);
}

void kvUIModifyCurveDrivenPattern::OnOK() {
    if ((spacing1.GetEditText().IsEmpty() && ComboIndex(kIdSpacing1ModeCombo) == 1) ||
        (spacing2.GetEditText().IsEmpty() && ComboIndex(kIdSpacing2ModeCombo) == 1)) {
        Warn(2979);
        return;
    }
    dnCriteriaDialog::OnOK();
}

// ---- loft ----

BEGIN_MESSAGE_MAP(kvUIModifyLoft, dnCriteriaDialog)
ON_CBN_SELENDOK(kIdThinTypeCombo, OnThinType)
ON_CBN_SELENDOK(kIdStartConditionCombo, OnStartCondition)
ON_CBN_SELENDOK(kIdEndConditionCombo, OnEndCondition)
END_MESSAGE_MAP()

kvUIModifyLoft::kvUIModifyLoft() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, kModifyGroup, 1e-7, 1, 10000.0, 1, kRangeMessage, kIdThicknessEdit, kIdThicknessSpin,
                   0, kIdThicknessLabel);
    startValue.Init(this, kModifyGroup, 0.1, 1, 10.0, 1, kRangeMessage, kIdStartValueEdit, kIdStartValueSpin,
                    0, kIdStartValueLabel);
    endValue.Init(this, kModifyGroup, 0.1, 1, 10.0, 1, kRangeMessage, kIdEndValueEdit, kIdEndValueSpin, 0,
                  kIdEndValueLabel);
}

void kvUIModifyLoft::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, kIdThinTypeCombo, thinTypeIndex);
    DDX_CBIndex(dx, kIdThinDirectionCombo, thinDirectionIndex);
    DDX_CBIndex(dx, kIdStartConditionCombo, startConditionIndex);
    DDX_CBIndex(dx, kIdEndConditionCombo, endConditionIndex);
    DDX_CBIndex(dx, kIdLoftOptionCombo, option557Index);
    DDX_CBIndex(dx, kIdIsClosedCombo, option554Index);
    DDX_CBIndex(dx, kIdBossOptionCombo, option567Index);
    thickness.ExchangeData(dx);
    startValue.ExchangeData(dx);
    endValue.ExchangeData(dx);
}

BOOL kvUIModifyLoft::OnInitDialog() {
    thickness.SetupControls();
    startValue.SetupControls();
    endValue.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    for (dnKvFRSNumberGroup* value : {&startValue, &endValue})
        if (value->m_value == 0.0) {
            value->m_value = 1.0;
            value->m_edit.SetValue(false, value->m_value);
        }
    thickness.Enable(thinFeature);
    EnableItems(
        {kIdThinStatic1, kIdThinStatic2, kIdThinDirectionLabel, kIdThinTypeCombo, kIdThinDirectionCombo},
        thinFeature);
    if (blankValues) {
        thinTypeIndex = thinDirectionIndex = startConditionIndex = endConditionIndex = 0;
        option557Index = option554Index = option567Index = 0;
        UpdateData(FALSE);
        if (thinFeature)
            thickness.SetEmpty(true);
    }
    OnThinType();
    if (!isBoss)
        EnableItems({kIdBossOptionLabel, kIdBossOptionCombo}, false);
    OnStartCondition();
    OnEndCondition();
    OnThinType();
    SetTitleString(isBoss ? 2956 : 2957);
    return focus;
}

void kvUIModifyLoft::OnThinType() {
    const int entry = ComboIndex(kIdThinTypeCombo);
    if (entry != 1)
        EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo}, false);
    else if (thinFeature)
        EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo}, true);
}

void kvUIModifyLoft::OnStartCondition() {
    ApplyCondition(startValue, ComboIndex(kIdStartConditionCombo));
}

void kvUIModifyLoft::OnEndCondition() {
    ApplyCondition(endValue, ComboIndex(kIdEndConditionCombo));
}

void kvUIModifyLoft::OnOK() {
    const int start = ComboIndex(kIdStartConditionCombo);
    const int end = ComboIndex(kIdEndConditionCombo);
    if (((start == 0 || start == 2) && startValueRequired && startValue.GetEditText().IsEmpty()) ||
        ((end == 0 || end == 2) && endValueRequired && endValue.GetEditText().IsEmpty())) {
        Warn(2981);
        return;
    }
    dnCriteriaDialog::OnOK();
}

// ---- sweep ----

BEGIN_MESSAGE_MAP(kvUIModifySweep, dnCriteriaDialog)
ON_CBN_SELENDOK(kIdThinTypeCombo, OnThinType)
END_MESSAGE_MAP()

kvUIModifySweep::kvUIModifySweep() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, kModifyGroup, 1e-7, 1, 10000.0, 1, kRangeMessage, kIdThicknessEdit, kIdThicknessSpin,
                   0, kIdThicknessLabel);
}

void kvUIModifySweep::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, kIdThinTypeCombo, thinTypeIndex);
    DDX_CBIndex(dx, kIdThinDirectionCombo, thinDirectionIndex);
    DDX_CBIndex(dx, kIdGuideOptionCombo, option536Index);
    DDX_CBIndex(dx, kIdStartTangencyCombo, choice542Index);
    DDX_CBIndex(dx, kIdOrientationCombo, choice535Index);
    DDX_CBIndex(dx, kIdBossOptionCombo, option537Index);
    DDX_CBIndex(dx, kIdSweepOptionCombo, option541Index);
    DDX_CBIndex(dx, kIdEndTangencyCombo, choice543Index);
    DDX_CBIndex(dx, kIdSecondOptionCombo, option546Index);
    thickness.ExchangeData(dx);
}

BOOL kvUIModifySweep::OnInitDialog() {
    thickness.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    thickness.Enable(thinFeature);
    EnableItems(
        {kIdThinStatic1, kIdThinStatic2, kIdThinDirectionLabel, kIdThinTypeCombo, kIdThinDirectionCombo},
        thinFeature);
    if (blankValues) {
        thinTypeIndex = thinDirectionIndex = option536Index = choice542Index = choice535Index = 0;
        option537Index = option541Index = choice543Index = option546Index = 0;
        UpdateData(FALSE);
        if (thinFeature)
            thickness.SetEmpty(true);
    }
    FitComboDropWidth(static_cast<CComboBox*>(GetDlgItem(kIdOrientationCombo)));
    UpdateData(TRUE);
    if (ComboIndex(kIdThinTypeCombo) != 1)
        EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo}, false);
    else if (thinFeature)
        EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo}, true);
    if (!isBoss)
        EnableItems({kIdBossOptionLabel, kIdBossOptionCombo}, false);
    SetTitleString(isBoss ? 2955 : 2958);
    if (!option536Enabled && !blankValues)
        EnableItems({kIdGuideOptionLabel, kIdGuideOptionCombo}, false);
    return focus;
}

void kvUIModifySweep::OnThinType() {
    UpdateData(TRUE);
    const int entry = ComboIndex(kIdThinTypeCombo);
    if (entry != 1)
        EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo}, false);
    else if (thinFeature)
        EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo}, true);
}

// ---- shell parameters ----

BEGIN_MESSAGE_MAP(kvuiModifyShellParam, dnCriteriaDialog)
ON_BN_CLICKED(kIdChangeOptionCheck, OnChangeOption)
END_MESSAGE_MAP()

kvuiModifyShellParam::kvuiModifyShellParam() : dnCriteriaDialog(kTemplateId) {}

void kvuiModifyShellParam::DoDataExchange(CDataExchange* dx) {
    DDX_Check(dx, kIdChangeOptionCheck, changeOption);
    DDX_Radio(dx, kIdOptionRadio, optionIndex);
    DDX_Radio(dx, kIdTargetRadio, targetIndex);
    DDX_Control(dx, kIdThicknessEdit, m_thicknessEdit);
    DDX_Control(dx, kIdThicknessSpin, m_thicknessSpin);
    m_thicknessEdit.SetValue(dx->m_bSaveAndValidate != FALSE, thickness);
}

BOOL kvuiModifyShellParam::OnInitDialog() {
    SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 1e-7, 1, 500.0, 1, kOpenRangeMessage, false);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    SetChecked(kIdChangeOptionCheck, BST_UNCHECKED);
    OnChangeOption();
    if (blankValues)
        Blank(m_thicknessEdit);
    return focus;
}

void kvuiModifyShellParam::OnChangeOption() {
    UpdateData(TRUE);
    EnableItems({kIdOptionRadio, kIdOptionSecondRadio}, IsChecked(kIdChangeOptionCheck));
}

void kvuiModifyShellParam::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (m_thicknessEdit.m_empty) {
        mainThicknessGiven = faceThicknessGiven = false;
    } else if (targetIndex < 0) {
        mainThicknessGiven = faceThicknessGiven = true;
    } else {
        mainThicknessGiven = targetIndex == 0 || targetIndex == 2;
        faceThicknessGiven = targetIndex == 1 || targetIndex == 2;
    }
    dnCriteriaDialog::OnOK();
}
