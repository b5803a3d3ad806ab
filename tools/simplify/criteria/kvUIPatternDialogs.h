// The criteria and the new-value dialogs of circular and linear patterns.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

/// Criteria of circular patterns: instance count, angle and seed count, each with its comparison
/// button; three-way choices (0 any, 1 no, 2 yes) for equal spacing and the option; the seed kind
/// (0 any, 1 features, 2 faces, 3 features and faces, 4 bodies).
class CFindCirPatternDlg : public dnCriteriaDialog {
public:
    using enum CFindCirPatternDlgIds::Control;
    static constexpr UINT kTemplateId = 131;

    CFindCirPatternDlg();

    int equalSpacingIndex = 0;
    int optionIndex = 0;
    int seedKindIndex = 0;
    double angle = 0.0; ///< radians
    double instanceCount = 0.0;
    double seedCount = 0.0;
    int cmpInstanceCount = 2;
    int cmpAngle = 2;
    int cmpSeedCount = 2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1049; }
    void OnCompareInstanceCount() { StepComparison(kIdInstanceCountCompare, cmpInstanceCount); }
    void OnCompareAngle() { StepComparison(kIdAngleCompare, cmpAngle); }
    void OnCompareSeedCount() { StepComparison(kIdSeedCountCompare, cmpSeedCount); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSAngEdit m_angleEdit;
    dnSpinCtrl m_angleSpin;
    dnFRSEdit m_instanceEdit;
    dnFRSspinCtrl m_instanceSpin;
    dnFRSEdit m_seedEdit;
    dnFRSspinCtrl m_seedSpin;
};

/// Criteria of linear patterns: count and spacing of each direction and the seed count with their
/// comparison buttons; the second direction only with the both-directions box.
class CFindLinPatternDlg : public dnCriteriaDialog {
public:
    using enum CFindLinPatternDlgIds::Control;
    static constexpr UINT kTemplateId = 354;

    CFindLinPatternDlg();

    int bothDirections = 0;
    int dir2OptionIndex = 0;
    int optionIndex = 0;
    int seedKindIndex = 0;
    double spacing1 = 0.0; ///< metres
    double spacing2 = 0.0;
    double count1 = 0.0;
    double count2 = 0.0;
    double seedCount = 0.0;
    int cmpCount1 = 2;
    int cmpSpacing1 = 2;
    int cmpCount2 = 2;
    int cmpSpacing2 = 2;
    int cmpSeedCount = 2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1048; }
    void OnBothDirections();
    void OnCompareCount1() { StepComparison(kIdCount1Compare, cmpCount1); }
    void OnCompareSpacing1() { StepComparison(kIdSpacing1Compare, cmpSpacing1); }
    void OnCompareCount2() { StepComparison(kIdCount2Compare, cmpCount2); }
    void OnCompareSpacing2() { StepComparison(kIdSpacing2Compare, cmpSpacing2); }
    void OnCompareSeedCount() { StepComparison(kIdSeedCountCompare, cmpSeedCount); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_spacing1Edit;
    dnKvFRSLenEdit m_spacing2Edit;
    dnSpinCtrl m_spacing1Spin;
    dnSpinCtrl m_spacing2Spin;
    dnFRSEdit m_count1Edit;
    dnFRSEdit m_count2Edit;
    dnFRSspinCtrl m_count1Spin;
    dnFRSspinCtrl m_count2Spin;
    dnFRSEdit m_seedEdit;
    dnFRSspinCtrl m_seedSpin;
};

/// New values of circular patterns; a field left blank keeps the features' own value. Without
/// equal spacing the angle lies strictly between 0 and a full turn.
class CRepCirPatternDlg : public dnCriteriaDialog {
public:
    using enum CRepCirPatternDlgIds::Control;
    static constexpr UINT kTemplateId = 129;

    CRepCirPatternDlg();

    int equalSpacing = 0;
    int option = 0;
    bool severalFeatures = false;
    double angle = 0.0;
    double instanceCount = 1.0;

    bool AngleBlank() const { return m_angleEdit.m_empty; }
    bool InstanceCountBlank() const { return m_instanceEdit.IsEmptyValue(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1055; }
    void OnEqualSpacing();
    void OnAngleChange();
    /// The angle's limits by the equal-spacing box.
    void ApplyAngleRange(bool equal);
    DECLARE_MESSAGE_MAP()

    dnKvFRSAngEdit m_angleEdit;
    dnSpinCtrl m_angleSpin;
    dnFRSEdit m_instanceEdit;
    dnFRSspinCtrl m_instanceSpin;
    bool m_initialised = false;
};

/// New values of linear patterns; blank fields and choice 0 keep the features' own values.
class CRepLinPatternDlg : public dnCriteriaDialog {
public:
    using enum CRepLinPatternDlgIds::Control;
    static constexpr UINT kTemplateId = 135;

    CRepLinPatternDlg();

    /// One feature: its counts, spacings and options (a missing second direction shows count 1
    /// and the first spacing); several: only the mode.
    void FillFromFeature(double dir1Count, double dir2Count, double dir1Spacing, double dir2Spacing,
                         bool dir2Option, bool optionA, bool several);

    int dir2OptionIndex = 0;
    int optionIndex = 0;
    bool severalFeatures = false;
    bool secondDirection = true;
    double spacing1 = 0.0;
    double spacing2 = 0.0;
    double count1 = 1.0;
    double count2 = 1.0;

    bool Spacing1Blank() const { return m_spacing1Edit.m_empty; }
    bool Spacing2Blank() const { return m_spacing2Edit.m_empty; }
    bool Count1Blank() const { return m_count1Edit.IsEmptyValue(); }
    bool Count2Blank() const { return m_count2Edit.IsEmptyValue(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1054; }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_spacing1Edit;
    dnKvFRSLenEdit m_spacing2Edit;
    dnSpinCtrl m_spacing1Spin;
    dnSpinCtrl m_spacing2Spin;
    dnFRSEdit m_count1Edit;
    dnFRSEdit m_count2Edit;
    dnFRSspinCtrl m_count1Spin;
    dnFRSspinCtrl m_count2Spin;
};
