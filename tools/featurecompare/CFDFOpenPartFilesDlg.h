// The part selection dialog of Compare Features and the one road of a comparison run: chosen
// interactively (dialog 102) or handed in by a caller that runs it silently.
#pragma once

#include "comparebase/dnPartPairDialog.h"
#include "comparebase/dnfdfDefs.h"
#include "platform/base/Export.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CDialog.h"

class CPropertySheet;
class dnfdfDoc;

class KV_EXPORT_CLASS CFDFOpenPartFilesDlg : public dnPartPairDialog<CDialog> {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr int kComboPart1 = 1000;
    static constexpr int kComboPart2 = 1001;
    static constexpr int kLabelPart1 = 402;
    static constexpr int kLabelPart2 = 403;
    static constexpr int kComboRecent = 1095;
    static constexpr int kBrowsePart1 = 4;
    static constexpr int kBrowsePart2 = 6;
    static constexpr int kOptionsButton = 1091;
    static constexpr int kHelpButton = 9;

    /// Without a parent window the dialog is silent: the six texts are kept and the open parts
    /// that no comparison uses are listed at once. With a parent the texts are ignored.
    CFDFOpenPartFilesDlg(CWnd* parent, const CString& name1, const CString& name2, const CString& path1,
                         const CString& path2, const CString& config1, const CString& config2);
    ~CFDFOpenPartFilesDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* message) override;
    void PostNcDestroy() override;

    /// Validates the choice and runs the comparison; `status` gets a dnfdfDiffStatus. The code of
    /// a refused choice, else 0 (also when the comparison failed).
    int RunFDF(int& status);
    /// Chooses the documents from the texts given at construction and runs RunFDF.
    int RunSilent(int& status);
    /// Opens (or finds) the file of part 1 / part 2 and validates it; the dnError_e code.
    int BrowsePart1();
    int BrowsePart2();
    /// Sets `error` to 5 for a document that is not a comparable part, else 10 for one used by a
    /// comparison; without a document to 6 when it was 0.
    void ValidateDocForDiff(dnfdfDoc* doc, int& error) const;
    void EnableControls(BOOL enable);
    void BlockAllOpenDocuments();
    static void UnBlockAllOpenDocuments();
    /// Splits a recent pair "path1<TAB>path2"; true when both halves are not empty.
    static bool iGetFileNames(const CString& pair, CString& path1, CString& path2);
    /// The options sheet as a child of `parent` (colours and report views); null when it cannot
    /// be made. The caller owns it.
    static CPropertySheet* GetOptionsSheet(CWnd* parent);

    dnfdfDoc* GetDoc1() const { return m_pDoc1; }
    dnfdfDoc* GetDoc2() const { return m_pDoc2; }

    CObList m_pUnusedDocs{10};
    dnfdfDoc* m_pDoc1 = nullptr;
    dnfdfDoc* m_pDoc2 = nullptr;
    CStringList m_RecentPairs;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    CRect m_rcInitial;
    BYTE m_bSilent = 0;
    CString m_strConfig1;
    CString m_strConfig2;
    CString m_strName1;
    CString m_strName2;
    CString m_strPath1;
    CString m_strPath2;

protected:
    void iPopulateComboBox(int comboId);
    dnfdfDoc* iOnSelChangeComboBox(int comboId);
    void OnSelchangeComboPart1();
    void OnSelchangeComboPart2();
    void OnEditchangeComboPart1();
    void OnEditchangeComboPart2();
    void OnBrowsePart1();
    void OnBrowsePart2();
    void OnSelchangeComboMru();
    void OnButtonOptionInfiledlg();
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd*, CPoint) {}
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    /// The browse of one side: `side` 1 or 2.
    void OnBrowse(int side);
    int BrowsePart(int side);
    CString iGetFileName(const CString& initialPath, CString& configuration);
    dnfdfDoc* iGetDoc(const CString& path, const CString& configuration, dnfdfDoc* current, int& error);
    void RefillUnusedDocs();
    /// Shows the message of `code` (formatted with `fileTitle` and `configuration`) as a warning.
    void ShowCodeMessage(int code, const CString& fileTitle, const CString& configuration = CString());
    LRESULT OnRetire(WPARAM, LPARAM);

    CBrush m_background;
    /// Set when the control holds the result pane instead: the dialog then deletes itself.
    bool m_bRetired = false;
};
