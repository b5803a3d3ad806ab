// The options dialog of Compare Documents (the tool's units and tolerances, the Compare Features
// options and the Compare Geometry options on three tabs) and its report-name dialog.
#pragma once

#include "comparebase/dnOptSheet.h"
#include "pageframework/dialogs/CReportNameDlg.h"
#include "platform/mfc/window/CTabCtrl.h"
#include "platform/mfc/window/ImageList.h"

#include <memory>

/// The general sheet: the units page and the position and angle tolerances.
class dncodGeneralSheet : public dnOptSheet {
public:
    explicit dncodGeneralSheet(CWnd* parent);
    /// The sheet's pages are its own members: they leave the sheet before they go, since the base
    /// sheet's destructor, which removes the pages it holds, runs after them.
    ~dncodGeneralSheet() override { RemoveAllPages(); }

    dnOptGenPg m_UnitsPage;
    /// Compare Geometry's page of the face comparison's tolerances; null without the tool.
    std::unique_ptr<CPropertyPage> m_pTolerancePage;
};

/// Makes a sibling tool's options sheet as a child of `parent`; null when it cannot be made.
using dncodSheetMaker = std::unique_ptr<CPropertySheet> (*)(CWnd* parent);
/// Compare Features' options sheet as a child of `parent`; null without the tool.
std::unique_ptr<CPropertySheet> dncodFeatureOptionsSheet(CWnd* parent);
/// Compare Geometry's options sheet without its tolerance page as a child of `parent`; null
/// without the tool.
std::unique_ptr<CPropertySheet> dncodGeometryOptionsSheet(CWnd* parent);

class CompOptionsDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 380;
    static constexpr int kTabControl = 445;
    static constexpr int kDefaultsCommand = 379;
    static constexpr int kGeometryDefaultsCommand = 113;

    explicit CompOptionsDlg(CWnd* parent = nullptr);
    ~CompOptionsDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    /// Every sheet stores its values (IDOK to each), then the dialog ends with IDOK.
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    /// The sheet of tab 0, 1 or 2; null for another tab or a sheet that could not be made.
    CPropertySheet* GetSheet(int tab) const;

    /// The makers of the Compare Features and Compare Geometry sheets (null: the tool's own
    /// GetOptionsSheet). The tools run in-process share the module's resource slots, so the
    /// application installs makers that enter each tool's context.
    static void SetSheetMakers(dncodSheetMaker features, dncodSheetMaker geometry);
    /// Creates the window of every page of `sheet` with the current tool's resources, so that
    /// a later page change loads nothing from another tool's library; the first page stays
    /// active. Returns `sheet`.
    static CPropertySheet* CreateAllPages(CPropertySheet* sheet);

    CTabCtrl m_wndTab;
    CImageList m_ImageList;
    dncodGeneralSheet m_sheetGeneral;
    std::unique_ptr<CPropertySheet> m_pFeatSheet;
    std::unique_ptr<CPropertySheet> m_pGeomSheet;
    int m_nCurTab = 0;
    int m_nInitTab = 0;
    int m_nInitPage = 0;

protected:
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    /// Places `sheet` in the tab control's display area and its own tabs inside it.
    void PlaceSheet(CPropertySheet* sheet);
    void ShowTab(int tab);
    void OnDefaults();
};

/// The report name dialog of Compare Documents; its options command opens the options on the
/// report page of the Compare Features tab.
class dncodReportNameDlg : public CReportNameDlg {
public:
    static constexpr UINT kTemplateId = 326;
    /// Name 400, folder 401, browse 403, open check 1089, reuse check 405, options 3.
    static constexpr dnReportNameIds kIds{kTemplateId, 400, 401, 403, 1089, 405, 3};

    dncodReportNameDlg(const CString& keyPath, int reuseAllowed, CWnd* parent = nullptr);
    void OnOptions() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()
};
