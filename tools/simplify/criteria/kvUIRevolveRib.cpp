/*
 * Runs the revolve and the rib dialog, each of which serves both for searching and for modifying,
 * as the member mode decides. OnInitDialog sets limits by mode, lets the base class carry the
 * members into the controls, and prepares the search form; a search returns there, while a modify
 * goes on to hide the comparison buttons and rearrange the rest. Check-box handlers keep the
 * dependent items in step. In modify mode OnOK also records which edits were filled, so that a
 * blank one can be told from a number.
 */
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
ON_BN_CLICKED(kIdThinFeatureCheck, OnThin)
ON_BN_CLICKED(kIdAngleCompare, OnCompareAngle)
ON_BN_CLICKED(kIdThicknessCompare, OnCompareThickness)
END_MESSAGE_MAP()

kvUIRevolve::kvUIRevolve() : dnCriteriaDialog(kTemplateId) {}

void kvUIRevolve::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdRevolveTypeCombo, revolveTypeIndex);
    DDX_Check(dx, kIdThinFeatureCheck, thinFeature);
    DDX_Control(dx, kIdAngleEdit, m_angleEdit);
    DDX_Control(dx, kIdAngleSpin, m_angleSpin);
    DDX_Control(dx, kIdThicknessEdit, m_thicknessEdit);
    DDX_Control(dx, kIdThicknessSpin, m_thicknessSpin);
    m_angleEdit.SetValue(save, angle);
    m_thicknessEdit.SetValue(save, thickness);
}

BOOL kvUIRevolve::OnInitDialog() {
    // Any mode other than kModifyMode is treated as a search.
    const bool find = mode != kModifyMode;
    // Both ends are inclusive in either mode. A search may use 0, while a modify starts at
    // kLeastAngle, and its thickness at 1e-6.
    SetupEdit(m_angleEdit, m_angleSpin, angle, find ? 0.0 : kLeastAngle, 1, kTwoPi, 1, kRangeMessage, find);
    SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, find ? 0.0 : 1e-6, 1, 10000.0, 1, kRangeMessage,
              find);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdAngleCompare, cmpAngle);
    ShowComparison(kIdThicknessCompare, cmpThickness);
    SetChecked(kIdThinFeatureCheck, thinFeature);
    SelectCombo(kIdRevolveTypeCombo, revolveTypeIndex);
    OnThin();
    SetTitleString(featureKind == 2 ? 2785 : 2783);
    if (find)
        return focus;
    // Has to come after OnThin, which shows the thickness comparison button again when the box is
    // ticked.
    ShowItems({kIdAngleCompare, kIdThicknessCompare}, false);
    // The selection above was made in the full list. Removing entry 0 moves the later ones down,
    // so what was index 2 is now 1.
    DeleteComboEntry(kIdRevolveTypeCombo, 0);
    LockComboUnchanged(kIdRevolveTypeCombo);
    EnableItems({kIdThinFeatureCheck}, false);
    SetTitleString(featureKind == 2 ? 2786 : 2784);
    if (blankValues) {
        Blank(m_angleEdit);
        Blank(m_thicknessEdit);
    }
    return focus;
}

void kvUIRevolve::OnThin() {
    HWND check = Item(kIdThinFeatureCheck);
    const LRESULT state = check ? ::SendMessageW(check, BM_GETCHECK, 0, 0) : -1;
    // A box in the third state, or a missing one (-1), leaves the thickness items as they are.
    if (state == BST_CHECKED || state == BST_UNCHECKED)
        ShowItems({kIdThicknessLabel, kIdThicknessCompare, kIdThicknessEdit, kIdThicknessSpin},
                  state == BST_CHECKED);
}

