// The criteria dialog of simple holes.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

// Carries the hole criteria into the dialog and back through its public fields, which
// DoDataExchange ties to the controls. The mode must be set before the dialog is shown, since
// OnInitDialog builds the layout from it. Three protected handlers keep the rows in step with the
// end condition and the two draft check boxes.
class kvUISimpleHole : public dnCriteriaDialog {
public:
    using enum kvUISimpleHoleIds::Control;
    static constexpr UINT kTemplateId = 319;

    kvUISimpleHole();

    int mode = kFindMode;
    bool blankValues = true;
    /// Modify mode: 0 hides the depth row, 1 shows it, 2 shows it with an empty text.
    int depthRowKind = 1;
    // Index 1 brings up the depth row and 6 the end options.
    int endConditionIndex = 0;
    double depth = 0.0;
    double diameter = 0.0;
    int draftChecked = 0;
    double draftAngle = 0.0;
    /// 0 clear, 1 set, 2 no criterion.
    int draftFlagChoice = 0;
    int applyDraft = 0;
    int cmpDepth = 2;
    int cmpDiameter = 2;
    int cmpDraftAngle = 2;
    int endOption1 = 0;
    int endOption2 = 0;
    // Updated by OnOK in modify mode only: false means the edit was empty.
    bool depthGiven = true;
    bool diameterGiven = true;
    bool draftAngleGiven = true;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1029 : 1019; }
    void OnEndCondition();
    void OnDraft();
    void OnApplyDraft();
    void OnCompareDepth() { StepComparison(kIdDepthCompare, cmpDepth); }
    void OnCompareDiameter() { StepComparison(kIdDiameterCompare, cmpDiameter); }
    void OnCompareDraftAngle() { StepComparison(kIdDraftAngleCompare, cmpDraftAngle); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_depthEdit;
    dnSpinCtrl m_depthSpin;
    dnKvFRSLenEdit m_diameterEdit;
    dnSpinCtrl m_diameterSpin;
    dnKvFRSAngEdit m_draftAngleEdit;
    dnSpinCtrl m_draftAngleSpin;
};
