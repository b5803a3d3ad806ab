#include "tools/simplify/criteria/kvUIPatternDialogs.h"

using namespace dnCriteriaStrings;

namespace {

/// The three-way choices' texts: any, no, yes.
constexpr UINT kChoiceTexts[] = {2881, 2882, 2883};
constexpr double kMaxSpacing = 1000.0;

} // namespace

// ---- circular pattern criteria ----

BEGIN_MESSAGE_MAP(CFindCirPatternDlg, dnCriteriaDialog)
ON_BN_CLICKED(479, OnCompareInstanceCount)
ON_BN_CLICKED(480, OnCompareAngle)
ON_BN_CLICKED(481, OnCompareSeedCount)
END_MESSAGE_MAP()

CFindCirPatternDlg::CFindCirPatternDlg() : dnCriteriaDialog(kTemplateId) {}

void CFindCirPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 1010, equalSpacingIndex);
    DDX_CBIndex(dx, 1011, optionIndex);
    DDX_CBIndex(dx, 1012, seedKindIndex);
    DDX_Control(dx, 487, m_angleEdit);
    DDX_Control(dx, 485, m_angleSpin);
    DDX_Control(dx, 1001, m_instanceEdit);
    DDX_Control(dx, 484, m_instanceSpin);
    DDX_Control(dx, 483, m_seedEdit);
    DDX_Control(dx, 486, m_seedSpin);
    m_angleEdit.SetValue(save, angle);
    m_instanceEdit.SetValue(save, instanceCount);
    m_seedEdit.SetValue(save, seedCount);
}

BOOL CFindCirPatternDlg::OnInitDialog() {
    if (dnActiveDocument()) {
        SetupEdit(m_angleEdit, m_angleSpin, angle, 0.0, 1, kTwoPi, 1, kRangeMessage, true);
        m_instanceEdit.Setup(static_cast<int>(instanceCount), 0, 1, 1000, 1, kRangeMessage, &m_instanceSpin,
                             true);
        m_seedEdit.Setup(static_cast<int>(seedCount), 0, 1, 1000, 1, kRangeMessage, &m_seedSpin, true);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    for (int list : {1010, 1011}) {
        for (UINT text : kChoiceTexts)
            AppendComboString(list, text);
    }
    SelectCombo(1010, equalSpacingIndex);
    SelectCombo(1011, optionIndex);
    ShowComparison(479, cmpInstanceCount);
    ShowComparison(480, cmpAngle);
    ShowComparison(481, cmpSeedCount);
    return focus;
}

// ---- linear pattern criteria ----

BEGIN_MESSAGE_MAP(CFindLinPatternDlg, dnCriteriaDialog)
ON_BN_CLICKED(180, OnBothDirections)
ON_BN_CLICKED(1000, OnCompareCount1)
ON_BN_CLICKED(1002, OnCompareSpacing1)
ON_BN_CLICKED(1009, OnCompareCount2)
ON_BN_CLICKED(1012, OnCompareSpacing2)
ON_BN_CLICKED(1006, OnCompareSeedCount)
END_MESSAGE_MAP()

CFindLinPatternDlg::CFindLinPatternDlg() : dnCriteriaDialog(kTemplateId) {}

void CFindLinPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, 180, bothDirections);
    DDX_CBIndex(dx, 644, dir2OptionIndex);
    DDX_CBIndex(dx, 523, optionIndex);
    DDX_CBIndex(dx, 524, seedKindIndex);
    DDX_Control(dx, 494, m_spacing1Edit);
    DDX_Control(dx, 495, m_spacing2Edit);
    DDX_Control(dx, 496, m_spacing1Spin);
    DDX_Control(dx, 497, m_spacing2Spin);
    DDX_Control(dx, 1001, m_count1Edit);
    DDX_Control(dx, 491, m_count2Edit);
    DDX_Control(dx, 492, m_count1Spin);
    DDX_Control(dx, 493, m_count2Spin);
    DDX_Control(dx, 1007, m_seedEdit);
    DDX_Control(dx, 1008, m_seedSpin);
    m_spacing1Edit.SetValue(save, spacing1);
    m_spacing2Edit.SetValue(save, spacing2);
    m_count1Edit.SetValue(save, count1);
    m_count2Edit.SetValue(save, count2);
    m_seedEdit.SetValue(save, seedCount);
}

