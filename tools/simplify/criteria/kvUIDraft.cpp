/*
 * Runs the draft search and the draft change from one template, with the find form built first and
 * then cut down for a change.
 */
#include "tools/simplify/criteria/kvUIDraft.h"

namespace {
/// The least draft angle a modify may write: 0.018 degrees.
constexpr double kLeastDraftAngle = 0.0003141592653589793;
} // namespace

BEGIN_MESSAGE_MAP(kvUIDraft, dnCriteriaDialog)
ON_BN_CLICKED(kIdDraftAngleCompare, OnCompare)
END_MESSAGE_MAP()

kvUIDraft::kvUIDraft() : dnCriteriaDialog(kTemplateId) {}

void kvUIDraft::DoDataExchange(CDataExchange* dx) {
    DDX_CBIndex(dx, kIdDraftTypeCombo, draftTypeIndex);
    // The edit has to be attached to its control before SetValue can use it.
    DDX_Control(dx, kIdDraftAngleEdit, m_draftAngleEdit);
    DDX_Control(dx, kIdDraftAngleSpin, m_draftAngleSpin);
    m_draftAngleEdit.SetValue(dx->m_bSaveAndValidate != FALSE, draftAngle);
}

BOOL kvUIDraft::OnInitDialog() {
    const bool find = mode != kModifyMode;
    SetupEdit(m_draftAngleEdit, m_draftAngleSpin, draftAngle, find ? 0.0 : kLeastDraftAngle, 1,
              kMaxDraftAngle, 1, dnCriteriaStrings::kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdDraftAngleCompare, cmpDraftAngle);
    SelectCombo(kIdDraftTypeCombo, draftTypeIndex);
    SetTitleString(2777);
    if (find)
        return focus;
    // A change writes a value and compares nothing, so the comparison button goes.
    ShowItems({kIdDraftAngleCompare}, false);
    LockComboUnchanged(kIdDraftTypeCombo);
    if (blankValues)
        Blank(m_draftAngleEdit);
    SetTitleString(2778);
    return focus;
}

// A blank edit is noted before the base call ends the dialog; in find mode the flag keeps its
// starting value.
void kvUIDraft::OnOK() {
    if (mode == kModifyMode)
        draftAngleGiven = !m_draftAngleEdit.m_empty;
    dnCriteriaDialog::OnOK();
}
