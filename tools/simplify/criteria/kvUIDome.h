// The criteria dialog of domes: one distance.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"

class kvUIDome : public dnCriteriaDialog {
public:
    static constexpr UINT kTemplateId = 332;

    kvUIDome();

    bool distanceGiven = true;
    bool blankValues = false;
    int mode = kFindMode;
    int cmpDistance = 2;
    double distance = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1040 : 1027; }
    void OnCompare() { StepComparison(447, cmpDistance); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_distanceEdit;
    dnSpinCtrl m_distanceSpin;
};
