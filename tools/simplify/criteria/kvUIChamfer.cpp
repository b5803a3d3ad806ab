#include "tools/simplify/criteria/kvUIChamfer.h"

BEGIN_MESSAGE_MAP(kvUIChamfer, dnCriteriaDialog)
ON_CBN_SELENDOK(420, OnTypeSelEndOk)
ON_CBN_SELCHANGE(420, OnTypeChange)
ON_CBN_SELCHANGE(695, OnEqualOption)
ON_BN_CLICKED(391, OnCompareAngle)
ON_BN_CLICKED(423, OnCompareDistance1)
ON_BN_CLICKED(429, OnCompareDistance2)
ON_BN_CLICKED(426, OnCompareDistance3)
END_MESSAGE_MAP()

kvUIChamfer::kvUIChamfer() : dnCriteriaDialog(kTemplateId) {}

void kvUIChamfer::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 420, chamferTypeIndex);
    DDX_CBIndex(dx, 695, equalOptionIndex);
    DDX_CBIndex(dx, 688, option688Index);
    DDX_CBIndex(dx, 687, option687Index);
    DDX_Control(dx, 159, m_distance1Edit);
    DDX_Control(dx, 162, m_distance2Edit);
    DDX_Control(dx, 161, m_distance3Edit);
    DDX_Control(dx, 160, m_angleEdit);
    DDX_Control(dx, 421, m_distance1Spin);
    DDX_Control(dx, 427, m_distance2Spin);
    DDX_Control(dx, 422, m_distance3Spin);
    DDX_Control(dx, 392, m_angleSpin);
    m_distance1Edit.SetValue(save, distance1);
    m_distance2Edit.SetValue(save, distance2);
    m_distance3Edit.SetValue(save, distance3);
    m_angleEdit.SetValue(save, angle);
}

BOOL kvUIChamfer::OnInitDialog() {
    using namespace dnCriteriaStrings;
    const bool find = mode != kModifyMode;
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_distance1Edit, m_distance1Spin, distance1, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_distance2Edit, m_distance2Spin, distance2, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_distance3Edit, m_distance3Spin, distance3, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_angleEdit, m_angleSpin, angle, 0.0, 1, 3.141592653589793, 1, kOpenRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    // The one-distance kinds show as the two-distance and the vertex type.
    const int type = chamferTypeIndex;
    const int entry = type == 1 || type == 17 ? 1 : type == 2 || type == 18 ? 2 : 0;
    for (const auto& [id, code] :
         {std::pair{391, cmpAngle}, {423, cmpDistance1}, {429, cmpDistance2}, {426, cmpDistance3}})
        ShowComparison(id, code);
    SetTitleString(2773);
    for (int id : {688, 695, 687}) {
        DeleteComboEntry(id, 0);
        InsertComboString(id, 0, find ? kAny : kUnchanged);
    }
    if (find) {
        SelectCombo(420, type >= 0 && type <= 3 ? type : 0);
        SelectCombo(688, option688Index);
        SelectCombo(695, equalOptionIndex);
        SelectCombo(687, option687Index);
        OnTypeChange();
        return focus;
    }
    ShowItems({391, 423, 429, 426}, false);
    DeleteComboEntry(420, 0);
    SelectCombo(420, entry);
    SelectCombo(688, option688Index);
    SelectCombo(695, equalOptionIndex);
    SelectCombo(687, option687Index);
    if (blankValues) {
        Blank(m_distance1Edit);
        Blank(m_distance2Edit);
        Blank(m_distance3Edit);
        Blank(m_angleEdit);
    }
    OnTypeChange();
    SetTitleString(2774);
    return focus;
}

void kvUIChamfer::OnTypeChange() {
    const bool modify = mode == kModifyMode;
    const int key = ComboIndex(420) + (modify ? 1 : 0);
    // Distance 1, 2, 3, angle, then the option rows 706, 698, 695, 687, 699 and 688.
    static const bool kShown[4][10] = {{false, false, false, false, false, false, false, false, false, false},
                                       {true, false, false, true, false, true, false, true, true, true},
                                       {true, true, false, false, true, true, true, true, true, true},
                                       {true, true, true, false, true, false, true, false, true, true}};
    const bool* shown = key >= 0 && key <= 3 ? kShown[key] : nullptr;
    auto on = [&](int i) { return shown ? shown[i] : i >= 8; };
    ShowItems({159, 421, 424}, on(0));
    ShowItems({162, 427, 428}, on(1));
    ShowItems({161, 422, 425}, on(2));
    ShowItems({160, 392, 395}, on(3));
    if (!modify) {
        ShowItems({423}, on(0));
        ShowItems({429}, on(1));
        ShowItems({426}, on(2));
        ShowItems({391}, on(3));
    }
    ShowItems({706}, on(4));
    ShowItems({698}, on(5));
    ShowItems({695}, on(6));
    ShowItems({687}, on(7));
    ShowItems({699, 688}, on(8));
    if (GetDlgItem(424))
        GetDlgItem(424)->SetWindowText(LoadResString(key == 1 ? 2867 : 2866));
    ApplyEqualOption();
}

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
    const int held = chamferTypeIndex;
    const int chosen = ComboIndex(420);
    UINT warning = 0;
    if ((held == 0 || held == 1 || held == 17) && chosen == 2)
        warning = 2709;
    else if ((held == 2 || held == 18) && (chosen == 0 || chosen == 1))
        warning = 2710;
    if (!warning)
        return;
    SelectCombo(420, held == 17 ? 1 : held == 18 ? 2 : held);
    OnTypeChange();
    Warn(warning);
}

void kvUIChamfer::OnEqualOption() {
    UpdateData(TRUE);
    ApplyEqualOption();
}

void kvUIChamfer::ApplyEqualOption() {
    const int entry = ComboIndex(420);
    const int type = mode == kModifyMode ? entry : entry - 1;
    if (type != 1 && type != 2)
        return;
    const bool hide = ComboIndex(695) == 1;
    ShowItems({162, 427, 428}, !hide);
    if (mode != kModifyMode)
        ShowItems({429}, !hide);
    if (type != 2)
        return;
    ShowItems({161, 422, 425}, !hide);
    if (mode != kModifyMode)
        ShowItems({426}, !hide);
}
