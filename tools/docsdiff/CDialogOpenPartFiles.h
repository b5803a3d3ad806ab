// The open-documents dialog: the two documents (open ones, browsed files or two vault versions of
// one file), the comparisons to run and OK, which starts the combined run.
#pragma once

#include <memory>
#include <vector>

#include "comparebase/dnPartPairDialog.h"
#include "framework/controls/CAlphaToolBar.h"
#include "framework/controls/CResizeDialog.h"
#include "tools/docsdiff/ui/dncodControlFolder.h"

class CKvModelDoc;
class dncodDoc;
class dncodVaultClient;

class CDialogOpenPartFiles : public dnPartPairDialog<CResizeDialog> {
public:
    static constexpr int kListDoc1 = 1000;
    static constexpr int kListDoc2 = 1001;
    static constexpr int kBrowse1 = 4;
    static constexpr int kBrowse2 = 6;
    static constexpr int kCheckProperties = 427;
    static constexpr int kCheckFeatures = 1019;
    static constexpr int kCheckGeometry = 429;
    static constexpr int kCheckBoms = 430;
    static constexpr int kCheckVersions = 413;
    static constexpr int kListVersion1 = 414;
    static constexpr int kListVersion2 = 415;
    static constexpr int kCheckCoordSys = 431;
    static constexpr int kListCoordSys1 = 421;
    static constexpr int kListCoordSys2 = 423;
    static constexpr int kListBom1 = 425;
    static constexpr int kListBom2 = 428;
    static constexpr int kListBomChoice = 444;
    static constexpr int kButtonResults = 424;
    static constexpr int kButtonOptions = 1091;
    static constexpr int kButtonHelp = 9;
    static constexpr int kButtonReport = 446;
    static constexpr int kRadioByLabel = 419;
    static constexpr int kRadioByVersion = 420;
    static constexpr int kLabelVersion1 = 416;
    static constexpr int kLabelVersion2 = 417;
    static constexpr int kLabelCoordSys1 = 418;
    static constexpr int kLabelCoordSys2 = 422;
    /// The labels beside document 1's and document 2's controls, then each comparison's label and
    /// icon, which stand for its check box.
    static constexpr int kLabelDocument1 = 402;
    static constexpr int kLabelDocument2 = 403;
    static constexpr int kLabelProperties = 439;
    static constexpr int kLabelFeatures = 440;
    static constexpr int kLabelGeometry = 441;
    static constexpr int kLabelBoms = 442;
    static constexpr int kIconProperties = 447;
    static constexpr int kIconFeatures = 448;
    static constexpr int kIconGeometry = 449;
    static constexpr int kIconBoms = 450;
    /// The tool bars: the first (options, help) at the top left, the second (back to the results)
    /// at the top right.
    static constexpr UINT kToolBarLeft = 361;
    static constexpr UINT kToolBarRight = 366;
    /// The help topic of the dialog.
    static constexpr unsigned kHelpTopic = 1063;

    /// `type` chooses the comparisons: 0 properties, 1 features, 2 geometry, 8 BOMs, else all
    /// four. Makes sure the three sibling applications exist, bound to the host.
    CDialogOpenPartFiles(CWnd* control, long type);
    ~CDialogOpenPartFiles() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;

    /// Rebuilds both document lists from the application's documents, keeping each selection by
    /// its text.
    void RefreshDocumentLists();
    /// Unblocks every blocked open document; blocks every unblocked one with mode 3.
    void UnblockAllDocuments();
    void BlockAllDocuments();
    /// Fetches the two chosen vault versions into the private temporary folder and opens them in
    /// place of the documents; false when a fetch fails.
    bool FetchVersions();
    /// The confirmed dialog's run: checks the choice, then compares (Part of OK).
    void RunComparison();
    /// Enables or disables the switch to the results (button 424).
    void EnableResultsButton(bool enable);
    /// The document is being closed in the host: the choice lets go of it.
    void ForgetDocument(dncodDoc* doc);
    /// The tool-tip text of a tool-bar button or control `id`; empty when it has none.
    static CString ToolTipText(UINT id);

