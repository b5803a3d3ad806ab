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
ON_CBN_SELENDOK(526, OnSpacing1Mode)
ON_CBN_SELENDOK(527, OnSpacing2Mode)
END_MESSAGE_MAP()

kvUIModifyCurveDrivenPattern::kvUIModifyCurveDrivenPattern() : dnCriteriaDialog(kTemplateId) {
    count1.Init(this, kModifyGroup, 1, 1, 1000, 1, kRangeMessage, 621, 622, 0, 623);
    count2.Init(this, kModifyGroup, 1, 1, 1000, 1, kRangeMessage, 1002, 1005, 0, 624);
    spacing1.Init(this, kModifyGroup, 0, 0, 1000.0, 0, kOpenRangeMessage, 625, 626, 0, 627);
    spacing2.Init(this, kModifyGroup, 0, 0, 1000.0, 0, kOpenRangeMessage, 496, 628, 0, 629);
}

void kvUIModifyCurveDrivenPattern::DoDataExchange(CDataExchange* dx) {
    count1.ExchangeData(dx);
    count2.ExchangeData(dx);
    spacing1.ExchangeData(dx);
    spacing2.ExchangeData(dx);
    DDX_CBIndex(dx, 526, spacing1ModeIndex);
    DDX_CBIndex(dx, 527, spacing2ModeIndex);
    DDX_CBIndex(dx, 630, option630Index);
    DDX_CBIndex(dx, 525, option525Index);
    DDX_CBIndex(dx, 634, option634Index);
    DDX_CBIndex(dx, 638, option638Index);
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
        EnableItems({527, 634, 636, 633}, false);
        count1.SetEmpty(false);
        spacing1.SetEmpty(false);
        count2.SetEmpty(true);
    }
    return focus;
}

void kvUIModifyCurveDrivenPattern::EnableDirection2() {
    count2.Enable(true);
    spacing2.Enable(ComboIndex(527) == 1);
    EnableItems({527, 634, 636, 633}, true);
}

void kvUIModifyCurveDrivenPattern::OnOK() {
    if ((spacing1.GetEditText().IsEmpty() && ComboIndex(526) == 1) ||
        (spacing2.GetEditText().IsEmpty() && ComboIndex(527) == 1)) {
        Warn(2979);
        return;
    }
    dnCriteriaDialog::OnOK();
}

// ---- loft ----

BEGIN_MESSAGE_MAP(kvUIModifyLoft, dnCriteriaDialog)
ON_CBN_SELENDOK(562, OnThinType)
ON_CBN_SELENDOK(573, OnStartCondition)
ON_CBN_SELENDOK(574, OnEndCondition)
END_MESSAGE_MAP()

kvUIModifyLoft::kvUIModifyLoft() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, kModifyGroup, 1e-7, 1, 10000.0, 1, kRangeMessage, 565, 566, 0, 563);
    startValue.Init(this, kModifyGroup, 0.1, 1, 10.0, 1, kRangeMessage, 161, 521, 0, 575);
    endValue.Init(this, kModifyGroup, 0.1, 1, 10.0, 1, kRangeMessage, 160, 520, 0, 576);
}

void kvUIModifyLoft::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, 562, thinTypeIndex);
    DDX_CBIndex(dx, 572, thinDirectionIndex);
    DDX_CBIndex(dx, 573, startConditionIndex);
    DDX_CBIndex(dx, 574, endConditionIndex);
    DDX_CBIndex(dx, 557, option557Index);
    DDX_CBIndex(dx, 554, option554Index);
    DDX_CBIndex(dx, 567, option567Index);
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
    EnableItems({548, 549, 550, 562, 572}, thinFeature);
    if (blankValues) {
        thinTypeIndex = thinDirectionIndex = startConditionIndex = endConditionIndex = 0;
        option557Index = option554Index = option567Index = 0;
        UpdateData(FALSE);
        if (thinFeature)
            thickness.SetEmpty(true);
    }
    OnThinType();
    if (!isBoss)
        EnableItems({555, 567}, false);
    OnStartCondition();
    OnEndCondition();
    OnThinType();
    SetTitleString(isBoss ? 2956 : 2957);
    return focus;
}

void kvUIModifyLoft::OnThinType() {
    const int entry = ComboIndex(562);
    if (entry != 1)
        EnableItems({550, 572}, false);
    else if (thinFeature)
        EnableItems({550, 572}, true);
}

