#include "tools/simplify/criteria/kvUISimpleHole.h"

using namespace dnCriteriaStrings;

namespace {
/// The draft group: label, edit, spin, comparison button and the three draft-flag choices.
constexpr std::initializer_list<int> kDraftGroup = {395, 160, 392, 393, 396, 397, 398};
} // namespace

BEGIN_MESSAGE_MAP(kvUISimpleHole, dnCriteriaDialog)
ON_CBN_SELCHANGE(385, OnEndCondition)
ON_BN_CLICKED(180, OnDraft)
ON_BN_CLICKED(181, OnApplyDraft)
ON_BN_CLICKED(390, OnCompareDepth)
ON_BN_CLICKED(391, OnCompareDiameter)
ON_BN_CLICKED(393, OnCompareDraftAngle)
END_MESSAGE_MAP()

kvUISimpleHole::kvUISimpleHole() : dnCriteriaDialog(kTemplateId) {}

void kvUISimpleHole::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 385, endConditionIndex);
    DDX_Control(dx, 159, m_depthEdit);
    DDX_Control(dx, 387, m_depthSpin);
    DDX_Control(dx, 388, m_diameterEdit);
    DDX_Control(dx, 389, m_diameterSpin);
    DDX_Control(dx, 160, m_draftAngleEdit);
    DDX_Control(dx, 392, m_draftAngleSpin);
    m_depthEdit.SetValue(save, depth);
    m_diameterEdit.SetValue(save, diameter);
    m_draftAngleEdit.SetValue(save, draftAngle);
    DDX_Check(dx, 180, draftChecked);
    DDX_Radio(dx, 396, draftFlagChoice);
    DDX_Check(dx, 181, applyDraft);
    DDX_CBIndex(dx, 693, endOption1);
    DDX_CBIndex(dx, 694, endOption2);
}

BOOL kvUISimpleHole::OnInitDialog() {
    const bool find = mode != kModifyMode;
    const double least = find ? 0.0 : 1e-6;
    SetupEdit(m_depthEdit, m_depthSpin, depth, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_diameterEdit, m_diameterSpin, diameter, least, 1, 1000.0, 1, kRangeMessage, find);
    SetupEdit(m_draftAngleEdit, m_draftAngleSpin, draftAngle, find ? 0.0 : 1e-8, 1, kMaxDraftAngle, 1,
              kRangeMessage, find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    OnEndCondition();
    OnDraft();
    ShowComparison(390, cmpDepth);
    ShowComparison(391, cmpDiameter);
    ShowComparison(393, cmpDraftAngle);
    ShowItems({181}, false);
    SetTitleString(2791);
    for (int id : {693, 694}) {
        DeleteComboEntry(id, 0);
        InsertComboString(id, 0, find ? kAny : kUnchanged);
    }
    if (find) {
        SelectCombo(693, endOption1);
        SelectCombo(694, endOption2);
        return focus;
    }
    SetChecked(181, BST_UNCHECKED);
    OnApplyDraft();
    EnableItems({385}, false);
    ShowItems({398, 390, 391, 393}, false);
    ShowItems({394, 159, 387}, true);
    ShowItems({181}, true);
    const int noted = ComboIndex(385);
    DeleteComboEntry(385, 0);
    SelectCombo(385, AppendComboString(385, kUnchanged));
    ShowItems({693, 694, 703, 704}, noted == 6);
    if (depthRowKind == 0)
        ShowItems({394, 159, 387}, false);
    else if (depthRowKind == 2)
        m_depthEdit.SetWindowText(L"");
    if (blankValues) {
        Blank(m_depthEdit);
        Blank(m_diameterEdit);
        if (draftChecked)
            Blank(m_draftAngleEdit);
    }
    SetDlgItemText(180, L"App&ly Draft");
    SetTitleString(2792);
    return focus;
}

void kvUISimpleHole::OnEndCondition() {
    const int index = ComboIndex(385);
    ShowItems({394, 159, 387, 390}, index == 1);
    ShowItems({693, 694, 703, 704}, index == 6);
}

void kvUISimpleHole::OnDraft() {
    EnableItems(kDraftGroup, IsChecked(180));
}

void kvUISimpleHole::OnApplyDraft() {
    const bool apply = IsChecked(181);
    EnableItems({180}, apply);
    EnableItems(kDraftGroup, apply && IsChecked(180));
}

void kvUISimpleHole::OnOK() {
    if (mode == kModifyMode) {
        depthGiven = !m_depthEdit.m_empty;
        diameterGiven = !m_diameterEdit.m_empty;
        draftAngleGiven = !m_draftAngleEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}
