// The modify dialogs of curve-driven patterns, lofts, sweeps and shell parameters.
#pragma once

#include "framework/controls/dnKvFRSEditGroup.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"
#include "tools/simplify/criteria/kvUIModifyShell.h"

// Declares the dialogs that take new values for curve-driven patterns, lofts and sweeps, all three
// built on dnCriteriaDialog. A caller works through the public members, while the protected
// overrides and handlers run as the dialog is shown and used. The edit groups are held by value,
// so they last as long as the dialog object. The pattern and loft dialogs override OnOK to hold
// back an incomplete entry; the sweep dialog does not.
class kvUIModifyCurveDrivenPattern : public dnCriteriaDialog {
public:
    using enum kvUIModifyCurveDrivenPatternIds::Control;
    static constexpr UINT kTemplateId = 379;

    kvUIModifyCurveDrivenPattern();

    bool blankValues = false;
    bool hasDirection2 = false;
    dnKvFRSNumberGroup count1;
    dnKvFRSNumberGroup count2;
    dnKvFRSLenGroup spacing1;
    dnKvFRSLenGroup spacing2;
    int spacing1ModeIndex = 0;
    int spacing2ModeIndex = 0;
    int option630Index = 0;
    int option525Index = 0;
    int option634Index = 0;
    int option638Index = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    /// Refused with 2979 while a spacing whose mode says it is used is empty.
    void OnOK() override;
    UINT HelpTopic() const override { return 1057; }
    // Mode index 1 is the one that lets the spacing be edited; any other index disables the group.
    // The live combo is read, and spacing1ModeIndex is left untouched here.
    void OnSpacing1Mode() { spacing1.Enable(ComboIndex(kIdSpacing1ModeCombo) == 1); }
    void OnSpacing2Mode() { spacing2.Enable(ComboIndex(kIdSpacing2ModeCombo) == 1); }
    void EnableDirection2();
    DECLARE_MESSAGE_MAP()
};

// Start and end are kept apart: each has its own condition index, value group, required flag and
// handler, so a change on one side usually needs its twin on the other.
class kvUIModifyLoft : public dnCriteriaDialog {
public:
    using enum kvUIModifyLoftIds::Control;
    static constexpr UINT kTemplateId = 377;

    kvUIModifyLoft();

    int thinTypeIndex = 0;
    int thinDirectionIndex = 0;
    int startConditionIndex = 0;
    int endConditionIndex = 0;
    int option557Index = 0;
    int option554Index = 0;
    int option567Index = 0;
    bool isBoss = true;
    bool blankValues = false;
    bool startValueRequired = false;
    bool endValueRequired = false;
    dnKvFRSLenGroup thickness;
    dnKvFRSNumberGroup startValue;
    dnKvFRSNumberGroup endValue;
    bool thinFeature = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    /// Refused with 2981 while a needed start or end value is empty.
    void OnOK() override;
    UINT HelpTopic() const override { return 1061; }
    void OnThinType();
    void OnStartCondition();
    void OnEndCondition();
    DECLARE_MESSAGE_MAP()
};

class kvUIModifySweep : public dnCriteriaDialog {
public:
    using enum kvUIModifySweepIds::Control;
    static constexpr UINT kTemplateId = 373;

    kvUIModifySweep();

    int thinTypeIndex = 0;
    int thinDirectionIndex = 0;
    int option536Index = 0;
    int choice542Index = 0;
    int choice535Index = 0;
    int option537Index = 0;
    int option541Index = 0;
    int choice543Index = 0;
    int option546Index = 0;
    bool isBoss = true;
    bool blankValues = false;
    dnKvFRSLenGroup thickness;
    bool thinFeature = false;
    bool option536Enabled = true;

protected:
    // There is no OnOK override in this class, so pressing OK goes straight to the base class.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return 1059; }
    void OnThinType();
    DECLARE_MESSAGE_MAP()
};
