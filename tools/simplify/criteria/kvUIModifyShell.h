// The modify dialog of shells: the new thickness, where it goes, and the outward flag. Apart from
// the other modify dialogs, which need the edit groups.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class kvuiModifyShellParam : public dnCriteriaDialog {
public:
    using enum kvuiModifyShellParamIds::Control;
    static constexpr UINT kTemplateId = 364;

    kvuiModifyShellParam();

    int changeOption = 0;
    int optionIndex = 0;
    /// 0 the main thickness, 1 the further thickness entries, 2 both.
    int targetIndex = 2;
    double thickness = 0.0;
    bool blankValues = true;
    bool mainThicknessGiven = false;
    bool faceThicknessGiven = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return 1052; }
    void OnChangeOption();
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_thicknessEdit;
    dnSpinCtrl m_thicknessSpin;
};
