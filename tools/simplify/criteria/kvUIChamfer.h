// The criteria dialog of chamfers: the type guard of the modify mode, the rows of the equal
// distance option, and help.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class kvUIChamfer : public dnCriteriaDialog {
public:
    using enum kvUIChamferIds::Control;
    static constexpr UINT kTemplateId = 323;

    kvUIChamfer();

    int mode = kFindMode;
    /// Modify mode: more than one chamfer is changed; the value edits start empty.
    bool blankValues = false;
    /// Combo 420: find mode 0 any, k + 1 type k; modify mode the type itself (the handler may fill
    /// 17 for two distances and 18 for three).
    int chamferTypeIndex = 0;
    /// Combo 695: index 1 makes the distances equal.
    int equalOptionIndex = 0;
    /// Combos 688 and 687: 0 any (find) or no change (modify), 1 yes, 2 no.
    int option688Index = 0;
    int option687Index = 0;
    double distance1 = 0.0;
    double distance2 = 0.0;
    double distance3 = 0.0;
    double angle = 0.0;
    int cmpDistance1 = 2;
    int cmpDistance2 = 2;
    int cmpDistance3 = 2;
    int cmpAngle = 2;
    /// Modify mode, set on OK: the edit held a value (a blank one keeps each chamfer's own).
    bool distance1Given = true;
    bool distance2Given = true;
    bool distance3Given = true;
    bool angleGiven = true;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1035 : 1022; }
    /// Shows the value rows and option lists of the chosen type.
    void OnTypeChange();
    void OnCompareAngle() { StepComparison(kIdAngleCompare, cmpAngle); }
    void OnCompareDistance1() { StepComparison(kIdDistance1Compare, cmpDistance1); }
    void OnCompareDistance2() { StepComparison(kIdDistance2Compare, cmpDistance2); }
    void OnCompareDistance3() { StepComparison(kIdDistance3Compare, cmpDistance3); }
    /// Modify mode: a one- or two-distance chamfer cannot become a three-distance one, nor the other
    /// way round; the choice is put back with a warning.
    void OnTypeSelEndOk();
    /// The second (and for three distances the third) distance row disappears while the distances
    /// are equal.
    void OnEqualOption();
    void ApplyEqualOption();
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_distance1Edit;
    dnSpinCtrl m_distance1Spin;
    dnKvFRSLenEdit m_distance2Edit;
    dnSpinCtrl m_distance2Spin;
    dnKvFRSLenEdit m_distance3Edit;
    dnSpinCtrl m_distance3Spin;
    dnKvFRSAngEdit m_angleEdit;
    dnSpinCtrl m_angleSpin;
};
