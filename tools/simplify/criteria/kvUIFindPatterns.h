// The find dialogs of curve-driven, sketch-driven and table-driven patterns.
#pragma once

#include "framework/controls/dnKvFRSEditGroup.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"
#include "tools/simplify/criteria/kvUIFindSeedPatterns.h"

class kvUIFindCurveDrivenPattern : public dnCriteriaDialog {
public:
    using enum kvUIFindCurveDrivenPatternIds::Control;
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
    void OnSpacing1Mode() { spacing1.Enable(ComboIndex(kIdSpacing1ModeCombo) != 2); }
    void OnSpacing2Mode() { spacing2.Enable(ComboIndex(kIdSpacing2ModeCombo) != 2); }
    void OnDirection2();
    void OnCompareCount1() { count1.NextComparison(); }
    void OnCompareCount2() { count2.NextComparison(); }
    void OnCompareSpacing1() { spacing1.NextComparison(); }
    void OnCompareSpacing2() { spacing2.NextComparison(); }
    void OnCompareCount3() { count3.NextComparison(); }
    DECLARE_MESSAGE_MAP()
};
