// The page of the two face-comparison tolerances: a position (length) and an angle, each typed in
// the user's unit or moved on a logarithmic slider, kept in the tool's settings key in memory.
#pragma once

#include <memory>

#include "framework/controls/dnEdit.h"
#include "framework/controls/dnUnits.h"
#include "framework/controls/fontHelper.h"
#include "platform/mfc/window/CPropertySheet.h"

/// An edit whose range warning comes from the tool's resource library.
class gdfToleranceEdit : public dnEdit {
public:
    void ShowRangeMessage() override;
};

class gdfTolerancePage : public CPropertyPage, public fontHelperImpl_c {
    DECLARE_DYNCREATE(gdfTolerancePage)

public:
    static constexpr UINT kTemplateId = 327;
    static constexpr int kAngleSlider = 1025;
    static constexpr int kAngleEdit = 1027;
    static constexpr int kResetButton = 1044;
    static constexpr int kPositionSlider = 1097;
    static constexpr int kPositionEdit = 1098;

    static constexpr double kPositionLower = 1e-8;
    static constexpr double kPositionUpper = 0.01;
    static constexpr double kAngleLower = 1.7453292519943295e-10;
    static constexpr double kAngleUpper = 1.7453292519943296e-06;
    static constexpr double kDefaultPosition = 0.0001;
    static constexpr double kDefaultAngle = 1e-9;

    gdfTolerancePage();
    ~gdfTolerancePage() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    /// Button 1044: the default tolerances, shown and marked as a change.
    void OnReset();

    double m_angleTolerance = 0;    ///< radians
    double m_positionTolerance = 0; ///< metres
    gdfToleranceEdit m_angleEdit;
    gdfToleranceEdit m_positionEdit;
    dnSliderCtrl m_angleSlider;
    dnSliderCtrl m_positionSlider;
    std::unique_ptr<dnKvAngleUnit> m_angleUnit;
    std::unique_ptr<dnKvLengthUnit> m_lengthUnit;

protected:
    void OnModified();
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    /// Eight decimals for the application's unit options, handed to both unit objects.
    void ApplyUnitOptions();
};
