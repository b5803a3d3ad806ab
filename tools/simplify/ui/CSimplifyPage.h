// The simplify page of the Simplify main window: the kinds to look at, the search option (size
// against the body or effect on the volume) and the factor; after a search it suppresses or
// unsuppresses the selected (or all) found features, in a chosen configuration or in a new
// configuration derived from the active one.
#pragma once

#include "framework/controls/CCheckComboBox.h"
#include "framework/controls/CResizeDialog.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/simplify/ui/dnfrsPageIds.h"

class CMyPropertySheet;
class CKvModelDoc;
struct IConfiguration;
struct NMTVDISPINFOW;

class CSimplifyPage : public CResizeDialog {
public:
    using enum CSimplifyPageIds::Control;
    explicit CSimplifyPage(CMyPropertySheet* sheet);
    ~CSimplifyPage() override;

    /// Kind list entries: 0 all, then fillets, chamfers, holes, extrusions, revolutions.
    static constexpr int kKindCount = 6;

    void EnableCriteria(bool enable);
    void EnableConfigurationControls();
    /// Suppresses (or, with `unsuppress`, unsuppresses) the selected or `all` found features;
    /// false when it did not run (an invalid configuration name, a refused configuration).
    bool ApplySuppression(bool assembly, bool unsuppress, bool all);
    void OnApply();
    void OnFind();
    void OnStop();
    void FillKindList();
    void LoadSettings();
    void SaveSettings();
    void FillConfigurationTree();
    /// Every row of the result tree shows whether its feature is suppressed in configuration
    /// `name` (in an assembly: in the configuration its component uses there).
    void ShowConfigurationState(const CString& name);
    /// The configuration tree's item of the configuration the action works in.
    HTREEITEM GetCurrentConfigurationItem() const { return m_currentConfiguration; }
    bool IsEditingLabel() const { return m_editingLabel; }
    /// Publishes the page's choices to the handlers' run state.
    void PublishChoices();

    /// The kind list's text (the checked kinds), empty when none is checked.
    CString GetKindText() const;
    bool IsKindChecked(int index) const;
    void SetKindChecked(int index, bool checked);
    int GetSearchOption() const { return m_searchOption; }
    void SetSearchOption(int option) { m_searchOption = option; }
    double GetFactor() const { return m_factor; }
    void SetFactor(double factor) { m_factor = factor; }
    bool GetNewConfiguration() const { return m_newConfiguration != 0; }
    void SetNewConfiguration(bool on) { m_newConfiguration = on ? 1 : 0; }
    const CString& GetConfigurationName() const { return m_configurationName; }
    void SetConfigurationName(const CString& name) { m_configurationName = name; }
    bool GetAllFound() const { return m_allFound != 0; }
    void SetAllFound(bool all) { m_allFound = all ? 1 : 0; }
    int GetApplyAction() const { return m_applyAction; }
    void SetApplyAction(int action) { m_applyAction = action; }
    int GetAssemblyOption() const { return m_assemblyOption; }
    CButton& GetApplyButton() { return m_applyButton; }
    CTreeCtrl& GetConfigurationTree() { return m_configurationTree; }

    /// A configuration name the page accepts: not empty, no "@" or "/", not used by `doc`.
    static bool IsValidConfigurationName(const CString& name, const CKvModelDoc* doc);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDestroy();
    void OnContextMenu(CWnd* window, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    bool ApplyInPart(bool unsuppress, bool all);
    /// The action in an assembly, through the main window's assembly document.
    bool ApplyInAssembly(bool unsuppress, bool all);
    bool CreateConfiguration();
    void RestoreAfterApply();
    /// The page's two tool tips, the second in the tip font.
    void CreateToolTips();
    void UpdateApplyButton();
    void ProposeConfigurationName();
    CKvModelDoc* Document() const;
    /// Inserts below `parent` one item per configuration derived from `configuration`, each with
    /// its own derived ones below it.
    void AddDerivedConfigurations(HTREEITEM parent, IConfiguration* configuration, int depth);
    void OnBeginLabelEdit(NMTVDISPINFOW* info, LRESULT* result);
    void OnEndLabelEdit(NMTVDISPINFOW* info, LRESULT* result);

    CMyPropertySheet* m_sheet;
    CButton m_applyButton;
    int m_allFound = 0;
    CCheckComboBox m_kindList;
    int m_newConfiguration = 1;
    int m_assemblyOption = 0;
    double m_factor = 0.1;
    int m_searchOption = 0;
    CTreeCtrl m_configurationTree;
    CString m_configurationName;
    int m_applyAction = 1;
    HTREEITEM m_currentConfiguration = nullptr;
    /// The configuration name when label editing began, and whether a label is being edited.
    CString m_labelBefore;
    bool m_editingLabel = false;
    /// The tips of the unsuppress-children check and the factor edit, and of the two search
    /// options, which show in the tip font (the page's font in "Lucida Sans Unicode").
    CToolTipCtrl m_toolTip;
    CToolTipCtrl m_optionToolTip;
    CFont m_toolTipFont;
};