    // The choice, as the run and the macro line read it.
    dncodDoc* m_pDoc1 = nullptr;
    dncodDoc* m_pDoc2 = nullptr;
    int m_bCompareProps = 0;
    int m_bCompareFeats = 0;
    int m_bCompareGeom = 0;
    int m_bCompareBoms = 0;
    int m_bVersionsMode = 0;
    int m_bUseCoordSys = 0;
    /// Per document: 0 allowed, 6 not for this kind of document, 3 opened by the part-only opener.
    int m_nPropStatus[2] = {};
    int m_nFeatStatus[2] = {};
    int m_nGeomStatus[2] = {};
    int m_nBomStatus[2] = {};
    CString m_strTitle1, m_strTitle2;
    CString m_strPath1, m_strPath2;
    CString m_strConfig1, m_strConfig2;
    CString m_strCoordSys1, m_strCoordSys2;
    CString m_strVersion1, m_strVersion2;
    long m_nOpenOptions1 = 0;
    long m_nOpenOptions2 = 0;
    bool m_bSameFile = false;
    /// A comparison that the chosen documents do not allow was told about (once per dialog).
    bool m_bWarnedFeatures = false;
    bool m_bWarnedGeometry = false;
    bool m_bWarnedBoms = false;
    /// OK is being processed (Escape leaves the dialog open meanwhile).
    bool m_bBusy = false;
    /// The vault client; null when none could be started.
    std::unique_ptr<dncodVaultClient> m_pVault;
    /// Radio 420 was chosen (radio 419 sets no flag).
    int m_bVersionSource[2] = {};
    CAlphaToolBar m_wndToolBar;
    CAlphaToolBar m_wndToolBar2;
    /// The option groups: 427 (to 413), 413 (to 415), 429 (to 423) and 430 (to 444).
    dncodControlFolder m_folder{this};

private:
    /// Sets the statuses of side `side` (0 or 1) from the document's kind.
    void SetStatuses(int side, const dncodDoc* doc);
    /// Shows the run check `code`'s message (caption 492, warning) and focuses the dialog.
    void ShowCheckMessage(int code);
    void UpdateControls();
    void OnSelectDocument(int side);
    /// Lists the bills of materials of side `side`'s document into its list (425 or 428) and
    /// takes the side's status from it; a part has none.
    void RefreshBoms(int side, CKvModelDoc* wrapper);
    void OnBrowse(int side);
    /// The host's file dialog for side `side`, then the chosen file opened (as a temporary copy
    /// when its name is taken); null when nothing was opened, `error` the run's message code
    /// when opening failed or the host warned that a document of that file name is open from
    /// another folder (7: the file stays open but is not chosen), `partOnly` when the file was of
    /// no document kind and was imported as a part.
    CKvModelDoc* AskAndOpen(int side, CString& path, CString& configuration, int& error, bool& partOnly);
    /// Check box 413: lists the vault versions of document 1 into lists 414 and 415.
    void OnVersionsMode();
    /// Refills lists 414 and 415 with the versions of document 1; the number of entries.
    int RefillVersionLists();
    /// A choice in list 414 or 415 (`id`) naming the other list's version moves one entry up
    /// (round to the last) and tells so.
    void OnVersionChosen(int id);
    /// The document chosen in list 1000 or 1001, null when none.
    dncodDoc* ChosenDocument(int side) const;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);

    bool CreateToolBars();
    /// Puts the first tool bar at the top-left corner and the second at the top-right one.
    void LayoutToolBars();
    void EnableItem(int id, bool enable);
    /// Document 2's list and browse button, and the controls around them.
    void EnableSecondDocument(bool enable);
    /// Radios 419 and 420 off, unchecked and their flags cleared.
    void ClearVersionSource();
    /// Leaves versions mode: 413 unchecked and disabled, the radios cleared, document 2 back.
    void LeaveVersionsMode();
    /// Radio 419 (`byLabel`) or 420.
    void OnVersionSource(bool byLabel);
    /// Check box 431: aligning the geometry by coordinate systems.
    void OnUseCoordSys();
    /// Lists 421 and 423 off and empty, labels 418 and 422 off.
    void ClearCoordSysLists();
    /// Fills list 421 (side 0) or 423 with text 5 and the document's coordinate systems and
    /// chooses the last entry.
    void FillCoordSysList(int side);
    /// An assembly cannot align by coordinate systems: 431 goes off (message 4 when it was on).
    void RefuseCoordSys();
    /// The comparison check box `id` or its label or icon was clicked.
    void OnComparisonChosen(int id);

    static LRESULT CALLBACK MessageHook(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam);
    void RemoveHooks();

    std::vector<CKvModelDoc*> m_docs;
    /// The pictures of the group statics 447 to 450.
    HBITMAP m_hIcons[4] = {};
    HHOOK m_hMessageHook = nullptr;
    HHOOK m_hKeyboardHook = nullptr;

    DECLARE_MESSAGE_MAP()
};
