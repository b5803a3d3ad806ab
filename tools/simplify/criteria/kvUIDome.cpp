/*
 * Shows one distance with its comparison for a search, or the bare distance for a change; the
 * exchange moves it between field and edit.
 */
#include "tools/simplify/criteria/kvUIDome.h"

BEGIN_MESSAGE_MAP(kvUIDome, dnCriteriaDialog)
ON_BN_CLICKED(kIdDistanceCompare, OnCompare)
END_MESSAGE_MAP()

kvUIDome::kvUIDome() : dnCriteriaDialog(kTemplateId) {}

void kvUIDome::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, kIdDistanceEdit, m_distanceEdit);
    DDX_Control(dx, kIdDistanceSpin, m_distanceSpin);
    m_distanceEdit.SetValue(dx->m_bSaveAndValidate != FALSE, distance);
}

BOOL kvUIDome::OnInitDialog() {
    const bool find = mode != kModifyMode;
    // Zero is within the limits for a search, while a change needs at least 1e-6.
    SetupEdit(m_distanceEdit, m_distanceSpin, distance, find ? 0.0 : 1e-6, 1, 1000.0, 1,
              dnCriteriaStrings::kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdDistanceCompare, cmpDistance);
    SetTitleString(2775);
    if (find)
        return focus;
    ShowItems({kIdDistanceCompare}, false);
    // Blanking follows the base call, whose first data exchange would write the distance back.
    if (blankValues)
        Blank(m_distanceEdit);
    SetTitleString(2776);
    return focus;
}

void kvUIDome::OnOK() {
    if (mode == kModifyMode)
        distanceGiven = !m_distanceEdit.m_empty;
    dnCriteriaDialog::OnOK();
}
