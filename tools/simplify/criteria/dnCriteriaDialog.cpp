/*
 * Gives the criteria dialogs their common frame: help, message boxes and access to controls by id.
 * The work on controls by window handle sits in the dnCriteriaItems functions, which pages outside
 * this class hierarchy can call too, and several dialog members just pass their own window to
 * them. A control id that the template lacks is skipped or answered with a neutral value. Strings
 * are loaded while a dnResLoader object is in scope.
 */
#include "tools/simplify/criteria/dnCriteriaDialog.h"

#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/window/Messages.h"

namespace {
/// HTML Help's command that opens a topic by its context number.
constexpr int kHelpContext = 15;
} // namespace

BEGIN_MESSAGE_MAP(dnCriteriaDialog, CDialog)
ON_COMMAND(IDHELP, OnHelpButton)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

dnCriteriaDialog::dnCriteriaDialog(UINT templateId) : CDialog(templateId) {}

// CDialog::DoModal returns only when the dialog closes, so the loader object stays in scope for
// the dialog's whole life, including OnInitDialog.
INT_PTR dnCriteriaDialog::DoModal() {
    const dnResLoader scope;
    return CDialog::DoModal();
}

void dnCriteriaDialog::OnHelpButton() {
    // HelpTopic is asked at each request, so a dialog can answer by its current mode; the scale
    // dialog gives 1047 for find and 1053 for modify.
    GetHelpInstance()->ShowContextHelp(HelpTopic(), GetHelpFilePath(), kHelpContext);
}

BOOL dnCriteriaDialog::OnHelpInfo(HELPINFO*) {
    OnHelpButton();
    // TRUE marks the F1 request as handled.
    return TRUE;
}

// Lets the SetupEdit template in the header reach the document without that header including the
// dialog helpers.
IModelDoc* dnCriteriaDialog::dnActiveDocument() {
    return dnActiveHostDocument();
}

void dnCriteriaItems::Show(HWND dialog, std::initializer_list<int> ids, bool show) {
    for (int id : ids)
        if (HWND item = ::GetDlgItem(dialog, id))
            ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

void dnCriteriaItems::Enable(HWND dialog, std::initializer_list<int> ids, bool enable) {
    for (int id : ids)
        if (HWND item = ::GetDlgItem(dialog, id))
            ::EnableWindow(item, enable ? TRUE : FALSE);
}

int dnCriteriaItems::AppendString(HWND dialog, int comboId, UINT stringId) {
    const dnResLoader scope;
    const CString text = LoadResString(stringId);
    HWND item = ::GetDlgItem(dialog, comboId);
    // The index comes from the combo itself, so it is right for a sorted combo too. A failed add
    // also gives a negative number.
    return item ? static_cast<int>(
                      ::SendMessageW(item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString())))
                : -1;
}

void dnCriteriaItems::ShowComparison(HWND dialog, int id, int code) {
    const dnResLoader scope;
    dnShowCompareState(::GetDlgItem(dialog, id), code);
}

// `code` is the caller's own variable, passed by reference so that the step is kept between
// clicks.
void dnCriteriaItems::StepComparison(HWND dialog, int id, int& code) {
    const dnResLoader scope;
    dnAdvanceCompareState(::GetDlgItem(dialog, id), code);
}

void dnCriteriaDialog::ShowItems(std::initializer_list<int> ids, bool show) const {
    dnCriteriaItems::Show(m_hWnd, ids, show);
}

void dnCriteriaDialog::EnableItems(std::initializer_list<int> ids, bool enable) const {
    dnCriteriaItems::Enable(m_hWnd, ids, enable);
}

bool dnCriteriaDialog::IsChecked(int id) const {
    HWND item = Item(id);
    // Only BST_CHECKED counts; an indeterminate box and a missing one both read as unchecked.
    return item && ::SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Setting the state by message raises no BN_CLICKED, so a handler may call this without being
// entered again, but the caller must update dependent controls itself.
void dnCriteriaDialog::SetChecked(int id, int state) const {
    if (HWND item = Item(id))
        ::SendMessageW(item, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

int dnCriteriaDialog::ComboIndex(int id) const {
    HWND item = Item(id);
    // CB_GETCURSEL answers -1 when nothing is selected, the same value as for a missing combo.
    return item ? static_cast<int>(::SendMessageW(item, CB_GETCURSEL, 0, 0)) : -1;
}

// An index of -1 clears the selection. No CBN_SELCHANGE follows, so a caller that depends on the
// change handler must call it.
void dnCriteriaDialog::SelectCombo(int id, int index) const {
    if (HWND item = Item(id))
        ::SendMessageW(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Entries after the deleted one move down by one, so indexes held from before no longer fit.
void dnCriteriaDialog::DeleteComboEntry(int id, int index) const {
    if (HWND item = Item(id))
        ::SendMessageW(item, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void dnCriteriaDialog::InsertComboString(int id, int index, UINT stringId) const {
    const dnResLoader scope;
    const CString text = LoadResString(stringId);
    // CB_INSERTSTRING puts the text exactly at `index`, even in a sorted combo, and -1 places it
    // at the end.
    if (HWND item = Item(id))
        ::SendMessageW(item, CB_INSERTSTRING, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(text.GetString()));
}

int dnCriteriaDialog::AppendComboString(int id, UINT stringId) const {
    return dnCriteriaItems::AppendString(m_hWnd, id, stringId);
}

void dnCriteriaDialog::LockComboUnchanged(int id) const {
    // The index returned by the append is selected, so this works for any number of existing
    // entries. Each call adds another entry, so it should run once per filled combo.
    SelectCombo(id, AppendComboString(id, dnCriteriaStrings::kUnchanged));
    EnableItems({id}, false);
}

void dnCriteriaDialog::SetTitleString(UINT stringId) {
    const dnResLoader scope;
    SetWindowText(LoadResString(stringId));
}

void dnCriteriaDialog::Warn(UINT stringId) {
    CString text;
    {
        // The inner block ends the loader's scope before the message box opens; the text lives on
        // in the CString outside it.
        const dnResLoader scope;
        text = LoadResString(stringId);
    }
    MessageBox(text, L"KELVANE", MB_ICONWARNING);
}

void dnCriteriaDialog::ShowComparison(int id, int code) const {
    dnCriteriaItems::ShowComparison(m_hWnd, id, code);
}

void dnCriteriaDialog::StepComparison(int id, int& code) const {
    dnCriteriaItems::StepComparison(m_hWnd, id, code);
}
