// The all-hole-types page of the hole-wizard sheets: end condition, diameter and depth.
#pragma once

#include "framework/controls/fontHelper.h"
#include "platform/mfc/window/CPropertySheet.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

// Set mode, the values and the editable flags before the page is created, since OnInitDialog reads
// them once.
class CPageAllWzd : public CPropertyPage, public fontHelperImpl_c {
public:
    using enum CPageAllWzdIds::Control;
    static constexpr UINT kTemplateId = 353;

    CPageAllWzd();

    int mode = kFindMode;
    int endConditionIndex = 0;
    double diameter = 0.0;
    int cmpDiameter = 2;
    double depth = 0.0;
    int cmpDepth = 2;
    // Applied in modify mode only; find mode leaves the depth edit as it is.
    bool depthEditable = true;
    // Read at each activation, so while it stays true the edits are blanked every time the page is
    // shown.
    bool blankValues = false;
    // Updated when the page is left; when false, depth holds no entered value.
    bool depthGiven = true;
    bool diameterGiven = true;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    void OnCompareDiameter() { dnCriteriaItems::StepComparison(m_hWnd, kIdDiameterCompare, cmpDiameter); }
    void OnCompareDepth() { dnCriteriaItems::StepComparison(m_hWnd, kIdDepthCompare, cmpDepth); }
    DECLARE_MESSAGE_MAP()

    dnKvFRSLenEdit m_diameterEdit;
    dnSpinCtrl m_diameterSpin;
    dnKvFRSLenEdit m_depthEdit;
    dnSpinCtrl m_depthSpin;
};
