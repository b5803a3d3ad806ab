#include "tools/simplify/criteria/CPageAllWzd.h"

#include "framework/controls/dnDialogHelpers.h"

using namespace dnCriteriaStrings;

BEGIN_MESSAGE_MAP(CPageAllWzd, CPropertyPage)
ON_BN_CLICKED(468, OnCompareDiameter)
ON_BN_CLICKED(469, OnCompareDepth)
END_MESSAGE_MAP()

CPageAllWzd::CPageAllWzd() : CPropertyPage(kTemplateId) {}

void CPageAllWzd::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 470, endConditionIndex);
    DDX_Control(dx, 159, m_diameterEdit);
    DDX_Control(dx, 464, m_diameterSpin);
    DDX_Control(dx, 466, m_depthEdit);
    DDX_Control(dx, 387, m_depthSpin);
    m_diameterEdit.SetValue(save, diameter);
    m_depthEdit.SetValue(save, depth);
}

BOOL CPageAllWzd::OnInitDialog() {
    const bool find = mode != kModifyMode;
    IModelDoc* doc = dnActiveHostDocument();
    const double least = find ? 0.0 : 1e-6;
    m_diameterEdit.Setup(doc, diameter, least, 1, 1000.0, 1, kRangeMessage, &m_diameterSpin, find);
    m_depthEdit.Setup(doc, depth, least, 1, 1000.0, 1, kRangeMessage, &m_depthSpin, find);
    const BOOL focus = CPropertyPage::OnInitDialog();
    ApplyDialogFont(this);
    dnCriteriaItems::ShowComparison(m_hWnd, 468, cmpDiameter);
    dnCriteriaItems::ShowComparison(m_hWnd, 469, cmpDepth);
    if (find)
        return focus;
    if (HWND combo = ::GetDlgItem(m_hWnd, 470))
        ::SendMessageW(combo, CB_SETCURSEL,
                       static_cast<WPARAM>(dnCriteriaItems::AppendString(m_hWnd, 470, kUnchanged)), 0);
    dnCriteriaItems::Enable(m_hWnd, {470}, false);
    dnCriteriaItems::Show(m_hWnd, {468, 469}, false);
    dnCriteriaItems::Enable(m_hWnd, {466, 387}, depthEditable);
    return focus;
}

BOOL CPageAllWzd::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    if (blankValues) {
        dnCriteriaItems::Blank(m_diameterEdit);
        dnCriteriaItems::Blank(m_depthEdit);
    }
    return active;
}

BOOL CPageAllWzd::OnKillActive() {
    depthGiven = diameterGiven = true;
    if (mode == kModifyMode) {
        diameterGiven = !m_diameterEdit.m_empty;
        depthGiven = !m_depthEdit.m_empty;
    }
    return CPropertyPage::OnKillActive();
}
