// The main dialog of Feature Paint, filling the control: the source row, the target rows, the
// parameters of the current row, the appearance option, Paint, Cancel and Help.
#pragma once

#include "framework/controls/dnColorListBox.h"
#include "framework/controls/dnvoziradoListCtrl.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "tools/featurebrush/dnColorStatic.h"

class CFeatureBrushCtlCtrl;
class dnfptKvSet;

/// The source and target lists: the removal commands go to the dialog; a click makes the row
/// under the pointer current.
class dnfptColorListBox : public dnColorListBox {
public:
    /// The colour of the current row while the list has no focus.
    static constexpr COLORREF kCurrentRowColour = RGB(207, 228, 247);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Rows: a focus frame on the selected row, the background by focus and current row, the
    /// text by selection and focus.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class dnfptMainDlg : public CDialog {
public:
    /// Control ids of template 201.
    static constexpr UINT kSourceList = 411;
    static constexpr UINT kTargetList = 410;
    static constexpr UINT kParamList = 2005;
    static constexpr UINT kAppearanceCheck = 416;
    static constexpr UINT kStatusText = 412;
    static constexpr UINT kProgressBar = 417;
    /// The help file: "ZEDudavarad.chm" in the installation's folder of the host's language.
    static CString HelpFile();
    static constexpr UINT kHelpButton = 9;
    /// Removal commands of the lists' menu 318.
    static constexpr UINT kCmdRemoveAll = 32772;
    static constexpr UINT kCmdRemoveCurrent = 32773;

    explicit dnfptMainDlg(CFeatureBrushCtlCtrl* control);
    ~dnfptMainDlg() override;

    BOOL OnInitDialog() override;
    /// Paint.
    void OnOK() override;
    /// Ends the tool, or after the paint when one runs.
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    /// Rebuilds both lists from the paint set and restores the current row.
    void RefreshLists();
    void ShowSourceParams();
    void ShowTargetParams();
    /// The parameters of the current target row, else of the source; repaints.
    void ShowCurrentParams();
    void OnSourceSelChange();
    void OnTargetSelChange();
    /// Removes target row `index` and moves the current row.
    void RemoveTargetRow(int index);
    /// Makes target row `index` current (nothing for a row the list lacks) and shows it.
    void SelectTargetRow(int index);
    /// Replaces the target rows by `names`.
    void SetTargetNames(const CStringArray& names);
    /// Selects the current row's feature in the host.
    void SelectCurrentInHost();
    void ClearParamList();
    /// A close asked for during a paint: the tool ends when the paint is over.
    void RequestClose() { closeRequested = 1; }
    /// True when the next host selection is a new source: no dialog source row, or it is current.
    bool WantsSource() const;

    bool IsAppearanceOn() const { return appearanceOn; }
    bool IsPainting() const { return painting != 0; }
    dnfptColorListBox& SourceList() { return sourceList; }
    dnfptColorListBox& TargetList() { return targetList; }
    dnvoziradoListCtrl& ParamList() { return paramList; }

protected:
    void OnAppearanceClicked();
    void OnSourceFocus();
    void OnTargetFocus();
    void OnRemove(UINT command);
    void OnContextMenu(CWnd* window, CPoint point);
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    dnfptKvSet* Set() const;
    /// Empties the parameter list; the status text stands in it without a source. The set when
    /// it has a source, else null.
    dnfptKvSet* ClearParamsForSource();
    void UpdatePaintButton();
    /// The row of `name` in the parameter list (ignoring case), appended with `missingColumn`
    /// showing string 548 when there is none.
    int RowFor(const CString& name, int missingColumn);
    void AddRowColour(int row, int column, COLORREF colour);

    CFeatureBrushCtlCtrl* control;
    dnfptColorListBox sourceList;
    dnfptColorListBox targetList;
    dnvoziradoListCtrl paramList{3};
    dnColorStatic statusText;
    /// The tip over the source list: the source row's whole text.
    CToolTipCtrl toolTip;
    int activeList = 0;
    BYTE painting = 0;
    BYTE closeRequested = 0;
    bool appearanceOn = true;
};
