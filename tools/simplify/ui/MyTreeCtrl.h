// The Simplify result tree: one root item and one row per found feature or candidate (a row's
// item data is its record's position in the handler's found list; an odd image marks a
// suppressed feature), several rows selected at once, the host selection kept in step with the
// selected rows, and the popup menu that suppresses or unsuppresses the selected features.
#pragma once

#include <memory>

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
    /// Selects the selected rows' features in the host model and deselects the others.
    void SyncSelectionToHost(bool reportProgress);
    int CountSelectedChildren() const;
    /// Sets the selected bit of row `row` (counted from 0 under the root).
    void SelectRow(int row, bool selected);
    void DeselectAllExcept(HTREEITEM keep);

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

    /// A page's notification from the tree: a picked row updates the host selection and the
    /// buttons, a focus loss the buttons. True when handled.
    bool OnPageNotify(const NMHDR* header, LRESULT* result);
    /// A page's popup-menu message: the menu when the point lies in the enabled tree.
    void OnPageContextMenu(CPoint point);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CMenu m_menu;
    int m_menuAction = 0;
    std::unique_ptr<dnUserToggleScope> m_hostSetting;
};

/// Suppresses (or unsuppresses) the features of the handler's selected rows.
void SuppressSelectedFeatures(MyTreeCtrl* tree, int unused, bool suppress);