void kvUIModifyLoft::OnStartCondition() {
    ApplyCondition(startValue, ComboIndex(573));
}

void kvUIModifyLoft::OnEndCondition() {
    ApplyCondition(endValue, ComboIndex(574));
}

void kvUIModifyLoft::OnOK() {
    const int start = ComboIndex(573);
    const int end = ComboIndex(574);
    if (((start == 0 || start == 2) && startValueRequired && startValue.GetEditText().IsEmpty()) ||
        ((end == 0 || end == 2) && endValueRequired && endValue.GetEditText().IsEmpty())) {
        Warn(2981);
        return;
    }
    dnCriteriaDialog::OnOK();
}

// ---- sweep ----

BEGIN_MESSAGE_MAP(kvUIModifySweep, dnCriteriaDialog)
ON_CBN_SELENDOK(544, OnThinType)
END_MESSAGE_MAP()

kvUIModifySweep::kvUIModifySweep() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, kModifyGroup, 1e-7, 1, 10000.0, 1, kRangeMessage, 159, 519, 0, 539);
}

void kvUIModifySweep::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, 544, thinTypeIndex);
    DDX_CBIndex(dx, 547, thinDirectionIndex);
    DDX_CBIndex(dx, 536, option536Index);
    DDX_CBIndex(dx, 542, choice542Index);
    DDX_CBIndex(dx, 535, choice535Index);
    DDX_CBIndex(dx, 537, option537Index);
    DDX_CBIndex(dx, 541, option541Index);
    DDX_CBIndex(dx, 543, choice543Index);
    DDX_CBIndex(dx, 546, option546Index);
    thickness.ExchangeData(dx);
}

BOOL kvUIModifySweep::OnInitDialog() {
    thickness.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    thickness.Enable(thinFeature);
    EnableItems({548, 549, 550, 544, 547}, thinFeature);
    if (blankValues) {
        thinTypeIndex = thinDirectionIndex = option536Index = choice542Index = choice535Index = 0;
        option537Index = option541Index = choice543Index = option546Index = 0;
        UpdateData(FALSE);
        if (thinFeature)
            thickness.SetEmpty(true);
    }
    FitComboDropWidth(static_cast<CComboBox*>(GetDlgItem(535)));
    UpdateData(TRUE);
    if (ComboIndex(544) != 1)
        EnableItems({550, 547}, false);
    else if (thinFeature)
        EnableItems({550, 547}, true);
    if (!isBoss)
        EnableItems({552, 537}, false);
    SetTitleString(isBoss ? 2955 : 2958);
    if (!option536Enabled && !blankValues)
        EnableItems({641, 536}, false);
    return focus;
}

void kvUIModifySweep::OnThinType() {
    UpdateData(TRUE);
    const int entry = ComboIndex(544);
    if (entry != 1)
        EnableItems({550, 547}, false);
    else if (thinFeature)
        EnableItems({550, 547}, true);
}

// ---- shell parameters ----

BEGIN_MESSAGE_MAP(kvuiModifyShellParam, dnCriteriaDialog)
ON_BN_CLICKED(182, OnChangeOption)
END_MESSAGE_MAP()

kvuiModifyShellParam::kvuiModifyShellParam() : dnCriteriaDialog(kTemplateId) {}

void kvuiModifyShellParam::DoDataExchange(CDataExchange* dx) {
    DDX_Check(dx, 182, changeOption);
    DDX_Radio(dx, 515, optionIndex);
    DDX_Radio(dx, 2919, targetIndex);
    DDX_Control(dx, 444, m_thicknessEdit);
    DDX_Control(dx, 445, m_thicknessSpin);
    m_thicknessEdit.SetValue(dx->m_bSaveAndValidate != FALSE, thickness);
}

BOOL kvuiModifyShellParam::OnInitDialog() {
    SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 1e-7, 1, 500.0, 1, kOpenRangeMessage, false);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    SetChecked(182, BST_UNCHECKED);
    OnChangeOption();
    if (blankValues)
        Blank(m_thicknessEdit);
    return focus;
}

void kvuiModifyShellParam::OnChangeOption() {
    UpdateData(TRUE);
    EnableItems({515, 516}, IsChecked(182));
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
