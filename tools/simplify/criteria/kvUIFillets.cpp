/*
 * Runs three dialogs: shells, simple fillets and variable fillets. All pass their fields through
 * DoDataExchange and offer a comparison beside each value. The shell dialog has a find form only;
 * the two fillet dialogs build that form first and then strip it for modify mode. In the simple
 * fillet dialog the tree selection decides which rows are enabled, and ApplyTypeSelection keeps
 * filletTypeIndex in step with it.
 */
#include "tools/simplify/criteria/kvUIFillets.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"

using namespace dnCriteriaStrings;

// ---- shell ----

BEGIN_MESSAGE_MAP(kvuishell, dnCriteriaDialog)
ON_BN_CLICKED(kIdThicknessCompare, OnCompare)
END_MESSAGE_MAP()

kvuishell::kvuishell() : dnCriteriaDialog(kTemplateId) {}

void kvuishell::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, kIdThicknessEdit, m_thicknessEdit);
    DDX_Control(dx, kIdThicknessSpin, m_thicknessSpin);
    m_thicknessEdit.SetValue(dx->m_bSaveAndValidate != FALSE, thickness);
    // Stores the position of the chosen button within its radio group, or -1 if none is chosen.
    DDX_Radio(dx, kIdOutwardChoiceRadio, outwardChoice);
}

// There is no mode here, so zero is always within the limits and the comparison stays visible.
BOOL kvuishell::OnInitDialog() {
    SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 0.0, 1, 500.0, 1, kRangeMessage, true);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdThicknessCompare, cmpThickness);
    return focus;
}

// ---- simple fillet ----

BEGIN_MESSAGE_MAP(kvUISimpleFillet, dnCriteriaDialog)
ON_NOTIFY(TVN_SELCHANGED, kIdTypeTree, OnTypeSelected)
ON_BN_CLICKED(kIdRadiusCompare, OnCompare)
END_MESSAGE_MAP()

kvUISimpleFillet::kvUISimpleFillet() : dnCriteriaDialog(kTemplateId) {}

// The tree is attached but not exchanged: its selection reaches filletTypeIndex through
// ApplyTypeSelection.
void kvUISimpleFillet::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, kIdTypeTree, m_typeTree);
    DDX_Control(dx, kIdRadiusEdit, m_radiusEdit);
    DDX_Control(dx, kIdRadiusSpin, m_radiusSpin);
    m_radiusEdit.SetValue(dx->m_bSaveAndValidate != FALSE, radius);
    DDX_CBIndex(dx, kIdOptionCombo, optionIndex);
    DDX_CBIndex(dx, kIdCommonOptionCombo, yesNo1);
    DDX_CBIndex(dx, kIdKind0OptionACombo, yesNo2);
    DDX_CBIndex(dx, kIdKind0OptionBCombo, yesNo3);
    DDX_CBIndex(dx, kIdKind2OptionACombo, yesNo4);
    DDX_CBIndex(dx, kIdKind2OptionBCombo, yesNo5);
}

