// The editable grid: a report-view list whose cells are edited in place (a drop-down list for
// a choice, a unit-aware edit for a length or an angle), with compare buttons at the left edge of some cells,
// its own grid lines, fixed column widths and a window region that leaves overlapping sibling controls
// visible. Beside it: the compare button, the list with six compare buttons, and the coloured tab control.
#pragma once

#include "framework/controls/dnEdit.h"
#include "framework/controls/modParam.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CListCtrl.h"
#include "platform/mfc/window/CTabCtrl.h"

#include <memory>

class CEditableListCtrl;

/// The three-state compare button (states 1, 3, 2 in click order; 2 at construction).
class CCmpBtn : public CButton {
public:
    static constexpr UINT kControlId = 300;
    static constexpr int kWidth = 16;

    int m_state = 2;

protected:
    void OnClicked();
    DECLARE_MESSAGE_MAP()
};

/// A cell of the grid. Row i of the table is list item i; a row holds one cell per column.
class CCellInfo {
public:
    CCellInfo() = default;
    CCellInfo(const CCellInfo&) = delete;
    CCellInfo& operator=(const CCellInfo&) = delete;

    virtual void InitText(int row, int column, int image, const CString& text);
    virtual void InitNumber(int row, int column, int image, double upper, double lower,
                            const modParam<double>& value, int kind);
    virtual void InitChoice(int itemCount, CStringList* items, int row, int column, int image, int selected,
                            int kind);
    /// Opens the in-place editor over `rect` (the list's client coordinates) in `parent`.
    virtual void StartEdit(const CRect& rect, CWnd* parent) = 0;
    /// The text the list shows for the cell.
    virtual CString GetText() = 0;
    /// Records that an edit was committed.
    virtual int EndEdit() = 0;
    virtual ~CCellInfo();

    /// Stores the cell's place and kind; kind 1 gives the cell a compare button (window not
    /// created yet).
    void SetCell(int row, int column, int image, int kind);

    int m_hasValue = 1;
    int m_editable = 1;
    int m_editStage = 1;
    CCmpBtn* m_button = nullptr;
    int m_kind = 0;
    int m_column = 0;
    int m_row = 0;
    int m_image = -1;
    CString m_name;
};

/// One row of cells; deletes its cells.
class CRowInfo {
public:
    virtual ~CRowInfo();
    CCellInfo** m_cells = nullptr;
    int m_count = 0;
};

/// What the grid reads of its owner's table: the rows and one re-evaluation after every
/// finished edit. The Simplify hole-wizard page's table derives from it.
class CPageInfoBase {
public:
    virtual void UpdateCellStates() = 0;
    virtual ~CPageInfoBase() = default;
    CRowInfo** m_rows = nullptr;
    int m_rowCount = 0;
};

/// A cell that shows a fixed text and opens no editor.
class CStaticCell : public CCellInfo {
public:
    void InitText(int row, int column, int image, const CString& text) override;
    void StartEdit(const CRect& rect, CWnd* parent) override;
    CString GetText() override;
    int EndEdit() override;

    CString m_text;
};

/// A cell that chooses one of its items in a drop-down list.
class CComboCell : public CCellInfo {
public:
    ~CComboCell() override;
    void InitChoice(int itemCount, CStringList* items, int row, int column, int image, int selected,
                    int kind) override;
    void StartEdit(const CRect& rect, CWnd* parent) override { CreateList(rect, parent); }
    /// The item at the selected index; empty when the index names no item.
    CString GetText() override;
    int EndEdit() override;
    void CreateList(const CRect& rect, CWnd* parent);

    CWnd* m_editor = nullptr;
    int m_selected = -1;
    std::unique_ptr<CStringList> m_items;
    int m_itemCount = 0;
};

/// The drop-down list over a choice cell while it is edited; it ends the edit when it loses the
/// focus and deletes itself when its window goes.
class CInPlaceList : public CComboBox {
public:
    static constexpr UINT kControlId = 99901;

    CInPlaceList(int row, int column, int selected, CComboCell* cell);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT create);
    void OnKillFocus(CWnd* newWnd);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnCloseUp();
    DECLARE_MESSAGE_MAP()

private:
    CComboCell* m_cell;
    int m_row;
    int m_column;
    CStringList m_items{10};
    int m_initialSelection;
    bool m_cancelled = false;
};

/// A length, or an angle when its name contains "Angle", in the host's internal units. Its value
/// is required until the first committed edit; after that an empty entry stands for no value
/// (state 7).
class CEditDoubleCell : public CCellInfo {
public:
    void InitNumber(int row, int column, int image, double upper, double lower, const modParam<double>& value,
                    int kind) override;
    /// Opens a length or angle edit over the cell, right of its compare button, in the unit of
    /// the tool's active document; nothing without an active document.
    void StartEdit(const CRect& rect, CWnd* parent) override;
    /// The value in the active document's length or angle unit; empty without an active document.
    CString GetText() override;
    /// Edit stage 2, and the value present (state 3) or, when the open edit was left empty,
    /// absent (state 7).
    int EndEdit() override;
    bool IsAngle() const { return m_name.Find(L"Angle") >= 0; }

    double m_lower = 0;
    double m_upper = 0;
    /// The open in-place edit, or null.
    CWnd* m_editor = nullptr;
    modParam<double> m_value;
};

/// The unit-aware edit over a numeric cell while it is edited (`Edit` is dnKvFRSLenEdit or
/// dnKvFRSAngEdit). Leaving it ends the edit; it deletes itself when its window goes.
template <class Edit> class CInPlaceNumberEdit : public Edit {
public:
    static constexpr UINT kControlId = 1000912;

    CInPlaceNumberEdit(int row, int column, CEditDoubleCell* cell);
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;
    int OnCreate(LPCREATESTRUCT create);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnEndEdit();
    LRESULT OnRangeWarning(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CEditDoubleCell* m_cell;
    int m_row;
    int m_column;
    bool m_cancelled = false;
};

using CInPlaceEdit = CInPlaceNumberEdit<dnKvFRSLenEdit>;
using CInPlaceAngEdit = CInPlaceNumberEdit<dnKvFRSAngEdit>;
extern template class CInPlaceNumberEdit<dnKvFRSLenEdit>;
extern template class CInPlaceNumberEdit<dnKvFRSAngEdit>;

/// The grid control.
class CEditableListCtrl : public CListCtrl {
public:
    void SetPageInfo(CPageInfoBase* table) { m_table = table; }
    /// The row under `point` (client coordinates) and its column in `column`, or -1.
    int HitTestCell(CPoint point, int* column);
    /// The cell's rectangle in client coordinates, scrolling the list so that it can be seen;
    /// empty when the row cannot be shown, the column does not exist or is under 10 pixels.
    CRect GetCellRect(int row, int column);
    /// Creates the windows of the table's compare buttons.
    void CreateCellButtons();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void PreSubclassWindow() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnPaint();
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CPageInfoBase* m_table = nullptr;
};

/// A list with the grid's lines and six compare buttons in its first column.
class ListOverlap : public CListCtrl {
public:
    void CreateButtons(int create);
    CCmpBtn m_buttons[6];

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};

/// An owner-drawn tab control on a background colour of its own.
class CTabCtrlInPropertySheet : public CTabCtrl {
    DECLARE_DYNAMIC(CTabCtrlInPropertySheet)

public:
    COLORREF m_background = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()
};

namespace dnGrid {
/// Draws the grid lines of a report view with `rows` rows and sets its window region to its
/// client area (36 pixels wider on every side) less the visible siblings over it.
void PaintLinesAndRegion(CListCtrl& list, int rows);
} // namespace dnGrid
