// The Thickness Analysis page: the analysis parameters, the body and faces to analyse, the
// resolution, the run, the colour legends with the result messages, and the report.
#pragma once

#include "host/api/ISelectionManager.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "pageframework/page/dnPMPropPage.h"
#include "platform/com/ComPtr.h"
#include "tools/wallgauge/dntckParameters.h"

#include <vector>

class dntckKvDoc;
class dntckPageHolder;
struct IBody2;
struct IFace2;
struct IFrameElement;
struct ISelectionManager;

/// Control ids of the page, as the host reports them in its notifications.
namespace dntck_page {
inline constexpr unsigned kParametersGroup = 1;
inline constexpr unsigned kTarget = 2;
inline constexpr unsigned kRun = 4;
inline constexpr unsigned kColourGroup = 5;
inline constexpr unsigned kFullRange = 6;
inline constexpr unsigned kThin = 7;
inline constexpr unsigned kThick = 8;
inline constexpr unsigned kLimitLabel = 9;
inline constexpr unsigned kLimit = 10;
inline constexpr unsigned kTargetColourLabel = 11;
inline constexpr unsigned kTargetColourButton = 12;
inline constexpr unsigned kBandLabel = 13;
inline constexpr unsigned kSecondColourLabel = 14;
inline constexpr unsigned kSecondColourButton = 15;
inline constexpr unsigned kSecondColour = 16;
inline constexpr unsigned kBodyLabel = 17;
inline constexpr unsigned kBodyBox = 18;
inline constexpr unsigned kFaceLabel = 19;
inline constexpr unsigned kFaceBox = 20;
inline constexpr unsigned kSelectionGroup = 21;
inline constexpr unsigned kResolutionLabel = 22;
inline constexpr unsigned kCorners = 26;
inline constexpr unsigned kBandLegend = 28;
inline constexpr unsigned kTargetColour = 29;
inline constexpr unsigned kReport = 33;
inline constexpr unsigned kContinuous = 34;
inline constexpr unsigned kDiscrete = 35;
inline constexpr unsigned kBandCount = 36;
inline constexpr unsigned kTransparent = 37;
inline constexpr unsigned kLevel40 = 38;
inline constexpr unsigned kLevel60 = 39;
inline constexpr unsigned kLevel80 = 40;
inline constexpr unsigned kDeviationLabel = 41;
inline constexpr unsigned kDeviation = 42;

/// Selection marks: which box an object of the host selection is listed in.
inline constexpr long kBodyMark = 32;
inline constexpr long kFaceMark = 64;
/// Host selection types.
using namespace kv::host::selection_type;
} // namespace dntck_page

class dnPMPropPageThicknessChecker : public dnPMPropPage {
public:
    /// The page's title text and options as the holder opens it.
    static constexpr UINT kTitleText = 357;
    static constexpr long kPageOptions = 12;

    dnPMPropPageThicknessChecker(dntckPageHolder* holder, IKelvane* application, const CString& title,
                                 long options, int show);
    ~dnPMPropPageThicknessChecker() override;

    // ---- host notifications ----
    void OnPageClosed() override;
    void OnHelpRequest(VARIANT_BOOL* handled) override;
    void OnCheckChanged(int id, VARIANT_BOOL checked) override;
    void OnOptionChecked(int id) override;
    void OnButtonPressed(int id) override;
    void OnNumberChanged(int id, double value) override;
    void OnSelectionListChanged(int id, long count) override;
    void OnValueEvent(int, double) override {}

    /// The Run button: records, reads the controls, runs the session on the chosen body and faces.
    void Run();
    /// Recomputes the band legend's labels and the result messages.
    void UpdateLegend();
    /// Puts the kept body and faces of the running analysis back into the host selection.
    void RestoreSelection();
    void ControlsToParameters();
    void ParametersToControls();
    /// Copies `params` into the page's record and writes it to the controls.
    void CopyParametersIn(const dntckParameters& params);
    /// Captures the band legend into `path` for the report; 1 when the capture was asked for.
    int SaveLegendBitmap(const CString& path);
    /// While set, the selection handler ignores the host's notifications.
    void SetSelectionGuard(bool on) { m_selectionGuard = on; }
    bool IsSelectionGuarded() const { return m_selectionGuard; }

    const dntckParameters& GetRecord() const { return m_record; }
    bool HasSeveralBodies() const { return m_severalBodies; }
    double GetMaxUserDeviation() const { return m_maxUserDeviation; }
    /// 0 thin, 1 thick, -1 when the options say neither.
    int GetAnalysisTypeOfControls() const;
    /// The page's resolution choice: 1–3 for the levels, 4 the user's deviation, 0 none.
    int GetResolutionChoice() const;

    /// The first control with `id`, or null.
    dnPMPageCtrl* Control(unsigned id) const;

private:
    friend class CSelBoxStatus;

