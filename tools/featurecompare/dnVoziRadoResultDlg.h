// The Compare Features result pane: the features of both parts in two linked trees, the
// difference list of the selected pair, and the pane's report, options and close commands.
#pragma once

#include "framework/controls/CAlphaToolBar.h"
#include "framework/controls/CResizeDialog.h"
#include "platform/base/Export.h"
#include "platform/mfc/window/CToolTipCtrl.h"
#include "platform/mfc/window/CTreeCtrl.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class dnfdfDiffSet;
class dnfdfDoc;
class dnTreeNode;
class dnvoziradoListCtrl;
class dnVoziRadoResultDlg;
class dnMacrokvDimObject;
class dnMacrokvCmdGetToolInterface;
class dnMacrokvCommentObject;
class dnMacrokvCmdVoid;
class dnfdfkvCmdCompareFeatures;
class modFeature;
struct IFeature;

/// One of the two result trees; its side is 1 (part 1) or 2 (part 2).
class KV_EXPORT_CLASS dnTreeCtrl : public CTreeCtrl {
public:
    dnVoziRadoResultDlg* m_pOwner = nullptr;
    int m_nSide = 0;

protected:
    /// After scrolling itself the tree scrolls the other one to the same place.
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()
};

class KV_EXPORT_CLASS dnVoziRadoResultDlg : public CResizeDialog {
public:
    static constexpr UINT kTemplateId = 119;
    static constexpr int kTree1 = 1099;
    static constexpr int kTree2 = 410;
    static constexpr int kLabel1 = 411;
    static constexpr int kLabel2 = 412;
    static constexpr int kKeepColours = 399;
    static constexpr int kCloseButton = 380;
    static constexpr int kShowUnique = 414;
    static constexpr int kShowModified = 415;
    static constexpr int kListButton = 1089;
    static constexpr int kOptionsButton = 1090;
    static constexpr int kReportButton = 1043;
    static constexpr int kHelpButton = 9;
    /// Commands other tools send: 32771 does nothing, 16 closes.
    static constexpr UINT kCmdNothing = 32771;
    static constexpr UINT kCmdClose = 16;

    dnVoziRadoResultDlg(dnfdfDiffSet* set, CWnd* parent);
    ~dnVoziRadoResultDlg() override;

    /// Creates the pane window (hidden) from its template.
    BOOL CreatePane(CWnd* parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* message) override;
    void PostNcDestroy() override;

    /// Writes the comparison's report (silently with the caller's name) and records its path in
    /// the compare statement; the in-process form of the report command other tools send. 1.
    int OutputReport(bool silent, const CString& name, const CString& packageBase, int binder, int open);
    /// Runs the selected node of each tree again, so its highlighting takes the current colours.
    void ReselectNodes();
    /// Ends the comparison and, interactively, the tool.
    void ClosePane();
    /// The pane of a silent run, which no control holds (its caller shows it among its own
    /// pages): the object goes when its window does, whoever destroys that.
    void DeleteWithWindow() { m_bDeleteWithWindow = true; }
    /// Forgets the comparison, which is going.
    void ForgetDiffSet() { m_pDiffSet = nullptr; }

    void PopulateTrees();
    void FillTreesInFeatureOrder(HTREEITEM root1, HTREEITEM root2);
    bool InsertModifiedPair(IFeature* feature, HTREEITEM root1, HTREEITEM root2);
    bool InsertUniqueOfPart1(IFeature* feature, HTREEITEM root1, HTREEITEM root2);
    bool InsertUnchangedWithModifiedSubs(IFeature* feature, HTREEITEM root1, HTREEITEM root2);
    /// A linked pair of modified items for every sub-feature of `feature` (named `name`) whose
    /// record "<sub-feature>@<name>" is modified, under the pair of items `parents` gives when
    /// the first one is found; the number of pairs.
    int InsertModifiedSubs(IFeature* feature, const CString& name,
                           const std::function<std::pair<HTREEITEM, HTREEITEM>()>& parents);
    void AddUnComparedGroups();
    void DeleteTreeNodes(CTreeCtrl& tree);
    void CreateDiffList();
    void InsertDiffListColumns();
    void CreateImageLists();
    void ResetSelectionColours(int side);
    HTREEITEM NewGroupNode(const CString& text, HTREEITEM parent, CTreeCtrl& tree, int image);
    HTREEITEM NewFeatNode(modFeature* feature, const CString& text, HTREEITEM parent, CTreeCtrl& tree);
    HTREEITEM NewModifiedFeatNode(modFeature* feature, const CString& text, HTREEITEM parent,
                                  CTreeCtrl& tree);
    HTREEITEM NewUnCmpGroupNode(const CString& text, CTreeCtrl& tree, int image);
    HTREEITEM NewUnCmpFeatNode(modFeature* feature, const CString& text, HTREEITEM parent, CTreeCtrl& tree);
    /// The feature-type icon of a dnfdfFeatType_e value; -1 for none.
    static int FeatTypeImageIndex(int type);
    /// Copies the scroll position of the tree on `side` to the other tree.
    void MirrorScroll(int side);