BOOL CFindLinPatternDlg::OnInitDialog() {
    if (dnActiveDocument()) {
        SetupEdit(m_spacing1Edit, m_spacing1Spin, spacing1, 0.0, 1, kMaxSpacing, 1, kRangeMessage, true);
        SetupEdit(m_spacing2Edit, m_spacing2Spin, spacing2, 0.0, 1, kMaxSpacing, 1, kRangeMessage, true);
        m_count1Edit.Setup(static_cast<int>(count1), 0, 1, 1000, 1, kRangeMessage, &m_count1Spin, true);
        m_count2Edit.Setup(static_cast<int>(count2), 0, 1, 1000, 1, kRangeMessage, &m_count2Spin, true);
        m_seedEdit.Setup(static_cast<int>(seedCount), 0, 1, 1000, 1, kRangeMessage, &m_seedSpin, true);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    for (int list : {523, 644}) {
        for (UINT text : kChoiceTexts)
            AppendComboString(list, text);
    }
    SelectCombo(523, optionIndex);
    SelectCombo(644, dir2OptionIndex);
    ShowComparison(1000, cmpCount1);
    ShowComparison(1002, cmpSpacing1);
    ShowComparison(1009, cmpCount2);
    ShowComparison(1012, cmpSpacing2);
    ShowComparison(1006, cmpSeedCount);
    OnBothDirections();
    return focus;
}

void CFindLinPatternDlg::OnBothDirections() {
    bothDirections = IsChecked(180) ? 1 : 0;
    EnableItems({1009, 1012, 498, 499, 491, 495, 497, 493, 645, 644}, bothDirections != 0);
}

// ---- circular pattern new values ----

BEGIN_MESSAGE_MAP(CRepCirPatternDlg, dnCriteriaDialog)
ON_BN_CLICKED(1011, OnEqualSpacing)
ON_EN_CHANGE(489, OnAngleChange)
END_MESSAGE_MAP()

CRepCirPatternDlg::CRepCirPatternDlg() : dnCriteriaDialog(kTemplateId) {}

void CRepCirPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_Check(dx, 1011, equalSpacing);
    DDX_Check(dx, 1012, option);
    DDX_Control(dx, 489, m_angleEdit);
    DDX_Control(dx, 490, m_angleSpin);
    DDX_Control(dx, 1001, m_instanceEdit);
    DDX_Control(dx, 488, m_instanceSpin);
    m_angleEdit.SetValue(save, angle);
    m_instanceEdit.SetValue(save, instanceCount);
}

void CRepCirPatternDlg::ApplyAngleRange(bool equal) {
    if (equal)
        m_angleEdit.SetLimitModes(1, 1, kRangeMessage);
    else
        m_angleEdit.SetLimitModes(0, 0, kOpenRangeMessage);
}

