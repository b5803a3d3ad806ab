// The properties tab of the Compare Documents result dialog: the property differences of the two
// documents as one detail list, a caption row per group and a row per difference, over a hidden
// tree of result nodes that is the page's model.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/CResizeDialog.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/docsdiff/properties/modPropertySet.h"
#include "tools/docsdiff/ui/dncodListCtrl.h"

class dnBaseNode;
class dnMacrokvCmdGetToolInterface;
class dnMacrokvCmdVoid;
class dnMacrokvCommentObject;
class dnMacrokvDimObject;
class dncodkvCmdCompareDocument;

class dncodResultDlgPage : public CResizeDialog {
public:
    static constexpr UINT kTemplateId = 369;
    static constexpr int kTree = 1010;
    static constexpr int kList = 1011;
    static constexpr int kHiddenControl = 409;
    /// The buttons of the comparisons the page can still run and of the report.
    static constexpr int kButtonFeatures = 1019;
    static constexpr int kButtonFaces = 1021;
    static constexpr int kButtonVolumes = 1022;
    static constexpr int kButtonReport = 1023;
    static constexpr UINT kGroupContainerText = 2024;

    dncodResultDlgPage();
    ~dncodResultDlgPage() override;

    /// A root item for the set and one item per group (with or without differences), then the
    /// rows; nothing for a null record or one without groups.
    void AddPropertySet(const modPropertySetDiff* record);
    /// Only the first group that has differences, as a root item, with its rows.
    void AddFirstChangedGroup(const modPropertySetDiff* record);
    /// A root item for the set; group 2024 and the groups of `subGroups` below it as its
    /// sub-groups (a plain container item when a sub-group comes first), the others beside it.
    void AddGroupedPropertySet(int reserved, const std::vector<int>& subGroups,
                               const modPropertySetDiff* record);
    /// The comparisons the automation object asked for, after the property results: faces,
    /// volumes (asked first when the parts hold more than 30 bodies together), features; false
    /// when nothing ran. The last root item is selected afterwards.
    bool RunComparisons(bool faces, bool volumes, bool features);
    /// The comparisons a script asked for with the run it shows; RunChosenComparisons runs them.
    void SetComparisonChoices(bool faces, bool volumes, bool features);
    bool RunChosenComparisons() {
        return RunComparisons(m_bCompareFaces, m_bCompareVolumes, m_bCompareFeatures);
    }
    /// The feature branch of the run's Compare Features result: unique features per document,
    /// the numbered modified pairs (a pair of sub-features numbered under the item of its parent
    /// features) and the features not compared.
    void AddFeatureResults();
    /// The CompareDocument2 statement the closing journal holds: the result dialog's, which its
    /// report keeps current (not owned; the dialog outlives the page). Null records the page's.
    void SetRecordedCompare(dncodkvCmdCompareDocument* statement) { m_pRecordedCompare = statement; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CTreeCtrl m_wndTree;
    dncodListCtrl m_wndList;
    dnBaseNode* m_pCurNode = nullptr;
    bool m_bCompareFaces = false;
    bool m_bCompareVolumes = false;
    bool m_bCompareFeatures = false;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    /// Records the closing statements, writes the journal and deletes the nodes.
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnShowWindow(BOOL show, UINT status);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    /// Empties the list and makes its three columns: the item and the two documents' paths.
    void SetupColumns();
    /// Appends a caption row and the rows of each group item from `item` on, depth first.
    void ListPropertyRows(HTREEITEM item);
    /// Adds an item of `text` under `parent`; the page holds `node` as its data until the tree is emptied.
    HTREEITEM InsertNode(const CString& text, HTREEITEM parent, std::unique_ptr<dnBaseNode> node);
    /// The node of a tree item; null for none.
    dnBaseNode* GetNode(HTREEITEM item) const;
    int ChildCount(HTREEITEM item) const;
    void SelectFirstRoot();
    void UpdateSelection();
    void DeleteNodes(HTREEITEM item);

    std::unique_ptr<dnMacrokvDimObject> m_pDimObject;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_pGetToolCmd;
    std::unique_ptr<dncodkvCmdCompareDocument> m_pCompareCmd;
    std::unique_ptr<dnMacrokvCommentObject> m_pCommentObject;
    std::unique_ptr<dnMacrokvCmdVoid> m_pCloseCmd;
    dncodkvCmdCompareDocument* m_pRecordedCompare = nullptr;
    CFont m_font;
};
