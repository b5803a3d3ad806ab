// The result dialog of a Compare Documents run: one tab per comparison that left a result (the
// properties page and the Compare Features, Compare Geometry and Compare BOMs panes), two tool
// bars with the report, options, help and back-to-selection commands, and the run's journal
// statements.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/CAlphaToolBar.h"
#include "framework/controls/CResizeDialog.h"
#include "platform/mfc/window/CTabCtrl.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "platform/mfc/window/ImageList.h"

class dnMacrokvCmdGetToolInterface;
class dnMacrokvCommentObject;
class dnMacrokvDimObject;
class dncodResultDlgPage;
class dncodkvCmdCompareDocument;

namespace dncod {
/// The Compare BOMs result pane; null without one.
CDialog* BomResultPane();
/// Compare BOMs writes its report under `name` beside the run's report.
void WriteBomReport(const CString& name, const CString& path, int attach, int open);
} // namespace dncod

class dncodResultDlg : public CResizeDialog {
public:
    static constexpr UINT kTemplateId = 130;
    static constexpr int kTab = 436;
    static constexpr UINT kLeftToolBar = 361;
    static constexpr UINT kRightToolBar = 365;
    static constexpr int kCmdShowSelection = 424;
    static constexpr int kCmdReport = 446;
    static constexpr int kCmdOptions = 1091;
    /// Tab images, and so page kinds.
    enum PageImage : int { kImageProperties, kImageFeatures, kImageGeometry, kImageBoms };

    explicit dncodResultDlg(CWnd* parent);
    ~dncodResultDlg() override;

    BOOL OnInitDialog() override;
    /// Asks every page whether its results may go (32771), then closes and deletes them; FALSE,
    /// with every page kept, at the first refusal.
    BOOL ClosePages();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnCancel() override;

    /// Creates `page` from `templateId` as a child of the tab control (-1: the page exists) and
    /// adds it behind the others; 0 when it cannot be created.
    int AddPage(CDialog* page, int templateId);
    dncodResultDlgPage* GetPropertiesPage() const { return m_pPropPage.get(); }
    /// The pages in tab order.
    const std::vector<CDialog*>& GetPages() const { return m_arrPages; }
    /// The tab image (page kind) of tab `tab`; -1 for no tab.
    int GetTabImage(int tab) const;

    /// The tool tip of a tool-bar button: the text of the button's command (Close, 2, takes
    /// text 8); empty for another id.
    static CString ToolTipText(UINT id);
    /// The tool tip of a tab: the name of its page's kind (a PageImage); empty for another value.
    static CString TabToolTip(int image);
    /// Relays every message to the tab tips first.
    BOOL PreTranslateMessage(MSG* msg) override;

    /// The report command: the report-name dialog, the property report, and each pane's section.
    void OnReport();
    void OnOptions();
    void OnShowSelection();
    void OnClose();

    CAlphaToolBar m_wndToolBar;
    CAlphaToolBar m_wndToolBar2;
    CFont m_fontToolBar;
    CTabCtrl m_wndTab;
    std::vector<CDialog*> m_arrPages;
    std::unique_ptr<dncodResultDlgPage> m_pPropPage;
    CDialog* m_pFeatPane = nullptr;
    CDialog* m_pGeomPane = nullptr;
    CDialog* m_pBomPane = nullptr;
    int m_nCurTab = 0;
    CImageList m_ImageList;
    /// The tips of the tab items: one rectangle tool per tab, its id the tab index plus 1.
    CToolTipCtrl m_wndToolTip;
    bool m_bSwitching = false;

    std::unique_ptr<dnMacrokvDimObject> m_pDimObject;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_pGetToolCmd;
    std::unique_ptr<dncodkvCmdCompareDocument> m_pCompareCmd;
    std::unique_ptr<dnMacrokvCommentObject> m_pCommentObject;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    bool CreateToolBars();
    void AddPages();
    void AddTab(CDialog* page, int image, int templateId);
    void OnSelChangeTab();
    void BuildJournal();
    /// Repaints the geometry pane's child windows after a dialog changed what they show.
    void RepaintGeometryPane();

    CSize m_largestPage{0, 0};
};
