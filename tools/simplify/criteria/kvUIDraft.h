// The criteria dialog of drafts: the draft type and one angle.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

// The same class serves both modes; mode must be set before the dialog opens, because OnInitDialog
// builds the form from it.
class kvUIDraft : public dnCriteriaDialog {
public:
    using enum kvUIDraftIds::Control;
    static constexpr UINT kTemplateId = 327;

    kvUIDraft();

    // Tells the caller of a modify whether draftAngle was entered or left blank.
    bool draftAngleGiven = true;
    bool blankValues = false;
    int mode = kFindMode;
    int cmpDraftAngle = 2;
    int draftTypeIndex = 0;
    double draftAngle = 0.0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1037 : 1024; }
    void OnCompare() { StepComparison(kIdDraftAngleCompare, cmpDraftAngle); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSAngEdit m_draftAngleEdit;
    dnSpinCtrl m_draftAngleSpin;
};
