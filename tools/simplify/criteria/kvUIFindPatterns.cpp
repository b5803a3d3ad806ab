#include "tools/simplify/criteria/kvUIFindPatterns.h"

using namespace dnCriteriaStrings;

BEGIN_MESSAGE_MAP(kvUIFindCurveDrivenPattern, dnCriteriaDialog)
ON_CBN_SELENDOK(kIdSpacing1ModeCombo, OnSpacing1Mode)
ON_CBN_SELENDOK(kIdSpacing2ModeCombo, OnSpacing2Mode)
ON_BN_CLICKED(kIdDirection2Check, OnDirection2)
ON_BN_CLICKED(kIdCount1Compare, OnCompareCount1)
ON_BN_CLICKED(kIdCount2Compare, OnCompareCount2)
ON_BN_CLICKED(kIdSpacing1Compare, OnCompareSpacing1)
ON_BN_CLICKED(kIdSpacing2Compare, OnCompareSpacing2)
ON_BN_CLICKED(kIdCount3Compare, OnCompareCount3)
END_MESSAGE_MAP()

kvUIFindCurveDrivenPattern::kvUIFindCurveDrivenPattern() : dnCriteriaDialog(kTemplateId) {
    count1.Init(this, 0, 0, 1, 1000, 1, kRangeMessage, kIdCount1Edit, kIdCount1Spin, kIdCount1Compare,
                kIdCount1Label);
    count2.Init(this, 0, 0, 1, 1000, 1, kRangeMessage, kIdCount2Edit, kIdCount2Spin, kIdCount2Compare,
                kIdCount2Label);
    spacing1.Init(this, 0, 0, 1, 1000.0, 1, kRangeMessage, kIdSpacing1Edit, kIdSpacing1Spin,
                  kIdSpacing1Compare, kIdSpacing1Label);
    spacing2.Init(this, 0, 0, 1, 1000.0, 1, kRangeMessage, kIdSpacing2Edit, kIdSpacing2Spin,
                  kIdSpacing2Compare, kIdSpacing2Label);
    count3.Init(this, 0, 0, 1, 1000, 1, kRangeMessage, kIdCount3Edit, kIdCount3Spin, kIdCount3Compare,
                kIdCount3Label);
}

void kvUIFindCurveDrivenPattern::DoDataExchange(CDataExchange* dx) {
    count1.ExchangeData(dx);
    count2.ExchangeData(dx);
    spacing1.ExchangeData(dx);
    spacing2.ExchangeData(dx);
    count3.ExchangeData(dx);
    DDX_CBIndex(dx, kIdSpacing1ModeCombo, spacing1ModeIndex);
    DDX_CBIndex(dx, kIdSpacing2ModeCombo, spacing2ModeIndex);
    DDX_CBIndex(dx, kIdFirstModeCombo, choice526Index);
    DDX_CBIndex(dx, kIdSecondModeCombo, choice527Index);
    DDX_CBIndex(dx, kIdSeedKindCombo, choice529Index);
    DDX_CBIndex(dx, kIdDir2ExtraOptionCombo, option612Index);
    DDX_CBIndex(dx, kIdOptionACombo, option528Index);
    DDX_Check(dx, kIdDirection2Check, direction2);
}

BOOL kvUIFindCurveDrivenPattern::OnInitDialog() {
    count1.SetupIntegerControls();
    count2.SetupIntegerControls();
    count3.SetupIntegerControls();
    spacing1.SetupControls();
    spacing2.SetupControls();
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    for (dnKvFRSEditGroup* group :
         {static_cast<dnKvFRSEditGroup*>(&count1), static_cast<dnKvFRSEditGroup*>(&count2),
          static_cast<dnKvFRSEditGroup*>(&spacing1), static_cast<dnKvFRSEditGroup*>(&spacing2),
          static_cast<dnKvFRSEditGroup*>(&count3)})
        group->ShowComparison();
    OnSpacing1Mode();
    OnSpacing2Mode();
    OnDirection2();
    return focus;
}

void kvUIFindCurveDrivenPattern::OnDirection2() {
    const bool on = IsChecked(kIdDirection2Check);
    count2.Enable(on);
    spacing2.Enable(on && ComboIndex(kIdSpacing2ModeCombo) != 2);
    EnableItems({kIdSpacing2ModeCombo, kIdDir2ExtraOptionCombo, kIdDirection2Static1, kIdDirection2Static2},
                on);
}

BEGIN_MESSAGE_MAP(dnFindPatternCounts, dnCriteriaDialog)
ON_BN_CLICKED(kIdCount2Compare, OnCompareCount2)
ON_BN_CLICKED(kIdCount1Compare, OnCompareCount1)
END_MESSAGE_MAP()

dnFindPatternCounts::dnFindPatternCounts(UINT templateId, int choiceAId, int choiceBId, UINT helpTopic)
    : dnCriteriaDialog(templateId), m_choiceAId(choiceAId), m_choiceBId(choiceBId), m_helpTopic(helpTopic) {}

void dnFindPatternCounts::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, m_choiceAId, choiceAIndex);
    DDX_CBIndex(dx, m_choiceBId, choiceBIndex);
    DDX_Control(dx, kIdCount1Edit, m_count1Edit);
    DDX_Control(dx, kIdCount1Spin, m_count1Spin);
    DDX_Control(dx, kIdCount2Edit, m_count2Edit);
    DDX_Control(dx, kIdCount2Spin, m_count2Spin);
    m_count1Edit.SetValue(save, count1);
    m_count2Edit.SetValue(save, count2);
}

BOOL dnFindPatternCounts::OnInitDialog() {
    m_count1Edit.Setup(static_cast<int>(count1), 0, 1, 1000, 1, kRangeMessage, &m_count1Spin, true);
    m_count2Edit.Setup(static_cast<int>(count2), 0, 1, 1000, 1, kRangeMessage, &m_count2Spin, true);
    const BOOL focus = dnCriteriaDialog::OnInitDialog();
    for (UINT text : {2881u, 2882u, 2883u})
        AppendComboString(m_choiceAId, text);
    SelectCombo(m_choiceAId, choiceAIndex);
    ShowComparison(kIdCount2Compare, cmpCount2);
    ShowComparison(kIdCount1Compare, cmpCount1);
    return focus;
}
