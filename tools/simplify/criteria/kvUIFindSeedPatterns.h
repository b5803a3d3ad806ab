// The find dialogs of sketch-driven and table-driven patterns, apart from the curve-driven one's
// criterion rows so that the feature handlers can include them beside the feature records.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

/// The sketch-driven and the table-driven pattern dialogs: the same fields on two templates whose
/// first two combos differ.
class dnFindPatternCounts : public dnCriteriaDialog {
public:
    using enum dnFindPatternCountsIds::Control;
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
    void OnCompareCount2() { StepComparison(kIdCount2Compare, cmpCount2); }
    void OnCompareCount1() { StepComparison(kIdCount1Compare, cmpCount1); }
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
    CKvUiFindSketchPattern()
        : dnFindPatternCounts(kTemplateId, kIdSketchChoiceACombo, kIdSketchChoiceBCombo, 1051) {}
};

class CKvUiFindTablePattern : public dnFindPatternCounts {
public:
    static constexpr UINT kTemplateId = 136;
    CKvUiFindTablePattern()
        : dnFindPatternCounts(kTemplateId, kIdTableChoiceACombo, kIdTableChoiceBCombo, 1050) {}
};