BOOL kvUISimpleFillet::OnInitDialog() {
    const bool find = mode != kModifyMode;
    // A search may start at zero, while a changed radius has 1e-6 as its lower limit.
    if (find)
        SetupEdit(m_radiusEdit, m_radiusSpin, radius, 0.0, 1, 500.0, 0, kOpenRangeMessage, true);
    else
        SetupEdit(m_radiusEdit, m_radiusSpin, radius, 1e-6, 0, 500.0, 0, kOpenRangeMessage, false);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdRadiusCompare, cmpRadius);
    {
        const dnResLoader scope;
        const UINT texts[4] = {kAny, 2767, 2769, 2994};
        for (int i = 0; i < 4; ++i)
            typeItems[i] = m_typeTree.InsertItem(LoadResString(texts[i]));
    }
    // Values outside 0 to 2 go to the last item: 1 stays 1, while -1 and 7 become 3.
    const int position = filletTypeIndex >= 0 && filletTypeIndex <= 2 ? filletTypeIndex : 3;
    // Selecting an item makes the tree send TVN_SELCHANGED, so all handles must be in typeItems by
    // now for ApplyTypeSelection to recognize it.
    m_typeTree.SelectItem(typeItems[position]);
    SelectCombo(kIdOptionCombo, optionIndex);
    SetTitleString(2789);
    const int yesNo[] = {yesNo1, yesNo2, yesNo3, yesNo4, yesNo5};
    for (int i = 0; i < 5; ++i) {
        // The loop counts control IDs up from the first combo, so the five IDs must be consecutive
        // and in the order of yesNo1 to yesNo5.
        DeleteComboEntry(kIdCommonOptionCombo + i, 0);
        InsertComboString(kIdCommonOptionCombo + i, 0, find ? kAny : kUnchanged);
        if (find)
            SelectCombo(kIdCommonOptionCombo + i, yesNo[i]);
    }
    if (!find) {
        SetTitleString(2790);
        ShowItems({kIdRadiusCompare}, false);
        // A modify has no use for the first entry; dropping it shifts the rest down by one, so
        // optionIndex is selected anew.
        DeleteComboEntry(kIdOptionCombo, 0);
        SelectCombo(kIdOptionCombo, optionIndex);
        // The fillet type is fixed in modify mode; it still decides which rows are enabled.
        EnableItems({kIdTypeStatic, kIdTypeTree}, false);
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

// Finds the selected item by comparing handles with the first three; the last item, no selection
// and a tree not yet attached all give 3. Positions 1 and 2 enable the radius, and the option
// combos follow the position.
void kvUISimpleFillet::ApplyTypeSelection() {
    const HTREEITEM selected = m_typeTree.GetSafeHwnd() ? m_typeTree.GetSelectedItem() : nullptr;
    int position = 3;
    for (int i = 0; i < 3; ++i)
        if (selected && selected == typeItems[i])
            position = i;
    filletTypeIndex = position;
    EnableItems({kIdRadiusCompare, kIdRadiusEdit, kIdRadiusSpin, kIdRadiusStatic},
                position == 1 || position == 2);
    EnableItems({kIdOptionStatic, kIdOptionCombo, kIdKind0OptionACombo, kIdKind0OptionBCombo}, position == 1);
    EnableItems({kIdKind2OptionACombo, kIdKind2OptionBCombo}, position == 2);
    // Must follow the enabling above, which it overrides: an optionIndex of -1 without blankValues
    // means there is no option to offer.
    if (mode == kModifyMode && optionIndex == -1 && !blankValues)
        EnableItems({kIdOptionStatic, kIdOptionCombo}, false);
}

// Notes a blank radius before the base call ends the dialog.
void kvUISimpleFillet::OnOK() {
    if (mode == kModifyMode)
        radiusGiven = !m_radiusEdit.m_empty;
    dnCriteriaDialog::OnOK();
}

// ---- variable fillet ----

BEGIN_MESSAGE_MAP(kvUIVariableFillet, dnCriteriaDialog)
ON_BN_CLICKED(kIdMaxRadiusCompare, OnCompareMax)
ON_BN_CLICKED(kIdMinRadiusCompare, OnCompareMin)
END_MESSAGE_MAP()

kvUIVariableFillet::kvUIVariableFillet() : dnCriteriaDialog(kTemplateId) {}

void kvUIVariableFillet::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Control(dx, kIdMaxRadiusEdit, m_maxRadiusEdit);
    DDX_Control(dx, kIdMaxRadiusSpin, m_maxRadiusSpin);
    DDX_Control(dx, kIdMinRadiusEdit, m_minRadiusEdit);
    DDX_Control(dx, kIdMinRadiusSpin, m_minRadiusSpin);
    m_maxRadiusEdit.SetValue(save, maxRadius);
    m_minRadiusEdit.SetValue(save, minRadius);
    // The control names do not follow the fields: kIdOptionCombo feeds yesNo here, but optionIndex
    // in kvUISimpleFillet.
    DDX_CBIndex(dx, kIdChoiceACombo, optionIndex);
    DDX_CBIndex(dx, kIdOptionCombo, yesNo);
    DDX_CBIndex(dx, kIdChoiceBCombo, option692Index);
}

BOOL kvUIVariableFillet::OnInitDialog() {
    const bool find = mode != kModifyMode;
    // One lower limit serves both radii: zero for a search, 1e-6 for a change.
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_maxRadiusEdit, m_maxRadiusSpin, maxRadius, least, 1, 500.0, 1, kRangeMessage, find);
    SetupEdit(m_minRadiusEdit, m_minRadiusSpin, minRadius, least, 1, 500.0, 1, kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdMaxRadiusCompare, cmpMaxRadius);
    ShowComparison(kIdMinRadiusCompare, cmpMinRadius);
    SelectCombo(kIdChoiceACombo, optionIndex);
    SetTitleString(2793);
    for (int id : {kIdChoiceBCombo, kIdOptionCombo}) {
        DeleteComboEntry(id, 0);
        InsertComboString(id, 0, find ? kAny : kUnchanged);
    }
    if (find) {
        SelectCombo(kIdChoiceBCombo, option692Index);
        SelectCombo(kIdOptionCombo, yesNo);
        return focus;
    }
    ShowItems({kIdMinRadiusCompare, kIdMaxRadiusCompare}, false);
    // Index 0 now means the first real choice, so the field is applied again to the shortened
    // list.
    DeleteComboEntry(kIdChoiceACombo, 0);
    SelectCombo(kIdChoiceACombo, optionIndex);
    if (blankValues) {
        Blank(m_maxRadiusEdit);
        Blank(m_minRadiusEdit);
    }
    SetTitleString(2794);
    return focus;
}

// The two radii are judged separately, so one may be left blank while the other is changed.
void kvUIVariableFillet::OnOK() {
    if (mode == kModifyMode) {
        maxRadiusGiven = !m_maxRadiusEdit.m_empty;
        minRadiusGiven = !m_minRadiusEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}
