#include "platform/mfc/window/CPropertySheet.h"

#include "platform/base/ModuleState.h"
#include "platform/base/Utf.h"
#include "platform/mfc/window/Internal.h"
#include "platform/mfc/window/MessageQueue.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/mfc/window/WindowTable.h"
#include "platform/res/Resources.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiText.h"

#include <algorithm>

KV_PLATFORM_CLASS(CPropertyPage, CDialog)
KV_PLATFORM_CLASS(CPropertySheet, CWnd)

namespace {

/// Pixels around the tab control and between it and the buttons.
constexpr int kMargin = 7;
/// The tab control's header, as its display-area arithmetic counts it.
constexpr int kTabHeader = 24;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

/// The size of a page's template in pixels; empty when the template is missing.
CSize TemplateSize(UINT templateId) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(templateId), RT_DIALOG);
    const kv::res::DialogTemplate* found = kv::res::FindDialog(module, templateId);
    if (!found)
        return CSize(0, 0);
    return CSize(kv::wnd::DialogUnitsToX(found->size.cx), kv::wnd::DialogUnitsToY(found->size.cy));
}

} // namespace

// ---- pages ----

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT templateId, UINT) : CDialog(templateId) {}

BOOL CPropertyPage::OnSetActive() {
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

void CPropertyPage::SetModified(BOOL changed) {
    if (m_pSheet && m_pSheet->GetSafeHwnd())
        if (HWND apply = ::GetDlgItem(m_pSheet->GetSafeHwnd(), ID_APPLY_NOW))
            ::EnableWindow(apply, changed);
}

CString CPropertyPage::GetTitle() const {
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle)
        return CString(m_psp.pszTitle);
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(m_nIDTemplate), RT_DIALOG);
    const kv::res::DialogTemplate* found = kv::res::FindDialog(module, m_nIDTemplate);
    return found ? CString(found->caption.c_str()) : CString();
}

// ---- sheets ----

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_COMMAND(IDOK, OnOkButton)
ON_COMMAND(IDCANCEL, OnCancelButton)
ON_COMMAND(ID_APPLY_NOW, OnApplyButton)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption ? caption : L""), m_parent(parent) {
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
    if (kv::wnd::Find(m_hWnd))
        DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page)
        return;
    m_pages.push_back(page);
    page->m_pSheet = this;
    if (m_tab.GetSafeHwnd())
        m_tab.InsertItem(GetPageCount() - 1, page->GetTitle());
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    if (page->GetSafeHwnd())
        page->DestroyWindow();
    page->m_pSheet = nullptr;
    page->m_firstSetActive = true;
    m_pages.erase(m_pages.begin() + index);
    if (m_tab.GetSafeHwnd())
        m_tab.DeleteItem(index);
    if (index < m_active)
        --m_active;
    else if (index == m_active) {
        m_active = -1;
        if (GetSafeHwnd() && !m_pages.empty())
            SetActivePage(std::min(index, GetPageCount() - 1));
    }
}

CTabCtrl* CPropertySheet::GetTabControl() const {
    return m_tab.GetSafeHwnd() ? const_cast<CTabCtrl*>(&m_tab) : nullptr;
}

void CPropertySheet::SetTitle(LPCWSTR title) {
    m_caption = title ? title : L"";
    if (GetSafeHwnd())
        SetWindowText(m_caption);
}

CRect CPropertySheet::PageArea() const {
    CRect tab;
    if (m_tab.GetSafeHwnd()) {
        ::GetWindowRect(m_tab.GetSafeHwnd(), &tab);
        ScreenToClient(&tab);
    }
    return CRect(tab.left + 2, tab.top + kTabHeader, tab.right - 2, tab.bottom - 2);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
    return SetActivePage(GetPageIndex(page));
}

