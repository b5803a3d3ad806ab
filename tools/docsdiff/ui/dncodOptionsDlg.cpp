#include "tools/docsdiff/ui/dncodOptionsDlg.h"

#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnCompareGeometryTool.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "platform/mfc/window/DataExchange.h"
#include "tools/docsdiff/ui/dncodListCtrl.h"
#include "tools/docsdiff/ui/dncodUiIds.h"

namespace {

constexpr UINT kGeneralSheetCaption = 349;
constexpr UINT kTabTexts[] = {10, 6, 7};
constexpr int kTabImages[] = {382, 377, 378};
constexpr int kSheetCount = 3;
/// The units page's length unit names, in combo order.
constexpr UINT kLengthTexts[] = {734, 735, 736, 275, 276, 277, 737, 738, 278, 279, 280};
constexpr int kFeatureReportPage = 1;

dncodSheetMaker g_featureSheetMaker = nullptr;
dncodSheetMaker g_geometrySheetMaker = nullptr;

} // namespace

std::unique_ptr<CPropertySheet> dncodFeatureOptionsSheet(CWnd* parent) {
    dnCompareFeaturesTool* features = dnGetCompareFeaturesTool();
    return std::unique_ptr<CPropertySheet>(features ? features->OptionsSheet(parent) : nullptr);
}

std::unique_ptr<CPropertySheet> dncodGeometryOptionsSheet(CWnd* parent) {
    dnCompareGeometryTool* geometry = dnGetCompareGeometryTool();
    return std::unique_ptr<CPropertySheet>(geometry ? geometry->OptionsSheet(parent) : nullptr);
}

namespace {

void ShowHelp(unsigned topic) {
    const dnResLoader scope;
    GetHelpInstance()->ShowContextHelp(topic, ResourceFilePath(kDncodHelpFileText), kDncodHelpContext);
}

/// Sends command `id` to `sheet` with the handle of the sheet's control of that id (or none).
void SendSheetCommand(CPropertySheet* sheet, int id) {
    if (!sheet || !sheet->GetSafeHwnd())
        return;
    CWnd* control = sheet->GetDlgItem(id);
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
}

} // namespace

dncodGeneralSheet::dncodGeneralSheet(CWnd* parent)
    : dnOptSheet(parent, true),
      m_UnitsPage(dnOptGenPg::kTemplateId, kTopicOptions, kDncodHelpFileText, kLengthTexts) {
    if (dnCompareGeometryTool* geometry = dnGetCompareGeometryTool())
        m_pTolerancePage = geometry->MakeTolerancePage();
    RemoveAllPages();
    SetTitle(LoadResString(kGeneralSheetCaption));
    AddPage(&m_UnitsPage);
    if (m_pTolerancePage)
        AddPage(m_pTolerancePage.get());
}

BEGIN_MESSAGE_MAP(CompOptionsDlg, CDialog)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CompOptionsDlg::CompOptionsDlg(CWnd* parent) : CDialog(kTemplateId, parent), m_sheetGeneral(nullptr) {}

CompOptionsDlg::~CompOptionsDlg() {
    for (std::unique_ptr<CPropertySheet>* sheet : {&m_pFeatSheet, &m_pGeomSheet}) {
        if (*sheet && (*sheet)->GetSafeHwnd())
            (*sheet)->DestroyWindow();
        sheet->reset();
    }
    if (m_sheetGeneral.GetSafeHwnd())
        m_sheetGeneral.DestroyWindow();
}

void CompOptionsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kTabControl, m_wndTab);
}

CPropertySheet* CompOptionsDlg::GetSheet(int tab) const {
    switch (tab) {
    case 0:
        return m_sheetGeneral.GetSafeHwnd() ? const_cast<dncodGeneralSheet*>(&m_sheetGeneral) : nullptr;
    case 1:
        return m_pFeatSheet.get();
    case 2:
        return m_pGeomSheet.get();
    default:
        return nullptr;
    }
}

BOOL CompOptionsDlg::OnInitDialog() {
    const dnResLoader scope;
    CDialog::OnInitDialog();
    m_wndTab.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    m_ImageList.Create(16, 16, ILC_COLOR32, 4, 4);
    for (int image : kTabImages)
        AddToolImage(m_ImageList, image);
    m_wndTab.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_ImageList.GetSafeHandle()));
    for (int tab = 0; tab < kSheetCount; ++tab) {
        const CString text = LoadResString(kTabTexts[tab]);
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        item.iImage = tab;
        m_wndTab.InsertItem(tab, &item);
    }
    if (m_sheetGeneral.Create(&m_wndTab, WS_CHILD))
        PlaceSheet(&m_sheetGeneral);
    m_pFeatSheet = (g_featureSheetMaker ? g_featureSheetMaker : &dncodFeatureOptionsSheet)(&m_wndTab);
    PlaceSheet(m_pFeatSheet.get());
    m_pGeomSheet = (g_geometrySheetMaker ? g_geometrySheetMaker : &dncodGeometryOptionsSheet)(&m_wndTab);
    PlaceSheet(m_pGeomSheet.get());

    m_wndTab.SetCurSel(m_nInitTab);
    m_nCurTab = m_nInitTab;
    if (CPropertySheet* sheet = GetSheet(m_nInitTab)) {
        ShowTab(m_nInitTab);
        sheet->SetActivePage(m_nInitPage);
    }
    return TRUE;
}

