/*
 * Lets the user enter one uniform scale factor, three axis factors or, in find mode, both,
 * together with a scale type. Two check boxes decide which edits are enabled, and their handlers
 * follow different rules by mode: find mode keeps at least one box checked, modify mode keeps
 * exactly one. OnInitDialog sets the edits up, loads them through the base class, then runs both
 * handlers to bring the controls in line with the boxes.
 */
#include "tools/simplify/criteria/CScaleDlg.h"

using namespace dnCriteriaStrings;

BEGIN_MESSAGE_MAP(CScaleDlg, dnCriteriaDialog)
ON_BN_CLICKED(kIdUniformCheck, OnUniform)
ON_BN_CLICKED(kIdNonUniformCheck, OnNonUniform)
ON_BN_CLICKED(kIdXCompare, OnCompareX)
ON_BN_CLICKED(kIdYCompare, OnCompareY)
ON_BN_CLICKED(kIdZCompare, OnCompareZ)
ON_BN_CLICKED(kIdUniformCompare, OnCompareUniform)
END_MESSAGE_MAP()

CScaleDlg::CScaleDlg(int mode) : dnCriteriaDialog(kTemplateId), mode(mode) {}

void CScaleDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdScaleTypeCombo, scaleTypeIndex);
    DDX_Check(dx, kIdUniformCheck, uniformChecked);
    DDX_Check(dx, kIdNonUniformCheck, nonUniformChecked);
    // The edits and spins must be attached to their windows before the SetValue calls below, which
    // move the factors in the direction `save` gives.
    DDX_Control(dx, kIdXEdit, editX);
    DDX_Control(dx, kIdYEdit, editY);
    DDX_Control(dx, kIdZEdit, editZ);
    DDX_Control(dx, kIdUniformEdit, editUniform);
    DDX_Control(dx, kIdXSpin, m_spinX);
    DDX_Control(dx, kIdYSpin, m_spinY);
    DDX_Control(dx, kIdZSpin, m_spinZ);
    DDX_Control(dx, kIdUniformSpin, m_spinUniform);
    editX.SetValue(save, factorX);
    editY.SetValue(save, factorY);
    editZ.SetValue(save, factorZ);
    editUniform.SetValue(save, factorUniform);
}

BOOL CScaleDlg::OnInitDialog() {
    const bool find = mode != kModifyMode;
    const double least = find ? 0.0 : 0.1;
    // The edits are set up before the base class runs, because its OnInitDialog makes the first
    // data exchange and loads the factors into them.
    editX.SetupDecimal(factorX, least, 1, 50.0, 1, kRangeMessage, &m_spinX, find, 1.0, -1, CString());
    editY.SetupDecimal(factorY, least, 1, 50.0, 1, kRangeMessage, &m_spinY, find, 1.0, -1, CString());
    editZ.SetupDecimal(factorZ, least, 1, 50.0, 1, kRangeMessage, &m_spinZ, find, 1.0, -1, CString());
    editUniform.SetupDecimal(factorUniform, least, 1, 50.0, 1, kRangeMessage, &m_spinUniform, find, 1.0, -1,
                             CString());
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    // The order matters in modify mode. With both boxes at their default of 1, OnUniform clears
    // the non-uniform box first, and OnNonUniform then finds it clear and confirms the uniform
    // choice.
    OnUniform();
    OnNonUniform();
    if (HWND combo = Item(kIdScaleTypeCombo))
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (find) {
        SetTitleString(2904);
        // The "any" entry shifts the types by one against modify mode: string 2906 is index 1 here
        // and index 0 there. `scaleTypeIndex` therefore has to be read together with `mode`.
        for (UINT text : {kAny, 2906u, 2907u, 2908u})
            AppendComboString(kIdScaleTypeCombo, text);
        SelectCombo(kIdScaleTypeCombo, scaleTypeIndex);
        ShowComparison(kIdXCompare, cmpX);
        ShowComparison(kIdYCompare, cmpY);
        ShowComparison(kIdZCompare, cmpZ);
        ShowComparison(kIdUniformCompare, cmpUniform);
        return focus;
    }
    SetTitleString(2905);
    ShowItems({kIdXCompare, kIdYCompare, kIdZCompare, kIdUniformCompare}, false);
    for (UINT text : {2906u, 2907u, kUnchanged})
        AppendComboString(kIdScaleTypeCombo, text);
    // Selection comes after the entries are added, since CB_RESETCONTENT also dropped the
    // selection made by the data exchange.
    SelectCombo(kIdScaleTypeCombo, scaleTypeIndex);
    // The blank flag is set along with the empty text, so that an edit left untouched can be told
    // from a typed value.
    for (dnFRSEdit* edit : {&editX, &editY, &editZ, &editUniform}) {
        if (blankValues)
            BlankNumber(*edit);
        else
            edit->SetEmptyValue(false);
    }
    return focus;
}

void CScaleDlg::EnableAxisRows(bool enable) const {
    EnableItems({kIdXCompare, kIdXEdit, kIdXLabel, kIdXSpin, kIdYCompare, kIdYEdit, kIdYLabel, kIdYSpin,
                 kIdZCompare, kIdZEdit, kIdZLabel, kIdZSpin},
                enable);
}

void CScaleDlg::OnUniform() {
    const bool uniform = IsChecked(kIdUniformCheck);
    if (mode != kModifyMode) {
        // Clearing the last checked box is undone. The uniform controls are still enabled then, so
        // nothing else has to change.
        if (!uniform && !IsChecked(kIdNonUniformCheck)) {
            SetChecked(kIdUniformCheck, BST_CHECKED);
            return;
        }
        EnableItems({kIdUniformCompare, kIdUniformEdit, kIdUniformSpin}, uniform);
        return;
    }
    // In modify mode the boxes act as a pair: clearing one checks the other. BM_SETCHECK sends no
    // click notification, so the other handler does not run and both groups are switched here.
    SetChecked(kIdNonUniformCheck, uniform ? BST_UNCHECKED : BST_CHECKED);
    EnableAxisRows(!uniform);
    EnableItems({kIdUniformEdit, kIdUniformSpin}, uniform);
}

void CScaleDlg::OnNonUniform() {
    const bool nonUniform = IsChecked(kIdNonUniformCheck);
    if (mode != kModifyMode) {
        // Three cases: checked enables the axis rows, cleared as the last box is checked again,
        // and cleared beside a checked uniform box disables the rows.
        if (nonUniform)
            EnableAxisRows(true);
        else if (!IsChecked(kIdUniformCheck))
            SetChecked(kIdNonUniformCheck, BST_CHECKED);
        else
            EnableAxisRows(false);
        return;
    }
    SetChecked(kIdUniformCheck, nonUniform ? BST_UNCHECKED : BST_CHECKED);
    EnableItems({kIdUniformEdit, kIdUniformSpin}, !nonUniform);
    EnableAxisRows(nonUniform);
}
