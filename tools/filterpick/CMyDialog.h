// The base of the seven Power Select filter panels: ties a panel to its filter, moves values
// between panel, filter and settings, paints the tool's background and deletes itself with its
// window.
#pragma once

#include "platform/mfc/window/CDialog.h"

#include <memory>

class dnpslFilter;
class CBrush;

/// Background of the main dialog and of every panel.
constexpr COLORREF kPslBackground = RGB(227, 230, 234);

/// The tool's control-colour answer for the main dialog and the panels: the background brush
/// (made in `brush` on first use) for the dialog and its static texts, which draw transparent;
/// null for other controls, which keep the framework colours.
HBRUSH dnpslBackgroundColour(std::unique_ptr<CBrush>& brush, CDC* dc, UINT type);

/// A filter panel: a modeless child dialog of the main dialog.
class CMyDialog : public CDialog {
public:
    CMyDialog(dnpslFilter* filter, UINT templateId);
    ~CMyDialog() override;

    /// Reads the controls and copies the panel's values into the filter.
    virtual void StoreToFilter() {}
    /// Writes the panel's values into the settings key.
    virtual void SaveSettings() {}
    /// Enables or disables the panel's controls as a group.
    virtual void EnableControls(int) {}
    /// Copies the filter's values into the panel and its controls.
    virtual void LoadFromFilter() {}
    /// Frees what the panel keeps per control item, before its window goes.
    virtual void ReleaseItems() {}

    dnpslFilter* GetFilter() const { return m_filter; }
    /// The panel's answer to a control-colour request (`type` 6 static, 4 the dialog itself).
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    /// The window's last message: the panel object deletes itself.
    void PostNcDestroy() override;
    LRESULT OnCtlColorMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    dnpslFilter* m_filter;

private:
    /// Made at the first control-colour request, deleted with the panel.
    std::unique_ptr<CBrush> m_brush;
};
