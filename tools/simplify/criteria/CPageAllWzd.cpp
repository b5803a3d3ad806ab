/*
 * Shows an end condition, a diameter and a depth either as search criteria or as new values for a
 * modification. The public fields carry the values in and out: OnInitDialog sets the controls up
 * from them, DoDataExchange moves values both ways, and OnKillActive notes which edits were filled
 * in.
 */
#include "tools/simplify/criteria/CPageAllWzd.h"

#include "framework/controls/dnDialogHelpers.h"

using namespace dnCriteriaStrings;

BEGIN_MESSAGE_MAP(CPageAllWzd, CPropertyPage)
ON_BN_CLICKED(kIdDiameterCompare, OnCompareDiameter)
ON_BN_CLICKED(kIdDepthCompare, OnCompareDepth)
END_MESSAGE_MAP()

CPageAllWzd::CPageAllWzd() : CPropertyPage(kTemplateId) {}

void CPageAllWzd::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, kIdEndConditionCombo, endConditionIndex);
    // The controls are attached before SetValue uses them further down.
    DDX_Control(dx, kIdDiameterEdit, m_diameterEdit);
    DDX_Control(dx, kIdDiameterSpin, m_diameterSpin);
    DDX_Control(dx, kIdDepthEdit, m_depthEdit);
    DDX_Control(dx, kIdDepthSpin, m_depthSpin);
    m_diameterEdit.SetValue(save, diameter);
    m_depthEdit.SetValue(save, depth);
}

BOOL CPageAllWzd::OnInitDialog() {
    // Any mode but kModifyMode counts as find. Find accepts 0 as the least value, modify starts at
    // 1e-6.
    const bool find = mode != kModifyMode;
    IModelDoc* doc = dnActiveHostDocument();
    const double least = find ? 0.0 : 1e-6;
    m_diameterEdit.Setup(doc, diameter, least, 1, 1000.0, 1, kRangeMessage, &m_diameterSpin, find);
    m_depthEdit.Setup(doc, depth, least, 1, 1000.0, 1, kRangeMessage, &m_depthSpin, find);
    // The base call loads the fields into the controls through DoDataExchange, so the edits have
    // to be set up before it.
    const BOOL focus = CPropertyPage::OnInitDialog();
    ApplyDialogFont(this);
    dnCriteriaItems::ShowComparison(m_hWnd, kIdDiameterCompare, cmpDiameter);
    dnCriteriaItems::ShowComparison(m_hWnd, kIdDepthCompare, cmpDepth);
    if (find)
        return focus;
    // Modify mode adds an "unchanged" entry and selects it. This has to follow the base call,
    // whose exchange sets the combo from endConditionIndex.
    if (HWND combo = ::GetDlgItem(m_hWnd, kIdEndConditionCombo))
        ::SendMessageW(
            combo, CB_SETCURSEL,
            static_cast<WPARAM>(dnCriteriaItems::AppendString(m_hWnd, kIdEndConditionCombo, kUnchanged)), 0);
    dnCriteriaItems::Enable(m_hWnd, {kIdEndConditionCombo}, false);
    dnCriteriaItems::Show(m_hWnd, {kIdDiameterCompare, kIdDepthCompare}, false);
    dnCriteriaItems::Enable(m_hWnd, {kIdDepthEdit, kIdDepthSpin}, depthEditable);
    return focus;
}

BOOL CPageAllWzd::OnSetActive() {
    const BOOL active = CPropertyPage::OnSetActive();
    if (blankValues) {
        // Blanked after the base call, which can write the fields back into the edits.
        dnCriteriaItems::Blank(m_diameterEdit);
        dnCriteriaItems::Blank(m_depthEdit);
    }
    return active;
}

BOOL CPageAllWzd::OnKillActive() {
    // In find mode both values count as given; in modify mode an empty edit marks its value as not
    // given.
    depthGiven = diameterGiven = true;
    if (mode == kModifyMode) {
        diameterGiven = !m_diameterEdit.m_empty;
        depthGiven = !m_depthEdit.m_empty;
    }
    return CPropertyPage::OnKillActive();
}
