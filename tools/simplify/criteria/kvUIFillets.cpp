#include "tools/simplify/criteria/kvUIFillets.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"

using namespace dnCriteriaStrings;

// ---- shell ----

BEGIN_MESSAGE_MAP(kvuishell, dnCriteriaDialog)
ON_BN_CLICKED(513, OnCompare)
END_MESSAGE_MAP()

kvuishell::kvuishell() : dnCriteriaDialog(kTemplateId) {}

void kvuishell::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, 159, m_thicknessEdit);
    DDX_Control(dx, 514, m_thicknessSpin);
    m_thicknessEdit.SetValue(dx->m_bSaveAndValidate != FALSE, thickness);
    DDX_Radio(dx, 515, outwardChoice);
}

BOOL kvuishell::OnInitDialog() {
    SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 0.0, 1, 500.0, 1, kRangeMessage, true);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(513, cmpThickness);
    return focus;
}

// ---- simple fillet ----

BEGIN_MESSAGE_MAP(kvUISimpleFillet, dnCriteriaDialog)
ON_NOTIFY(TVN_SELCHANGED, 658, OnTypeSelected)
ON_BN_CLICKED(399, OnCompare)
END_MESSAGE_MAP()

kvUISimpleFillet::kvUISimpleFillet() : dnCriteriaDialog(kTemplateId) {}

void kvUISimpleFillet::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, 658, m_typeTree);
    DDX_Control(dx, 401, m_radiusEdit);
    DDX_Control(dx, 388, m_radiusSpin);
    m_radiusEdit.SetValue(dx->m_bSaveAndValidate != FALSE, radius);
    DDX_CBIndex(dx, 403, optionIndex);
    DDX_CBIndex(dx, 687, yesNo1);
    DDX_CBIndex(dx, 688, yesNo2);
    DDX_CBIndex(dx, 689, yesNo3);
    DDX_CBIndex(dx, 690, yesNo4);
    DDX_CBIndex(dx, 691, yesNo5);
}

BOOL kvUISimpleFillet::OnInitDialog() {
    const bool find = mode != kModifyMode;
    if (find)
        SetupEdit(m_radiusEdit, m_radiusSpin, radius, 0.0, 1, 500.0, 0, kOpenRangeMessage, true);
    else
        SetupEdit(m_radiusEdit, m_radiusSpin, radius, 1e-6, 0, 500.0, 0, kOpenRangeMessage, false);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(399, cmpRadius);
    {
        const dnResLoader scope;
        const UINT texts[4] = {kAny, 2767, 2769, 2994};
        for (int i = 0; i < 4; ++i)
            typeItems[i] = m_typeTree.InsertItem(LoadResString(texts[i]));
    }
    const int position = filletTypeIndex >= 0 && filletTypeIndex <= 2 ? filletTypeIndex : 3;
    m_typeTree.SelectItem(typeItems[position]);
    SelectCombo(403, optionIndex);
    SetTitleString(2789);
    const int yesNo[] = {yesNo1, yesNo2, yesNo3, yesNo4, yesNo5};
    for (int i = 0; i < 5; ++i) {
        DeleteComboEntry(687 + i, 0);
        InsertComboString(687 + i, 0, find ? kAny : kUnchanged);
        if (find)
            SelectCombo(687 + i, yesNo[i]);
    }
    if (!find) {
        SetTitleString(2790);
        ShowItems({399}, false);
        DeleteComboEntry(403, 0);
        SelectCombo(403, optionIndex);
        EnableItems({402, 658}, false);
        if (blankValues)
            Blank(m_radiusEdit);
    }
    ApplyTypeSelection();
    return focus;
}

void kvUISimpleFillet::OnTypeSelected(NMHDR*, LRESULT* result) {
    *result = 0;
    ApplyTypeSelection();
}

void kvUISimpleFillet::ApplyTypeSelection() {
    const HTREEITEM selected = m_typeTree.GetSafeHwnd() ? m_typeTree.GetSelectedItem() : nullptr;
    int position = 3;
    for (int i = 0; i < 3; ++i)
        if (selected && selected == typeItems[i])
            position = i;
    filletTypeIndex = position;
    EnableItems({399, 401, 388, 1134}, position == 1 || position == 2);
    EnableItems({652, 403, 688, 689}, position == 1);
    EnableItems({690, 691}, position == 2);
    if (mode == kModifyMode && optionIndex == -1 && !blankValues)
        EnableItems({652, 403}, false);
}

void kvUISimpleFillet::OnOK() {
    if (mode == kModifyMode)
        radiusGiven = !m_radiusEdit.m_empty;
    dnCriteriaDialog::OnOK();
}

// ---- variable fillet ----

BEGIN_MESSAGE_MAP(kvUIVariableFillet, dnCriteriaDialog)
ON_BN_CLICKED(400, OnCompareMax)
ON_BN_CLICKED(414, OnCompareMin)
END_MESSAGE_MAP()

kvUIVariableFillet::kvUIVariableFillet() : dnCriteriaDialog(kTemplateId) {}

void kvUIVariableFillet::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Control(dx, 402, m_maxRadiusEdit);
    DDX_Control(dx, 389, m_maxRadiusSpin);
    DDX_Control(dx, 413, m_minRadiusEdit);
    DDX_Control(dx, 419, m_minRadiusSpin);
    m_maxRadiusEdit.SetValue(save, maxRadius);
    m_minRadiusEdit.SetValue(save, minRadius);
    DDX_CBIndex(dx, 418, optionIndex);
    DDX_CBIndex(dx, 687, yesNo);
    DDX_CBIndex(dx, 692, option692Index);
}

BOOL kvUIVariableFillet::OnInitDialog() {
    const bool find = mode != kModifyMode;
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_maxRadiusEdit, m_maxRadiusSpin, maxRadius, least, 1, 500.0, 1, kRangeMessage, find);
    SetupEdit(m_minRadiusEdit, m_minRadiusSpin, minRadius, least, 1, 500.0, 1, kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(400, cmpMaxRadius);
    ShowComparison(414, cmpMinRadius);
    SelectCombo(418, optionIndex);
    SetTitleString(2793);
    for (int id : {692, 687}) {
        DeleteComboEntry(id, 0);
        InsertComboString(id, 0, find ? kAny : kUnchanged);
    }
    if (find) {
        SelectCombo(692, option692Index);
        SelectCombo(687, yesNo);
        return focus;
    }
    ShowItems({414, 400}, false);
    DeleteComboEntry(418, 0);
    SelectCombo(418, optionIndex);
    if (blankValues) {
        Blank(m_maxRadiusEdit);
        Blank(m_minRadiusEdit);
    }
    SetTitleString(2794);
    return focus;
}

void kvUIVariableFillet::OnOK() {
    if (mode == kModifyMode) {
        maxRadiusGiven = !m_maxRadiusEdit.m_empty;
        minRadiusGiven = !m_minRadiusEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}
