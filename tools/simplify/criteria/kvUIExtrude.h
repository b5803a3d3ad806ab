// The criteria dialog of boss and cut extrusions, in find mode and in modify mode.
#pragma once

#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class kvUIExtrude : public dnCriteriaDialog {
public:
    using enum kvUIExtrudeIds::Control;
    static constexpr UINT kTemplateId = 325;

    kvUIExtrude();

    int mode = kFindMode;
    int featureKind = 1; ///< 1 boss extrusion, 2 cut extrusion
    int draft1On = 0;
    double depth1 = 0.0;
    double draftAngle1 = 0.0;
    int endCondition1Index = 0;
    double thickness1 = 0.0;
    int draft1Option = 0;
    int changeDraft1 = 0;
    int thinFeature = 0;
    int draft2On = 0;
    double depth2 = 0.0;
    double draftAngle2 = 0.0;
    int direction2Index = 0;
    int endCondition2Index = 0;
    int draft2Option = 0;
    int changeDraft2 = 0;
    int startConditionIndex = 0;
    int bossOptionIndex = 0;
    int cutOptionIndex = 0;
    int thinTypeIndex = 0;
    double startOffset = 0.0;
    double thickness2 = 0.0;
    int endOption1AIndex = 0;
    int endOption1BIndex = 0;
    int endOption2AIndex = 0;
    int endOption2BIndex = 0;
    int cmpDepth1 = 2;
    int cmpDraftAngle1 = 2;
    int cmpThickness1 = 2;
    int cmpDepth2 = 2;
    int cmpDraftAngle2 = 2;
    int cmpStartOffset = 2;
    int cmpThickness2 = 2;
    /// Modify mode: 0 none of the features has a depth, 1 all have one, 2 some have one.
    int depthPresence = 1;
    bool blankValues = false;
    bool thickness1Given = true;
    bool draftAngle1Given = true;
    bool depth1Given = true;
    bool thickness2Given = true;
    bool draftAngle2Given = true;
    bool depth2Given = true;
    /// The thin-feature block is moved up.
    bool compactLayout = false;
    /// The window rectangle on screen as created from the resource.
    CRect initialRect;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    UINT HelpTopic() const override { return mode == kModifyMode ? 1036 : 1023; }

    void OnEndCondition1();
    void OnEndCondition2();
    void OnDirection2();
    void OnDraft1();
    void OnChangeDraft1();
    void OnDraft2();
    void OnChangeDraft2();
    void OnThin();
    void OnThinType();
    void OnStartCondition();
    void OnCompareThickness1() { StepComparison(kIdThickness1Compare, cmpThickness1); }
    void OnCompareDraftAngle1() { StepComparison(kIdDraftAngle1Compare, cmpDraftAngle1); }
    void OnCompareDepth1() { StepComparison(kIdDepth1Compare, cmpDepth1); }
    void OnCompareDraftAngle2() { StepComparison(kIdDraftAngle2Compare, cmpDraftAngle2); }
    void OnCompareDepth2() { StepComparison(kIdDepth2Compare, cmpDepth2); }
    void OnCompareStartOffset() { StepComparison(kIdStartOffsetCompare, cmpStartOffset); }
    void OnCompareThickness2() { StepComparison(kIdThickness2Compare, cmpThickness2); }
    DECLARE_MESSAGE_MAP()

private:
    /// The end-condition code a combo shows: the index less one in find mode (-1 for any), the
    /// index itself in modify mode.
    int EndCode(int comboId) const;
    bool Direction2On() const { return ComboIndex(kIdDirection2Combo) == 1; }
    /// The dialog's height and the thin block's place for the thin check and direction 2.
    void ApplyLayout();
    void MoveThinBlock(int dy);

    dnKvFRSAngEdit m_draftAngle1Edit;
    dnSpinCtrl m_draftAngle1Spin;
    dnKvFRSLenEdit m_thickness1Edit;
    dnSpinCtrl m_thickness1Spin;
    dnKvFRSLenEdit m_depth1Edit;
    dnSpinCtrl m_depth1Spin;
    dnKvFRSAngEdit m_draftAngle2Edit;
    dnSpinCtrl m_draftAngle2Spin;
    dnKvFRSLenEdit m_depth2Edit;
    dnSpinCtrl m_depth2Spin;
    dnKvFRSLenEdit m_startOffsetEdit;
    dnSpinCtrl m_startOffsetSpin;
    dnKvFRSLenEdit m_thickness2Edit;
    dnSpinCtrl m_thickness2Spin;
};