    /// Each tree's nodes, which its items' data point at; declared before the trees so that they
    /// outlive the trees' windows.
    std::vector<std::unique_ptr<dnTreeNode>> m_Nodes1;
    std::vector<std::unique_ptr<dnTreeNode>> m_Nodes2;
    dnTreeCtrl m_Tree1;
    dnTreeCtrl m_Tree2;
    int m_bListShown = 1;
    int m_bKeepColours = 0;
    int m_bShowUnique = 1;
    int m_bShowModified = 1;
    CString m_strLabel2;
    CString m_strLabel1;
    CRect m_rcInitial;
    std::unique_ptr<dnvoziradoListCtrl> m_pDiffList;
    dnfdfDiffSet* m_pDiffSet = nullptr;
    dnTreeNode* m_pLastNode1 = nullptr;
    dnTreeNode* m_pLastNode2 = nullptr;
    /// The labels' tooltip texts (the full path and configuration of each part).
    CString m_strTip1;
    CString m_strTip2;
    /// Shows the tooltip texts over the labels 411 and 412.
    CToolTipCtrl m_ToolTip;
    CAlphaImageList m_Images;
    int m_nIconModified = 0;
    int m_nIconUnique = 0;
    int m_nIconBoth = 0;
    int m_nIconUnCmp = 0;
    BYTE m_bMirror2 = 0;
    BYTE m_bMirror1 = 0;
    int m_nMode = 2;
    std::unique_ptr<dnMacrokvDimObject> m_pMacroVar;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_pMacroGetTool;
    std::unique_ptr<dnfdfkvCmdCompareFeatures> m_pMacroCompare;
    std::unique_ptr<dnMacrokvCommentObject> m_pMacroComment;
    std::unique_ptr<dnMacrokvCmdVoid> m_pMacroClose;

protected:
    void OnSize(UINT type, int cx, int cy);
    void OnShowWindow(BOOL show, UINT status);
    void OnClose();
    void OnHelp();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnContextMenu(CWnd*, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    void OnTreeSelChanged(int side, NMTREEVIEWW* info);
    void OnTreeClick(int side);
    void OnTreeExpanded(int side, NMTREEVIEWW* info);
    void OnDisplayCommand(UINT id);
    void OnListCommand();
    void OnOptionsCommand();
    void OnReportCommand();
    void BuildMacroStatements();
    /// Empties the journal's statement list and puts this run's opening statements in it.
    void CollectMacroStatements();
    void SetLabels();
    /// An item of `tree` for `node`, which the tree's node list takes over.
    HTREEITEM InsertNode(std::unique_ptr<dnTreeNode> node, const CString& text, HTREEITEM parent,
                         CTreeCtrl& tree, int image);
    /// A feature's item: its state, its text (the record's name when empty) and its type icon.
    HTREEITEM InsertFeatureNode(std::unique_ptr<dnTreeNode> node, int state, const CString& text,
                                HTREEITEM parent, CTreeCtrl& tree);
    void Link(HTREEITEM item1, HTREEITEM item2);
    static dnTreeNode* NodeOf(CTreeCtrl& tree, HTREEITEM item);
    CTreeCtrl& TreeOf(int side) { return side == 1 ? m_Tree1 : m_Tree2; }
    std::vector<std::unique_ptr<dnTreeNode>>& NodesOf(const CTreeCtrl& tree) {
        return &tree == &m_Tree1 ? m_Nodes1 : m_Nodes2;
    }
    dnfdfDoc* DocOf(int side) const;

    bool m_bDeleteWithWindow = false;
};
