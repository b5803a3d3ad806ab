// The criteria dialog of scale features: four plain factors without a unit.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class CScaleDlg : public dnCriteriaDialog {
public:
    using enum CScaleDlgIds::Control;
    static constexpr UINT kTemplateId = 362;
    /// The modify mode's scale-type entries, in combo order: the index is the scale type itself,
    /// and the last entry leaves the type unchanged.
    static constexpr int kUnchangedTypeIndex = 2;

    explicit CScaleDlg(int mode = kFindMode);

    int mode;
    int scaleTypeIndex = 0;
    int uniformChecked = 1;
    int nonUniformChecked = 1;
    double factorX = 0.0;
    double factorY = 0.0;
    double factorZ = 0.0;
    double factorUniform = 0.0;
    int cmpX = 2;
    int cmpY = 2;
    int cmpZ = 2;
    int cmpUniform = 2;
    bool blankValues = false;

    /// The four numeric edits; after OK each one's blank flag tells an empty edit from a value.
    dnFRSEdit editX;
    dnFRSEdit editY;
    dnFRSEdit editZ;
    dnFRSEdit editUniform;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1053 : 1047; }
    void OnUniform();
    void OnNonUniform();
    void OnCompareX() { StepComparison(kIdXCompare, cmpX); }
    void OnCompareY() { StepComparison(kIdYCompare, cmpY); }
    void OnCompareZ() { StepComparison(kIdZCompare, cmpZ); }
    void OnCompareUniform() { StepComparison(kIdUniformCompare, cmpUniform); }
    DECLARE_MESSAGE_MAP()

private:
    void EnableAxisRows(bool enable) const;

    dnFRSspinCtrl m_spinX;
    dnFRSspinCtrl m_spinY;
    dnFRSspinCtrl m_spinZ;
    dnFRSspinCtrl m_spinUniform;
};
