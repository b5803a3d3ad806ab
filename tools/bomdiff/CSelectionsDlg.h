// The Compare BOMs selection dialog: the user picks a reference and a compared document and one
// BOM in each, and compares them. Without a parent window it is Compare BOMs' programming
// interface for Compare Documents, and in both forms it holds the last comparison's results.
#pragma once

#include "comparebase/dnPartPairDialog.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/CDialog.h"
#include "tools/bomdiff/dnbomDefs.h"

#include <array>
#include <vector>

class CComboBox;
class CKvModelDoc;
class CListCtrl;
class CTreeCtrl;
class dnbomDoc;
struct IBomFeature;
struct ITableAnnotation;

/// One differing cell of a matched row pair: the criteria-cell text of the reference row, the
/// column's header text in the reference table, the reference text and the compared text.
using dnbomFailedRow = std::array<CString, 4>;

class CSelectionsDlg : public dnPartPairDialog<CDialog> {
public:
    /// With a parent: the interactive dialog (template 102). Without: silent, and the document
    /// list is the application's.
    explicit CSelectionsDlg(CWnd* parent);
    /// Restores BOM view toggle of the documents whose setting the tool changed, frees the results.
    ~CSelectionsDlg() override;

    // ---- the calls Compare Documents makes ----
    /// Makes the document at `path` the reference (compared) document and lists its BOMs in
    /// `bomCombo`; 6 for a part file, 17 when it has no BOM, 4 or another code from the open.
    dnError_e BrowsePart1(const CString& path, CString& configuration, long openOption, CComboBox* bomCombo,
                          bool showMessages);
    dnError_e BrowsePart2(const CString& path, CString& configuration, long openOption, CComboBox* bomCombo,
                          bool showMessages);
    /// Makes `doc` (or the side's current document when null) that side's document and lists
    /// its BOMs.
    dnError_e SelChangeDoc(CComboBox* bomCombo, bool reference, bool showMessages, CKvModelDoc* doc);
    /// Chooses that side's BOM by name; when both sides have one, fills `criteriaCombo`.
    dnError_e SelChangeBOM(CString name, bool reference, CComboBox* criteriaCombo, bool unused,
                           CKvModelDoc* doc);
    /// Compares on `criteria` and shows the result pane.
    dnError_e RunSilent(CString criteria);

    // ---- the comparison (BOM table engine) ----
    /// Checks the choices and compares the chosen BOMs; the first failing check's code.
    dnError_e RunBOMDiff(const CString& criteria);
    int CompareBOMFeatures(kv::ComPtr<IBomFeature> reference, kv::ComPtr<IBomFeature> compared,
                           CString criteria);
    int CompareBOMTableAnnotations(kv::ComPtr<ITableAnnotation> reference,
                                   kv::ComPtr<ITableAnnotation> compared, CString criteria);
    /// The cell's text, read at its merged-cell origin; the caller frees `text`.
    static void GetCellText(ITableAnnotation* table, int row, int column, BSTR* text);
    void FillComboCriteriaForFailedRows(IBomFeature* reference, IBomFeature* compared, CComboBox* combo);
    /// Deletes the failed-row records.
    void DoCleanUp();

    // ---- lists and controls ----
    /// Re-copies the application's documents; interactively also adds new ones to the combos.
    void PopulateComboBoxes();
    /// Enables (`enable` non-zero) or disables the dialog's controls.
    void EnableControls(int& enable);
    void BlockAllOpenDocuments();
    void UnBlockAllOpenDocuments();
    /// String `id` of the current resource library; empty when missing.
    static CString ResIDtoStr(UINT id);
    /// Forgets `doc` wherever the dialog refers to it (its wrapper is going).
    void ForgetDoc(dnbomDoc* doc);

    /// Mode 1 counts the document's BOMs, mode 0 also collects them with their views' names.
    int GetBOMFeatureCountOrGetBOMFeatures(int mode, int& count, dnbomDoc* doc,
                                           std::vector<kv::ComPtr<IBomFeature>>* features,
                                           CStringArray* viewNames);
    int GetBOMFeatureCount(dnbomDoc* doc);
    void GetBOMFeatures(dnbomDoc* doc, std::vector<kv::ComPtr<IBomFeature>>* features,
                        CStringArray* viewNames);
    /// Fills `combo` with the BOMs' feature names and selects the first.
    static void FillComboWithBOMFeatureNames(CComboBox* combo,
                                             const std::vector<kv::ComPtr<IBomFeature>>& features);
    /// Sets the combo's drop-down width to its widest entry + 22 pixels.
    void ResizeComboDropDown(int id);

