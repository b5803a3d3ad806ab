#include "tools/simplify/criteria/kvUIHoleWzdSheet.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "platform/gdi/Bitmaps.h"

#include <algorithm>

namespace {
constexpr int kHelpContext = 15;
constexpr wchar_t kEndConditionCell[] = L"EndCondition";
} // namespace

// ---- the page ----

BEGIN_MESSAGE_MAP(kvUIHoleWzdPage, CPropertyPage)
END_MESSAGE_MAP()

kvUIHoleWzdPage::kvUIHoleWzdPage() : CPropertyPage(kTemplateId) {}

kvUIHoleWzdPage::kvUIHoleWzdPage(CPageInfo* info)
    : CPropertyPage(kTemplateId), imageList(info ? info->imageList.get() : nullptr), pageInfo(info),
      m_grid(std::make_unique<CEditableListCtrl>()) {
    grid = m_grid.get();
    grid->SetPageInfo(info);
    if (info) {
        m_psp.dwFlags |= PSP_USETITLE;
        m_psp.pszTitle = info->title.GetString();
    }
}

kvUIHoleWzdPage::~kvUIHoleWzdPage() = default;

void kvUIHoleWzdPage::DoDataExchange(CDataExchange* dx) {
    DDX_Control(dx, kIdPicture, picture);
}

BOOL kvUIHoleWzdPage::OnInitDialog() {
    const dnResLoader scope;
    const CString headers[3] = {LoadResString(2850), LoadResString(2713), LoadResString(2714)};
    const BOOL focus = CPropertyPage::OnInitDialog();
    ApplyDialogFont(this);
    if (!pageInfo || !grid)
        return focus;
    pageInfo->UpdateCellStates();
    CRect rect;
    if (HWND placeholder = ::GetDlgItem(m_hWnd, kIdPlaceholder)) {
        ::GetWindowRect(placeholder, &rect);
        ScreenToClient(&rect);
    }
    if (imageList && !imageList->GetSafeHandle())
        imageList->Create(static_cast<UINT>(pageInfo->imageBitmapId), 16, 2, RGB(255, 255, 255));
    grid->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_EDITLABELS, rect, this, kGridId);
    if (imageList && imageList->GetSafeHandle()) {
        grid->SetExtendedStyle(grid->GetExtendedStyle() | LVS_EX_SUBITEMIMAGES);
        grid->SetImageList(imageList->GetSafeHandle(), LVSIL_SMALL);
        grid->SetWindowPos(nullptr, 10, 10, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(pageInfo->pictureBitmapId), RT_BITMAP);
    if (HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(pageInfo->pictureBitmapId)))
        if (HBITMAP old = picture.SetBitmap(bitmap))
            DeleteObject(old);
    if (CHeaderCtrl* header = grid->GetHeaderCtrl()) {
        LOGFONTW face{};
        if (HFONT current = reinterpret_cast<HFONT>(header->SendMessage(WM_GETFONT)))
            GetObjectW(current, sizeof(face), &face);
        face.lfWeight = FW_BOLD;
        m_headerFont.DeleteObject();
        m_headerFont.CreateFontIndirect(&face);
        header->SetFont(&m_headerFont);
    }
    const int width = rect.Width();
    grid->InsertColumn(0, headers[0], LVCFMT_LEFT, width * 44 / 100);
    grid->InsertColumn(1, headers[1], LVCFMT_LEFT, width * 29 / 100);
    grid->InsertColumn(2, headers[2], LVCFMT_LEFT, width * 27 / 100);
    FillGrid(width);
    if (mode != kModifyMode)
        CreateComparisonButtons();
    return focus;
}

void kvUIHoleWzdPage::FillGrid(int) {
    for (int row = 0; row < pageInfo->m_rowCount; ++row) {
        const CRowInfo* cells = pageInfo->m_rows ? pageInfo->m_rows[row] : nullptr;
        if (!cells || cells->m_count <= 0 || !cells->m_cells[0])
            continue;
        grid->InsertItem(row, cells->m_cells[0]->GetText());
        for (int column = 1; column < 3 && column < cells->m_count; ++column) {
            CCellInfo* cell = cells->m_cells[column];
            if (!cell)
                continue;
            const bool shown = !pageInfo->blankValues || cell->m_name == kEndConditionCell;
            const CString text = shown ? cell->GetText() : CString();
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = row;
            item.iSubItem = column;
            item.pszText = const_cast<LPWSTR>(text.GetString());
            item.iImage = cell->m_image;
            grid->SetItem(&item);
        }
    }
}

void kvUIHoleWzdPage::CreateComparisonButtons() {
    const CString caption = LoadResString(2857);
    for (int row = 0; row < pageInfo->m_rowCount; ++row) {
        const CRowInfo* cells = pageInfo->m_rows ? pageInfo->m_rows[row] : nullptr;
        for (int column = 0; cells && column < cells->m_count; ++column) {
            CCellInfo* cell = cells->m_cells[column];
            if (!cell || cell->m_kind != 1 || !cell->m_button)
                continue;
            const CRect rect = grid->GetCellRect(row, column);
            cell->m_button->Create(caption, WS_CHILD | WS_VISIBLE, rect, grid, CCmpBtn::kControlId);
            dnShowCompareState(cell->m_button->GetSafeHwnd(), cell->m_button->m_state);
        }
    }
}

// ---- the sheet ----

BEGIN_MESSAGE_MAP(kvUIHoleWzdSheet, CPropertySheet)
ON_COMMAND(IDOK, OnOkCommand)
ON_COMMAND(IDHELP, OnHelpButton)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

kvUIHoleWzdSheet::kvUIHoleWzdSheet(LPCWSTR title, CWnd* parent, CPageInfo* infos[kOwnPages], int mode)
    : CPropertySheet(title, parent), mode(mode) {
    const dnResLoader scope;
    activePage = savedPage = 6;
    pageCount = kOwnPages;
    for (int i = 0; i < kOwnPages; ++i) {
        pageInfos[i] = infos ? infos[i] : nullptr;
        m_pages[i] = std::make_unique<kvUIHoleWzdPage>(pageInfos[i]);
        pages[i] = m_pages[i].get();
        pages[i]->mode = mode;
        AddPage(pages[i]);
    }
}

kvUIHoleWzdSheet::~kvUIHoleWzdSheet() {
    while (GetPageCount() > 0)
        RemovePage(0);
}

INT_PTR kvUIHoleWzdSheet::DoModal() {
    const dnResLoader scope;
    return CPropertySheet::DoModal();
}

BOOL kvUIHoleWzdSheet::OnInitDialog() {
    const dnResLoader scope;
    const BOOL result = CPropertySheet::OnInitDialog();
    ApplyDialogFont(this);
    // The modify sheet holds only the page the handler added: the start tab is one that exists.
    const int tab = std::clamp(activePage, 0, std::max(0, GetPageCount() - 1));
    SetActivePage(tab);
    if (mode != kModifyMode)
        SetActivePage(GetPage(tab));
    SetDlgItemText(IDHELP, LoadResString(2849));
    return result;
}

void kvUIHoleWzdSheet::OnOkCommand() {
    activePage = GetActiveIndex();
    OnOkButton();
}

void kvUIHoleWzdSheet::OnHelpButton() {
    GetHelpInstance()->ShowContextHelp(mode == kModifyMode ? 1041 : 1028, GetHelpFilePath(), kHelpContext);
}

BOOL kvUIHoleWzdSheet::OnHelpInfo(HELPINFO*) {
    OnHelpButton();
    return TRUE;
}
