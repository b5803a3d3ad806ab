/*
 * Drives one criterion row from stored item ids, limits and a kind that decides whether the row
 * has a comparison button and whether its field is required. Init must come first, then
 * SetupControls, which passes the limits to the edit, then ExchangeData, which attaches the
 * windows and moves the value. The criterion getters combine m_value, current as of the last
 * exchange, with a mode taken from the comparison or the edit's empty mark.
 */
#include "framework/controls/dnKvFRSEditGroup.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "platform/mfc/window/DataExchange.h"

void dnKvFRSEditGroup::Init(CWnd* parent, int kind, double lower, int lowerMode, double upper, int upperMode,
                            int messageId, int editId, int spinId, int buttonId, int labelId) {
    m_parent = parent;
    m_kind = kind;
    m_lower = lower;
    m_lowerMode = lowerMode;
    m_upper = upper;
    m_upperMode = upperMode;
    m_messageId = messageId;
    m_editId = editId;
    m_spinId = spinId;
    m_buttonId = buttonId;
    m_labelId = labelId;
    m_value = 0;
    m_comparison = 2;
}

HWND dnKvFRSEditGroup::Item(int id) const {
    if (!m_parent || !m_parent->GetSafeHwnd())
        return nullptr;
    return ::GetDlgItem(m_parent->GetSafeHwnd(), id);
}

// Falls back to the dialog item, so the caption can be set before the first exchange has attached
// m_button.
HWND dnKvFRSEditGroup::ButtonWindow() const {
    return m_button.GetSafeHwnd() ? m_button.GetSafeHwnd() : Item(m_buttonId);
}

// The edit is attached before SetValue, which needs its window to show a loaded value. When
// saving, SetValue hands over the edit's stored value, so text that has not been validated does
// not reach m_value.
template <class E> void dnKvFRSEditGroup::ExchangeRow(CDataExchange* dx, CWnd& spin, E& edit) {
    DDX_Control(dx, m_spinId, spin);
    DDX_Control(dx, m_editId, edit);
    edit.SetValue(dx->m_bSaveAndValidate != FALSE, m_value);
    if (m_kind == 0)
        DDX_Control(dx, m_buttonId, m_button);
}

void dnKvFRSEditGroup::RefreshComparison() {
    if (m_kind == 0)
        ShowComparison();
}

void dnKvFRSEditGroup::Show(int command) {
    // An id of 0 stands for an item the row does not have and is skipped.
    for (int id : {m_editId, m_spinId, m_kind == 0 ? m_buttonId : 0, m_labelId})
        if (HWND item = id ? Item(id) : nullptr)
            ::ShowWindow(item, command);
}

void dnKvFRSEditGroup::Enable(bool enable) {
    for (int id : {m_editId, m_spinId, m_kind == 0 ? m_buttonId : 0, m_labelId})
        if (HWND item = id ? Item(id) : nullptr)
            ::EnableWindow(item, enable ? TRUE : FALSE);
}

void dnKvFRSEditGroup::ShowComparison() {
    if (m_kind != 0)
        return;
    const dnResLoader scope;
    dnShowCompareState(ButtonWindow(), m_comparison);
}

void dnKvFRSEditGroup::NextComparison() {
    if (m_kind != 0)
        return;
    const dnResLoader scope;
    dnAdvanceCompareState(ButtonWindow(), m_comparison);
}

int dnKvFRSEditGroup::CurrentMode() const {
    if (m_kind == 0)
        return m_comparison == 1 ? 2 : m_comparison == 2 ? 1 : 3;
    // IsEmpty reads the edit's mark, not the window, so text typed since the last validation does
    // not count yet.
    if (m_kind == 1)
        return IsEmpty() ? 7 : 3;
    return 0;
}

modParam<double> dnKvFRSEditGroup::GetDoubleParam() const {
    return modParam<double>(m_value, CurrentMode());
}

modParam<long> dnKvFRSEditGroup::GetLongParam() const {
    return modParam<long>(static_cast<long>(m_value), CurrentMode());
}

modParam<double> dnKvFRSEditGroup::GetUnsetParam() const {
    // Kind 0 gets mode 0 here, which CurrentMode does not return for a comparison row.
    return modParam<double>(0.0, m_kind == 0 ? 0 : m_kind == 1 ? 7 : 3);
}

CString dnKvFRSEditGroup::GetEditText() const {
    CString text;
    if (CWnd* edit = m_parent && m_parent->GetSafeHwnd() ? m_parent->GetDlgItem(m_editId) : nullptr)
        edit->GetWindowText(text);
    return text;
}

template <class Edit> void dnKvFRSUnitGroup<Edit>::SetupControls() {
    IModelDoc* doc = dnActiveHostDocument();
    if (!doc)
        return;
    // Only a comparison row passes `required` as true; in the other kinds the field may be left
    // blank.
    m_edit.Setup(doc, m_value, m_lower, m_lowerMode, m_upper, m_upperMode, static_cast<UINT>(m_messageId),
                 &m_spin, m_kind == 0);
}

template <class Edit> void dnKvFRSUnitGroup<Edit>::ExchangeData(CDataExchange* dx) {
    ExchangeRow(dx, m_spin, m_edit);
}

template <class Edit> void dnKvFRSUnitGroup<Edit>::SetEmpty(bool empty) {
    // Only the text and the mark change: m_value and the edit's stored value stay, so an emptied
    // kind-1 row still carries its old number, with mode 7.
    if (empty && m_edit.GetSafeHwnd())
        m_edit.SetWindowText(L"");
    m_edit.m_empty = empty;
}

// The member templates are defined in this source file and the header declares these instances
// extern, so a further Edit type needs its own line here.
template class dnKvFRSUnitGroup<dnKvFRSLenEdit>;
template class dnKvFRSUnitGroup<dnKvFRSAngEdit>;

void dnKvFRSNumberGroup::SetupControls() {
    m_edit.SetupDecimal(m_value, m_lower, m_lowerMode, m_upper, m_upperMode, static_cast<UINT>(m_messageId),
                        &m_spin, m_kind == 0, 1.0, -1, CString());
}

void dnKvFRSNumberGroup::SetupIntegerControls() {
    // The casts cut toward zero: limits of 0.5 and 9.5 become 0 and 9.
    m_edit.Setup(static_cast<int>(m_value), static_cast<int>(m_lower), m_lowerMode, static_cast<int>(m_upper),
                 m_upperMode, static_cast<UINT>(m_messageId), &m_spin, m_kind == 0);
}

void dnKvFRSNumberGroup::ExchangeData(CDataExchange* dx) {
    ExchangeRow(dx, m_spin, m_edit);
}

void dnKvFRSNumberGroup::SetEmpty(bool empty) {
    if (empty && m_edit.GetSafeHwnd())
        m_edit.SetWindowText(L"");
    m_edit.SetEmptyValue(empty);
}
