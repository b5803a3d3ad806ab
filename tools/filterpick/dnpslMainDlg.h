// The Power Select main dialog: the entity kinds, the filter check list with each filter's panel,
// the run with its progress and status, the result list, and the end with Done or Cancel. Also
// the small controls it puts on the platform's (the result list, the filter list, the browse
// button of the colour panels) and the view listener of its Done.
#pragma once

#include "framework/app/CControlItem.h"
#include "framework/controls/dnColorListBox.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CCheckListBox.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/CProgressCtrl.h"
#include "platform/mfc/window/CStatic.h"
#include "tools/filterpick/dnpslProgress.h"

#include <functional>
#include <memory>
#include <vector>

class CMyDialog;
class dnpslFilter;
class dnpslKvDoc;
class dnpslResultNode;
class dnpslSession;
struct dnpslRunCounts;

/// Item data of one filter row.
class dnpslUiFilterItem {
public:
    dnpslUiFilterItem(dnpslFilter* filter, CMyDialog* panel, int row)
        : m_filter(filter), m_panel(panel), m_row(row) {}
    virtual ~dnpslUiFilterItem() = default;
    /// Hands the shown panel's values to its filter, hides it, shows this row's panel with its
    /// dependent controls and the status line, and makes it the current one.
    void ShowSubDialog();

    dnpslFilter* m_filter;
    CMyDialog* m_panel;
    int m_row;
};

/// The result list (451): no drag selection; the context menu's clear (32772) and remove (32773).
class dnPslColorListBox : public dnColorListBox {
public:
    dnPslColorListBox();

protected:
    void OnMouseMove(UINT flags, CPoint point) {}
    /// Delete removes the selected results.
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnClearAll();
    void OnRemoveSelected();
    DECLARE_MESSAGE_MAP()
};

/// The filter list (452): a click or the space key shows the current row's panel.
class dnFilterCheckListBox : public CCheckListBox {
protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

/// The colour panels' browse button (1001): no pressed state; its release sends command 1001 to
/// a colour panel parent.
class dnBrowseButton : public CButton {
protected:
    void OnLButtonDown(UINT flags, CPoint point) {}
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

/// Listens to the model view while Done selects: the repaint event answers the active flag, so
/// the view is not repainted for every selected entity.
class kvxViewEventsPS : public CControlItem {
public:
    BOOL OnRepaintPre(LONG type);
    bool m_active = false;

protected:
    DECLARE_EVENTSINK_MAP()
};

class dnpslMainDlg : public CDialog, public dnpslMainDlgLink {
public:
    enum { IDD = 321 };
    /// Reads the kinds and the last shown filter from the settings and marks tool 4 running.
    dnpslMainDlg(dnpslKvDoc* doc, CWnd* parent);
    ~dnpslMainDlg() override;

    // dnpslMainDlgLink
    void ReportProgress(int event, int count) override;
    bool KindsAllowMixedLoops() override;
    bool ResultsListed() const override { return m_resultsListed != 0; }
    int CurrentFilterRow() const override;
    bool IsFilterRowTicked(int row) const override;
    CMyDialog* PanelOfRow(int row) const override;
    dnpslKvDoc* GetDocument() const override { return m_doc; }

    BOOL OnInitDialog() override;
    /// Ends without selecting (the Cancel button, Escape in the dialog or in the control).
    void OnCancel() override;
    /// Done: selects the results in the model and ends.
    void OnDone();
    /// The run button: a run, or clearing the listed results.
    void OnRunOrClear();
    /// The run itself; `takeChoices` false for the automation's refresh.
    void RunSelection(bool takeChoices, dnpslRunCounts* counts);
    /// 0, or the number of the message that refuses the run.
    int ValidateChoices();
    /// Loads the panels, ticks and kinds from the engine and runs it (the automation's option 1).
    void RefreshFromEngine(dnpslRunCounts* counts);
    void ClearResults();
    void RemoveSelectedResults();
    /// The filter list's selection changed: the current row's panel is shown.
    void OnFilterSelChange();
    /// Space in the filter list: inverts the tick of the current row only when it is the row
    /// whose panel is shown; the selection handler that follows fits the panel and status to it.
    void OnFilterSpace();
    void OnResultSelChange();
    /// The dialog's and its static texts' background (`type` 6 static, 4 the dialog itself).
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);

    /// Called when the session ends (Done or Cancel) to fire the control's end event.
    std::function<void()> m_onEnd;

    // For the tests of the dialog.
    CListBox& ResultList() { return m_results; }
    CCheckListBox& FilterList() { return m_filterList; }
    const CString& StatusText() const { return m_statusText; }
    int ProgressPosition() const { return m_progressPosition; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Panels follow the filter list's width; the scroll bars reach the dialog's first size.
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    /// The result list's menu (333): clear all, remove the selected results.
    void OnContextMenu(CWnd* wnd, CPoint point);
    LRESULT OnCtlColorMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CMyDialog* CreateFilterPanel(int row, dnpslFilter* filter);
    int CountHiddenBodies();
    void EnableChoiceControls(bool enable);
    void TakeKinds();
    void SaveChoices();
    void SaveFilterStates();
    void SaveDialogPosition();
    void CloseFilterPanels();
    void FillResultList();
    void ClearResultList();
    void UpdateResultHighlight();
    void SelectResultsInModel();
    void WriteDiagnosticLog();
    void OnSelectWhat();
    /// The shared end of Done and Cancel after the session's lines went to the macro file.
    void EndSession();
    dnpslResultNode* NodeOfRow(int row) const;
    /// Row `row`'s entry, taken over from the row, which is left without one.
    std::unique_ptr<dnpslResultNode> TakeNodeOfRow(int row);
    void SetStatus(const CString& text);

    dnpslKvDoc* m_doc;
    int m_edges = 1;
    int m_faces = 1;
    int m_features = 1;
    int m_loops = 1;
    int m_showHidden = 0;
    bool m_hiddenBodies = false;
    int m_resultsListed = 0;
    CButton m_runButton;
    dnPslColorListBox m_results;
    dnFilterCheckListBox m_filterList;
    CProgressCtrl m_progress;
    CStatic m_status;
    CMyDialog* m_currentPanel = nullptr;
    std::vector<int> m_previousSelection;
    dnpslSession* m_session = nullptr;
    std::vector<std::unique_ptr<dnpslUiFilterItem>> m_items;
    std::unique_ptr<CBrush> m_brush;
    CRect m_initialRect;
    CRect m_lastRect;
    int m_hScroll = 0;
    int m_vScroll = 0;

    // The progress state of a run.
    dnpslRunProgress m_run;
    CString m_statusText;
    int m_progressPosition = 0;

    friend class dnpslUiFilterItem;
};

/// The module's main dialog while it exists (set by the control that made it).
extern dnpslMainDlg* g_pPSLMainDialog;
/// The filter row whose panel was shown last (the settings keep it).
extern int g_pslLastShownRow;