    void BuildControls();
    void AddParametersGroup(IPropertyManagerPageGroup* group);
    void AddColourGroup(IPropertyManagerPageGroup* group);
    void AddSelectionGroup(IPropertyManagerPageGroup* group);
    void SetIndent(dnPMPageCtrl& control, long indent);
    void UpdateRun();
    void ThinMode();
    void ThickMode();
    void LimitRule();
    dntckKvDoc* Session() const;

    // ---- body and face selection ----
    void ApplyPreselection(ISelectionManager* selection);
    void HandleSelectionChange(unsigned boxId);
    /// The bodies to analyse: the body box's, or the part's own when there is no body box.
    std::vector<kv::ComPtr<IBody2>> ReadBodyList() const;
    std::vector<kv::ComPtr<IFace2>> ReadFaceList();
    bool LiesOnSelectedBody(IFace2* face, const std::vector<kv::ComPtr<IBody2>>& bodies) const;
    void SelectBody(IBody2* body);
    void SelectFace(IFace2* face);

    // ---- colour legends ----
    COLORREF ReadColour(dnPMPageActiveXCtrl& sample) const;
    void ShowColour(dnPMPageActiveXCtrl& sample, COLORREF colour);
    COLORREF TargetColourShown() const;
    void ApplyBandColours();
    void FullColourRangeState(bool on);
    void ChooseTargetColour();
    void ChooseSecondColour();
    void BandMode();
    void NumberOfBands(double value);
    void BandModeFromRecord();
    void SetNumberOfBands(short count);
    /// The module-wide transparent display option, then a redraw of the document.
    void TransparentDisplay(bool on);

    // ---- resolution and chord deviation ----
    void ApplyUnitIncrements();
    void RecomputeTessellationLimits();
    double DefaultDeviation(double level) const;
    void ResolutionFromControls(bool storing);
    void UserDeviationEntered(double value);
    void ResolutionLevelChosen();
    void ResolutionRadioState();
    void ResolutionEstimate();

    /// The session's selection manager (one reference), null without a document.
    static kv::ComPtr<ISelectionManager> SelectionManagerOf(dntckPageHolder* holder);

    dntckPageHolder* m_holder;
    /// The page's own host text object (text 562), released with the page.
    kv::ComPtr<IFrameElement> m_textObject;
    dntckParameters m_record;
    kv::ComPtr<ISelectionManager> m_selection;
    std::vector<kv::ComPtr<IBody2>> m_keptBodies;
    std::vector<kv::ComPtr<IFace2>> m_keptFaces;
    double m_tessIncrement;
    double m_maxUserDeviation;
    bool m_selectionGuard = false;
    bool m_handledOnce = false;
    bool m_severalBodies = false;

    dnPMPageGroupCtrl m_parametersGroup;
    dnPMPageLinNumCtrl m_target;
    dnPMPageRadioBtnCtrl m_thin;
    dnPMPageRadioBtnCtrl m_thick;
    dnPMPageLabelCtrl m_limitLabel;
    dnPMPageLinNumCtrl m_limit;
    dnPMPageCheckCtrl m_corners;
    dnPMPageBtnCtrl m_run;
    dnPMPageBtnCtrl m_report;
    dnPMPageGroupCtrl m_colourGroup;
    dnPMPageCheckCtrl m_fullRange;
    dnPMPageCheckCtrl m_transparent;
    dnPMPageLabelCtrl m_targetColourLabel;
    dnPMPageActiveXCtrl m_targetColour;
    dnPMPageBtnCtrl m_targetColourButton;
    dnPMPageRadioBtnCtrl m_continuous;
    dnPMPageRadioBtnCtrl m_discrete;
    dnPMPageIntegerNumCtrl m_bandCount;
    dnPMPageLabelCtrl m_bandLabel;
    dnPMPageActiveXCtrl m_bandLegend;
    dnPMPageLabelCtrl m_secondColourLabel;
    dnPMPageActiveXCtrl m_secondColour;
    dnPMPageBtnCtrl m_secondColourButton;
    dnPMPageGroupCtrl m_selectionGroup;
    dnPMPageLabelCtrl m_bodyLabel;
    dnPMPageSelectionBoxCtrl m_bodyBox;
    dnPMPageLabelCtrl m_faceLabel;
    dnPMPageSelectionBoxCtrl m_faceBox;
    dnPMPageLabelCtrl m_resolutionLabel;
    dnPMPageRadioBtnCtrl m_resolution40;
    dnPMPageRadioBtnCtrl m_resolution60;
    dnPMPageRadioBtnCtrl m_resolution80;
    dnPMPageLabelCtrl m_deviationLabel;
    dnPMPageLinNumCtrl m_deviation;
    dnPMPageLabelCtrl m_deviationNote;
};

/// Moves the selection focus to the body box (1) or the face box (2) for one selection call and
/// back to where it was afterwards.
class CSelBoxStatus {
public:
    CSelBoxStatus(dnPMPropPageThicknessChecker* page, int kind);
    ~CSelBoxStatus();
    CSelBoxStatus(const CSelBoxStatus&) = delete;
    CSelBoxStatus& operator=(const CSelBoxStatus&) = delete;

private:
    dnPMPropPageThicknessChecker* m_page;
    int m_previous = 0;
};
