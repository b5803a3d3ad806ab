/*
 * Runs the chamfer criteria dialog, which serves both as a find filter and as a modify form.
 * DoDataExchange moves values between the members and the controls, while the type combo decides
 * which controls are visible. OnTypeChange applies a visibility table and then ApplyEqualOption,
 * which may hide further distances. In modify mode the type combo lacks its first entry, so its
 * indexes are one lower than in find mode, and code that reads it has to allow for that.
 */
#include "tools/simplify/criteria/kvUIChamfer.h"

// The type combo is mapped twice: OnTypeSelEndOk can reject a choice, and OnTypeChange adapts the
// layout to it.
BEGIN_MESSAGE_MAP(kvUIChamfer, dnCriteriaDialog)
ON_CBN_SELENDOK(kIdChamferTypeCombo, OnTypeSelEndOk)
ON_CBN_SELCHANGE(kIdChamferTypeCombo, OnTypeChange)
ON_CBN_SELCHANGE(kIdEqualOptionCombo, OnEqualOption)
ON_BN_CLICKED(kIdAngleCompare, OnCompareAngle)
ON_BN_CLICKED(kIdDistance1Compare, OnCompareDistance1)
ON_BN_CLICKED(kIdDistance2Compare, OnCompareDistance2)
ON_BN_CLICKED(kIdDistance3Compare, OnCompareDistance3)
END_MESSAGE_MAP()

kvUIChamfer::kvUIChamfer() : dnCriteriaDialog(kTemplateId) {}

void kvUIChamfer::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdChamferTypeCombo, chamferTypeIndex);
    DDX_CBIndex(dx, kIdEqualOptionCombo, equalOptionIndex);
    DDX_CBIndex(dx, kIdSecondOptionCombo, option688Index);
    DDX_CBIndex(dx, kIdThirdOptionCombo, option687Index);
    // The edits are attached before SetValue uses them below; the same calls load or store
    // depending on `save`.
    DDX_Control(dx, kIdDistance1Edit, m_distance1Edit);
    DDX_Control(dx, kIdDistance2Edit, m_distance2Edit);
    DDX_Control(dx, kIdDistance3Edit, m_distance3Edit);
    DDX_Control(dx, kIdAngleEdit, m_angleEdit);
    DDX_Control(dx, kIdDistance1Spin, m_distance1Spin);
    DDX_Control(dx, kIdDistance2Spin, m_distance2Spin);
    DDX_Control(dx, kIdDistance3Spin, m_distance3Spin);
    DDX_Control(dx, kIdAngleSpin, m_angleSpin);
    m_distance1Edit.SetValue(save, distance1);
    m_distance2Edit.SetValue(save, distance2);
    m_distance3Edit.SetValue(save, distance3);
    m_angleEdit.SetValue(save, angle);
}

BOOL kvUIChamfer::OnInitDialog() {
    using namespace dnCriteriaStrings;
    const bool find = mode != kModifyMode;
    // A search may use 0 as a distance, but a modify needs at least 1e-6. The angle keeps 0.0 as
    // its lower limit in both modes.
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_distance1Edit, m_distance1Spin, distance1, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_distance2Edit, m_distance2Spin, distance2, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_distance3Edit, m_distance3Spin, distance3, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_angleEdit, m_angleSpin, angle, 0.0, 1, 3.141592653589793, 1, kOpenRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    // The one-distance kinds show as the two-distance and the vertex type.
    const int type = chamferTypeIndex;
    // Used in modify mode, where the list has three entries: 17 selects entry 1, 18 selects entry
    // 2, and types without a match fall back to entry 0.
    const int entry = type == 1 || type == 17 ? 1 : type == 2 || type == 18 ? 2 : 0;
    for (const auto& [id, code] : {std::pair{kIdAngleCompare, cmpAngle},
                                   {kIdDistance1Compare, cmpDistance1},
                                   {kIdDistance2Compare, cmpDistance2},
                                   {kIdDistance3Compare, cmpDistance3}})
        ShowComparison(id, code);
    SetTitleString(2773);
    // Entry 0 is replaced, not removed, so the option indexes mean the same in both modes, unlike
    // those of the type combo.
    for (int id : {kIdSecondOptionCombo, kIdEqualOptionCombo, kIdThirdOptionCombo}) {
        DeleteComboEntry(id, 0);
        InsertComboString(id, 0, find ? kAny : kUnchanged);
    }
    if (find) {
        // Selections are made after the lists have been changed, so the indexes refer to the final
        // entries. A type outside 0 to 3 selects entry 0.
        SelectCombo(kIdChamferTypeCombo, type >= 0 && type <= 3 ? type : 0);
        SelectCombo(kIdSecondOptionCombo, option688Index);
        SelectCombo(kIdEqualOptionCombo, equalOptionIndex);
        SelectCombo(kIdThirdOptionCombo, option687Index);
        // Selecting an entry from code sends no CBN_SELCHANGE, so the layout has to be refreshed
        // by hand.
        OnTypeChange();
        return focus;
    }
    ShowItems({kIdAngleCompare, kIdDistance1Compare, kIdDistance2Compare, kIdDistance3Compare}, false);
    // From here on, entry 0 is what find mode has as entry 1. OnTypeChange adds 1 to make up for
    // this.
    DeleteComboEntry(kIdChamferTypeCombo, 0);
    SelectCombo(kIdChamferTypeCombo, entry);
    SelectCombo(kIdSecondOptionCombo, option688Index);
    SelectCombo(kIdEqualOptionCombo, equalOptionIndex);
    SelectCombo(kIdThirdOptionCombo, option687Index);
    if (blankValues) {
        Blank(m_distance1Edit);
        Blank(m_distance2Edit);
        Blank(m_distance3Edit);
        Blank(m_angleEdit);
    }
    OnTypeChange();
    // Replaces the title 2773 set above, which only find mode keeps because it returns earlier.
    SetTitleString(2774);
    return focus;
}

