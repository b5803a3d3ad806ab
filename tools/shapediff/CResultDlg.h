// The result dialog of a geometry comparison: the result tree, the face view and the volume view
// with their colour toggles and counts, the report, the options and, at close, whether the volume
// results are saved. A task-pane page (template 328) after an interactive run, a window
// (template 119) after scripted and silent runs.
#pragma once

#include <memory>

#include "framework/controls/CResizeDialog.h"
#include "platform/base/Export.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CTreeCtrl.h"

class CDiffSet;
class CGDFDialogOpenPartFiles;
class CImageList;
class CResultDlg;
class dnBaseNode;
class dnMacrokvCmdGetToolInterface;
class dnMacrokvCmdVoid;
class dnMacrokvCommentObject;
class dnMacrokvDimObject;
class dngdfkvCmdCompareGeometry;
class dngdfkvCmdSaveVolDiff;

/// The volume view button: hovering over it shows the result dialog's status tooltip.
class KV_EXPORT_CLASS dnSubclassBtn : public CButton {
public:
    CResultDlg* m_pOwner = nullptr;
    bool m_bTracking = false;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT_CLASS CResultDlg : public CResizeDialog {
public:
    static constexpr UINT kWindowTemplate = 119;
    static constexpr UINT kPageTemplate = 328;
    enum : int {
        kTree = 1099,
        kReport = 1043,
        kOptions = 1090,
        kClose = 1112,
        kKeepColours = 1116,
        kVolumeView = 1137,
        kNewComparison = 1152,
        kFaceView = 1153,
        kSameToggle = 1154,
        kNewToggle = 1155,
        kChangedToggle = 1156,
        kAMinusBToggle = 1157,
        kBMinusAToggle = 1158,
        kIntersectToggle = 1159,
        kSaveVolumes = 1160,
        kSameCount = 1161,
        kNewCount = 1162,
        kChangedCount = 1163,
        kAMinusBCount = 1164,
        kBMinusACount = 1165,
        kIntersectCount = 1166,
        kSameLabel = 1171,
        kNewLabel = 1172,
        kChangedLabel = 1173,
        kAMinusBLabel = 1174,
        kBMinusALabel = 1175,
        kIntersectLabel = 1176,
        kSavePart1 = 1168,
        kSavePart2 = 1169,
    };
    /// Numbered commands other code sends (low word of the command parameter).
    enum : UINT {
        kCmdClose = 16,
        kCmdFinish = 32771,
        kCmdWriteReport = 32772,
        kCmdPrepare = 32773,
    };

    /// Counted among the application's open result dialogs until it is destroyed.
    CResultDlg(CDiffSet* set, CWnd* parent, UINT templateId = kWindowTemplate);
    ~CResultDlg() override;

    /// Makes the window from the dialog's template; false when it cannot be made.
    BOOL CreateResultWindow();
    /// The window of the exported functions: made on `parent`, close button shown, placed, shown.
    BOOL Open(CWnd* parent);
    /// Moves the dialog to the right edge of the host's main window, beside the shown part.
    void Place();
    /// The exported functions' close button 1112: shown, enabled, 120 by 32 pixels.
    void ShowCloseButton();
    /// The volume status in a host bubble, when a volume result failed.
    void ShowStatusTooltip();
    /// Saving before close; always 1.
    int SaveBeforeClose();
    /// Closing: nodes deleted, journal written, the comparison deleted (with this window).
    void CloseResults();
    /// Writes the report (interactive: the writer asks for name and folder); true when written.
    bool WriteReport(bool silent, const CString& name, const CString& packageBase, int package,
                     int openReport);

    CTreeCtrl m_tree;
    int m_nKeepColours = 0;
    int m_nSaveVolumes = 0;
    int m_toggles[6] = {}; ///< same, new, changed, part 1 − part 2, part 2 − part 1, intersection
    int m_nSavePart1 = 0;
    int m_nSavePart2 = 0;
    CDiffSet* m_pDiffSet;
    bool m_bInitialised = false;
    dnBaseNode* m_pSelectedNode = nullptr;
    bool m_bVolumeView = false;
    int m_nPlacement = 1;
    CGDFDialogOpenPartFiles* m_pPartSelection = nullptr;
    bool m_bFirstShowDone = false;
    /// The dialog's own scrolling: offsets within the window rectangle it had when initialised.
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    CRect m_rcInitial;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;

    void OnFaceView();
    void OnVolumeView();
    void OnToggle(UINT id);
    void OnSaveVolumesCheck();
    void OnReportButton();
    void OnOptions();
    void OnNewComparison();
    void OnCloseButton() { CloseResults(); }
    void OnClose();
    void OnShowWindow(BOOL show, UINT status);
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    void OnTreeClick(NMHDR* header, LRESULT* result);
    void OnTreeRightClick(NMHDR* header, LRESULT* result);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam);
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd*, CPoint) {}
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void BuildTree();
    void BuildJournal();
    /// Empties the journal's statement list and puts this run's statements so far in it.
    void CollectJournal();
    void DeleteNodes();
    /// Colours of the volume view (mode 1): each kind per its toggle, or all off.
    void ApplyVolumeColours(bool on);
    /// Face colours of both parts: each kind per its toggle, or all off.
    void ApplyFaceColours(bool on);
    void ColourFaceKind(int kind, bool on);
    void EnableIds(std::initializer_list<int> ids, BOOL enable);
    /// Ends the results without saving (new comparison): nodes, comparison and colours go.
    void EndWithoutSaving();
    void RemoveFromApplication();
    void PrepareResultDocument();
    CString StatusSuffix(int status) const;

    std::unique_ptr<CImageList> m_pImages;
    CFont m_boldFont;
    dnSubclassBtn m_volumeButton;
    CBrush m_labelBrushes[6];
    std::unique_ptr<dnMacrokvDimObject> m_pMacroVar;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_pMacroGetTool;
    std::unique_ptr<dngdfkvCmdCompareGeometry> m_pMacroCompare;
    std::unique_ptr<dnMacrokvCommentObject> m_pMacroComment;
    std::unique_ptr<dnMacrokvCmdVoid> m_pMacroClose;
    std::unique_ptr<dngdfkvCmdSaveVolDiff> m_pMacroSave;
    bool m_bOwnsSelf = true;
};
