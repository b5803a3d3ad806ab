#include "tools/simplify/criteria/CScaleDlg.h"

using namespace dnCriteriaStrings;

BEGIN_MESSAGE_MAP(CScaleDlg, dnCriteriaDialog)
ON_BN_CLICKED(180, OnUniform)
ON_BN_CLICKED(181, OnNonUniform)
ON_BN_CLICKED(1003, OnCompareX)
ON_BN_CLICKED(506, OnCompareY)
ON_BN_CLICKED(505, OnCompareZ)
ON_BN_CLICKED(1004, OnCompareUniform)
END_MESSAGE_MAP()

CScaleDlg::CScaleDlg(int mode) : dnCriteriaDialog(kTemplateId), mode(mode) {}

void CScaleDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 502, scaleTypeIndex);
    DDX_Check(dx, 180, uniformChecked);
    DDX_Check(dx, 181, nonUniformChecked);
    DDX_Control(dx, 498, editX);
    DDX_Control(dx, 504, editY);
    DDX_Control(dx, 503, editZ);
    DDX_Control(dx, 499, editUniform);
    DDX_Control(dx, 500, m_spinX);
    DDX_Control(dx, 508, m_spinY);
    DDX_Control(dx, 507, m_spinZ);
    DDX_Control(dx, 501, m_spinUniform);
    editX.SetValue(save, factorX);
    editY.SetValue(save, factorY);
    editZ.SetValue(save, factorZ);
    editUniform.SetValue(save, factorUniform);
}

BOOL CScaleDlg::OnInitDialog() {
    const bool find = mode != kModifyMode;
    const double least = find ? 0.0 : 0.1;
    editX.SetupDecimal(factorX, least, 1, 50.0, 1, kRangeMessage, &m_spinX, find, 1.0, -1, CString());
    editY.SetupDecimal(factorY, least, 1, 50.0, 1, kRangeMessage, &m_spinY, find, 1.0, -1, CString());
    editZ.SetupDecimal(factorZ, least, 1, 50.0, 1, kRangeMessage, &m_spinZ, find, 1.0, -1, CString());
    editUniform.SetupDecimal(factorUniform, least, 1, 50.0, 1, kRangeMessage, &m_spinUniform, find, 1.0, -1,
                             CString());
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    OnUniform();
    OnNonUniform();
    if (HWND combo = Item(502))
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (find) {
        SetTitleString(2904);
        for (UINT text : {kAny, 2906u, 2907u, 2908u})
            AppendComboString(502, text);
        SelectCombo(502, scaleTypeIndex);
        ShowComparison(1003, cmpX);
        ShowComparison(506, cmpY);
        ShowComparison(505, cmpZ);
        ShowComparison(1004, cmpUniform);
        return focus;
    }
    SetTitleString(2905);
    ShowItems({1003, 506, 505, 1004}, false);
    for (UINT text : {2906u, 2907u, kUnchanged})
        AppendComboString(502, text);
    SelectCombo(502, scaleTypeIndex);
    for (dnFRSEdit* edit : {&editX, &editY, &editZ, &editUniform}) {
        if (blankValues)
            BlankNumber(*edit);
        else
            edit->SetEmptyValue(false);
    }
    return focus;
}

void CScaleDlg::EnableAxisRows(bool enable) const {
    EnableItems({1003, 498, 509, 500, 506, 504, 510, 508, 505, 503, 511, 507}, enable);
}

void CScaleDlg::OnUniform() {
    const bool uniform = IsChecked(180);
    if (mode != kModifyMode) {
        if (!uniform && !IsChecked(181)) {
            SetChecked(180, BST_CHECKED);
            return;
        }
        EnableItems({1004, 499, 501}, uniform);
        return;
    }
    SetChecked(181, uniform ? BST_UNCHECKED : BST_CHECKED);
    EnableAxisRows(!uniform);
    EnableItems({499, 501}, uniform);
}

void CScaleDlg::OnNonUniform() {
    const bool nonUniform = IsChecked(181);
    if (mode != kModifyMode) {
        if (nonUniform)
            EnableAxisRows(true);
        else if (!IsChecked(180))
            SetChecked(181, BST_CHECKED);
        else
            EnableAxisRows(false);
        return;
    }
    SetChecked(180, nonUniform ? BST_UNCHECKED : BST_CHECKED);
    EnableItems({499, 501}, !nonUniform);
    EnableAxisRows(nonUniform);
}