BOOL CPropertySheet::SetActivePage(int index) {
    CPropertyPage* next = GetPage(index);
    if (!next)
        return FALSE;
    if (!GetSafeHwnd()) {
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    if (index == m_active)
        return TRUE;
    CPropertyPage* current = GetActivePage();
    if (current && current->GetSafeHwnd()) {
        if (!current->OnKillActive())
            return FALSE;
        current->ShowWindow(SW_HIDE);
    }
    if (!next->GetSafeHwnd()) {
        if (!next->Create(next->m_nIDTemplate, this))
            return FALSE;
        const CRect area = PageArea();
        next->SetWindowPos(nullptr, area.left, area.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_active = index;
    m_tab.SetCurSel(index);
    next->ShowWindow(SW_SHOW);
    next->OnSetActive();
    return TRUE;
}

BOOL CPropertySheet::CreateSheet(HWND owner, bool visible, DWORD childStyle, DWORD childExStyle) {
    const bool child = childStyle != DWORD(-1) && (childStyle & WS_CHILD) != 0;
    m_ended = false;
    m_result = -1;
    m_active = -1;
    CSize page(0, 0);
    for (CPropertyPage* each : m_pages) {
        const CSize size = TemplateSize(each->m_nIDTemplate);
        page.cx = std::max(page.cx, size.cx);
        page.cy = std::max(page.cy, size.cy);
    }
    const int tabWidth = page.cx + 4;
    const int tabHeight = page.cy + kTabHeader + 2;
    const int width = tabWidth + 2 * kMargin;
    const int height = tabHeight + 2 * kMargin + (child ? 0 : kMargin + kButtonHeight);
    const DWORD style = child ? childStyle & ~WS_VISIBLE : WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD exStyle =
        child ? childExStyle | WS_EX_CONTROLPARENT : WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    const CRect insets = kv::wnd::NonClientInsets(style, exStyle);
    HWND hwnd = kv::wnd::CreateWindowFor(
        this, exStyle, L"#32770", m_caption, style, 0, 0, width + insets.left + insets.right,
        height + insets.top + insets.bottom, owner, nullptr, nullptr, nullptr);
    if (!hwnd)
        return FALSE;
    m_tab.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                 CRect(kMargin, kMargin, kMargin + tabWidth, kMargin + tabHeight), this, AFX_IDC_TAB_CONTROL);
    for (int i = 0; i < GetPageCount(); ++i)
        m_tab.InsertItem(i, m_pages[static_cast<size_t>(i)]->GetTitle());
    struct Button {
        UINT id;
        const wchar_t* text;
        DWORD style;
        bool shown;
    } buttons[] = {{IDOK, L"OK", BS_DEFPUSHBUTTON, true},
                   {IDCANCEL, L"Cancel", BS_PUSHBUTTON, true},
                   {ID_APPLY_NOW, L"&Apply", BS_PUSHBUTTON, (m_psh.dwFlags & PSH_NOAPPLYNOW) == 0},
                   {9, L"Help", BS_PUSHBUTTON, true}};
    int right = width - kMargin;
    const int top = kMargin * 2 + tabHeight;
    for (int i = child ? -1 : 3; i >= 0; --i) {
        const Button& button = buttons[i];
        HWND made = ::CreateWindowExW(
            0, L"Button", button.text, WS_CHILD | WS_TABSTOP | button.style | (button.shown ? WS_VISIBLE : 0),
            right - kButtonWidth, top, kButtonWidth, kButtonHeight, hwnd,
            reinterpret_cast<HMENU>(static_cast<intptr_t>(button.id)), nullptr, nullptr);
        if (made && button.id == ID_APPLY_NOW)
            ::EnableWindow(made, FALSE);
        right -= kButtonWidth + 6;
    }
    OnInitDialog();
    if (!kv::wnd::Find(hwnd))
        return FALSE;
    if (visible)
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog() {
    if (!m_pages.empty())
        SetActivePage(std::min(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1));
    return TRUE;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle) {
    m_modal = false;
    const bool child = style != DWORD(-1) && (style & WS_CHILD) != 0;
    return CreateSheet(parent ? parent->GetSafeHwnd() : nullptr, !child || (style & WS_VISIBLE) != 0, style,
                       exStyle);
}

INT_PTR CPropertySheet::DoModal() {
    HWND owner = m_parent ? kv::wnd::TopLevel(m_parent->GetSafeHwnd()) : ::GetActiveWindow();
    m_modal = true;
    if (!CreateSheet(owner, true)) {
        m_modal = false;
        return -1;
    }
    const HWND hwnd = m_hWnd;
    const bool ownerWasEnabled = owner && kv::wnd::Find(owner) && ::IsWindowEnabled(owner);
    if (ownerWasEnabled)
        ::EnableWindow(owner, FALSE);
    RunModal(owner);
    if (ownerWasEnabled && kv::wnd::Find(owner))
        ::EnableWindow(owner, TRUE);
    const INT_PTR result = m_result;
    m_modal = false;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->DestroyWindow();
    for (CPropertyPage* page : m_pages)
        page->m_firstSetActive = true;
    if (kv::wnd::Find(hwnd))
        ::DestroyWindow(hwnd);
    m_active = -1;
    return result;
}

void CPropertySheet::RunModal(HWND owner) {
    const HWND hwnd = m_hWnd;
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Dialog;
    request.caption = kv::wnd::TextOf(hwnd);
    request.owner = owner;
    if (kv::ModuleState* state = kv::CurrentModuleState())
        request.module = kv::ui::ModuleName(state->module);
    const kv::ui::Answer answer = kv::ui::Ask(request);
    const std::wstring name = L"property sheet \"" + request.caption + L"\"";
    kv::wnd::DrainMessages(hwnd);
    for (const kv::ui::Action& action : answer.actions) {
        if (m_ended || !kv::wnd::Find(hwnd))
            return;
        if (action.type == kv::ui::Action::Type::End) {
            kv::ui::ReportError(name + L" was still open: closed with " + std::to_wstring(action.value));
            EndDialog(action.value);
            return;
        }
        if (action.type == kv::ui::Action::Type::Page) {
            if (!SetActivePage(action.value))
                kv::ui::ReportError(name + L" has no page " + std::to_wstring(action.value));
        } else {
            kv::wnd::ApplyAction(hwnd, action);
        }
        kv::wnd::DrainMessages(hwnd);
    }
    if (!m_ended && kv::wnd::Find(hwnd)) {
        kv::ui::ReportError(name + L" was still open after the scripted actions: closed with IDCANCEL");
        EndDialog(IDCANCEL);
    }
}

void CPropertySheet::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (!m_modal && kv::wnd::Find(m_hWnd))
        ShowWindow(SW_HIDE);
}

void CPropertySheet::OnOkButton() {
    CPropertyPage* active = GetActivePage();
    if (active && active->GetSafeHwnd() && !active->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancelButton() {
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnCancel();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyButton() {
    CPropertyPage* active = GetActivePage();
    if (active && active->GetSafeHwnd() && !active->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd())
            page->OnApply();
    if (HWND apply = ::GetDlgItem(m_hWnd, ID_APPLY_NOW))
        ::EnableWindow(apply, FALSE);
}

BOOL CPropertySheet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == AFX_IDC_TAB_CONTROL && header->code == TCN_SELCHANGE) {
        const int chosen = m_tab.GetCurSel();
        if (!SetActivePage(chosen))
            m_tab.SetCurSel(m_active);
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, result);
}
