// The find dialogs of lofts and sweeps.
#pragma once

#include "framework/controls/dnKvFRSEditGroup.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class kvUIFindLoft : public dnCriteriaDialog {
public:
    using enum kvUIFindLoftIds::Control;
    static constexpr UINT kTemplateId = 375;

    kvUIFindLoft();

    bool isBoss = true;
    dnKvFRSLenGroup thickness;
    dnKvFRSNumberGroup startValue;
    dnKvFRSNumberGroup endValue;
    int thinDirectionIndex = 0;
    int thinTypeIndex = 0;
    int startConditionIndex = 0;
    int endConditionIndex = 0;
    int option589Index = 0;
    int option587Index = 0;
    int option639Index = 0;
    int thinFeature = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1060; }
    void OnThin();
    void OnThinType();
    void OnStartCondition();
    void OnEndCondition();
    void OnCompareThickness() { thickness.NextComparison(); }
    void OnCompareStart() { startValue.NextComparison(); }
    void OnCompareEnd() { endValue.NextComparison(); }
    DECLARE_MESSAGE_MAP()
};

class kvUIFindSweep : public dnCriteriaDialog {
public:
    using enum kvUIFindSweepIds::Control;
    static constexpr UINT kTemplateId = 371;

    kvUIFindSweep();

    bool isBoss = true;
    dnKvFRSLenGroup thickness;
    int option546Index = 0;
    int option541Index = 0;
    int thinDirectionIndex = 0;
    int thinTypeIndex = 0;
    int option536Index = 0;
    int choice542Index = 0;
    int option537Index = 0;
    int choice538Index = 0;
    int choice543Index = 0;
    int choice535Index = 0;
    int thinFeature = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1058; }
    void OnThin();
    void OnThinType();
    void OnCompareThickness() { thickness.NextComparison(); }
    DECLARE_MESSAGE_MAP()
};