    // ---- accessors ----
    dnbomDoc* GetRefDoc() const { return m_pRefDoc; }
    dnbomDoc* GetModDoc() const { return m_pModDoc; }
    IBomFeature* GetRefBOMFeat() const { return m_pRefBOMFeat; }
    IBomFeature* GetModBOMFeat() const { return m_pModBOMFeat; }
    CString GetCriteriaForFailedRows() const { return m_CriteriaForFailedRows; }
    CString GetRefViewName() const { return m_RefViewName; }
    CString GetModViewName() const { return m_ModViewName; }
    bool IsSilent() const { return m_bSilent; }

    // Results of the last comparison, in order of discovery.
    CStringArray m_MissingColumns;
    CStringArray m_ExtraColumns;
    CStringArray m_MissingRows;
    CStringArray m_ExtraRows;
    std::vector<dnbomFailedRow> m_FailedRows;

    // Nodes of the result tree (this dialog's, or the result pane's).
    HTREEITEM m_hRootItem = nullptr;
    HTREEITEM m_hMissingColumnsItem = nullptr;
    HTREEITEM m_hExtraColumnsItem = nullptr;
    HTREEITEM m_hMissingRowsItem = nullptr;
    HTREEITEM m_hExtraRowsItem = nullptr;
    HTREEITEM m_hFailedRowsItem = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    void OnBrowsePart1();
    void OnBrowsePart2();
    void OnSelchangeComboDoc1();
    void OnSelchangeComboDoc2();
    void OnSelchangeComboReference();
    void OnSelchangeComboToBeCompared();
    void OnEditchangeComboDoc1();
    void OnEditchangeComboDoc2();
    void OnSelectionChangedTreeControl(NMHDR* header, LRESULT* result);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    /// The shared body of BrowsePart1 and BrowsePart2.
    dnError_e BrowsePart(bool reference, const CString& path, CString& configuration, long openOption,
                         CComboBox* bomCombo, bool showMessages);
    /// The shared body of the browse buttons.
    void OnBrowsePart(bool reference);
    /// The shared body of the document combos' selection handlers.
    void OnSelchangeComboDoc(bool reference);
    /// Opens `path` (or answers `doc` unchanged) as this tool's document; `error` gets the code.
    dnbomDoc* iGetDoc(const CString& path, const CString& configuration, dnbomDoc* doc, int& error,
                      long openOption);
    /// Asks the host's file dialog for a document: false when cancelled.
    bool iGetFileName(CString& path, CString& configuration, long& option);
    /// Adds the documents the combo `id` lacks, with their wrappers as item data.
    void iPopulateComboBox(int id);
    /// Shows the text of `code` (none for codes without one), formatted with `argument`.
    void ShowError(int code, const CString& argument = CString()) const;
    /// A message box with the OK button and no caption of its own.
    void Message(const CString& text) const;
    /// Empties the result tree and the result list.
    void ClearResultViews();
    /// Lists the side's BOMs into its arrays and `combo`.
    void ListBOMs(bool reference, CComboBox* combo);
    void CleanBOMList(CComboBox* combo);
    void CleanBOMList(int id);
    /// The dialog's controls as typed pointers (null when not made).
    CComboBox* Combo(int id) const;
    CTreeCtrl* Tree() const;
    CListCtrl* List() const;
    /// The wrapper listed in m_DocList with the same path name as `doc`, else null.
    dnbomDoc* FindListedDoc(CKvModelDoc* doc) const;
    /// Shows the list of one result node (one column) or of the failed rows (four columns).
    void ShowResultList(HTREEITEM item);
    /// Scrolls by `delta` pixels along one axis, kept within the initial size.
    void ScrollBy(int bar, int delta);

    CObList m_DocList;
    dnbomDoc* m_pRefDoc = nullptr;
    dnbomDoc* m_pModDoc = nullptr;
    int m_nHScrollPos = 0;
    int m_nVScrollPos = 0;
    CRect m_rcInitial;
    CString m_RefDocText;
    CString m_ModDocText;
    CString m_RefPath;
    CString m_ModPath;
    std::vector<kv::ComPtr<IBomFeature>> m_pRefBOMFeatures;
    std::vector<kv::ComPtr<IBomFeature>> m_pModBOMFeatures;
    CStringArray m_RefBOMViewNames;
    CStringArray m_ModBOMViewNames;
    IBomFeature* m_pRefBOMFeat = nullptr;
    IBomFeature* m_pModBOMFeat = nullptr;
    CString m_RefViewName;
    CString m_ModViewName;
    bool m_bSilent = false;
    CString m_CriteriaForFailedRows;
    CBrush m_background;
};
