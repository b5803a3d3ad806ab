// The find page of the Simplify main window (find, replace and suppress modes): the category and
// feature-type combos, the criteria and the reference feature picked in the model, the volume
// percentage, and the modify and apply buttons. Its template carries the window's run and stop
// buttons, result tree and status text, which it binds to the window's objects.
#pragma once

#include "framework/controls/CResizeDialog.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CComboBox.h"
#include "platform/mfc/window/CListBox.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "tools/simplify/ui/dnfrsPageIds.h"

struct IFeature;
class CMyPropertySheet;

class CFindPage : public CResizeDialog {
public:
    using enum CFindPageIds::Control;
    explicit CFindPage(CMyPropertySheet* sheet);
    ~CFindPage() override;

    /// Takes a feature picked in the model as the reference: its category and type become the
    /// combos' choice. A type the page does not know shows a balloon tip beside the list.
    void PickReference(IFeature* feature);
    /// Drops the reference and returns the radios to exact.
    void ClearReference();
    IFeature* GetReference() const { return m_reference.Get(); }
    /// The pre-selected feature found at initialisation (taken over by the window's first layout).
    kv::ComPtr<IFeature> TakePendingFeature();

    void EnableSearchControls(bool enable);
    void FillTypeCombos();
    void OnCategoryChanged();
    void OnFeatureTypeChanged();
    void OnRunButton();
    void OnStopButton();
    void OnCriteriaButton();
    void EditCriteria();
    void ModifySelected();
    void ApplyReplaceValues(bool all);
    void UpdateModifyButtons();
    void OnSuppressedCheck();
    void OnUnsuppressedCheck();
    void OnExactRadio();
    void OnPercentRadio();

    bool GetReplaceValuesSet() const { return m_replaceValuesSet; }
    void SetReplaceValuesSet(bool set) { m_replaceValuesSet = set; }
    bool GetNoModify() const { return m_noModify; }
    double GetVolumeTolerance() const { return m_volumeTolerance; }
    void SetVolumeTolerance(double percent) { m_volumeTolerance = percent; }
    bool GetExact() const { return m_exact != 0; }

    /// Maps a host feature type name to its category and position in the category's type list.
    static bool MapFeatureTypeName(const CString& typeName, int* category, int* position);
    /// The resource string ids of the category's types, in combo order, and their number.
    static const UINT* CategoryTypes(int category, int* count);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    /// Relays every message to the page's tips first.
    BOOL PreTranslateMessage(MSG* msg) override;
    /// The result tree's popup menu when the point lies in the enabled tree.
    void OnContextMenu(CWnd* window, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void EnableUnlessMirror(CWnd* control, bool enable);
    /// A picked feature of a type the page does not know: a balloon tip beside the list.
    void ShowUnknownTypeTip();
    /// Takes the body feature the user selected last in the part as the pending reference.
    void ProbeHostSelection();
    void DisableModifyButtons();
    void SelectCurrentHandler();

    CMyPropertySheet* m_sheet;
    CComboBox m_typeCombo;
    CComboBox m_categoryCombo;
    CButton m_criteriaButton;
    CButton m_modifyButton;
    CButton m_applySelectedButton;
    CButton m_applyAllButton;
    int m_includeSuppressed = 0;
    int m_includeUnsuppressed = 1;
    CListBox m_referenceList;
    double m_volumeTolerance = 0.0;
    int m_exact = 1;
    kv::ComPtr<IFeature> m_reference;
    bool m_referenceIsNew = true;
    kv::ComPtr<IFeature> m_pending;
    bool m_replaceValuesSet = false;
    bool m_noModify = false;
    bool m_inTypeChange = false;
    /// The tips of the unsuppress-children check, the criteria button and the percentage edit.
    CToolTipCtrl m_toolTip;
};
