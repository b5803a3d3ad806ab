// The hole-wizard property sheet of the Simplify tool, with its five parameter pages (one per
// hole kind, each a grid of one row set).
#pragma once

#include "framework/controls/CEditableListCtrl.h"
#include "framework/controls/fontHelper.h"
#include "platform/mfc/window/CPropertySheet.h"
#include "platform/mfc/window/CStatic.h"
#include "tools/simplify/criteria/CPageInfo.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

#include <array>
#include <memory>

class kvUIHoleWzdPage : public CPropertyPage, public fontHelperImpl_c {
public:
    using enum kvUIHoleWzdPageIds::Control;
    static constexpr UINT kTemplateId = 333;
    static constexpr UINT kGridId = 1;

    /// A page without rows (dynamic creation); it has no grid.
    kvUIHoleWzdPage();
    explicit kvUIHoleWzdPage(CPageInfo* info);
    ~kvUIHoleWzdPage() override;

    int mode = kFindMode;
    CImageList* imageList = nullptr;
    CPageInfo* pageInfo = nullptr;
    /// The grid `m_grid` owns (null on a page without rows).
    CEditableListCtrl* grid = nullptr;
    CStatic picture;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    void FillGrid(int width);
    void CreateComparisonButtons();
    CFont m_headerFont;
    std::unique_ptr<CEditableListCtrl> m_grid;
};

class kvUIHoleWzdSheet : public CPropertySheet, public fontHelperImpl_c {
public:
    static constexpr int kOwnPages = 5;

    /// `infos`: the five row sets, kept by the caller.
    kvUIHoleWzdSheet(LPCWSTR title, CWnd* parent, CPageInfo* infos[kOwnPages], int mode);
    ~kvUIHoleWzdSheet() override;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    int mode;
    /// The tab shown at start; the active tab when OK was pressed.
    int activePage = 6;
    CPageInfo* pageInfos[kOwnPages] = {};
    /// The pages `m_pages` owns, in tab order.
    kvUIHoleWzdPage* pages[kOwnPages] = {};
    int pageCount = kOwnPages;
    int savedPage = 6;

protected:
    void OnOkCommand();
    void OnHelpButton();
    BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    std::array<std::unique_ptr<kvUIHoleWzdPage>, kOwnPages> m_pages;
};
