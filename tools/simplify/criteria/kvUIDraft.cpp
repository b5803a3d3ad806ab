#include "tools/simplify/criteria/kvUIDraft.h"

namespace {
/// The least draft angle a modify may write: 0.018 degrees.
constexpr double kLeastDraftAngle = 0.0003141592653589793;
} // namespace

BEGIN_MESSAGE_MAP(kvUIDraft, dnCriteriaDialog)
ON_BN_CLICKED(393, OnCompare)
END_MESSAGE_MAP()

kvUIDraft::kvUIDraft() : dnCriteriaDialog(kTemplateId) {}

void kvUIDraft::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, 442, draftTypeIndex);
    DDX_Control(dx, 160, m_draftAngleEdit);
    DDX_Control(dx, 392, m_draftAngleSpin);
    m_draftAngleEdit.SetValue(dx->m_bSaveAndValidate != FALSE, draftAngle);
}

BOOL kvUIDraft::OnInitDialog() {
    const bool find = mode != kModifyMode;
    SetupEdit(m_draftAngleEdit, m_draftAngleSpin, draftAngle, find ? 0.0 : kLeastDraftAngle, 1,
              kMaxDraftAngle, 1, dnCriteriaStrings::kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(393, cmpDraftAngle);
    SelectCombo(442, draftTypeIndex);
    SetTitleString(2777);
    if (find)
        return focus;
    ShowItems({393}, false);
    LockComboUnchanged(442);
    if (blankValues)
        Blank(m_draftAngleEdit);
    SetTitleString(2778);
    return focus;
}

void kvUIDraft::OnOK() {
    if (mode == kModifyMode)
        draftAngleGiven = !m_draftAngleEdit.m_empty;
    dnCriteriaDialog::OnOK();
}