BOOL CRepCirPatternDlg::OnInitDialog() {
    m_initialised = false;
    if (dnActiveDocument()) {
        SetupEdit(m_angleEdit, m_angleSpin, angle, 0.0, 1, kTwoPi, 1, kRangeMessage, false);
        m_instanceEdit.Setup(static_cast<int>(instanceCount), 1, 1, 1000, 1, kRangeMessage, &m_instanceSpin,
                             false);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    m_initialised = true;
    if (severalFeatures) {
        BlankNumber(m_instanceEdit);
        Blank(m_angleEdit);
    }
    OnAngleChange();
    ApplyAngleRange(IsChecked(1011));
    return focus;
}

void CRepCirPatternDlg::OnEqualSpacing() {
    const bool equal = IsChecked(1011);
    ApplyAngleRange(equal);
    // A blank angle keeps the features' own, whatever the box says.
    if (m_angleEdit.m_empty || m_angleEdit.IsValueInRange()) {
        equalSpacing = equal ? 1 : 0;
        return;
    }
    m_angleEdit.ShowRangeMessage();
    SetChecked(1011, equal ? 0 : 1);
    ApplyAngleRange(!equal);
}

void CRepCirPatternDlg::OnAngleChange() {
    if (!m_initialised)
        return;
    wchar_t text[128] = {};
    if (HWND edit = Item(489))
        ::GetWindowTextW(edit, text, 128);
    CString typed(text);
    typed.Trim();
    EnableItems({1011}, !typed.IsEmpty());
}

// ---- linear pattern new values ----

BEGIN_MESSAGE_MAP(CRepLinPatternDlg, dnCriteriaDialog)
END_MESSAGE_MAP()

CRepLinPatternDlg::CRepLinPatternDlg() : dnCriteriaDialog(kTemplateId) {}

void CRepLinPatternDlg::FillFromFeature(double dir1Count, double dir2Count, double dir1Spacing,
                                        double dir2Spacing, bool dir2Option, bool optionA, bool several) {
    severalFeatures = several;
    if (several)
        return;
    count1 = dir1Count;
    count2 = std::fabs(dir2Count) < 1e-9 ? 1.0 : dir2Count;
    spacing1 = dir1Spacing;
    spacing2 = std::fabs(dir2Spacing) < 1e-9 ? dir1Spacing : dir2Spacing;
    dir2OptionIndex = dir2Option ? 2 : 1;
    optionIndex = optionA ? 2 : 1;
}

void CRepLinPatternDlg::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, 639, dir2OptionIndex);
    DDX_CBIndex(dx, 647, optionIndex);
    DDX_Control(dx, 1004, m_spacing1Edit);
    DDX_Control(dx, 1013, m_spacing2Edit);
    DDX_Control(dx, 1005, m_spacing1Spin);
    DDX_Control(dx, 1014, m_spacing2Spin);
    DDX_Control(dx, 1001, m_count1Edit);
    DDX_Control(dx, 1010, m_count2Edit);
    DDX_Control(dx, 1003, m_count1Spin);
    DDX_Control(dx, 1011, m_count2Spin);
    m_spacing1Edit.SetValue(save, spacing1);
    m_spacing2Edit.SetValue(save, spacing2);
    m_count1Edit.SetValue(save, count1);
    m_count2Edit.SetValue(save, count2);
}

BOOL CRepLinPatternDlg::OnInitDialog() {
    if (dnActiveDocument()) {
        SetupEdit(m_spacing1Edit, m_spacing1Spin, spacing1, 0.0, 0, kMaxSpacing, 0, kOpenRangeMessage, false);
        SetupEdit(m_spacing2Edit, m_spacing2Spin, spacing2, 0.0, 0, kMaxSpacing, 0, kOpenRangeMessage, false);
        m_count1Edit.Setup(static_cast<int>(count1), 1, 1, 1000, 1, kRangeMessage, &m_count1Spin, false);
        m_count2Edit.Setup(static_cast<int>(count2), 1, 1, 1000, 1, kRangeMessage, &m_count2Spin, false);
    }
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    if (severalFeatures) {
        Blank(m_spacing1Edit);
        Blank(m_spacing2Edit);
        BlankNumber(m_count1Edit);
        BlankNumber(m_count2Edit);
        SelectCombo(639, 0);
        SelectCombo(647, 0);
    } else if (!secondDirection) {
        Blank(m_spacing2Edit);
        BlankNumber(m_count2Edit);
        EnableItems({1013, 1014, 1010, 1011, 500, 501, 646, 639}, false);
    }
    return focus;
}
