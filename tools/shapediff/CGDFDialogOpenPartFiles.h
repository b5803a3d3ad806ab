// The part-selection and run dialog of Compare Geometry: the reference and the modified part
// chosen from the open documents or by browsing, optionally aligned by a coordinate system of
// each, checked and compared; the result dialog then takes its place. Compare Documents builds it
// without a window and runs it silently.
#pragma once

#include "MIL/MilTransform.h"
#include "comparebase/dnPartPairDialog.h"
#include "framework/controls/CResizeDialog.h"
#include "platform/base/Export.h"
#include "platform/mfc/Collections.h"
#include "platform/mfc/window/CComboBox.h"

class CAddInDoc;
class CPropertySheet;
struct IModelDoc2;

/// The codes of a refused or failed choice (with the dnError_e values the comparison tools share).
enum dnGdfChoiceCode : int {
    dnGdfDeclined = -1,
    dnGdfInUse = 9,
    dnGdfEditObject = 12,
    dnGdfLockedBody = 17,
};

class KV_EXPORT_CLASS CGDFDialogOpenPartFiles : public dnPartPairDialog<CResizeDialog> {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr int kComboPart1 = 1000;
    static constexpr int kComboPart2 = 1001;
    static constexpr int kReferenceLabel = 1149;
    static constexpr int kSeparator = 1133;
    /// The two texts below the rule, enabled and disabled with the other controls.
    static constexpr int kNoteLeft = 1123;
    static constexpr int kNoteRight = 1124;
    static constexpr int kBrowsePart1 = 4;
    static constexpr int kBrowsePart2 = 6;
    static constexpr int kComboRecent = 1095;
    static constexpr int kAlignCheck = 1148;
    static constexpr int kComboCoordinates1 = 1142;
    static constexpr int kComboCoordinates2 = 1147;
    static constexpr int kOptionsButton = 1091;
    static constexpr int kHelpButton = 9;
    /// More part and assembly components than this in the two assemblies asks before running.
    static constexpr int kLargeAssemblyComponents = 30;

    /// With a parent window only the template and parent count; without one the dialog is silent
    /// and keeps every argument.
    CGDFDialogOpenPartFiles(CWnd* parent, IModelDoc2* refDoc = nullptr, IModelDoc2* modDoc = nullptr,
                            const CString& refName = CString(), const CString& modName = CString(),
                            const CString& refPath = CString(), const CString& modPath = CString(),
                            const CString& refConfig = CString(), const CString& modConfig = CString(),
                            int align = 0, const CString& refCoordinates = CString(),
                            const CString& modCoordinates = CString(), long refOpenOptions = 0,
                            long modOpenOptions = 0, bool saveVolumes = false);
    ~CGDFDialogOpenPartFiles() override;

    // ---- running ----
    /// Validates the choice and runs the comparison: the dnError_e code.
    int RunGDF();
    int RunSilent();
    /// The comparison proper, after validation; true when a comparison was made.
    bool CompareDocuments();
    int BrowsePart1();
    int BrowsePart2();
    /// Sets `error` to 6 (none), 5 (a part without bodies) or 9 (used by a comparison).
    void ValidateDocForDiff(CAddInDoc* doc, int& error) const;

    // ---- the lists ----
    void iPopulateComboBox(int comboId);
    void PopulateComboBoxes();
    /// After the result dialog's new comparison: each side's earlier choice is chosen again.
    void FillComboboxesWithPreviousData();
    void EnableControls(int enable);

    // ---- coordinate systems ----
    void UpdateCoOrSysComboBox(int comboId);
    void ShowCoorSysRelatedControls(int show);
    void SetRespCoordinateSystems();
    void GetRefCorSystemNames(CStringList& names) const;
    void GetModCorSystemNames(CStringList& names) const;
    void SetRefCorSysName(const CString& name) { m_refCoordinateSystem = name; }
    void SetModCorSysName(const CString& name) { m_modCoordinateSystem = name; }

    void BlockAllOpenDocuments();
    void UnBlockAllOpenDocuments();
    /// 2 ends the tool's run; anything else writes the diagnostic files of the comparison.
    void OnButtonAction(unsigned action);

    /// The options sheet as a child of `parent`, without the tolerance page; null when it cannot
    /// be made. The caller owns it.
    static CPropertySheet* GetOptionsSheet(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CAddInDoc* m_pRefDoc = nullptr;
    CAddInDoc* m_pModDoc = nullptr;
    CStringList m_recentList;
    CStringList m_refCoordinateSystems;
    CStringList m_modCoordinateSystems;
    int m_nAlign = 0;
    unsigned m_refCopied = 0;
    unsigned m_modCopied = 0;
    CRect m_rcInitial;
    BYTE m_bSilent = 0;
    IModelDoc2* m_pGivenRefDoc = nullptr;
    IModelDoc2* m_pGivenModDoc = nullptr;
    CString m_strRefConfig;
    CString m_strModConfig;
    long m_refOpenOptions = 0;
    long m_modOpenOptions = 0;
    bool m_bSaveVolumes = false;
    CString m_strRefName;
    CString m_strModName;
    CString m_strRefPath;
    CString m_strModPath;
    CObList m_availableDocs{10};
    CString m_refCoordinateSystem;
    CString m_modCoordinateSystem;

protected:
    void OnSelchangeComboPart1() { OnSelchangeComboPart(1); }
    void OnSelchangeComboPart2() { OnSelchangeComboPart(2); }
    void OnEditchangeComboPart1() { m_pRefDoc = nullptr; }
    void OnEditchangeComboPart2() { m_pModDoc = nullptr; }
    void OnBrowsePart1() { OnBrowse(1); }
    void OnBrowsePart2() { OnBrowse(2); }
    void OnSelchangeComboMru();
    void OnButtonOptionInfiledlg();
    void OnRefCmbSelChange();
    void OnModCmbSelChange();
    void OnAlignmentChecked();
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    void OnSelchangeComboPart(int side);
    void OnBrowse(int side);
    int BrowsePart(int side);
    CString iGetFileName(const CString& initialPath, CString& configuration, long& options);
    CAddInDoc* iGetDoc(const CString& path, const CString& configuration, CAddInDoc* current, int& error);
    void RefillAvailableDocs();
    /// A chosen assembly cannot be aligned: the check is cleared (with message 4 when it was set).
    void RefuseAlignmentForAssembly();
    /// Shows the message of `code`, formatted with the texts given, unless it has none.
    void ShowCodeMessage(int code, std::initializer_list<CString> texts = {});
    /// The part and assembly components of both documents' assemblies.
    int CountAssemblyComponents();
    /// Ends a run with `code`: its message, the volume-save flag and the temporary parts.
    int EndRun(int code, bool showMessage, bool closeTemporaryParts, bool keepSaveFlag = true);
    void CloseTemporaryParts();
    /// The placement of the modified part by the two chosen coordinate systems; false when a
    /// name is empty or a system cannot be read.
    bool AlignmentOf(mil_transform& alignment) const;
};

/// The flag the engine reads when it saves the volume results (set by the last run's choice).
KV_EXPORT_CLASS bool& dngdfSaveVolumeResultsFlag();
