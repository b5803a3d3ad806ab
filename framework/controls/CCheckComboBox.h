// A drop-down list whose items carry check boxes: the closed box shows the ticked items'
// texts joined by the user's list separator, and an optional all item ticks or clears every
// item at once. An item's check state is its item data (0 clear, non-zero ticked).
#pragma once

#include "platform/mfc/window/CComboBox.h"

class CCheckComboBox : public CComboBox {
public:
    ~CCheckComboBox() override;

    /// Creates the box as an owner-drawn drop-down list with strings (bits 0x4 and 0x8 of
    /// `style` are dropped).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    /// Sets the item's check; on success the joined text is rebuilt when next asked for and the
    /// box is redrawn. Answers CB_SETITEMDATA's result (negative on failure).
    int SetCheck(int index, BOOL check);
    /// Sets every item's check, then redraws the open list.
    void SetAllChecks(BOOL check);
    /// The item that stands for all items (-1: none).
    void SetAllIndex(int index) { m_allIndex = index; }
    int GetAllIndex() const { return m_allIndex; }

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

protected:
    LRESULT OnCtlColorListBox(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    void OnDropDown();
    DECLARE_MESSAGE_MAP()

private:
    static LRESULT ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                            DWORD_PTR data);
    /// A click at `point` of the open list: toggles the item under it and applies the all-item
    /// rules.
    void ClickInList(HWND list, POINT point);
    void BuildText();
    /// Tells the parent that the user changed a check.
    void ReportChange();
    BOOL IsChecked(int index) const { return GetItemData(index) != 0; }

    int m_allIndex = -1;
    HWND m_listWindow = nullptr;
    CString m_text;
    int m_textValid = 0;
    int m_itemHeightSet = 0;
};
