// The criteria dialog of domes: one distance.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

// The caller fills the public fields before the dialog runs and reads them after OK.
class kvUIDome : public dnCriteriaDialog {
public:
    using enum kvUIDomeIds::Control;
    static constexpr UINT kTemplateId = 332;

    kvUIDome();

    // Set on OK in modify mode: false if the edit was left blank. A search leaves it true.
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
    void OnCompare() { StepComparison(kIdDistanceCompare, cmpDistance); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_distanceEdit;
    dnSpinCtrl m_distanceSpin;
};