void kvUIRevolve::OnOK() {
    if (mode == kModifyMode) {
        // Noted before the base call, which ends the dialog. In a search the flags keep their
        // earlier values.
        angleGiven = !m_angleEdit.m_empty;
        thicknessGiven = !m_thicknessEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}

// ---- rib ----

BEGIN_MESSAGE_MAP(kvUIRib, dnCriteriaDialog)
ON_BN_CLICKED(kIdDraftCheck, OnDraft)
ON_BN_CLICKED(kIdChangeDraftCheck, OnChangeDraft)
ON_BN_CLICKED(kIdThicknessCompare, OnCompareThickness)
ON_BN_CLICKED(kIdDraftAngleCompare, OnCompareDraftAngle)
END_MESSAGE_MAP()

kvUIRib::kvUIRib() : dnCriteriaDialog(kTemplateId) {}

void kvUIRib::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, kIdDraftCheck, draftOn);
    DDX_Check(dx, kIdDraftOptionCheck, draftOption);
    DDX_Check(dx, kIdChangeDraftCheck, changeDraft);
    DDX_Control(dx, kIdDraftAngleEdit, m_draftAngleEdit);
    DDX_Control(dx, kIdDraftAngleSpin, m_draftAngleSpin);
    DDX_Control(dx, kIdThicknessEdit, m_thicknessEdit);
    DDX_Control(dx, kIdThicknessSpin, m_thicknessSpin);
    m_draftAngleEdit.SetValue(save, draftAngle);
    m_thicknessEdit.SetValue(save, thickness);
}

BOOL kvUIRib::OnInitDialog() {
    const bool find = mode != kModifyMode;
    SetupEdit(m_draftAngleEdit, m_draftAngleSpin, draftAngle, find ? 0.0 : kLeastAngle, 1, kRightAngle, 1,
              kRangeMessage, find);
    // A search accepts a thickness from 0 to 1000 with both ends; a modify excludes both, so 0
    // cannot be entered.
    if (find)
        SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 0.0, 1, 1000.0, 1, kRangeMessage, true);
    else
        SetupEdit(m_thicknessEdit, m_thicknessSpin, thickness, 0.0, 0, 1000.0, 0, kOpenRangeMessage, false);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    ShowComparison(kIdDraftAngleCompare, cmpDraftAngle);
    ShowComparison(kIdThicknessCompare, cmpThickness);
    OnDraft();
    // Both boxes belong to modifying. They are hidden for either mode here and shown again below
    // once a search has returned.
    ShowItems({kIdDraftOptionCheck, kIdChangeDraftCheck}, false);
    SetTitleString(2787);
    if (find)
        return focus;
    ShowItems({kIdDraftOptionCheck}, true);
    {
        // The braces limit the loader's life to this single string load.
        const dnResLoader scope;
        SetDlgItemText(kIdDraftCheck, LoadResString(2856));
    }
    ShowItems({kIdThicknessCompare, kIdDraftAngleCompare}, false);
    ShowItems({kIdChangeDraftCheck}, true);
    // Starts cleared whatever changeDraft held, so the draft stays untouched until the user asks
    // for a change.
    SetChecked(kIdChangeDraftCheck, BST_UNCHECKED);
    // Must follow the OnDraft call above: with draftOn set, that call has enabled the angle items,
    // and this one disables them again.
    OnChangeDraft();
    if (blankValues) {
        Blank(m_thicknessEdit);
        Blank(m_draftAngleEdit);
    }
    SetTitleString(2788);
    return focus;
}

void kvUIRib::OnDraft() {
    const bool on = IsChecked(kIdDraftCheck);
    EnableItems({kIdDraftAngleLabel, kIdDraftAngleCompare, kIdDraftAngleEdit, kIdDraftAngleSpin}, on);
    // The option box is shown only when modifying, so a search leaves it alone.
    if (mode == kModifyMode)
        EnableItems({kIdDraftOptionCheck}, on);
}

void kvUIRib::OnChangeDraft() {
    HWND check = Item(kIdChangeDraftCheck);
    const LRESULT state = check ? ::SendMessageW(check, BM_GETCHECK, 0, 0) : -1;
    if (state == BST_UNCHECKED) {
        EnableItems({kIdDraftCheck, kIdDraftAngleLabel, kIdDraftAngleCompare, kIdDraftAngleEdit,
                     kIdDraftAngleSpin, kIdDraftOptionCheck},
                    false);
    } else if (state == BST_CHECKED) {
        // Only the draft box is freed at first. If it is ticked, OnDraft enables the angle items
        // too; if not, they stay disabled from before.
        EnableItems({kIdDraftCheck}, true);
        if (IsChecked(kIdDraftCheck))
            OnDraft();
    }
}

void kvUIRib::OnOK() {
    if (mode == kModifyMode) {
        // Looks at the edit alone, not at the change box. An angle left in a disabled edit still
        // counts as given, so the flag has to be read together with changeDraft.
        draftAngleGiven = !m_draftAngleEdit.m_empty;
        thicknessGiven = !m_thicknessEdit.m_empty;
    }
    dnCriteriaDialog::OnOK();
}
