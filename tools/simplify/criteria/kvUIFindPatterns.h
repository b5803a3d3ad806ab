// The find dialogs of curve-driven, sketch-driven and table-driven patterns.
#pragma once

#include "framework/controls/dnKvFRSEditGroup.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"

class kvUIFindCurveDrivenPattern : public dnCriteriaDialog {
public:
    static constexpr UINT kTemplateId = 378;

    kvUIFindCurveDrivenPattern();

    dnKvFRSNumberGroup count1;
    dnKvFRSNumberGroup count2;
    dnKvFRSLenGroup spacing1;
    dnKvFRSLenGroup spacing2;
    dnKvFRSNumberGroup count3;
    int spacing1ModeIndex = 0;
    int spacing2ModeIndex = 0;
    int choice526Index = 0;
    int choice527Index = 0;
    int choice529Index = 0;
    int option612Index = 0;
    int option528Index = 0;
    int direction2 = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1056; }
    void OnSpacing1Mode() { spacing1.Enable(ComboIndex(525) != 2); }
    void OnSpacing2Mode() { spacing2.Enable(ComboIndex(524) != 2); }
    void OnDirection2();
    void OnCompareCount1() { count1.NextComparison(); }
    void OnCompareCount2() { count2.NextComparison(); }
    void OnCompareSpacing1() { spacing1.NextComparison(); }
    void OnCompareSpacing2() { spacing2.NextComparison(); }
    void OnCompareCount3() { count3.NextComparison(); }
    DECLARE_MESSAGE_MAP()
};

/// The sketch-driven and the table-driven pattern dialogs: the same fields on two templates whose
/// first two combos differ.
class dnFindPatternCounts : public dnCriteriaDialog {
public:
    int choiceAIndex = 0;
    int choiceBIndex = 0;
    double count1 = 0.0;
    double count2 = 0.0;
    int cmpCount2 = 2;
    int cmpCount1 = 2;

protected:
    dnFindPatternCounts(UINT templateId, int choiceAId, int choiceBId, UINT helpTopic);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return m_helpTopic; }
    void OnCompareCount2() { StepComparison(1006, cmpCount2); }
    void OnCompareCount1() { StepComparison(1012, cmpCount1); }
    DECLARE_MESSAGE_MAP()

    dnFRSEdit m_count1Edit;
    dnFRSspinCtrl m_count1Spin;
    dnFRSEdit m_count2Edit;
    dnFRSspinCtrl m_count2Spin;

private:
    int m_choiceAId;
    int m_choiceBId;
    UINT m_helpTopic;
};

class CKvUiFindSketchPattern : public dnFindPatternCounts {
public:
    static constexpr UINT kTemplateId = 137;
    CKvUiFindSketchPattern() : dnFindPatternCounts(kTemplateId, 525, 526, 1051) {}
};

class CKvUiFindTablePattern : public dnFindPatternCounts {
public:
    static constexpr UINT kTemplateId = 136;
    CKvUiFindTablePattern() : dnFindPatternCounts(kTemplateId, 526, 642, 1050) {}
};
