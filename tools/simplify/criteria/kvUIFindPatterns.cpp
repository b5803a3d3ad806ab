#include "tools/simplify/criteria/kvUIFindPatterns.h"

using namespace dnCriteriaStrings;

BEGIN_MESSAGE_MAP(kvUIFindCurveDrivenPattern, dnCriteriaDialog)
ON_CBN_SELENDOK(525, OnSpacing1Mode)
ON_CBN_SELENDOK(524, OnSpacing2Mode)
ON_BN_CLICKED(613, OnDirection2)
ON_BN_CLICKED(596, OnCompareCount1)
ON_BN_CLICKED(602, OnCompareCount2)
ON_BN_CLICKED(1004, OnCompareSpacing1)
ON_BN_CLICKED(1003, OnCompareSpacing2)
ON_BN_CLICKED(610, OnCompareCount3)
END_MESSAGE_MAP()

kvUIFindCurveDrivenPattern::kvUIFindCurveDrivenPattern() : dnCriteriaDialog(kTemplateId) {
    count1.Init(this, 0, 0, 1, 1000, 1, kRangeMessage, 597, 598, 596, 599);
    count2.Init(this, 0, 0, 1, 1000, 1, kRangeMessage, 601, 603, 602, 600);
    spacing1.Init(this, 0, 0, 1, 1000.0, 1, kRangeMessage, 604, 499, 1004, 605);
    spacing2.Init(this, 0, 0, 1, 1000.0, 1, kRangeMessage, 608, 607, 1003, 606);
    count3.Init(this, 0, 0, 1, 1000, 1, kRangeMessage, 609, 611, 610, 617);
}

void kvUIFindCurveDrivenPattern::DoDataExchange(CDataExchange* dx) {
    count1.ExchangeData(dx);
    count2.ExchangeData(dx);
    spacing1.ExchangeData(dx);
    spacing2.ExchangeData(dx);
    count3.ExchangeData(dx);
    DDX_CBIndex(dx, 525, spacing1ModeIndex);
    DDX_CBIndex(dx, 524, spacing2ModeIndex);
    DDX_CBIndex(dx, 526, choice526Index);
    DDX_CBIndex(dx, 527, choice527Index);
    DDX_CBIndex(dx, 529, choice529Index);
    DDX_CBIndex(dx, 612, option612Index);
    DDX_CBIndex(dx, 528, option528Index);
    DDX_Check(dx, 613, direction2);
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
    const bool on = IsChecked(613);
    count2.Enable(on);
    spacing2.Enable(on && ComboIndex(524) != 2);
    EnableItems({524, 612, 620, 615}, on);
}

BEGIN_MESSAGE_MAP(dnFindPatternCounts, dnCriteriaDialog)
ON_BN_CLICKED(1006, OnCompareCount2)
ON_BN_CLICKED(1012, OnCompareCount1)
END_MESSAGE_MAP()

dnFindPatternCounts::dnFindPatternCounts(UINT templateId, int choiceAId, int choiceBId, UINT helpTopic)
    : dnCriteriaDialog(templateId), m_choiceAId(choiceAId), m_choiceBId(choiceBId), m_helpTopic(helpTopic) {}

void dnFindPatternCounts::DoDataExchange(CDataExchange* dx) {
    const bool save = dx->m_bSaveAndValidate != FALSE;
    DDX_CBIndex(dx, m_choiceAId, choiceAIndex);
    DDX_CBIndex(dx, m_choiceBId, choiceBIndex);
    DDX_Control(dx, 1013, m_count1Edit);
    DDX_Control(dx, 1014, m_count1Spin);
    DDX_Control(dx, 1007, m_count2Edit);
    DDX_Control(dx, 1008, m_count2Spin);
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
    ShowComparison(1006, cmpCount2);
    ShowComparison(1012, cmpCount1);
    return focus;
}
