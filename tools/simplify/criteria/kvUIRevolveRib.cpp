#include "tools/simplify/criteria/kvUIRevolveRib.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"

using namespace dnCriteriaStrings;

namespace {
/// The least angle a modify may write: 0.018 degrees.
constexpr double kLeastAngle = 0.0003141592653589793;
// The rib's draft-angle limit: a right angle written to eight decimals, on purpose a little above
// pi / 2 (the limit is inclusive and this is the value the rib dialog has always taken).
constexpr double kRightAngle = 1.57079633;
} // namespace

// ---- revolve ----

BEGIN_MESSAGE_MAP(kvUIRevolve, dnCriteriaDialog)
ON_BN_CLICKED(180, OnThin)
ON_BN_CLICKED(391, OnCompareAngle)
ON_BN_CLICKED(393, OnCompareThickness)
END_MESSAGE_MAP()

kvUIRevolve::kvUIRevolve() : dnCriteriaDialog(kTemplateId) {}

void kvUIRevolve::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 442, revolveTypeIndex);
    DDX_Check(dx, 180, thinFeature);
    DDX_Control(dx, 160, m_angleEdit);
    DDX_Control(dx, 392, m_angleSpin);
    DDX_Control(dx, 444, m_thicknessEdit);
    DDX_Control(dx, 445, m_thicknessSpin);
    m_angleEdit.SetValue(save, angle);
    m_thicknessEdit.SetValue(save, thickness);
}

BOOL kvUIRevolve::OnInitDialog() {
    const bool find = mode != kModifyMode;
    SetupEdit(m_angleEdit, m_angleSpin, angle, find ? 0.0 : kLeastAngle, 1, kTwoPi, 1, kRangeMessage, find);
    SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, find ? 0.0 : 1e-6, 1, 10000.0, 1, kRangeMessage,
              find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(391, cmpAngle);
    ShowComparison(393, cmpThickness);
    SetChecked(180, thinFeature);
    SelectCombo(442, revolveTypeIndex);
    OnThin();
    SetTitleString(featureKind == 2 ? 2785 : 2783);
    if (find)
        return focus;
    ShowItems({391, 393}, false);
    DeleteComboEntry(442, 0);
    LockComboUnchanged(442);
    EnableItems({180}, false);
    SetTitleString(featureKind == 2 ? 2786 : 2784);
    if (blankValues) {
        Blank(m_angleEdit);
        Blank(m_thicknessEdit);
    }
    return focus;
}

void kvUIRevolve::OnThin() {
    HWND check = Item(180);
    const LRESULT state = check ? ::SendMessageW(check, BM_GETCHECK, 0, 0) : -1;
    if (state == BST_CHECKED || state == BST_UNCHECKED)
        ShowItems({454, 393, 444, 445}, state == BST_CHECKED);
}

void kvUIRevolve::OnOK() {
    if (mode == kModifyMode) {
        angleGiven = !m_angleEdit.m_empty;
        thicknessGiven = !m_thicknessEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}

// ---- rib ----

BEGIN_MESSAGE_MAP(kvUIRib, dnCriteriaDialog)
ON_BN_CLICKED(181, OnDraft)
ON_BN_CLICKED(476, OnChangeDraft)
ON_BN_CLICKED(453, OnCompareThickness)
ON_BN_CLICKED(393, OnCompareDraftAngle)
END_MESSAGE_MAP()

kvUIRib::kvUIRib() : dnCriteriaDialog(kTemplateId) {}

void kvUIRib::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, 181, draftOn);
    DDX_Check(dx, 180, draftOption);
    DDX_Check(dx, 476, changeDraft);
    DDX_Control(dx, 430, m_draftAngleEdit);
    DDX_Control(dx, 392, m_draftAngleSpin);
    DDX_Control(dx, 444, m_thicknessEdit);
    DDX_Control(dx, 445, m_thicknessSpin);
    m_draftAngleEdit.SetValue(save, draftAngle);
    m_thicknessEdit.SetValue(save, thickness);
}

BOOL kvUIRib::OnInitDialog() {
    const bool find = mode != kModifyMode;
    SetupEdit(m_draftAngleEdit, m_draftAngleSpin, draftAngle, find ? 0.0 : kLeastAngle, 1, kRightAngle, 1,
              kRangeMessage, find);
    if (find)
        SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 0.0, 1, 1000.0, 1, kRangeMessage, true);
    else
        SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 0.0, 0, 1000.0, 0, kOpenRangeMessage, false);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(393, cmpDraftAngle);
    ShowComparison(453, cmpThickness);
    OnDraft();
    ShowItems({180, 476}, false);
    SetTitleString(2787);
    if (find)
        return focus;
    ShowItems({180}, true);
    {
        const dnResLoader scope;
        SetDlgItemText(181, LoadResString(2856));
    }
    ShowItems({453, 393}, false);
    ShowItems({476}, true);
    SetChecked(476, BST_UNCHECKED);
    OnChangeDraft();
    if (blankValues) {
        Blank(m_thicknessEdit);
        Blank(m_draftAngleEdit);
    }
    SetTitleString(2788);
    return focus;
}

void kvUIRib::OnDraft() {
    const bool on = IsChecked(181);
    EnableItems({395, 393, 430, 392}, on);
    if (mode == kModifyMode)
        EnableItems({180}, on);
}

void kvUIRib::OnChangeDraft() {
    HWND check = Item(476);
    const LRESULT state = check ? ::SendMessageW(check, BM_GETCHECK, 0, 0) : -1;
    if (state == BST_UNCHECKED) {
        EnableItems({181, 395, 393, 430, 392, 180}, false);
    } else if (state == BST_CHECKED) {
        EnableItems({181}, true);
        if (IsChecked(181))
            OnDraft();
    }
}

void kvUIRib::OnOK() {
    if (mode == kModifyMode) {
        draftAngleGiven = !m_draftAngleEdit.m_empty;
        thicknessGiven = !m_thicknessEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}
