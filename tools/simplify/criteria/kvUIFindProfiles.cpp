#include "tools/simplify/criteria/kvUIFindProfiles.h"

#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/window/CComboBox.h"

using namespace dnCriteriaStrings;

namespace {
/// A condition combo's rule over its value: entry 1 disables the value, entries 0 and 2 to `last`
/// enable it, any other entry leaves it as it is.
void ApplyCondition(dnKvFRSEditGroup& value, int entry, int last) {
    if (entry == 1)
        value.Enable(false);
    else if (entry == 0 || (entry >= 2 && entry <= last))
        value.Enable(true);
}
} // namespace

BEGIN_MESSAGE_MAP(kvUIFindLoft, dnCriteriaDialog)
ON_BN_CLICKED(kIdThinFeatureCheck, OnThin)
ON_CBN_SELENDOK(kIdThinTypeCombo, OnThinType)
ON_CBN_SELENDOK(kIdStartConditionCombo, OnStartCondition)
ON_CBN_SELENDOK(kIdEndConditionCombo, OnEndCondition)
ON_BN_CLICKED(kIdThicknessCompare, OnCompareThickness)
ON_BN_CLICKED(kIdStartValueCompare, OnCompareStart)
ON_BN_CLICKED(kIdEndValueCompare, OnCompareEnd)
END_MESSAGE_MAP()

kvUIFindLoft::kvUIFindLoft() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, 0, 0, 1, 10000.0, 1, kRangeMessage, kIdThicknessEdit, kIdThicknessSpin,
                   kIdThicknessCompare, kIdThicknessLabel);
    startValue.Init(this, 0, 0, 1, 10.0, 1, kRangeMessage, kIdStartValueEdit, kIdStartValueSpin,
                    kIdStartValueCompare, kIdStartValueLabel);
    endValue.Init(this, 0, 0, 1, 10.0, 1, kRangeMessage, kIdEndValueEdit, kIdEndValueSpin, kIdEndValueCompare,
                  kIdEndValueLabel);
}

void kvUIFindLoft::DoDataExchange(CDataExchange* dx) {
    thickness.ExchangeData(dx);
    startValue.ExchangeData(dx);
    endValue.ExchangeData(dx);
    DDX_CBIndex(dx, kIdThinDirectionCombo, thinDirectionIndex);
    DDX_CBIndex(dx, kIdThinTypeCombo, thinTypeIndex);
    DDX_CBIndex(dx, kIdStartConditionCombo, startConditionIndex);
    DDX_CBIndex(dx, kIdEndConditionCombo, endConditionIndex);
    DDX_CBIndex(dx, kIdBossOptionCombo, option589Index);
    DDX_CBIndex(dx, kIdIsClosedCombo, option587Index);
    DDX_CBIndex(dx, kIdLoftOptionCombo, option639Index);
    DDX_Check(dx, kIdThinFeatureCheck, thinFeature);
}

BOOL kvUIFindLoft::OnInitDialog() {
    thickness.SetupControls();
    startValue.SetupControls();
    endValue.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    UpdateData(FALSE);
    thickness.ShowComparison();
    startValue.ShowComparison();
    endValue.ShowComparison();
    OnThin();
    if (!isBoss)
        EnableItems({kIdBossOptionLabel, kIdBossOptionCombo}, false);
    OnThinType();
    OnStartCondition();
    OnEndCondition();
    SetTitleString(isBoss ? 2952 : 2954);
    return focus;
}

void kvUIFindLoft::OnThin() {
    UpdateData(TRUE);
    if (IsChecked(kIdThinFeatureCheck)) {
        thickness.Enable(true);
        EnableItems({kIdThinTypeLabel, kIdThinTypeCombo}, true);
        OnThinType();
        return;
    }
    thickness.Enable(false);
    EnableItems({kIdThinTypeLabel, kIdThinTypeCombo, kIdThinDirectionLabel, kIdThinDirectionCombo}, false);
}

void kvUIFindLoft::OnThinType() {
    UpdateData(TRUE);
    EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo},
                ComboIndex(kIdThinTypeCombo) == 1 && IsChecked(kIdThinFeatureCheck));
}

void kvUIFindLoft::OnStartCondition() {
    UpdateData(TRUE);
    ApplyCondition(startValue, ComboIndex(kIdStartConditionCombo), 5);
}

void kvUIFindLoft::OnEndCondition() {
    UpdateData(TRUE);
    ApplyCondition(endValue, ComboIndex(kIdEndConditionCombo), 5);
}

BEGIN_MESSAGE_MAP(kvUIFindSweep, dnCriteriaDialog)
ON_BN_CLICKED(kIdThinFeatureCheck, OnThin)
ON_CBN_SELENDOK(kIdThinTypeCombo, OnThinType)
ON_BN_CLICKED(kIdThicknessCompare, OnCompareThickness)
END_MESSAGE_MAP()

kvUIFindSweep::kvUIFindSweep() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, 0, 0, 1, 10000.0, 1, kRangeMessage, kIdThicknessEdit, kIdThicknessSpin,
                   kIdThicknessCompare, kIdThicknessLabel);
}

void kvUIFindSweep::DoDataExchange(CDataExchange* dx) {
    thickness.ExchangeData(dx);
    DDX_CBIndex(dx, kIdSecondOptionCombo, option546Index);
    DDX_CBIndex(dx, kIdSweepOptionCombo, option541Index);
    DDX_CBIndex(dx, kIdThinDirectionCombo, thinDirectionIndex);
    DDX_CBIndex(dx, kIdThinTypeCombo, thinTypeIndex);
    DDX_CBIndex(dx, kIdGuideOptionCombo, option536Index);
    DDX_CBIndex(dx, kIdStartTangencyCombo, choice542Index);
    DDX_CBIndex(dx, kIdBossOptionCombo, option537Index);
    DDX_CBIndex(dx, kIdGuideCurveCombo, choice538Index);
    DDX_CBIndex(dx, kIdEndTangencyCombo, choice543Index);
    DDX_CBIndex(dx, kIdOrientationCombo, choice535Index);
    DDX_Check(dx, kIdThinFeatureCheck, thinFeature);
}

BOOL kvUIFindSweep::OnInitDialog() {
    thickness.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    thickness.ShowComparison();
    OnThin();
    FitComboDropWidth(static_cast<CComboBox*>(GetDlgItem(kIdOrientationCombo)));
    if (!isBoss)
        EnableItems({kIdBossOptionLabel, kIdBossOptionCombo}, false);
    OnThinType();
    SetTitleString(isBoss ? 2951 : 2953);
    return focus;
}

void kvUIFindSweep::OnThin() {
    UpdateData(TRUE);
    if (IsChecked(kIdThinFeatureCheck)) {
        thickness.Enable(true);
        EnableItems({kIdThinTypeLabel, kIdThinTypeCombo}, true);
        OnThinType();
        return;
    }
    thickness.Enable(false);
    EnableItems({kIdThinTypeLabel, kIdThinTypeCombo, kIdThinDirectionLabel, kIdThinDirectionCombo}, false);
}

void kvUIFindSweep::OnThinType() {
    UpdateData(TRUE);
    EnableItems({kIdThinDirectionLabel, kIdThinDirectionCombo},
                ComboIndex(kIdThinTypeCombo) == 1 && IsChecked(kIdThinFeatureCheck));
}
