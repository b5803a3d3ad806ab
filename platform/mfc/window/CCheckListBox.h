// A list box whose rows carry a check box: a click on the box at the row's left, or the space key
// on the current row, toggles it and tells the parent (CLBN_CHKCHANGE).
#pragma once

#include "platform/mfc/window/CListBox.h"

#include <vector>

/// Notification code of a changed check box, sent with WM_COMMAND like the list's own codes.
inline constexpr UINT CLBN_CHKCHANGE = 40;
/// Check styles: two states, ticked by the user.
inline constexpr UINT BS_AUTOCHECKLIST = 3;

class CCheckListBox : public CListBox {
public:
    CCheckListBox() = default;

    /// BS_AUTOCHECKBOX or BS_AUTO3STATE (both toggle between unticked and ticked here).
    void SetCheckStyle(UINT style) { m_style = style; }
    UINT GetCheckStyle() const { return m_style; }
    /// 1 ticked, 0 unticked; 0 for a row that does not exist.
    int GetCheck(int index) const;
    void SetCheck(int index, int check);
    /// A disabled row keeps its tick whatever the user does.
    void Enable(int index, BOOL enabled = TRUE);
    BOOL IsEnabled(int index) const;

    // The rows' texts and their check states move together.
    int AddString(LPCWSTR text);
    int InsertString(int index, LPCWSTR text);
    int DeleteString(UINT index);
    void ResetContent();

    /// The width of the box at each row's left, in pixels.
    int CheckBoxWidth() const;

protected:
    /// A click on a row's box toggles it (the row is selected as by any click).
    void OnLButtonDown(UINT flags, CPoint point);
    /// Space toggles the current row.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        int check = 0;
        bool enabled = true;
    };
    void Toggle(int index);

    UINT m_style = BS_AUTOCHECKLIST;
    std::vector<Row> m_rows;
};
