// The criteria dialogs of revolves and ribs: one angle and one length each.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

// Each of the two dialogs holds its criteria in public fields and pairs every measured value with
// a comparison code and a button. A click on such a button goes through StepComparison, which gets
// the button's id and the matching code, so the two arguments must belong to the same value. The
// mode field selects the help topic: any mode other than kModifyMode gets the find topic.
class kvUIRevolve : public dnCriteriaDialog {
public:
    using enum kvUIRevolveIds::Control;
    static constexpr UINT kTemplateId = 329;

    kvUIRevolve();

    bool blankValues = false;
    int mode = kFindMode;
    int featureKind = 1; ///< 1 revolved boss, 2 revolved cut
    int cmpAngle = 2;
    int cmpThickness = 2;
    int revolveTypeIndex = 0;
    double angle = 0.0;
    double thickness = 0.0;
    int thinFeature = 0;
    bool angleGiven = true;
    bool thicknessGiven = true;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1038 : 1025; }
    void OnThin();
    void OnCompareAngle() { StepComparison(kIdAngleCompare, cmpAngle); }
    void OnCompareThickness() { StepComparison(kIdThicknessCompare, cmpThickness); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSAngEdit m_angleEdit;
    dnSpinCtrl m_angleSpin;
    dnKvFRSLenEdit m_thicknessEdit;
    dnSpinCtrl m_thicknessSpin;
};

class kvUIRib : public dnCriteriaDialog {
public:
    using enum kvUIRibIds::Control;
    static constexpr UINT kTemplateId = 331;

    kvUIRib();

    // Starts as true here but as false in kvUIRevolve, so set it explicitly when both dialogs are
    // prepared by the same code.
    bool blankValues = true;
    int mode = kFindMode;
    int draftOn = 0;
    double draftAngle = 0.0;
    double thickness = 0.0;
    int draftOption = 0;
    int changeDraft = 0;
    bool thicknessGiven = true;
    bool draftAngleGiven = true;
    int cmpThickness = 2;
    int cmpDraftAngle = 2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1039 : 1026; }
    void OnDraft();
    void OnChangeDraft();
    void OnCompareThickness() { StepComparison(kIdThicknessCompare, cmpThickness); }
    void OnCompareDraftAngle() { StepComparison(kIdDraftAngleCompare, cmpDraftAngle); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSAngEdit m_draftAngleEdit;
    dnSpinCtrl m_draftAngleSpin;
    dnKvFRSLenEdit m_thicknessEdit;
    dnSpinCtrl m_thicknessSpin;
};
