// The find dialog of shells and the criteria dialogs of simple and variable-radius fillets.
#pragma once

#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class kvuishell : public dnCriteriaDialog {
public:
    using enum kvuishellIds::Control;
    static constexpr UINT kTemplateId = 363;

    kvuishell();

    double thickness = 0.0;
    int cmpThickness = 2;
    /// 0 the outward flag is clear, 1 it is set, 2 no criterion.
    int outwardChoice = 2;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1046; }
    void OnCompare() { StepComparison(kIdThicknessCompare, cmpThickness); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_thicknessEdit;
    dnSpinCtrl m_thicknessSpin;
};

class kvUISimpleFillet : public dnCriteriaDialog {
public:
    using enum kvUISimpleFilletIds::Control;
    static constexpr UINT kTemplateId = 321;

    kvUISimpleFillet();

    int mode = kFindMode;
    bool blankValues = false;
    bool radiusGiven = true;
    /// The position of the selected tree item: 0 any, 1 to 3 the fillet types.
    int filletTypeIndex = 0;
    double radius = 0.0;
    int cmpRadius = 2;
    /// Combo 403; -1 when the feature gives no value.
    int optionIndex = 0;
    int yesNo1 = 0;
    int yesNo2 = 0;
    int yesNo3 = 0;
    int yesNo4 = 0;
    int yesNo5 = 0;
    HTREEITEM typeItems[4] = {};

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1030 : 1020; }
    void OnTypeSelected(NMHDR* header, LRESULT* result);
    /// Enables the rows of the selected fillet type.
    void ApplyTypeSelection();
    void OnCompare() { StepComparison(kIdRadiusCompare, cmpRadius); }
    DECLARE_MESSAGE_MAP()

    CTreeCtrl m_typeTree;
    dnKvFRSLenEdit m_radiusEdit;
    dnSpinCtrl m_radiusSpin;
};

class kvUIVariableFillet : public dnCriteriaDialog {
public:
    using enum kvUIVariableFilletIds::Control;
    static constexpr UINT kTemplateId = 322;

    kvUIVariableFillet();

    int mode = kFindMode;
    bool blankValues = false;
    bool maxRadiusGiven = true;
    bool minRadiusGiven = true;
    double maxRadius = 0.0;
    int cmpMaxRadius = 2;
    double minRadius = 0.0;
    int cmpMinRadius = 2;
    int optionIndex = 0;
    int yesNo = 0;
    int option692Index = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1034 : 1021; }
    void OnCompareMax() { StepComparison(kIdMaxRadiusCompare, cmpMaxRadius); }
    void OnCompareMin() { StepComparison(kIdMinRadiusCompare, cmpMinRadius); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_maxRadiusEdit;
    dnSpinCtrl m_maxRadiusSpin;
    dnKvFRSLenEdit m_minRadiusEdit;
    dnSpinCtrl m_minRadiusSpin;
};
