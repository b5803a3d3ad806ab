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
ON_BN_CLICKED(560, OnThin)
ON_CBN_SELENDOK(591, OnThinType)
ON_CBN_SELENDOK(577, OnStartCondition)
ON_CBN_SELENDOK(582, OnEndCondition)
ON_BN_CLICKED(595, OnCompareThickness)
ON_BN_CLICKED(579, OnCompareStart)
ON_BN_CLICKED(584, OnCompareEnd)
END_MESSAGE_MAP()

kvUIFindLoft::kvUIFindLoft() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, 0, 0, 1, 10000.0, 1, kRangeMessage, 594, 593, 595, 592);
    startValue.Init(this, 0, 0, 1, 10.0, 1, kRangeMessage, 581, 580, 579, 578);
    endValue.Init(this, 0, 0, 1, 10.0, 1, kRangeMessage, 585, 586, 584, 583);
}

void kvUIFindLoft::DoDataExchange(CDataExchange* dx) {
    thickness.ExchangeData(dx);
    startValue.ExchangeData(dx);
    endValue.ExchangeData(dx);
    DDX_CBIndex(dx, 572, thinDirectionIndex);
    DDX_CBIndex(dx, 591, thinTypeIndex);
    DDX_CBIndex(dx, 577, startConditionIndex);
    DDX_CBIndex(dx, 582, endConditionIndex);
    DDX_CBIndex(dx, 589, option589Index);
    DDX_CBIndex(dx, 587, option587Index);
    DDX_CBIndex(dx, 639, option639Index);
    DDX_Check(dx, 560, thinFeature);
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
        EnableItems({588, 589}, false);
    OnThinType();
    OnStartCondition();
    OnEndCondition();
    SetTitleString(isBoss ? 2952 : 2954);
    return focus;
}

void kvUIFindLoft::OnThin() {
    UpdateData(TRUE);
    if (IsChecked(560)) {
        thickness.Enable(true);
        EnableItems({590, 591}, true);
        OnThinType();
        return;
    }
    thickness.Enable(false);
    EnableItems({590, 591, 550, 572}, false);
}

void kvUIFindLoft::OnThinType() {
    UpdateData(TRUE);
    EnableItems({550, 572}, ComboIndex(591) == 1 && IsChecked(560));
}

void kvUIFindLoft::OnStartCondition() {
    UpdateData(TRUE);
    ApplyCondition(startValue, ComboIndex(577), 5);
}

void kvUIFindLoft::OnEndCondition() {
    UpdateData(TRUE);
    ApplyCondition(endValue, ComboIndex(582), 5);
}

BEGIN_MESSAGE_MAP(kvUIFindSweep, dnCriteriaDialog)
ON_BN_CLICKED(180, OnThin)
ON_CBN_SELENDOK(544, OnThinType)
ON_BN_CLICKED(540, OnCompareThickness)
END_MESSAGE_MAP()

kvUIFindSweep::kvUIFindSweep() : dnCriteriaDialog(kTemplateId) {
    thickness.Init(this, 0, 0, 1, 10000.0, 1, kRangeMessage, 159, 519, 540, 539);
}

void kvUIFindSweep::DoDataExchange(CDataExchange* dx) {
    thickness.ExchangeData(dx);
    DDX_CBIndex(dx, 546, option546Index);
    DDX_CBIndex(dx, 541, option541Index);
    DDX_CBIndex(dx, 547, thinDirectionIndex);
    DDX_CBIndex(dx, 544, thinTypeIndex);
    DDX_CBIndex(dx, 536, option536Index);
    DDX_CBIndex(dx, 542, choice542Index);
    DDX_CBIndex(dx, 537, option537Index);
    DDX_CBIndex(dx, 538, choice538Index);
    DDX_CBIndex(dx, 543, choice543Index);
    DDX_CBIndex(dx, 535, choice535Index);
    DDX_Check(dx, 180, thinFeature);
}

BOOL kvUIFindSweep::OnInitDialog() {
    thickness.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    thickness.ShowComparison();
    OnThin();
    FitComboDropWidth(static_cast<CComboBox*>(GetDlgItem(535)));
    if (!isBoss)
        EnableItems({552, 537}, false);
    OnThinType();
    SetTitleString(isBoss ? 2951 : 2953);
    return focus;
}

void kvUIFindSweep::OnThin() {
    UpdateData(TRUE);
    if (IsChecked(180)) {
        thickness.Enable(true);
        EnableItems({551, 544}, true);
        OnThinType();
        return;
    }
    thickness.Enable(false);
    EnableItems({551, 544, 550, 547}, false);
}

void kvUIFindSweep::OnThinType() {
    UpdateData(TRUE);
    EnableItems({550, 547}, ComboIndex(544) == 1 && IsChecked(180));
}
