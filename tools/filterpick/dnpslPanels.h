// The seven filter panels of Power Select, each a CMyDialog on its filter: edge convexity (324),
// edge angle (323), face colour (325), feature colour (326), feature type (322), feature name
// (336) and surface type (327).
#pragma once

#include "framework/controls/CShowColor.h"
#include "framework/controls/dnEdit.h"
#include "platform/mfc/window/CButton.h"
#include "platform/mfc/window/CComboBox.h"
#include "tools/filterpick/CMyDialog.h"
#include "tools/filterpick/dnFeatCheckTreePanelCtl.h"

#include <memory>

class dnBrowseButton;
class dnpslEdgeConvexityFilter;
class dnpslEdgeAngleFilter;
class dnpslFaceColorFilter;
class dnpslFeatureColorFilter;
class dnpslFeatureTypeFilter;
class dnpslFeatureNameFilter;
class dnpslSurfaceTypeFilter;

/// Dialog templates of the panels.
enum dnpslPanelTemplate : UINT {
    IDD_PSL_FEATURE_TYPE = 322,
    IDD_PSL_EDGE_ANGLE = 323,
    IDD_PSL_EDGE_CONVEXITY = 324,
    IDD_PSL_FACE_COLOR = 325,
    IDD_PSL_FEATURE_COLOR = 326,
    IDD_PSL_SURFACE_TYPE = 327,
    IDD_PSL_FEATURE_NAME = 336,
};

/// Creates the panel of a filter row (dnpslFilterRow) on its filter; the caller creates its window,
/// which then owns the panel.
std::unique_ptr<CMyDialog> dnpslCreatePanel(int row, dnpslFilter* filter);

/// Convex (179), concave (181) and mixed loops (182); one of the first two stays ticked.
class SubDlgEdgeConvexity : public CMyDialog {
public:
    explicit SubDlgEdgeConvexity(dnpslFilter* filter);
    BOOL OnInitDialog() override;
    void StoreToFilter() override;
    void SaveSettings() override;
    void EnableControls(int enable) override;
    void LoadFromFilter() override;
    /// Click on 179 (convex) or 181 (concave).
    void OnClickKind(UINT id);

    int m_convex = 0;
    int m_concave = 0;
    int m_mixedLoops = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Enables 182 when both kinds are ticked and the main dialog's kinds allow mixed loops.
    void UpdateMixedLoops();
    dnpslEdgeConvexityFilter* Filter() const;
};

/// Comparator combo (456), angle edit (159) with its spin (439), label (437).
class SubDlgEdgeAngle : public CMyDialog {
public:
    explicit SubDlgEdgeAngle(dnpslFilter* filter);
    BOOL OnInitDialog() override;
    void StoreToFilter() override;
    void SaveSettings() override;
    void EnableControls(int enable) override;
    void LoadFromFilter() override;

    int m_comparatorRow = 0;
    double m_angle = 0;
    int m_comparator = 1;
    dnKvAngleEdit m_angleEdit;
    dnSpinCtrl m_spin;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    dnpslEdgeAngleFilter* Filter() const;
};

/// The colour panels' shared part: pick box, colour sample, browse button and the colour dialog.
class dnpslColorPanel : public CMyDialog {
public:
    dnpslColorPanel(dnpslFilter* filter, UINT templateId, UINT pickId, UINT sampleId, UINT labelId);
    ~dnpslColorPanel() override;
    BOOL OnInitDialog() override;
    void StoreToFilter() override;
    void EnableControls(int enable) override;
    void LoadFromFilter() override;
    /// Opens the colour dialog on m_color; OK takes the chosen colour.
    void OnChooseColor();
    /// Sets m_color and repaints the sample at once.
    void SetPickedColor(int color);
    /// Reads the controls into the members.
    void ReadControls() { UpdateData(TRUE); }

    int m_pick = 0;
    CShowColor m_sample;
    int m_color = 0;
    /// Control 1001, subclassed when the panel initialises.
    std::unique_ptr<dnBrowseButton> m_browse;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    /// Enables 1001 and the sample while the pick box is clear.
    void UpdatePickControls();
    virtual int FilterColor() const = 0;
    virtual void SetFilterColor(int color) = 0;

    UINT m_pickId;
    UINT m_sampleId;
    UINT m_labelId;
};

/// Face colour: pick box 180, sample 442, browse 1001, label 440.
class SubDlgFaceColor : public dnpslColorPanel {
public:
    explicit SubDlgFaceColor(dnpslFilter* filter);
    void SaveSettings() override;

protected:
    int FilterColor() const override;
    void SetFilterColor(int color) override;
};

/// Feature colour: pick box 461, sample 447, browse 1001, label 443.
class SubDlgFeatureColor : public dnpslColorPanel {
public:
    explicit SubDlgFeatureColor(dnpslFilter* filter);
    void SaveSettings() override;

protected:
    int FilterColor() const override;
    void SetFilterColor(int color) override;
};

/// Select-all box (180) and the feature type tree (462).
class SubDlgFeatureType : public CMyDialog {
public:
    explicit SubDlgFeatureType(dnpslFilter* filter);
    ~SubDlgFeatureType() override;
    BOOL OnInitDialog() override;
    void StoreToFilter() override;
    void SaveSettings() override;
    void EnableControls(int enable) override;
    void LoadFromFilter() override;
    void ReleaseItems() override;

    /// "Select all" when box 180 is ticked, then the keys of the ticked items (reverse tree order).
    CString SelectionFromTree();
    /// Ticked items that are not groups 1002 to 1009.
    int CountTickedTypes();
    /// Ticks 180 exactly when 1002 to 1009, 701 and 702 are all ticked.
    void UpdateSelectAllBox();
    /// Scrolls the first ticked item into view.
    void ShowFirstTicked();
    void OnSelectAll();
    void OnTreeCheckChanged();
    /// The twin of one of the six twin items gets the same tick.
    void SyncTwinItems(HTREEITEM item);

    CString m_selection;
    int m_selectAll = 0;
    dnFeatCheckTreePanelCtl m_tree;
    HTREEITEM m_lastChanged = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void BuildTypeTree();
    HTREEITEM InsertTypeItem(UINT textId, int id, HTREEITEM parent, const CString& key);
    /// Ticks the tree from m_selection.
    void CheckTreeFromSelection();
};

/// Label (459) and the editable combo of recent names (460).
class SubDlgFeatureName : public CMyDialog {
public:
    explicit SubDlgFeatureName(dnpslFilter* filter);
    BOOL OnInitDialog() override;
    void StoreToFilter() override;
    void SaveSettings() override;
    void EnableControls(int enable) override;
    void LoadFromFilter() override;
    /// The drop-down width: the widest row text plus 10 pixels.
    void FitDropDownWidth();

    CComboBox m_combo;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    dnpslFeatureNameFilter* Filter() const;
};

/// Ten surface type boxes (4001 to 4010).
class SubDlgSurfaceType : public CMyDialog {
public:
    static constexpr int kBoxCount = 10;
    explicit SubDlgSurfaceType(dnpslFilter* filter);
    BOOL OnInitDialog() override;
    void StoreToFilter() override;
    void SaveSettings() override;
    void EnableControls(int enable) override;
    /// The numbers of the boxes whose value is exactly 1, in member order.
    CString BuildSelectedTypes() const;

    int m_checks[kBoxCount] = {};
    CString m_text;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

/// Control ids and surface numbers of the ten boxes, in member order.
struct dnpslSurfaceBox {
    UINT control;
    int number;
};
extern const dnpslSurfaceBox kPslSurfaceBoxes[SubDlgSurfaceType::kBoxCount];