void kvUIChamfer::OnTypeChange() {
    const bool modify = mode == kModifyMode;
    // Brings both modes to the same table row: the two-distance type is entry 2 in find and entry
    // 1 in modify, and both give key 2. With no selection in modify, -1 becomes key 0, which hides
    // everything in the table.
    const int key = ComboIndex(kIdChamferTypeCombo) + (modify ? 1 : 0);
    // Distance 1, 2, 3, angle, then the option rows 706, 698, 695, 687, 699 and 688.
    static const bool kShown[4][10] = {{false, false, false, false, false, false, false, false, false, false},
                                       {true, false, false, true, false, true, false, true, true, true},
                                       {true, true, false, false, true, true, true, true, true, true},
                                       {true, true, true, false, true, false, true, false, true, true}};
    const bool* shown = key >= 0 && key <= 3 ? kShown[key] : nullptr;
    // For a key outside the table, only the second option's label and combo stay visible.
    auto on = [&](int i) { return shown ? shown[i] : i >= 8; };
    ShowItems({kIdDistance1Edit, kIdDistance1Spin, kIdDistance1Label}, on(0));
    ShowItems({kIdDistance2Edit, kIdDistance2Spin, kIdDistance2Label}, on(1));
    ShowItems({kIdDistance3Edit, kIdDistance3Spin, kIdDistance3Label}, on(2));
    ShowItems({kIdAngleEdit, kIdAngleSpin, kIdAngleLabel}, on(3));
    if (!modify) {
        ShowItems({kIdDistance1Compare}, on(0));
        ShowItems({kIdDistance2Compare}, on(1));
        ShowItems({kIdDistance3Compare}, on(2));
        ShowItems({kIdAngleCompare}, on(3));
    }
    ShowItems({kIdEqualOptionLabel}, on(4));
    ShowItems({kIdThirdOptionLabel}, on(5));
    ShowItems({kIdEqualOptionCombo}, on(6));
    ShowItems({kIdThirdOptionCombo}, on(7));
    ShowItems({kIdSecondOptionLabel, kIdSecondOptionCombo}, on(8));
    if (GetDlgItem(kIdDistance1Label))
        GetDlgItem(kIdDistance1Label)->SetWindowText(LoadResString(key == 1 ? 2867 : 2866));
    // Has to come last, because the table has just shown distances 2 and 3 again regardless of the
    // equal option.
    ApplyEqualOption();
}

// If the transfer fails, the dialog stays open. In modify mode, an edit left empty clears its
// given flag, so the caller can tell a blank from an entered number; find mode leaves these flags
// alone.
void kvUIChamfer::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (mode == kModifyMode) {
        angleGiven = !m_angleEdit.m_empty;
        distance1Given = !m_distance1Edit.m_empty;
        distance2Given = !m_distance2Edit.m_empty;
        distance3Given = !m_distance3Edit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}

void kvUIChamfer::OnTypeSelEndOk() {
    if (mode != kModifyMode)
        return;
    // The member still holds the type from the last transfer, while the combo already has the new
    // choice. Entries 0 and 1 may be swapped freely, but a change between them and entry 2 is
    // refused in either direction.
    const int held = chamferTypeIndex;
    const int chosen = ComboIndex(kIdChamferTypeCombo);
    UINT warning = 0;
    if ((held == 0 || held == 1 || held == 17) && chosen == 2)
        warning = 2709;
    else if ((held == 2 || held == 18) && (chosen == 0 || chosen == 1))
        warning = 2710;
    if (!warning)
        return;
    // Restores the entry before the warning appears, mapping 17 and 18 to entries 1 and 2 as
    // OnInitDialog does. OnTypeChange is called directly because this selection sends no
    // notification.
    SelectCombo(kIdChamferTypeCombo, held == 17 ? 1 : held == 18 ? 2 : held);
    OnTypeChange();
    Warn(warning);
}

void kvUIChamfer::OnEqualOption() {
    UpdateData(TRUE);
    ApplyEqualOption();
}

void kvUIChamfer::ApplyEqualOption() {
    const int entry = ComboIndex(kIdChamferTypeCombo);
    // Zero-based type in both modes, one less than the key in OnTypeChange. Type 0 returns below,
    // as the table already hides its second and third distance.
    const int type = mode == kModifyMode ? entry : entry - 1;
    if (type != 1 && type != 2)
        return;
    // Entry 1 leaves only distance 1 visible. Any other entry shows distance 2 again, and distance
    // 3 too for type 2, so switching back needs no further refresh.
    const bool hide = ComboIndex(kIdEqualOptionCombo) == 1;
    ShowItems({kIdDistance2Edit, kIdDistance2Spin, kIdDistance2Label}, !hide);
    if (mode != kModifyMode)
        ShowItems({kIdDistance2Compare}, !hide);
    if (type != 2)
        return;
    ShowItems({kIdDistance3Edit, kIdDistance3Spin, kIdDistance3Label}, !hide);
    if (mode != kModifyMode)
        ShowItems({kIdDistance3Compare}, !hide);
}
