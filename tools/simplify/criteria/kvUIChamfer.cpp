#include "tools/simplify/criteria/kvUIChamfer.h"

BEGIN_MESSAGE_MAP(kvUIChamfer, dnCriteriaDialog)
ON_CBN_SELENDOK(420, OnTypeSelEndOk)
ON_CBN_SELCHANGE(695, OnEqualOption)
END_MESSAGE_MAP()

kvUIChamfer::kvUIChamfer() : dnCriteriaDialog(kTemplateId) {}

void kvUIChamfer::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 420, chamferTypeIndex);
    DDX_CBIndex(dx, 695, equalOptionIndex);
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
    return dnCriteriaDialog::OnInitDialog();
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
    Warn(warning);
}

void kvUIChamfer::OnEqualOption() {
    const int entry = ComboIndex(420);
    UpdateData(TRUE);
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