void CompOptionsDlg::SetSheetMakers(dncodSheetMaker features, dncodSheetMaker geometry) {
    g_featureSheetMaker = features;
    g_geometrySheetMaker = geometry;
}

CPropertySheet* CompOptionsDlg::CreateAllPages(CPropertySheet* sheet) {
    if (!sheet || !sheet->GetSafeHwnd())
        return sheet;
    const dnResLoader scope;
    const int active = sheet->GetActiveIndex();
    for (int page = sheet->GetPageCount() - 1; page >= 0; --page)
        sheet->SetActivePage(page);
    sheet->SetActivePage(active < 0 ? 0 : active);
    return sheet;
}

void CompOptionsDlg::PlaceSheet(CPropertySheet* sheet) {
    if (!sheet || !sheet->GetSafeHwnd())
        return;
    CRect client, item;
    m_wndTab.GetClientRect(&client);
    m_wndTab.GetItemRect(0, &item);
    sheet->ShowWindow(SW_HIDE);
    sheet->MoveWindow(client.left + 2, client.top + item.Height() + 4, client.Width() - 6,
                      client.Height() - item.Height() - 8, FALSE);
    if (CTabCtrl* tabs = sheet->GetTabControl()) {
        CRect inner;
        sheet->GetClientRect(&inner);
        tabs->MoveWindow(inner.left + 2, inner.top + 2, inner.Width() - 2, inner.Height() - 2, FALSE);
    }
}

void CompOptionsDlg::ShowTab(int tab) {
    for (int other = 0; other < kSheetCount; ++other)
        if (CPropertySheet* sheet = GetSheet(other))
            sheet->ShowWindow(other == tab ? SW_SHOW : SW_HIDE);
}

BOOL CompOptionsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == static_cast<UINT_PTR>(kTabControl) && header->code == TCN_SELCHANGE) {
        const int selected = m_wndTab.GetCurSel();
        if (selected != m_nCurTab) {
            m_nCurTab = selected;
            ShowTab(selected);
        }
        *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CompOptionsDlg::OnOK() {
    for (int tab = 0; tab < kSheetCount; ++tab)
        SendSheetCommand(GetSheet(tab), IDOK);
    EndDialog(IDOK);
}

void CompOptionsDlg::OnDefaults() {
    SendSheetCommand(GetSheet(0), kDefaultsCommand);
    SendSheetCommand(GetSheet(1), kDefaultsCommand);
    SendSheetCommand(GetSheet(2), kGeometryDefaultsCommand);
}

BOOL CompOptionsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kDefaultsCommand:
        OnDefaults();
        return TRUE;
    case ID_APPLY_NOW:
        // Apply stores nothing here: the sheets store their values on OK only.
        if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
            apply->EnableWindow(FALSE);
        return TRUE;
    case kDncodHelpCommand:
        ShowHelp(kTopicOptions);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CompOptionsDlg::OnHelpInfo(HELPINFO*) {
    ShowHelp(kTopicOptions);
    return TRUE;
}

// ---- the report name dialog ----

BEGIN_MESSAGE_MAP(dncodReportNameDlg, CReportNameDlg)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dncodReportNameDlg::dncodReportNameDlg(const CString& keyPath, int reuseAllowed, CWnd* parent)
    : CReportNameDlg(keyPath, reuseAllowed, parent, kIds) {}

void dncodReportNameDlg::OnOptions() {
    const dnResLoader scope;
    CompOptionsDlg options(nullptr);
    options.m_nCurTab = options.m_nInitTab = 1;
    options.m_nInitPage = kFeatureReportPage;
    options.DoModal();
}

BOOL dncodReportNameDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kDncodHelpCommand && HIWORD(wParam) == BN_CLICKED) {
        OnHelpInfo(nullptr);
        return TRUE;
    }
    return CReportNameDlg::OnCommand(wParam, lParam);
}

BOOL dncodReportNameDlg::OnHelpInfo(HELPINFO*) {
    ShowHelp(kTopicReportName);
    return TRUE;
}
