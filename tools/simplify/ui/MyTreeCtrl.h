// The Simplify result tree: one root item and one row per found feature or candidate (a row's
// item data is its record's position in the handler's found list; an odd image marks a
// suppressed feature). The tree keeps several rows selected itself: Ctrl and Shift clicks,
// Shift+Up/Down and a rubber band dragged from empty space; every change of the selected rows is
// made the host model's selection (the rows' features selected, the others deselected). Its
// popup menu suppresses or unsuppresses the selected features.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/window/CTreeCtrl.h"
#include "platform/mfc/window/Menu.h"

class dnFeatureList;
class dnUserToggleScope;

class MyTreeCtrl : public CTreeCtrl {
public:
    /// The popup menu's one command.
    static constexpr UINT kSuppressCommand = 740;

    MyTreeCtrl();
    ~MyTreeCtrl() override;

    /// Deletes every item and inserts the root item (text 106).
    void ResetResultTree();
    /// The handler's selection := the selected rows' found features, top to bottom; true when a
    /// row is selected.
    bool CollectSelectionIntoHandler(dnFeatureList* handler);
    /// Makes the model's selection follow the rows: in a part each row's feature is selected or
    /// deselected with its row; in an assembly the selection is cleared and each selected row's
    /// feature, found in its component, is added. Asks question 105 first when the host's
    /// active document is no longer the window's.
    void SyncSelectionToHost(bool reportProgress);
    int CountSelectedChildren() const;
    /// Sets the selected bit of row `row` (counted from 0 under the root).
    void SelectRow(int row, bool selected);
    void DeselectAllExcept(HTREEITEM keep);
    /// The selected items among the rows a user sees, from the top.
    std::vector<HTREEITEM> CollectSelectedVisible() const;
    /// Clears the selected bit of every visible item.
    void ClearVisibleSelection();
    /// Selects exactly the visible rows from `anchor` to `item` (either may come first).
    bool SelectVisibleRange(HTREEITEM anchor, HTREEITEM item);
    /// The rubber band `band` over the rows' text rectangles; `noted` holds the rows selected
    /// before the drag (Shift or Ctrl held), which the band toggles rather than replaces.
    void SelectRowsInRect(const CRect& band, UINT keyFlags, std::vector<HTREEITEM>& noted);
    /// The row where a Shift selection started (null when none).
    HTREEITEM GetAnchor() const { return m_anchor; }

    /// The popup command's state for the handler's selected features: 1 suppress (text 3068),
    /// 0 unsuppress (3069), -1 greyed (a mix, or nothing selected).
    static int MenuAction(dnFeatureList* handler);
    /// Shows the popup menu at the screen point.
    void ShowContextMenu(CPoint point);
    /// Command 740 with the menu's action.
    void OnSuppressCommand();
    int GetMenuAction() const { return m_menuAction; }
    void SetMenuAction(int action) { m_menuAction = action; }
    CMenu& GetMenu() { return m_menu; }

    /// A page's popup-menu message: the menu when the point lies in the enabled tree.
    void OnPageContextMenu(CPoint point);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    /// The timer of the rubber band's loop and its period.
    static constexpr UINT_PTR kBandTimer = 1;
    static constexpr UINT kBandTimerPeriod = 75;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKillFocusReflect(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    /// A press (left or right) away from every row: clears the selection, then runs the rubber
    /// band until the button is released, Escape is pressed or the capture is lost.
    void TrackEmptySpaceClick(bool right, UINT flags, CPoint point);
    void DrawBand(const CRect& band);
    /// True when the point lies on a row's icon, label or state icon.
    HTREEITEM HitRow(CPoint point) const;
    bool IsSelected(HTREEITEM item) const;
    void SetSelected(HTREEITEM item, bool selected);
    /// Rows scrolled off above the client area.
    int TopRowIndex() const;
    void SendNotifyToParent(NMHDR& header);

    HTREEITEM m_anchor = nullptr;
    CMenu m_menu;
    int m_menuAction = 0;
    std::unique_ptr<dnUserToggleScope> m_hostSetting;
    int m_notifying = 0;
};

/// Suppresses (or unsuppresses) the features of the handler's selected rows, after asking the
/// user to switch the document's suppression option on when it is off (3042; the action goes
/// on whatever the answer).
void SuppressSelectedFeatures(MyTreeCtrl* tree, int unused, bool suppress);
