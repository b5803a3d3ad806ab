// The options sheet of Compare Geometry: what to compare with the display units, the two
// tolerances, the result colours and the report pictures, stand-alone (modal, four pages) or
// embedded in another tool's window (without the tolerance page).
#pragma once

#include "comparebase/dnOptPages.h"
#include "tools/shapediff/gdfTolerancePage.h"

/// What to compare, and the units shown from the key the tools share (not stored here).
class CPropPageGeneral : public dnOptGenPg {
public:
    static constexpr UINT kTemplateId = 109;
    static constexpr int kFaceCheck = 1031;
    static constexpr int kVolumeCheck = 1032;
    static constexpr int kBodyCheck = 1093;
    static constexpr int kAlignCheck = 1144;

    CPropPageGeneral();

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;
    /// The sheet's defaults: everything compared, no alignment; units untouched.
    void SetDefaults() override;

    int m_nFaces = 0;
    int m_nVolumes = 0;
    int m_nBodyCheck = 0;
    int m_nAlign = 0;

protected:
    CSettingsKey* ToolSettings() const override;
    CSettingsKey* CommonSettings() const override;
    void OnFaceCheck() { OnComparisonCheck(kFaceCheck); }
    void OnVolumeCheck() { OnComparisonCheck(kVolumeCheck); }
    /// Refuses to leave nothing to compare: the clicked one is switched on again.
    void OnComparisonCheck(int clicked);
    void OnSwitchModified();
    DECLARE_MESSAGE_MAP()
};

/// The five result colours; OK lets every open comparison show them at once.
class CPropPageColor : public dnOptColorPg {
public:
    CPropPageColor();
    BOOL OnApply() override;

protected:
    CSettingsKey* ToolSettings() const override;
    void OnColoursStored() override;
};

/// Whether the report adds the pictures of the chosen standard views.
class CPropPageReport : public dnOptPage {
public:
    static constexpr UINT kTemplateId = 112;
    static constexpr int kNoViewsRadio = 1037;
    static constexpr int kViewsRadio = 1038;
    static constexpr int kChooseViews = 1077;
    static constexpr int kPlaceholders[5] = {1125, 1126, 1127, 1128, 1129};

    CPropPageReport();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;
    /// No view pictures, the views 7, 9 and 8.
    void SetDefaults();

    CString m_strViewList;
    CButton m_ChooseViews;
    int m_nDetails = -1;

protected:
    CSettingsKey* ToolSettings() const override;
    void OnNoViews();
    void OnViews();
    void OnChooseViews();
    DECLARE_MESSAGE_MAP()
};

class CPropertySheetOptions : public dnOptSheetBase {
public:
    static constexpr int kDefaultsButton = 113;
    static constexpr int kGeneralPage = 0;
    static constexpr int kColourPage = 2;
    static constexpr int kReportPage = 3;

    /// `embedded`: a child of another tool's window, without the tolerance page.
    CPropertySheetOptions(CWnd* parent, bool embedded);
    ~CPropertySheetOptions() override { RemoveAllPages(); }

    /// The stand-alone sheet, modal on page `startPage`, made from the tool's resources.
    static INT_PTR ShowModal(int startPage);

    BOOL OnInitDialog() override;
    /// Button 113: every page back to its defaults; nothing is stored before OK or Apply.
    void OnDefaults();

    CPropPageGeneral m_GeneralPage;
    CPropPageColor m_ColorPage;
    CPropPageReport m_ReportPage;
    gdfTolerancePage m_TolerancePage;

protected:
    DECLARE_MESSAGE_MAP()
};
